// The zones window of the options page: it shows bell.ini's zones, stores
// what the operator wrote, and tells the first problem instead of storing.

#include "common/scriptedprompter.h"
#include "options/zonedialog.h"
#include "settings/inifile.h"
#include "settings/zonetable.h"

#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

class TestZoneDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsEditsAndStoresTheZones()
    {
        QTemporaryDir dir;
        IniFile ini(dir.filePath(QStringLiteral("bell.ini")));
        // Written before the dialog is built, so that its grid starts with these two zones.
        ZoneTable({{"教学楼", ""}, {"操场", "usb_sink"}}).write(ini);
        ScriptedPrompter prompter;
        ZoneDialog dialog(&ini, &prompter);
        auto *grid = dialog.findChild<QTableWidget *>(QStringLiteral("zoneGrid"));
        QVERIFY(grid);
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("usb_sink"));

        // The new row comes after the two that were read, at index 2.
        dialog.findChild<QPushButton *>(QStringLiteral("zoneAdd"))->click();
        // Repeats the name of row 1. save() must name the duplicate in one message and return
        // false.
        grid->item(2, 0)->setText(QStringLiteral("操场"));
        QVERIFY(!dialog.save());
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown.first().text, QStringLiteral("区域名称“操场”重复"));
        // Still the two zones from the start: one bad row keeps the whole table from being
        // written.
        QCOMPARE(ZoneTable::read(ini).configured().size(), 2);

        grid->item(2, 0)->setText(QStringLiteral("宿舍"));
        grid->item(2, 1)->setText(QStringLiteral("snapcast:/tmp/snapfifo,1000"));
        // Remove acts on the current row, here 教学楼, leaving 操场 and 宿舍 in that order.
        grid->setCurrentCell(0, 0);
        dialog.findChild<QPushButton *>(QStringLiteral("zoneRemove"))->click();
        QVERIFY(dialog.save());
        const QList<Zone> stored = ZoneTable::read(ini).configured();
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored.at(0).name, QStringLiteral("操场"));
        // The latency is taken from the device text: "snapcast:/tmp/snapfifo,1000" gives 1000, the
        // number after the comma.
        QCOMPARE(stored.at(1).latencyMs(), 1000);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(TestZoneDialog)
#include "tst_zonedialog.moc"
