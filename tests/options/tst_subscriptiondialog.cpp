// The "订阅..." dialog as the operator uses it: the http warning shown while
// typing, a fault told and the dialog kept open, a good entry stored.

#include "common/scriptedprompter.h"
#include "options/subscriptiondialog.h"
#include "settings/calendarsubscriptionsettings.h"
#include "settings/inifile.h"
#include "settings/subscriptionentry.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

class TestSubscriptionDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typedAddress_isCheckedAndStored();
};

void TestSubscriptionDialog::typedAddress_isCheckedAndStored()
{
    QTemporaryDir dir;
    // The folder is new and empty, so the dialog starts from the defaults and not from a stored
    // subscription.
    IniFile ini(dir.filePath(QStringLiteral("bell.ini")));
    ScriptedPrompter prompter;
    SubscriptionDialog dialog(ini, prompter);
    // Needed for the checks below: isVisible() is false for any child of a window that is not
    // shown.
    dialog.show();
    auto *address = dialog.findChild<QLineEdit *>(QStringLiteral("TextSubscribeAddress"));
    auto *interval = dialog.findChild<QComboBox *>(QStringLiteral("ComboSubscribeInterval"));
    auto *warning = dialog.findChild<QLabel *>(QStringLiteral("LabelSubscribeWarning"));
    QVERIFY(address && interval && warning);
    // The hours are kept as the item's data, so the check does not depend on how the entry is
    // worded.
    QCOMPARE(interval->currentData().toInt(), CalendarSubscriptionSettings::DefaultIntervalHours);
    QVERIFY(warning->isHidden());
    QPushButton *ok = dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);

    QTest::keyClicks(address, QStringLiteral("ftp://example.org/a.ics"));
    ok->click();
    // Another scheme is refused with one message, the dialog stays open, and nothing reaches
    // bell.ini.
    QCOMPARE(prompter.shown.size(), 1);
    QCOMPARE(
        prompter.shown.first().text,
        QStringLiteral("订阅地址须以 https:// 或 http:// 开头，或是本机上一个文件的完整路径。"));
    QVERIFY(dialog.isVisible());
    QVERIFY(!CalendarSubscriptionSettings::read(ini).isSubscribed());

    // Replaces the refused address in the same dialog. Plain http brings up the warning but is
    // still accepted by OK.
    address->setText(QStringLiteral("http://school.example.org/节假日.ics"));
    QVERIFY(warning->isVisible());
    QCOMPARE(warning->text(), SubscriptionEntry::insecureText());
    interval->setCurrentIndex(interval->findData(6));
    ok->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Read afresh from the ini file, so this checks what was stored and not what the dialog holds.
    const CalendarSubscriptionSettings stored = CalendarSubscriptionSettings::read(ini);
    QCOMPARE(stored.address, QStringLiteral("http://school.example.org/节假日.ics"));
    QCOMPARE(stored.intervalHours, 6);
}

QTEST_MAIN(TestSubscriptionDialog)
#include "tst_subscriptiondialog.moc"
