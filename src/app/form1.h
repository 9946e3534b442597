#pragma once

#include "common/bellcontext.h"

#include <QHash>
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
class meumform;

// The main window: a borderless dark window with the LED clock, the date,
// the plan and bell state, today's list and the fold-out control panel. It
// runs the program's start-up (start()) and its exit (closing it).
//
// Controls carry their names as objectName; control arrays use an underscore
// and the index: Image1_0 .. Image1_7 are the clock pictures.
//
// Other parts of the program connect to the signals below; each is raised
// where the window hands work over (building today's schedule, pausing,
// playing, opening the windows of the plans and settings).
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

    // The file dialog of "文件播放" (shared with the record editor).
    struct CommonDialog
    {
        QString filter;
        QString initialFolder;
        QString fileName;
    };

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

    // The start-up after the single-instance test: the general options, the
    // window's load (pictures, hidden menu window, tray, first start, bells,
    // start hidden, player), the clock and the date caption, whose change
    // builds today's schedule, then the master volume. Shows the window unless
    // it is to start hidden.
    void start();

    // Redraws the clock, setting only the digit pictures that changed.
    void showtimeyj();
    // Today's date as the date caption shows it: "2026/12/15 星期二".
    QString dateText() const;
    // Label13 = text; a real change empties the system log and raises loadtoday(0).
    void setDateCaption(const QString &text);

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

    // Windows that restoring from the tray and exiting close by name: "error",
    // "colsew", "bellsetup", "about", "inpu", "view". A window registered again
    // under a name replaces the earlier one.
    void registerWindow(const QString &name, QWidget *window);
    QWidget *registeredWindow(const QString &name) const;

    Tray *tray() const { return m_tray; }
    meumform *menuForm() const { return m_menuForm; }
    Timer *timer1() const { return m_timer1; }
    // The eight characters the clock shows now.
    QString clockDigits() const;
    PictureBox *clockPicture(int index) const { return m_image1.at(index); }

    // The window state to come back to from the tray.
    Qt::WindowStates LastState = Qt::WindowNoState;
    CommonDialog CDialog1;

Q_SIGNALS:
    // cs/auto is "1": renew the autostart entry named entryName.
    void setautorun(const QString &entryName);
    // cs/csound is "1": switch the desktop's event sounds off again.
    void silentsounds();
    // Master-volume control switched on or off: at start-up (cs/volumecon
    // numerically 1) and by the options' OK. The master volume shown by
    // showMasterVolume() follows it.
    void initvolume(bool on);
    // The date caption changed (at start-up and at midnight): rebuild today's
    // schedule; weekday 0 means today's own weekday.
    void loadtoday(int weekday);
    // "暂停"/"运行" on the panel and the tray menu's "暂停".
    void pauseresume();
    // A weekday of the menu lingshi: 1 Sunday .. 7 Saturday and its name.
    void lingshidiao(int weekday, const QString &name);
    // A play that is no schedule item: bell buttons and "文件播放".
    void playitem(const QString &target, const QString &stoptime, int position, int volume);
    // The tray menu's "系统日志".
    void errorRequested();
    // The settings window on page AppState::SetupPage; modal from the panel,
    // modeless from the tray.
    void bellsetupRequested(bool modal);
    // The plan manager; modal from the panel, modeless from the tray.
    void viewRequested(bool modal);
    // Exit confirmed, tray icon gone: release the master volume now.
    void aboutToExit();
    // Every window is closed; the program ends.
    void unloaded();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void runTimer1();
    void showLookAhead();
    void showDecidingRow(const QDate &date);
    void buildInfoFrame();
    void buildListFrame();
    void buildFooter();
    void buildControlPanel();
    void applyColours();

    void load();
    void connectMenus();
    void watchStatus();
    void showStatus();
    static QIcon stateIcon(bool running);
    void onFilePlay();
    void openSetup(qint16 page, bool modal);
    void closeWindows(const QStringList &names);
    void centreOnScreen();

    BellContext m_context;
    BellTable *m_bells;
    Tray *m_tray;
    meumform *m_menuForm = nullptr;
    Timer *m_timer1;
    QPointer<AboutWindow> m_about;
    QHash<QString, QPointer<QWidget>> m_windows;
    TodayList *m_todayList;
    BellStatus *m_status;
    TodayListGrid *m_grid = nullptr;

    std::array<QString, 8> m_clockDigits; // ClockDigits
    QWidget *m_clockPanel = nullptr;      // the digits' pictures; its description is their text
    std::array<QPixmap, 10> m_imageList1; // ImageList1: digit value d at index d + 1
    std::array<PictureBox *, 8> m_image1{};

    WindowFrame *m_frame = nullptr;
    QLabel *m_label13 = nullptr;
    QLabel *m_label14 = nullptr;
    QPushButton *m_command17 = nullptr;
    ControlPanel *m_panel = nullptr;

    bool m_exiting = false;
    bool m_pausedIconShown = false;
};
