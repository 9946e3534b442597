/*
 * Lists the results of a check as rich-text labels, with a summary below. The check itself is the
 * function given to the constructor, which runs it at once through refresh(), so it must be
 * callable from the start. Each refresh() discards the labels, runs the check again and builds new
 * ones inside m_lines, leaving the buttons untouched.
 */
#include "unattendedcheckwindow.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

UnattendedCheckWindow::UnattendedCheckWindow(Run run, QWidget *parent)
    : QDialog(parent), m_run(std::move(run))
{
    setObjectName(QStringLiteral("unattendedcheck"));
    setWindowTitle(tr("无人值守检查"));
    auto *layout = new QVBoxLayout(this);
    m_lines = new QWidget(this);
    m_layout = new QVBoxLayout(m_lines);
    m_layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_lines);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *again = buttons->addButton(tr("重新检查"), QDialogButtonBox::ActionRole);
    again->setObjectName(QStringLiteral("checkAgain"));
    QPushButton *close = buttons->addButton(tr("关闭"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("checkClose"));
    layout->addWidget(buttons);
    connect(again, &QPushButton::clicked, this, &UnattendedCheckWindow::refresh);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    refresh();
}

void UnattendedCheckWindow::refresh()
{
    // takeAt() hands over the layout item but does not delete it or its label, so both are deleted
    // here; otherwise old lines would stay visible under the new ones.
    while (QLayoutItem *item = m_layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QList<UnattendedCheck::Line> lines = m_run();
    int n = 0;
    for (const UnattendedCheck::Line &line : lines) {
        // The texts are escaped because the label reads HTML, so a "<" in a detail shows as
        // itself. Passing all four to one arg() call fills them in a single pass, which leaves a
        // "%1" inside a text alone.
        QString html = tr("<span style='color:%1;font-size:large'>%2</span> <b>%3</b>：%4")
                           .arg(line.ok ? QStringLiteral("#1a8f1a") : QStringLiteral("#d01010"),
                                line.ok ? QStringLiteral("✔") : QStringLiteral("✘"),
                                line.item.toHtmlEscaped(), line.detail.toHtmlEscaped());
        if (!line.ok && !line.fix.isEmpty())
            html +=
                tr("<br/><span style='color:#555'>解决：%1</span>").arg(line.fix.toHtmlEscaped());
        auto *label = new QLabel(html, m_lines);
        // Numbering starts again at checkLine1 on each run.
        label->setObjectName(QStringLiteral("checkLine%1").arg(++n));
        label->setProperty("ready", line.ok);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_layout->addWidget(label);
    }
    auto *summary =
        new QLabel(UnattendedCheck::allReady(lines)
                       ? tr("<b style='color:#1a8f1a'>全部就绪：明天无人值守也会按时打铃。</b>")
                       : tr("<b style='color:#d01010'>还有红色的项目没有就绪。</b>"),
                   m_lines);
    summary->setObjectName(QStringLiteral("checkSummary"));
    m_layout->addWidget(summary);
    // At least 560 pixels wide, with the height the content asks for: a hint of 480 x 300 becomes
    // 560 x 300, and one of 700 x 300 stays.
    resize(sizeHint().expandedTo(QSize(560, 0)));
}
