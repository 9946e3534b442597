/*
 * Lets a test open a window in another language and look for Chinese left untranslated. A Language
 * object is created before the window, shownTexts() then collects what the window shows, and
 * withChinese() returns the texts that still contain Chinese.
 */
#pragma once

#include "ui/languages.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <QTableView>
#include <QTest>
#include <QTranslator>
#include <QWidget>

// Helpers of the window language tests: a language installed for a while,
// and the texts a window shows.

// The language installed while it lives, as --lang does at start.
class Language
{
public:
    // The translators must become children of m_owner, since the destructor finds them there. A
    // failed QVERIFY marks the test as failed.
    explicit Language(const QString &language) { QVERIFY(Languages::install(language, &m_owner)); }
    ~Language()
    {
        for (QTranslator *translator : m_owner.findChildren<QTranslator *>())
            QCoreApplication::removeTranslator(translator);
        QLocale::setDefault(m_before);
    }
    Q_DISABLE_COPY_MOVE(Language)

private:
    QObject m_owner;
    // Takes the default locale before the constructor body installs the language. Nested objects
    // must therefore end in reverse order.
    QLocale m_before;
};

// Every text a window shows: caption, captions, tool tips, accessible names,
// list entries, grid headers and cells.
inline QStringList shownTexts(QWidget *window)
{
    QStringList texts{window->windowTitle()};
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    // findChildren() returns descendants at every depth but not the window itself.
    widgets.prepend(window);
    for (QWidget *w : std::as_const(widgets)) {
        texts << w->toolTip() << w->accessibleName();
        if (auto *label = qobject_cast<QLabel *>(w))
            texts << label->text();
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            texts << button->text();
        if (auto *box = qobject_cast<QGroupBox *>(w))
            texts << box->title();
        if (auto *combo = qobject_cast<QComboBox *>(w)) {
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        }
        if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
            texts << spin->text();
        if (auto *grid = qobject_cast<QTableView *>(w); grid && grid->model()) {
            const QAbstractItemModel *model = grid->model();
            for (int c = 0; c < model->columnCount(); ++c) {
                // Read outside the row loop, so the headers of an empty grid are collected too.
                texts << model->headerData(c, Qt::Horizontal).toString();
                for (int r = 0; r < model->rowCount(); ++r)
                    texts << model->index(r, c).data().toString();
            }
        }
    }
    texts.removeAll(QString());
    return texts;
}

// entered holds names typed as data, which stay Chinese in any language. With "早操" entered, "Bell
// 早操" passes, while "删除 早操" is returned as "删除 ".
inline QStringList withChinese(const QStringList &texts, const QStringList &entered)
{
    // Covers Chinese punctuation and full-width forms as well as characters, so a lone "：" counts.
    static const QRegularExpression han(QStringLiteral("[\\x{3000}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
    QStringList found;
    for (QString text : texts) {
        // Names are removed in list order, so longer ones go first: "早" before "早操" would leave
        // "操" and report it.
        for (const QString &name : entered)
            text.remove(name);
        if (text.contains(han))
            found << text;
    }
    return found;
}
