#pragma once

#include "common/bellcontext.h"
#include "common/filedialogstate.h"
#include "openwindows.h"

#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <array>

class AboutWindow;
class BellStatus;
class BellTable;
class ControlPanel;
class MasterVolumeControl;
class PictureBox;
class QLabel;
class QPushButton;
class Timer;
class TodayList;
class TodayListGrid;
class Tray;
class WindowFrame;
class TrayMenuWindow;

// The main window: a borderless dark window with the LED clock, the date,
// the plan and bell state, today's list and the fold-out control panel. It
// shows today's list and the bells' state and says by its signals what the
// operator asks for; ProgramLife runs the start-up and the exit around it.
//
// Controls carry their names as objectName; control arrays use an underscore
// and the index: Image1_0 .. Image1_7 are the clock pictures.
//
// Other parts of the program connect to the signals below; each is raised
// where the window hands work over (pausing, playing, opening the windows of
// the plans and settings).
class Form1 final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form1)
public:
    // Window widths in pixels at 15 twips a pixel: 7065 and 10440 twips; the
    // panel moves the window by 1069 twips, about 71 pixels.
    static constexpr int ClosedWidth = 471;
    static constexpr int OpenWidth = 696;
    static constexpr int PanelShift = 71;
    static constexpr int WindowHeight = 484;

    Form1(const BellContext &context, BellTable *bells, QWidget *parent = nullptr);
    ~Form1() override;

    // Shows the bell day's models: today's list in MSFlexGrid1, and the bell
    // state on Label11, Command1, Image4/Image2 and the window icon, Label1,
    // Label4 and the tray. Until then the window shows models of its own: the
    // list's header row and empty rows, and the bells neither running nor paused.
    void showSchedule(TodayList *list, BellStatus *status);
    TodayList *todayList() const { return m_todayList; }
    // Shows the master volume in Frame6 (Slider1, Check1) and hands it the
    // operator's moves; initvolume() reaches it from then on.
    void showMasterVolume(MasterVolumeControl *volume);
    MasterVolumeControl *masterVolume() const;
    // Frame6 in state 1 (unlocked), 2 (locked) or 3 (disabled).
    void showvolumelock(int state);
    BellStatus *bellStatus() const { return m_status; }

    // The steps of the start-up that are the window's own, in the order
    // ProgramLife runs them. loadWindow: pictures, hidden menu window, file
    // dialog, tray registration and the version caption.
    void loadWindow();
    // Started hidden: the tray icon with the running tip, where there is a tray.
    void startInTray();
    // The clock turns each second from now on; the bell state is shown.
    void startClock();
    void stopClock();
    // Centred on the screen and shown, or minimised when there is no tray to
    // start hidden in.
    void showAtStart(bool startHidden);

    // Redraws the clock, setting only the digit pictures that changed.
    void showtimeyj();
    // A date as the date caption Label13 shows it: "2026/12/15 星期二".
    static QString dateText(const QDate &date);
    // Label13 shows the day that began.
    void showDate(const QDate &date);

    // Image6, or the window minimised any other way: into the tray.
    void minimiseToTray();
    // A left click on the tray icon or "显示主界面": other windows closed, the
    // window shown in its LastState, the tray icon removed.
    void restoreFromTray();
    // Command17.
    void toggleControlPanel();
    bool isControlPanelOpen() const { return width() == OpenWidth; }
    // Label14 and the tray's "关于本软件": the about window, modeless.
    void showAbout();

    // The windows that restoring from the tray and exiting close.
    OpenWindows &openWindows() { return m_windows; }
    const OpenWindows &openWindows() const { return m_windows; }

    Tray *tray() const { return m_tray; }
    TrayMenuWindow *menuForm() const { return m_menuForm; }
    Timer *clockTimer() const { return m_clockTimer; } // Timer1
    // The eight characters the clock shows now.
    QString clockDigits() const;
    PictureBox *clockPicture(int index) const { return m_clockPictures.at(index); }

    // The window state to come back to from the tray.
    Qt::WindowStates LastState = Qt::WindowNoState;
    // CDialog1, the file dialog of "文件播放", shared with the settings
    // window and the record editor.
    FileDialogState &fileDialog() { return m_fileDialog; }

Q_SIGNALS:
    // Master-volume control switched on or off: at start-up (cs/volumecon
    // numerically 1) and by the options' OK. The master volume shown by
    // showMasterVolume() follows it.
    void initvolume(bool on);
    // "暂停"/"运行" on the panel and the tray menu's "暂停".
    void pauseresume();
    // A weekday of the menu lingshi: 1 Sunday .. 7 Saturday and its name.
    void lingshidiao(int weekday, const QString &name);
    // A play that is no schedule item: bell buttons and "文件播放".
    void playitem(const QString &target, const QString &stoptime, int position, int volume);
    // "停止播放" of the control panel.
    void playStopped();
    // The tray menu's "系统日志".
    void errorRequested();
    // The settings window on page AppState::SetupPage; modal from the panel,
    // modeless from the tray.
    void bellsetupRequested(bool modal);
    // The plan manager; modal from the panel, modeless from the tray.
    void viewRequested(bool modal);

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void runClockTimer();
    void onClockTick();
    void resumeClock();
    void showLookAhead();
    void showDecidingRow(const QDate &date);
    void buildInfoFrame();
    void buildListFrame();
    void buildFooter();
    void buildControlPanel();
    void applyColours();

    void connectMenus();
    void watchStatus();
    void showStatus();
    static QIcon stateIcon(bool running);
    void onFilePlay();
    void openSetup(qint16 page, bool modal);
    void centreOnScreen();

    BellContext m_context;
    BellTable *m_bells;
    Tray *m_tray;
    TrayMenuWindow *m_menuForm = nullptr;
    Timer *m_clockTimer; // Timer1: turns the clock's digits
    QPointer<AboutWindow> m_about;
    OpenWindows m_windows;
    FileDialogState m_fileDialog; // CDialog1
    TodayList *m_todayList;
    BellStatus *m_status;
    TodayListGrid *m_grid = nullptr;

    std::array<QString, 8> m_clockDigits;    // ClockDigits
    QWidget *m_clockPanel = nullptr;         // the digits' pictures; its description is their text
    std::array<QPixmap, 10> m_digitPictures; // ImageList1: digit value d at index d + 1
    std::array<PictureBox *, 8> m_clockPictures{}; // Image1_0 .. Image1_7

    WindowFrame *m_frame = nullptr;
    QLabel *m_dateLabel = nullptr;        // Label13
    QLabel *m_aboutLink = nullptr;        // Label14: opens the about window
    QPushButton *m_panelToggle = nullptr; // Command17: folds the control panel out and in
    ControlPanel *m_panel = nullptr;

    bool m_pausedIconShown = false;
    bool m_clockStarted = false; // between startClock() and stopClock()
};
