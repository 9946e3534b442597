/*
 * Checks the window that shows the system log: when it reads the log, when it hides and which keys
 * it lets through. Its text is a snapshot taken on loading, showing or activation, so a line
 * logged in between stays unseen until one of these happens. Tests that depend on the focus wait
 * for the window system through openLog(); the others call showLog() directly. Each test has its
 * own clock and log, filled with the same two lines.
 */
#include "app/errorwindow.h"
#include "common/systemlog.h"
#include "common/virtualclock.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

class TestErrorWindow : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        // The clock is declared before the log, which keeps its address. The two lines cover both
        // kinds of entry: addLine() puts the time in front, giving 8:05:00, and addUntimedLine()
        // does not.
        Fixture() : clock(QDateTime(QDate(2026, 12, 15), QTime(8, 5, 0))), log(&clock)
        {
            log.addLine(QStringLiteral(":铃声播放成功！"));
            log.addUntimedLine(QStringLiteral("警告：记录数超过88，超出部分将无效！！"));
        }

        VirtualClock clock;
        SystemLog log;
    };

    static QPlainTextEdit *text1(QWidget &window)
    {
        return window.findChild<QPlainTextEdit *>(QStringLiteral("Text1"));
    }

    // Shows the log from the tray and waits until the window system made it
    // the active window (isActiveWindow() would already be true while its
    // owner is active).
    static void openLog(ErrorWindow &window)
    {
        window.showLog();
        // Activation arrives as an event some time after showing, so the comparison is repeated
        // while events are handled. A single check could run too early.
        QTRY_COMPARE(QApplication::activeWindow(), &window);
    }

private Q_SLOTS:
    void windowAndTextBox()
    {
        Fixture f;
        ErrorWindow w(&f.log);
        QCOMPARE(w.objectName(), QStringLiteral("error"));
        QCOMPARE(w.windowTitle(), QStringLiteral("系统日志"));
        const Qt::WindowFlags flags = w.windowFlags();
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool); // kept out of the taskbar
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        // Equal limits mean a window of fixed size.
        QCOMPARE(w.minimumSize(), w.maximumSize());

        QPlainTextEdit *text = text1(w);
        QVERIFY(text);
        QVERIFY(text->isReadOnly());
        QCOMPARE(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        // Loading reads the whole log, one line per log line.
        QCOMPARE(
            text->toPlainText(),
            QStringLiteral("8:05:00:铃声播放成功！\n警告：记录数超过88，超出部分将无效！！\n"));
    }

    void textFillsTheWindow()
    {
        Fixture f;
        ErrorWindow w(&f.log);
        w.showLog();
        // The box's geometry is counted from the window's corner, so being equal to rect() means
        // no margin on any side.
        QCOMPARE(text1(w)->geometry(), w.rect());
    }

    void linesAddedWhileOpenShowOnNextActivation()
    {
        Fixture f;
        // A second window is needed to take the focus away later on.
        QWidget owner;
        owner.setGeometry(100, 100, 400, 300);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        ErrorWindow w(&f.log, &owner);
        openLog(w);

        // One minute after 8:05:00, so the new line will carry 8:06:00.
        f.clock.advance(60000);
        f.log.addLine(QStringLiteral("：成功停止铃声播放!"));
        // The window is open and active, yet shows the old text: new lines are not pushed into it.
        QVERIFY(!text1(w)->toPlainText().contains(QStringLiteral("成功停止铃声播放")));

        // Another window takes the focus: the log hides itself but stays loaded.
        owner.activateWindow();
        QTRY_VERIFY(!w.isVisible());
        QVERIFY(!text1(w)->toPlainText().contains(QStringLiteral("成功停止铃声播放")));

        openLog(w);
        QVERIFY(text1(w)->toPlainText().endsWith(QStringLiteral("8:06:00：成功停止铃声播放!\n")));
    }

    void midnightEmptiesWhatTheNextOpeningShows()
    {
        Fixture f;
        ErrorWindow w(&f.log);
        openLog(w);
        // Hidden before the log is emptied, so the empty text below can only come from the next
        // opening.
        w.hide();
        f.log.clear();
        // Showing reads the log even before (or without) the focus arriving.
        w.showLog();
        QCOMPARE(text1(w)->toPlainText(), QString());
    }

    void keysAreDiscardedButCopyWorks()
    {
        Fixture f;
        ErrorWindow w(&f.log);
        openLog(w);
        QPlainTextEdit *text = text1(w);
        const QString before = text->toPlainText();
        text->setFocus();
        // Gives Ctrl+V and Shift+Insert something to insert. With an empty clipboard they would
        // change nothing even if they were let through.
        QApplication::clipboard()->setText(QStringLiteral("pasted"));

        QTest::keyClicks(text, QStringLiteral("abc"));
        QTest::keyClick(text, Qt::Key_Return);
        QTest::keyClick(text, Qt::Key_Backspace);
        QTest::keyClick(text, Qt::Key_Delete);
        QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(text, Qt::Key_Insert, Qt::ShiftModifier);
        // Ctrl+End and Ctrl+A change no text, so the checks of caret and selection below are what
        // would catch them.
        QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(text->toPlainText(), before);
        QCOMPARE(text->textCursor().position(), 0); // not even the caret moved
        QVERIFY(!text->textCursor().hasSelection());
        QVERIFY(w.isVisible()); // Escape below does not close it either
        QTest::keyClick(text, Qt::Key_Escape);
        QVERIFY(w.isVisible());

        // A selection made with the mouse copies with Ctrl+C.
        text->selectAll();
        // The selection is made by code because Ctrl+A is discarded. Copying must get through the
        // same key filter that stops the keys above.
        QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), before);
    }

    void centredOnOwner()
    {
        Fixture f;
        QWidget owner;
        owner.setGeometry(200, 150, 600, 500);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        ErrorWindow w(&f.log, &owner);
        w.showLog();
        // Frames are compared, so title bars and borders count. Halving odd sizes rounds, hence
        // the two pixels allowed in all.
        const QPoint offset = w.frameGeometry().center() - owner.frameGeometry().center();
        QVERIFY2(offset.manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
    }

    void centredOnScreenWhileOwnerIsInTheTray()
    {
        Fixture f;
        QWidget owner; // never shown
        ErrorWindow w(&f.log, &owner);
        w.showLog();
        // The available area leaves out space taken by desktop panels, so the centre can differ
        // from that of the whole screen.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const QPoint offset = w.frameGeometry().center() - screen.center();
        QVERIFY(offset.manhattanLength() <= 2);
    }
};

QTEST_MAIN(TestErrorWindow)
#include "tst_errorwindow.moc"
