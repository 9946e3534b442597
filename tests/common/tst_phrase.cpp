#include "common/phrase.h"

#include <QCoreApplication>
#include <QHash>
#include <QTest>
#include <QTranslator>

Q_DECLARE_METATYPE(Phrase)

namespace {

// A translation of a few texts of context "Test", as a .qm file would give them.
class EnglishTexts final : public QTranslator
{
public:
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        static const QHash<QString, QString> english{
            {QStringLiteral("%1没有记录"), QStringLiteral("No records on %1")},
            {QStringLiteral("星期六"), QStringLiteral("Saturday")},
            {QStringLiteral("把%1换成%2"), QStringLiteral("%2 instead of %1")},
        };
        if (QLatin1String(context) != QLatin1String("Test"))
            return {};
        return english.value(QString::fromUtf8(source));
    }
};

} // namespace

// A text shown in the chosen language and logged in Chinese, from one source.
class TestPhrase : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QCoreApplication::installTranslator(&m_english); }
    void cleanupTestCase() { QCoreApplication::removeTranslator(&m_english); }
    void shownAndLogged_data();
    void shownAndLogged();

private:
    EnglishTexts m_english;
};

void TestPhrase::shownAndLogged_data()
{
    QTest::addColumn<Phrase>("phrase");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("logged");
    QTest::newRow("translated argument")
        << Phrase::translate("Test", "%1没有记录").arg(Phrase::translate("Test", "星期六"))
        << "No records on Saturday"
        << "星期六没有记录";
    // A name the school typed reads the same in both, even one that looks
    // like a marker: it is never filled in turn.
    QTest::newRow("typed name with a marker")
        << Phrase::translate("Test", "把%1换成%2").arg(QStringLiteral("早%2读")).arg(7)
        << "7 instead of 早%2读"
        << "把早%2读换成7";
    QTest::newRow("no translation")
        << Phrase::translate("Test", "冬季%1").arg(QStringLiteral("作息")) << "冬季作息"
        << "冬季作息";
    QTest::newRow("more markers than values")
        << Phrase::translate("Test", "把%1换成%2").arg(QStringLiteral("甲")) << "%2 instead of 甲"
        << "把甲换成%2";
    QTest::newRow("plain value") << Phrase::plain(QStringLiteral("%1 星期六")) << "%1 星期六"
                                 << "%1 星期六";
}

void TestPhrase::shownAndLogged()
{
    QFETCH(Phrase, phrase);
    QFETCH(QString, shown);
    QFETCH(QString, logged);
    QCOMPARE(phrase.shown(), shown);
    QCOMPARE(phrase.logged(), logged);
}

QTEST_GUILESS_MAIN(TestPhrase)
#include "tst_phrase.moc"
