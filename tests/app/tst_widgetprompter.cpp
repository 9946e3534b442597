/*
 * Checks the prompter against real Qt dialogs. A message box or file dialog blocks its caller
 * until it is closed, so a test first queues a hand with whenShown, then calls the prompter, and
 * the hand reads and answers the dialog from within the dialog's own event loop. What the hand saw
 * is compared after the call returns. The column test shows its dialog without blocking and needs
 * no hand, and the autoAnswer test sets ZORVANE_AUTOANSWER, with which the prompter answers by
 * itself.
 */
#include "app/widgetprompter.h"
#include "ui/languages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>

#include <functional>

// Real message boxes and file dialogs, answered by a test hand once shown.
class TestWidgetPrompter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void messageBox_data();
    void messageBox();
    void fileFilter_data();
    void fileFilter();
    void openFileDialog();
    void fileDialogShowsColumnsWhole_data();
    void fileDialogShowsColumnsWhole();
    void autoAnswer_data();
    void autoAnswer();

private:
    // Runs hand on the modal window as soon as it is shown.
    static void whenShown(std::function<void(QWidget *)> hand)
    {
        // The timer cannot fire before an event loop runs, and the next one is that of the dialog
        // about to open. The hand is copied into the timer, but the test's variables it refers to
        // are not: the blocking call must follow in the same function, while they still exist.
        QTimer::singleShot(0, qApp, [hand] {
            QWidget *modal = QApplication::activeModalWidget();
            QVERIFY(modal);
            hand(modal);
        });
    }
};

void TestWidgetPrompter::initTestCase()
{
    Languages::install(QStringLiteral("zh_CN"), qApp); // whatever the desktop's language
    // A value inherited from the environment would answer the boxes before any hand could see
    // them.
    qunsetenv("ZORVANE_AUTOANSWER");
}

void TestWidgetPrompter::messageBox_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<Prompter::Buttons>("buttons");
    QTest::addColumn<QString>("click");
    QTest::addColumn<QString>("shownTitle");
    QTest::addColumn<QStringList>("captions"); // as a Chinese Windows shows them: 是(Y), 否(N)
    QTest::addColumn<Prompter::Answer>("answer");

    // A title that is given is shown as it is; the rows below with an empty title expect the
    // program's name instead.
    QTest::newRow("question, no") << "确定" << Prompter::Buttons::YesNo << "否(&N)"
                                  << "确定" << QStringList{"是(&Y)", "否(&N)"}
                                  << Prompter::Answer::No;
    QTest::newRow("question, yes")
        << "" << Prompter::Buttons::YesNo << "是(&Y)"
        << "Zorvane音乐打铃系统" << QStringList{"是(&Y)", "否(&N)"} << Prompter::Answer::Yes;
    QTest::newRow("message") << "" << Prompter::Buttons::Ok << "确定"
                             << "Zorvane音乐打铃系统" << QStringList{"确定"}
                             << Prompter::Answer::Ok;
}

void TestWidgetPrompter::messageBox()
{
    QFETCH(QString, title);
    QFETCH(Prompter::Buttons, buttons);
    QFETCH(QString, click);
    QFETCH(QString, shownTitle);
    QFETCH(QStringList, captions);
    QFETCH(Prompter::Answer, answer);

    QString seenTitle;
    QString seenText;
    QStringList seenCaptions;
    whenShown([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box); // not a message box: the test hangs here, so say it
        seenTitle = box->windowTitle();
        seenText = box->text();
        // With no caption matching, the first button is clicked, so the box still closes and the
        // test can go on to report the difference.
        QAbstractButton *target = box->buttons().constFirst();
        for (QAbstractButton *button : box->buttons()) {
            seenCaptions << button->text();
            if (button->text() == click)
                target = button;
        }
        target->click(); // a wrong caption shows in the comparison below
    });
    WidgetPrompter prompter;
    const Prompter::Answer given =
        prompter.message(QStringLiteral("该程序已经运行!"), title, buttons);
    QCOMPARE(seenTitle, shownTitle);
    QCOMPARE(seenText, QStringLiteral("该程序已经运行!"));
    // The order of the buttons depends on the platform's style, so both lists are sorted and only
    // the captions count.
    seenCaptions.sort();
    captions.sort();
    QCOMPARE(seenCaptions, captions);
    QCOMPARE(given, answer);
}

// The filter comes as pairs of description and patterns split by "|". Each pair becomes the
// description followed by its patterns in brackets, with spaces for semicolons, and pairs are
// joined by ";;". The patterns come from the second half alone: the MID row's description names
// only *.midi, yet its result lists *.mid as well.
void TestWidgetPrompter::fileFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("qtFilter");
    QTest::newRow("two") << "音频文件(*.wav;*.mp3)|*.wav;*.mp3|MID文件(*.midi)|*.mid;*.midi"
                         << "音频文件(*.wav;*.mp3) (*.wav *.mp3);;MID文件(*.midi) (*.mid *.midi)";
    QTest::newRow("one") << "程序|*.exe"
                         << "程序 (*.exe)";
    QTest::newRow("empty") << ""
                           << "";
}

void TestWidgetPrompter::fileFilter()
{
    QFETCH(QString, filter);
    QFETCH(QString, qtFilter);
    QCOMPARE(WidgetPrompter::toQtFilter(filter), qtFilter);
}

void TestWidgetPrompter::openFileDialog()
{
    QStringList filters;
    QString folder;
    whenShown([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        // Read here because the dialog is open only while openFile runs. Rejecting it makes
        // openFile return an empty string.
        filters = dialog->nameFilters();
        folder = dialog->directory().absolutePath();
        dialog->reject();
    });
    WidgetPrompter prompter;
    const QString chosen = prompter.openFile(
        QString(),
        QStringLiteral("音频文件(*.wav;*.mp3)|*.wav;*.mp3|播放列表文件(*.m3u;*.wax)|*.m3u;*.wax"),
        QDir::tempPath());
    QVERIFY(chosen.isEmpty());
    QCOMPARE(filters, QStringList({"音频文件(*.wav;*.mp3) (*.wav *.mp3)",
                                   "播放列表文件(*.m3u;*.wax) (*.m3u *.wax)"}));
    QCOMPARE(folder, QDir(QDir::tempPath()).absolutePath());
}

void TestWidgetPrompter::fileDialogShowsColumnsWhole_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("cells"); // name, size, kind, date
    QTest::newRow("Chinese") << "zh_CN"
                             << QStringList{"上课铃.wav", "362 KB", "WAV 文件", "2026/12/15 20:33"};
    QTest::newRow("English") << "en"
                             << QStringList{"上课铃.wav", "362 KB", "WAV file", "2026-12-15 20:33"};
}

// Sizes, types and dates in the form of the language chosen, in columns wide
// enough for them, whatever the system's locale.
void TestWidgetPrompter::fileDialogShowsColumnsWhole()
{
    QFETCH(QString, language);
    QFETCH(QStringList, cells);
    QObject chosen;
    QVERIFY(Languages::install(language, &chosen));
    // Runs on every way out, a failed check included, and before chosen is destroyed, as it is
    // declared later. The translators of this row are taken out and Chinese is installed again,
    // which the other tests expect.
    const auto restore = qScopeGuard([&chosen] {
        for (QTranslator *translator : chosen.findChildren<QTranslator *>())
            QCoreApplication::removeTranslator(translator);
        Languages::install(QStringLiteral("zh_CN"), qApp);
    });
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("上课铃.wav")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // 361 * 1024 + 100 = 369764 bytes, a little over 361 KB. The expected 362 KB shows that the
    // size is rounded up; rounding to the nearest would give 361.
    file.write(QByteArray(361 * 1024 + 100, 'x'));
    const QDateTime modified(QDate(2026, 12, 15), QTime(20, 33, 24));
    // Set after the write, which changes the modification time itself, and before close(), since
    // setFileTime needs an open file.
    QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
    file.close();

    const auto dialog = WidgetPrompter::createFileDialog(
        nullptr, QString(), folder.path(), QStringLiteral("音频文件(*.wav;*.mp3)|*.wav;*.mp3"),
        false);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QVERIFY(dialog->width() >= 900);
    // The view is found by the name it has in Qt's own file dialog, so finding it also shows that
    // the system's native dialog is not in use.
    auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
    QVERIFY(view);
    QAbstractItemModel *model = view->model();
    // The file model reads the folder in the background, so the row is waited for before an index
    // to it is taken.
    QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(view->rootIndex()), 1, 10000);
    const QModelIndex name = model->index(0, 0, view->rootIndex());
    const QStringList shown{name.data().toString(), name.siblingAtColumn(1).data().toString(),
                            name.siblingAtColumn(2).data().toString(),
                            name.siblingAtColumn(3).data().toString()};
    QCOMPARE(shown, cells);
    const QFontMetrics metrics(view->font());
    for (int column = 0; column < 4; ++column) {
        const QString header = model->headerData(column, Qt::Horizontal).toString();
        // A column must hold the wider of its cell text plus 40 pixels and its header plus 16: a
        // cell of 100 and a header of 130 need max(140, 146) = 146.
        const int needed = std::max(metrics.horizontalAdvance(shown.at(column)) + 40,
                                    metrics.horizontalAdvance(header) + 16);
        QVERIFY2(view->header()->sectionSize(column) >= needed,
                 qPrintable(QStringLiteral("column %1 is cut").arg(column)));
    }
    const QString shots = qEnvironmentVariable("BELL_SCREENSHOT_DIR");
    if (!shots.isEmpty())
        dialog->grab().save(shots + (language == QLatin1String("en")
                                         ? QStringLiteral("/filedialog-en.png")
                                         : QStringLiteral("/filedialog.png")));
}

void TestWidgetPrompter::autoAnswer_data()
{
    QTest::addColumn<QByteArray>("setting");
    QTest::addColumn<Prompter::Buttons>("buttons");
    QTest::addColumn<Prompter::Answer>("answer");
    QTest::newRow("yes") << QByteArray("yes") << Prompter::Buttons::YesNo << Prompter::Answer::Yes;
    QTest::newRow("no") << QByteArray("no") << Prompter::Buttons::YesNo << Prompter::Answer::No;
    // A box with only an OK button has no "no" to give, so it returns Ok whatever the setting
    // says.
    QTest::newRow("ok box") << QByteArray("no") << Prompter::Buttons::Ok << Prompter::Answer::Ok;
}

void TestWidgetPrompter::autoAnswer()
{
    QFETCH(QByteArray, setting);
    QFETCH(Prompter::Buttons, buttons);
    QFETCH(Prompter::Answer, answer);
    qputenv("ZORVANE_AUTOANSWER", setting);
    WidgetPrompter prompter;
    QCOMPARE(prompter.message(QStringLiteral("x"), QString(), buttons), answer);
    // No hand is queued here: with the setting in place openFile returns empty at once, where a
    // real dialog would wait for ever.
    QVERIFY(prompter.openFile(QString(), QString(), QString()).isEmpty());
    qunsetenv("ZORVANE_AUTOANSWER");
}

QTEST_MAIN(TestWidgetPrompter)
#include "tst_widgetprompter.moc"
