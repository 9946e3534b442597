/*
 * Edits the calendar subscription kept in the settings file. The fields are filled from the stored
 * values, a warning line follows the address as it is typed, and OK runs the entry through a check
 * before writing. Both a refused entry and a failed write are reported and leave the dialog open.
 */
#include "subscriptiondialog.h"

#include "common/prompter.h"
#include "settings/inifile.h"
#include "settings/subscriptionentry.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

SubscriptionDialog::SubscriptionDialog(IniFile &settings, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_settings(settings), m_prompter(prompter), m_address(new QLineEdit(this)),
      m_interval(new QComboBox(this)), m_warning(new QLabel(this))
{
    setObjectName(QStringLiteral("SubscriptionDialog"));
    setWindowTitle(tr("订阅校历"));
    m_address->setObjectName(QStringLiteral("TextSubscribeAddress"));
    m_address->setPlaceholderText(tr("https://…/节假日.ics 或本机文件的完整路径"));
    m_address->setMinimumWidth(420);
    m_interval->setObjectName(QStringLiteral("ComboSubscribeInterval"));
    m_warning->setObjectName(QStringLiteral("LabelSubscribeWarning"));
    m_warning->setWordWrap(true);
    m_warning->setStyleSheet(QStringLiteral("color: #b00000"));

    const CalendarSubscriptionSettings current = CalendarSubscriptionSettings::read(settings);
    m_address->setText(current.address);
    // The hours travel as item data beside the shown name, so store() reads a number and never
    // parses the text.
    for (int hours : CalendarSubscriptionSettings::intervals())
        m_interval->addItem(CalendarSubscriptionSettings::intervalName(hours), hours);
    // findData gives -1 for an interval that is not in the list, which leaves the box without a
    // choice.
    m_interval->setCurrentIndex(m_interval->findData(current.intervalHours));

    auto *note = new QLabel(tr("每次启动时和每隔所选的时间读取一次；订阅带来的日子随订阅更新，"
                               "手工输入或修改的日子不受影响。留空则不再订阅。"),
                            this);
    note->setWordWrap(true);
    auto *form = new QFormLayout;
    form->addRow(tr("地址："), m_address);
    form->addRow(QString(), m_warning);
    form->addRow(tr("刷新："), m_interval);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(buttons);

    const auto showWarning = [this] {
        const QString warning = SubscriptionEntry::warning(m_address->text());
        m_warning->setText(warning);
        m_warning->setVisible(!warning.isEmpty());
    };
    // Needed once by hand: the stored address was set before the connection below existed, so no
    // signal has judged it yet.
    showWarning();
    connect(m_address, &QLineEdit::textChanged, this, showWarning);
    connect(buttons, &QDialogButtonBox::accepted, this, &SubscriptionDialog::store);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void SubscriptionDialog::store()
{
    const SubscriptionEntry::Outcome outcome =
        SubscriptionEntry::check(m_address->text(), m_interval->currentData().toInt());
    if (!outcome.ok) {
        m_prompter.message(outcome.error);
        return;
    }
    // What gets written is the outcome's settings, not the raw field texts. accept() comes last,
    // so a closed dialog with an accepted result means the write succeeded.
    if (!outcome.settings.write(m_settings)) {
        m_prompter.message(tr("订阅没有保存：无法写入“%1”。").arg(m_settings.path()));
        return;
    }
    accept();
}
