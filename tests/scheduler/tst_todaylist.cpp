/*
 * Checks the grid behind the list of today's items, both through its own row numbers and as a Qt
 * item model. showtoday() fills the grid from a TodaySchedule and sets the scroll position,
 * setStatus() and markFailed() then change single rows, and reset() returns it to the empty state.
 * Two numberings meet here: grid row 0 is the header and items start at row 1, while the model
 * leaves the header out, so grid row r is model row r - 1.
 */
#include "scheduler/todaylist.h"
#include "scheduler/todayschedule.h"
#include "schedulerfixture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

TodaySchedule scheduleOf(int count, int pos)
{
    // Items go in from index 1, ten minutes apart, so item 2 plays at 8:20:00. Pos may be count +
    // 1, which stands for a day whose items are past.
    TodaySchedule schedule;
    schedule.Count = qint16(count);
    for (int i = 1; i <= count; ++i)
        schedule.Items[i] = {QStringLiteral("music\\%1.mp3").arg(i),
                             QTime(8, 0).addSecs(600 * i).toString("H:mm:ss"),
                             qint16(i),
                             QString(),
                             100,
                             {}};
    schedule.Pos = qint16(pos);
    return schedule;
}

QStringList statuses(const TodayList &list)
{
    QStringList texts;
    for (int row = 1; row < list.rows(); ++row)
        texts << list.status(row);
    return texts;
}

} // namespace

class TestTodayList final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reset_leavesHeaderAnd14EmptyRows();
    void showtoday_drawsItemsMarkerAndScroll_data();
    void showtoday_drawsItemsMarkerAndScroll();
    void showtoday_writesNoPlayedMark();
    void bellcaption_namesBellKeysOnly();
    void model_showsGridRowsBelowTheHeader();
    void setStatus_leavesHeaderAndMissingRowsAlone();
    void markFailed_redUntilPlayedAgain();
};

void TestTodayList::reset_leavesHeaderAnd14EmptyRows()
{
    TodayList list(nullptr);
    // Drawn first and scrolled down to row 3, so that reset() has texts, a marker and a scroll
    // position to clear.
    list.showtoday(scheduleOf(12, 9));
    QSignalSpy resets(&list, &QAbstractItemModel::modelReset);
    list.reset();

    QCOMPARE(resets.count(), 1);
    QCOMPARE(list.rows(), 15);
    QCOMPARE(list.firstVisibleRow(), 1);
    const QStringList header = {"状态",       "No",    " 播放时间 ", "         播放音乐        ",
                                " 结束时间 ", "音量 ", "       "};
    for (int column = 0; column < TodayList::Columns; ++column) {
        QCOMPARE(list.text(0, column), header.at(column));
        for (int row = 1; row < 15; ++row)
            QCOMPARE(list.text(row, column), QString());
    }
}

void TestTodayList::showtoday_drawsItemsMarkerAndScroll_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("pos");
    QTest::addColumn<int>("firstVisible");

    // The first visible row is pos - 6 but not below 1, which keeps the marker on the seventh
    // visible row or above: 9 gives 3, 7 gives 1 and 13 gives 7. In the last case the marker sits
    // on the first empty row after the items.
    QTest::newRow("three items, the second current") << 3 << 2 << 1;
    QTest::newRow("twelve items, the ninth current") << 12 << 9 << 3;
    QTest::newRow("marker on the seventh row") << 12 << 7 << 1;
    QTest::newRow("every item past") << 12 << 13 << 7;
}

void TestTodayList::showtoday_drawsItemsMarkerAndScroll()
{
    QFETCH(int, count);
    QFETCH(int, pos);
    QFETCH(int, firstVisible);

    TodayList list(nullptr);
    list.showtoday(scheduleOf(count, pos));

    // The header, the items and six empty rows below them: 10 rows for three items.
    QCOMPARE(list.rows(), count + 7);
    for (int row = 1; row < list.rows(); ++row)
        QCOMPARE(list.status(row), row == pos ? TodayList::marker() : QString());
    QCOMPARE(list.text(count, 1), QString::number(count));
    QCOMPARE(list.text(count + 1, 1), QString());
    QCOMPARE(list.firstVisibleRow(), firstVisible);
}

void TestTodayList::showtoday_writesNoPlayedMark()
{
    TodayList list(nullptr);
    list.showtoday(scheduleOf(3, 1));
    list.setStatus(1, TodayList::played());
    // Drawing again wipes the played mark set on row 1. showtoday() puts the marker on row 2 and
    // does not mark the item before it as played.
    list.showtoday(scheduleOf(3, 2));
    QCOMPARE(statuses(list).mid(0, 3), QStringList({"", " ◆", ""}));
}

void TestTodayList::bellcaption_namesBellKeysOnly()
{
    SchedulerFixture f(SchedulerFixture::at(QDate(2026, 3, 2), "8:00:00"));
    f.setBell(4, QStringLiteral("预备铃"), QStringLiteral("bells\\4.wav"), true);
    TodayList list(&f.bells);

    QCOMPARE(list.bellcaption("bell4"), QStringLiteral("预备铃"));
    // The key is matched with its case, so Bell4 is not taken for bell4. Text that is not resolved
    // to a caption comes back unchanged, a file path included.
    QCOMPARE(list.bellcaption("Bell4"), QStringLiteral("Bell4"));
    QCOMPARE(list.bellcaption("bell11"), QStringLiteral("bell11"));
    QCOMPARE(list.bellcaption("music\\上课.mp3"), QStringLiteral("music\\上课.mp3"));
}

void TestTodayList::model_showsGridRowsBelowTheHeader()
{
    TodayList list(nullptr);
    list.showtoday(scheduleOf(3, 2));

    QCOMPARE(list.rowCount(), list.rows() - 1);
    QCOMPARE(list.columnCount(), 7);
    QCOMPARE(list.headerData(2, Qt::Horizontal).toString(), QStringLiteral(" 播放时间 "));
    QCOMPARE(list.data(list.index(1, 0)).toString(), TodayList::marker());
    QCOMPARE(list.data(list.index(1, 2)).toString(), QStringLiteral("8:20:00"));
    QCOMPARE(list.data(list.index(0, 3), Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::AlignHCenter | Qt::AlignVCenter);

    QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
    list.setStatus(3, TodayList::played());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex(), list.index(2, 0));
}

void TestTodayList::setStatus_leavesHeaderAndMissingRowsAlone()
{
    TodayList list(nullptr);
    list.setStatus(0, TodayList::played());
    // Rows end at 14, so 15 is the first one past the end. Such a call is dropped and does not
    // make the grid grow.
    list.setStatus(15, TodayList::played());
    list.setStatus(-1, TodayList::played());
    QCOMPARE(list.text(0, 0), QStringLiteral("状态"));
    QCOMPARE(list.rows(), 15);
    QCOMPARE(statuses(list), QStringList(14, QString()));
}

void TestTodayList::markFailed_redUntilPlayedAgain()
{
    TodayList list(nullptr);
    list.showtoday(scheduleOf(3, 3));
    const auto red = [&](int row, int column) {
        return list.data(list.index(row - 1, column), TodayList::AlertRole).toBool();
    };
    list.setStatus(1, TodayList::played());
    // Made after the setStatus() above, so that the spy counts just the signal from markFailed().
    QSignalSpy changed(&list, &TodayList::dataChanged);

    list.markFailed(2);
    QCOMPARE(statuses(list).mid(0, 3),
             (QStringList{TodayList::played(), TodayList::failed(), TodayList::marker()}));
    QVERIFY(list.isFailed(2));
    for (int column = 0; column < TodayList::Columns; ++column)
        QVERIFY(red(2, column));
    QVERIFY(!red(1, 0) && !red(3, 0));
    QCOMPARE(changed.count(), 1); // the whole row, so a view repaints it red
    QCOMPARE(changed.first().at(0).toModelIndex(), list.index(1, 0));
    QCOMPARE(changed.first().at(1).toModelIndex(), list.index(1, TodayList::Columns - 1));

    // A new status takes the alert off the rest of the row too, here checked in column 3.
    list.setStatus(2, TodayList::played());
    QVERIFY(!red(2, 0) && !red(2, 3));
}

QTEST_GUILESS_MAIN(TestTodayList)
#include "tst_todaylist.moc"
