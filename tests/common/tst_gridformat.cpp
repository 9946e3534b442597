/*
 * Checks GridFormat::parse against whole format strings. Each row lists the expected titles,
 * alignments and widths as parallel lists with one entry per column, so a new row needs the three
 * at equal length. The column count is compared first and ends the row on a mismatch, which keeps
 * the index lookups after it in range.
 */
#include "common/gridformat.h"

#include <QTest>

class TestGridFormat final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
};

void TestGridFormat::parse_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QList<int>>("alignments");
    QTest::addColumn<QList<int>>("widths");

    const int centre = Qt::AlignHCenter;
    const int left = Qt::AlignLeft;
    const int right = Qt::AlignRight;
    // Widths count characters, padding spaces included: the fourth title has 9 + 4 + 8 = 21.
    QTest::newRow("today's list")
        << "^状态|^No|^ 播放时间 |^         播放音乐        |^ 结束时间 |^音量 |       "
        << QStringList{"状态",       "No",    " 播放时间 ", "         播放音乐        ",
                       " 结束时间 ", "音量 ", "       "}
        << QList<int>{centre, centre, centre, centre, centre, centre, left}
        << QList<int>{2, 2, 6, 21, 6, 3, 7};
    // The last column carries no sign and falls back to left.
    QTest::newRow("every sign") << "<a|>bb|^ccc|d" << QStringList{"a", "bb", "ccc", "d"}
                                << QList<int>{left, right, centre, left} << QList<int>{1, 2, 3, 1};
    // A separator with nothing after it still makes a column, of width 0.
    QTest::newRow("empty columns")
        << "^|" << QStringList{"", ""} << QList<int>{centre, left} << QList<int>{0, 0};
    QTest::newRow("only the first sign counts")
        << "^^x" << QStringList{"^x"} << QList<int>{centre} << QList<int>{2};
}

void TestGridFormat::parse()
{
    QFETCH(QString, format);
    QFETCH(QStringList, headers);
    QFETCH(QList<int>, alignments);
    QFETCH(QList<int>, widths);

    const QList<GridColumn> columns = GridFormat::parse(format);
    QCOMPARE(columns.size(), headers.size());
    for (int i = 0; i < columns.size(); ++i) {
        QCOMPARE(columns.at(i).header, headers.at(i));
        QCOMPARE(int(columns.at(i).alignment), alignments.at(i));
        QCOMPARE(columns.at(i).widthChars, widths.at(i));
    }
}

QTEST_GUILESS_MAIN(TestGridFormat)
#include "tst_gridformat.moc"
