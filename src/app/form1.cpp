/*
 * Builds the main window and keeps its clock, bell state and today's list up to date, while the
 * work itself is passed on by signals such as playitem, pauseresume and bellsetupRequested. The
 * constructor makes the controls; loadWindow then adds the tray menu, which startInTray needs, and
 * startClock sets the clock going. Bell state flows from BellStatus through showStatus into labels
 * found by objectName, so those names must stay as they are. Hiding to the tray and coming back
 * run through minimiseToTray and restoreFromTray, and the clock rests in between.
 */
#include "form1.h"

#include "aboutwindow.h"
#include "artwork.h"
#include "controlpanel.h"
#include "controls.h"
#include "lookaheaddialog.h"
#include "options/bellsetup.h"
#include "options/holidaypage.h"
#include "picturebox.h"
#include "todaylistgrid.h"
#include "tray.h"
#include "traymenuwindow.h"
#include "windowframe.h"

#include "common/appstate.h"
#include "common/clock.h"
#include "common/prompter.h"
#include "common/tickphase.h"
#include "common/timer.h"
#include "playback/belltable.h"
#include "scheduler/bellstatus.h"
#include "scheduler/todaylist.h"
#include "settings/inifile.h"
#include "settings/zonetable.h"
#include "system/mastervolumecontrol.h"

#include <QAction>
#include <QCursor>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>

namespace {

QString programTitle()
{
    return Form1::tr("Zorvane音乐打铃系统");
}

// The caption shown while the panel is open; closedCaption is its counterpart.
QString openCaption()
{
    return Form1::tr("<<控制面板<<");
}

QString closedCaption()
{
    return Form1::tr(">>控制面板>>");
}

// Descriptions and patterns alternate, separated by a bar, with semicolons between the patterns of
// one entry. A translation must keep this order and number of parts.
QString fileFilter()
{
    return Form1::tr(
        "音乐文件(所有类型)|*.wav;*.mp3;*.asf;*.wma;*.mid;*.midi;*.wax;*.m3u|"
        "音频文件(*.wav;*.mp3)|*.wav;*.mp3|MID文件(*.midi)|*.mid;*.midi|"
        "Windows Media文件(*.wma;*.asf)|*.wma;*.asf|播放列表文件(*.m3u;*.wax)|*.m3u;*.wax");
}

const QColor Background(64, 64, 64);
const QColor CommandColour(192, 192, 255);

// The panel's frames start 4 to the right of the closed width, so they lie outside the window
// until it widens to OpenWidth, where 10 remain free at the right edge.
constexpr int PanelLeft = Form1::ClosedWidth + 4;
constexpr int PanelFrameWidth = Form1::OpenWidth - PanelLeft - 10;

// Needs a valid date: dayOfWeek() runs from 1 for Monday to 7 for Sunday, so Monday reads
// names[0], but it is 0 for an invalid date. The NOOP macros let the translation tools find texts
// that reach tr() only through a variable.
QString weekdayName(const QDate &date)
{
    static const char *const names[] = {
        QT_TRANSLATE_NOOP("Form1", "星期一"), QT_TRANSLATE_NOOP("Form1", "星期二"),
        QT_TRANSLATE_NOOP("Form1", "星期三"), QT_TRANSLATE_NOOP("Form1", "星期四"),
        QT_TRANSLATE_NOOP("Form1", "星期五"), QT_TRANSLATE_NOOP("Form1", "星期六"),
        QT_TRANSLATE_NOOP("Form1", "星期日")};
    return Form1::tr(names[date.dayOfWeek() - 1]);
}

// A tool tip shows rich text whenever its text looks like it; such a text is
// escaped inside <qt>, so it shows exactly what was typed.
QString plainToolTip(const QString &text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<qt>%1</qt>").arg(text.toHtmlEscaped());
}

} // namespace

using Controls::addButton;
using Controls::addFrame;
using Controls::addLabel;
using Controls::addPicture;

// The list and the status made here are the form's own first ones, so that the grid and showStatus
// have an object to read from the start; showSchedule exchanges them for those the caller hands
// in.
Form1::Form1(const BellContext &context, BellTable *bells, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_context(context), m_bells(bells),
      m_tray(new Tray(this)), m_clockTimer(context.clock->createTimer(this)),
      m_todayList(new TodayList(bells, this)), m_status(new BellStatus(this))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(programTitle());
    setFixedSize(ClosedWidth, WindowHeight);
    m_clockTimer->setObjectName(QStringLiteral("Timer1"));
    // The colons count as already shown, so showtimeyj skips both places. Otherwise it would
    // convert a colon to the number 0 and draw that digit there.
    m_clockDigits[2] = m_clockDigits[5] = QStringLiteral(":");
    for (int value = 0; value < 10; ++value)
        m_digitPictures[value] = Artwork::digit(value);

    buildInfoFrame();
    buildListFrame();
    buildFooter();
    buildControlPanel();
    m_frame = new WindowFrame(this, programTitle(), ClosedWidth);
    // Must follow the build steps, because it looks up Label1 and LabelDayNote by name to give
    // them their own colours.
    applyColours();
    m_frame->place();

    connect(m_clockTimer, &Timer::timeout, this, &Form1::onClockTick);
    // A left click on the tray icon does nothing while the window is already on screen.
    connect(m_tray, &Tray::leftClicked, this, [this] {
        if (isHidden() || isMinimized())
            restoreFromTray();
    });
    watchStatus();
}

// The clock's digits turn just after each second of the wall clock begins: every
// tick re-arms Timer1 on that phase, so the lateness of a tick is not carried on.
void Form1::runClockTimer()
{
    constexpr int OneSecond = 1000;
    m_clockTimer->arm(OneSecond, TickPhase::delay(m_context.clock->currentTime(), OneSecond,
                                                  OneSecond, TickPhase::ClockMargin));
}

// A window in the tray or minimised shows no clock: Timer1 rests (a PC that
// keeps the program all day in the tray is not woken every second for it) and
// the digits are brought up to date when the window shows again.
void Form1::onClockTick()
{
    if (!isVisible() || isMinimized()) {
        // Interval 0 doubles as the mark for a resting clock, which resumeClock tests before it
        // starts the timer again.
        m_clockTimer->setInterval(0);
        return;
    }
    runClockTimer();
    showtimeyj();
}

// Does nothing before startClock or after stopClock, nor while the timer runs, so the show and
// state change events may both call it on one return of the window.
void Form1::resumeClock()
{
    if (!m_clockStarted || m_clockTimer->interval() != 0)
        return;
    runClockTimer();
    showtimeyj();
}

Form1::~Form1()
{
    // The tray object is a child of the form and is deleted only by the base class destructor, so
    // it can still be used here.
    m_tray->trayremove();
}

// ---------------------------------------------------------------- controls

void Form1::buildInfoFrame()
{
    QGroupBox *frame3 = addFrame(this, "Frame3", tr("系统信息"), QRect(10, 32, 451, 128));

    auto *panel = new QWidget(frame3);
    panel->setObjectName(QStringLiteral("clockPanel"));
    // The digits are pictures: assistive technology reads the time from here.
    panel->setAccessibleName(tr("当前时间"));
    m_clockPanel = panel;
    panel->setGeometry(12, 24, 226, 66);
    panel->setAutoFillBackground(true);
    QPalette black = panel->palette();
    black.setColor(QPalette::Window, QColor(10, 12, 10));
    panel->setPalette(black);

    int x = 9;
    // Eight places for HH:mm:ss, with the colons at 2 and 5. x moves on by the width of each
    // picture, so the narrower or wider colon leaves no gap or overlap.
    for (int i = 0; i < 8; ++i) {
        const bool isColon = i == 2 || i == 5;
        const QSize size = isColon ? Artwork::ColonSize : Artwork::DigitSize;
        // A colon gets its picture once, here; the digits stay without one until showtimeyj first
        // runs.
        m_clockPictures[i] =
            addPicture(panel, QStringLiteral("Image1_%1").arg(i), QRect(QPoint(x, 8), size));
        if (isColon)
            m_clockPictures[i]->setPicture(Artwork::colon());
        x += size.width();
    }

    m_dateLabel = addLabel(frame3, "Label13", QString(), QRect(252, 26, 190, 28));
    QFont date = m_dateLabel->font();
    date.setPointSizeF(date.pointSizeF() * 1.35);
    date.setBold(true);
    m_dateLabel->setFont(date);

    // Holiday and plan names are the operator's text: never read as rich text.
    QLabel *label1 = addLabel(frame3, "Label1", QString(), QRect(252, 58, 190, 24));
    label1->setTextFormat(Qt::PlainText);
    label1->hide();
    // In Label1's place on other days: why nothing more rings today.
    QLabel *note = addLabel(frame3, "LabelDayNote", QString(), QRect(252, 58, 190, 24));
    note->setTextFormat(Qt::PlainText);
    note->hide();

    addLabel(frame3, "Label3", tr("播音计划："), QRect(14, 98, 72, 22));
    // Label4 and Label11 stay empty until showStatus fills them from the bell state.
    addLabel(frame3, "Label4", QString(), QRect(86, 98, 150, 22))->setTextFormat(Qt::PlainText);
    addLabel(frame3, "Label10", tr("铃声状态："), QRect(252, 98, 72, 22));
    addLabel(frame3, "Label11", QString(), QRect(324, 98, 120, 22));
}

void Form1::buildListFrame()
{
    QGroupBox *frame5 = addFrame(this, "Frame5", tr("今日播出列表"), QRect(10, 166, 451, 276));
    m_grid = new TodayListGrid(frame5);
    m_grid->setGeometry(8, 22, 435, 246);
    m_grid->showList(m_todayList);

    auto *lookAhead = new QPushButton(tr("其他日期..."), frame5);
    lookAhead->setObjectName(QStringLiteral("CommandLookAhead"));
    lookAhead->setToolTip(tr("查看其他日期将播出的内容"));
    // Sits on the frame's title line, above the grid that starts at 22, and ends flush with it:
    // 359 + 84 and 8 + 435 both give 443.
    lookAhead->setGeometry(359, 0, 84, 20);
    connect(lookAhead, &QPushButton::clicked, this, &Form1::showLookAhead);
}

// Read-only: the dialog shows another date's list and never rebuilds today's.
void Form1::showLookAhead()
{
    if (!m_context.database)
        return;
    // Plan and date are those of the moment of the click. Each click makes a new dialog, which
    // deletes itself when closed.
    auto *dialog = new LookAheadDialog(*m_context.database, m_context.state->CurrentPlan,
                                       m_context.clock->currentDate(), this, m_bells);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &LookAheadDialog::decidingRowRequested, this, &Form1::showDecidingRow);
    if (m_context.settings)
        dialog->showZones(ZoneTable::read(*m_context.settings).isConfigured());
    dialog->show();
}

// The settings window on its holiday page, on the row that decides date.
void Form1::showDecidingRow(const QDate &date)
{
    // The settings window is looked for right after this call, so whoever receives the request
    // must have put it into m_windows before the signal returns. If there is none, or it has no
    // holiday page, nothing more happens.
    openSetup(3, false);
    auto *setup = qobject_cast<BellSetup *>(m_windows.setup.data());
    if (setup && setup->holidayPage())
        setup->holidayPage()->showDecidingRow(date);
}

void Form1::buildFooter()
{
    addLabel(this, "Label15", QString(), QRect(14, 452, 90, 24));
    m_aboutLink = addLabel(this, "Label14", tr("Zorvane软件"), QRect(114, 452, 100, 24));
    m_aboutLink->setToolTip(tr("关于本软件……"));
    m_aboutLink->setCursor(Qt::PointingHandCursor);
    // A label has no clicked signal, so eventFilter watches its mouse events and opens the about
    // window.
    m_aboutLink->installEventFilter(this);

    m_panelToggle = addButton(this, "Command17", closedCaption(), QRect(345, 451, 116, 26));
    connect(m_panelToggle, &QPushButton::clicked, this, &Form1::toggleControlPanel);
}

// The previous control is read from the panel before the panel takes the new one, and is
// disconnected so that initvolume no longer reaches it. A null volume leaves the signal without a
// receiver.
void Form1::showMasterVolume(MasterVolumeControl *volume)
{
    if (MasterVolumeControl *previous = m_panel->masterVolume())
        disconnect(this, nullptr, previous, nullptr);
    m_panel->showMasterVolume(volume);
    if (volume)
        connect(this, &Form1::initvolume, volume, &MasterVolumeControl::initvolume);
}

void Form1::showvolumelock(int state)
{
    if (MasterVolumeControl *volume = m_panel->masterVolume())
        volume->showvolumelock(state);
}

MasterVolumeControl *Form1::masterVolume() const
{
    return m_panel->masterVolume();
}

void Form1::applyColours()
{
    // Child widgets inherit these colours unless they set their own. The two labels below copy the
    // palette and change just the text colour.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Background);
    colours.setColor(QPalette::WindowText, Qt::white);
    colours.setColor(QPalette::Button, CommandColour);
    colours.setColor(QPalette::ButtonText, Qt::black);
    setPalette(colours);
    setAutoFillBackground(true);

    if (auto *label1 = findChild<QLabel *>(QStringLiteral("Label1"))) {
        QPalette green = label1->palette();
        green.setColor(QPalette::WindowText, QColor(0, 255, 0));
        label1->setPalette(green);
    }
    if (auto *note = findChild<QLabel *>(QStringLiteral("LabelDayNote"))) {
        QPalette grey = note->palette();
        grey.setColor(QPalette::WindowText, QColor(Qt::lightGray));
        note->setPalette(grey);
    }
}

void Form1::buildControlPanel()
{
    m_panel = new ControlPanel(this, PanelLeft, PanelFrameWidth, m_context, m_bells);
    connect(m_panel, &ControlPanel::playitem, this, &Form1::playitem);
    connect(m_panel, &ControlPanel::playStopped, this, &Form1::playStopped);
    connect(m_panel, &ControlPanel::filePlayRequested, this, &Form1::onFilePlay);
    connect(m_panel, &ControlPanel::pauseresume, this, &Form1::pauseresume);
    // The menu is tested at each request and not at connection time, because this runs in the
    // constructor and loadWindow makes the menu window later.
    connect(m_panel, &ControlPanel::temporaryWeekdayRequested, this, [this] {
        if (m_menuForm)
            m_menuForm->lingshi()->popup(QCursor::pos());
    });
    connect(m_panel, &ControlPanel::viewRequested, this, &Form1::viewRequested);
    connect(m_panel, &ControlPanel::setupRequested, this, &Form1::openSetup);
}

// ---------------------------------------------------------------- start-up

void Form1::startInTray()
{
    // loadWindow must have run before, since the menu window is used further down without a test.
    m_tray->traytip(BellStatus::runningTip() + m_context.state->VersionText);
    if (Tray::canHideWindows())
        m_tray->trayadd(this, m_menuForm->mnu());
}

void Form1::startClock()
{
    // Set before the timer is armed, and kept while the clock rests: it tells resumeClock that the
    // clock is meant to run. If the window is hidden, the first tick puts the timer to rest.
    m_clockStarted = true;
    runClockTimer();
    showtimeyj();
    showStatus(); // Image2 hidden unless the bells are paused already
}

void Form1::stopClock()
{
    // Cleared as well as the interval, or the next showing of the window would start the clock
    // again through resumeClock.
    m_clockStarted = false;
    m_clockTimer->setInterval(0);
}

void Form1::showAtStart(bool startHidden)
{
    centreOnScreen();
    if (!startHidden)
        show();
    else if (!Tray::canHideWindows())
        showMinimized(); // no tray to come back from: keep it in the task bar
}

void Form1::loadWindow()
{
    // The frame pictures are found by name and used without a test, so Image7 to Image12 must
    // exist. Image8, Image9 and Image12 repeat the picture of Image7, and Image10 repeats that of
    // Image11.
    const QPixmap vertical = findChild<PictureBox *>(QStringLiteral("Image7"))->picture();
    for (const char *name : {"Image8", "Image9", "Image12"})
        findChild<PictureBox *>(QLatin1String(name))->setPicture(vertical);
    findChild<PictureBox *>(QStringLiteral("Image10"))
        ->setPicture(findChild<PictureBox *>(QStringLiteral("Image11"))->picture());

    // Comes before connectMenus and the tray's setWindow, which both take entries or the menu from
    // it.
    m_menuForm = new TrayMenuWindow(m_context.player, this);
    connectMenus();
    setWindowIcon(stateIcon(true));

    m_fileDialog.filter = fileFilter();
    // The music folder lies beside the settings file: settings in /opt/bells/bell.ini give
    // /opt/bells/music.
    m_fileDialog.initialFolder =
        QFileInfo(m_context.settings->path()).absolutePath() + QStringLiteral("/music");

    m_tray->setWindow(this, m_menuForm->mnu());
    // The minimised flag is masked out, so restoreFromTray cannot bring the window back minimised;
    // a maximised flag would stay.
    LastState = windowState() & ~Qt::WindowMinimized;

    findChild<QLabel *>(QStringLiteral("Label15"))->setText(m_context.state->VersionText);
}

void Form1::connectMenus()
{
    TrayMenuWindow *menus = m_menuForm;
    connect(menus->entry(QStringLiteral("errora")), &QAction::triggered, this,
            &Form1::errorRequested);
    connect(menus->entry(QStringLiteral("setupa")), &QAction::triggered, this,
            [this] { openSetup(1, false); });
    connect(menus->entry(QStringLiteral("guana")), &QAction::triggered, this,
            [this] { Q_EMIT viewRequested(false); });
    connect(menus->entry(QStringLiteral("huana")), &QAction::triggered, this, [this] {
        if (isHidden() || isMinimized())
            restoreFromTray();
    });
    connect(menus->entry(QStringLiteral("pausea")), &QAction::triggered, this, [this] {
        // The tick follows the bells' state, not the click.
        QAction *pausea = m_menuForm->entry(QStringLiteral("pausea"));
        // Takes back the tick that the click itself has set. For running bells the click ticks the
        // entry, this line unticks it, and showStatus ticks it again once the state reports a
        // pause.
        pausea->setChecked(!pausea->isChecked());
        Q_EMIT pauseresume();
    });
    connect(menus, &TrayMenuWindow::lingshidiao, this,
            [this](qint16 weekday, const QString &name) { Q_EMIT lingshidiao(weekday, name); });
    connect(menus->entry(QStringLiteral("auboing")), &QAction::triggered, this, &Form1::showAbout);
    connect(menus->entry(QStringLiteral("exitsoft")), &QAction::triggered, this, &QWidget::close);
}

// The window icon: the picture of Image4 (running) or Image2 (paused).
QIcon Form1::stateIcon(bool running)
{
    // Each size is drawn on its own, so a small tray or title bar icon need not be scaled down
    // from 64.
    QIcon icon(Artwork::stateIcon(running, 64));
    icon.addPixmap(Artwork::stateIcon(running, 32));
    icon.addPixmap(Artwork::stateIcon(running, 16));
    return icon;
}

// ---------------------------------------------------------------- clock and date

void Form1::showtimeyj()
{
    // Draws only the places whose character changed: from 12:30:41 to 12:30:42 just place 7, from
    // 09:59:59 to 10:00:00 all six digits. The description is set on every call, so that assistive
    // technology gets the whole time.
    const QString now = m_context.clock->currentTime().toString(QStringLiteral("HH:mm:ss"));
    for (int i = 0; i < 8; ++i) {
        const QString character = now.mid(i, 1);
        if (character == m_clockDigits[i])
            continue;
        const int value = character.toInt();
        m_clockPictures[i]->setPicture(m_digitPictures[value]);
        m_clockDigits[i] = character;
    }
    m_clockPanel->setAccessibleDescription(now);
}

// Returns the characters last drawn, not the present time, so the result stands still while the
// clock rests.
QString Form1::clockDigits() const
{
    QString digits;
    for (const QString &character : m_clockDigits)
        digits += character;
    return digits;
}

QString Form1::dateText(const QDate &date)
{
    // Month and day come without leading zeros, followed by a space and the weekday.
    return date.toString(QStringLiteral("yyyy/M/d")) + QLatin1Char(' ') + weekdayName(date);
}

void Form1::showDate(const QDate &date)
{
    m_dateLabel->setText(dateText(date));
}

// ---------------------------------------------------------------- bell day

void Form1::showSchedule(TodayList *list, BellStatus *status)
{
    // A null argument, or the object already in use, leaves that part unchanged, so list and
    // status can be exchanged separately.
    if (list && list != m_todayList) {
        // Only a list the form owns is deleted; one handed in belongs to its caller. deleteLater
        // puts the deletion off until the grid has moved to the new list.
        if (m_todayList->parent() == this)
            m_todayList->deleteLater();
        m_todayList = list;
        m_grid->showList(list);
    }
    if (status && status != m_status) {
        // watchStatus uses two receivers, the form and the tray, so both need a disconnect; the
        // second also removes the lambda that has the tray as its context. A status left connected
        // would go on overwriting what is shown.
        disconnect(m_status, nullptr, this, nullptr);
        disconnect(m_status, nullptr, m_tray, nullptr);
        if (m_status->parent() == this)
            m_status->deleteLater();
        m_status = status;
        watchStatus();
        // The new status may not report a change for some time, so its present values are shown at
        // once.
        showStatus();
    }
}

void Form1::watchStatus()
{
    // To be called once for each status object: a second call would double the connections.
    connect(m_status, &BellStatus::changed, this, &Form1::showStatus);
    connect(m_status, &BellStatus::trayTipChanged, m_tray, &Tray::traytip);
    connect(m_status, &BellStatus::trayIconRequested, m_tray, [this] { m_tray->trayicon(1); });
}

void Form1::showStatus()
{
    const BellStatus &s = *m_status;
    auto *label11 = findChild<QLabel *>(QStringLiteral("Label11"));
    label11->setText(s.stateText());
    QPalette colour = label11->palette();
    colour.setColor(QPalette::WindowText, QColor(s.stateColor()));
    label11->setPalette(colour);

    findChild<QPushButton *>(QStringLiteral("Command1"))->setText(s.pauseCaption());
    findChild<QLabel *>(QStringLiteral("Label4"))->setText(s.planName());

    auto *label1 = findChild<QLabel *>(QStringLiteral("Label1"));
    label1->setText(s.holidayCaption());
    label1->setToolTip(plainToolTip(s.holidayToolTip()));
    label1->setVisible(s.holidayVisible());
    auto *note = findChild<QLabel *>(QStringLiteral("LabelDayNote"));
    note->setText(s.dayNote());
    note->setToolTip(plainToolTip(s.dayNote()));
    // Label1 and LabelDayNote share one place, so the note shows only when the holiday caption
    // does not and there is a text to show.
    note->setVisible(!s.holidayVisible() && !s.dayNote().isEmpty());

    const bool paused = s.pausedIcon();
    findChild<PictureBox *>(QStringLiteral("Image4"))->setVisible(!paused);
    findChild<PictureBox *>(QStringLiteral("Image2"))->setVisible(paused);
    // The window icon is set only when the pause state turns. Other status changes leave it alone,
    // and with it the red icon that EmergencyControls may have put there.
    if (paused != m_pausedIconShown) {
        m_pausedIconShown = paused;
        setWindowIcon(stateIcon(!paused));
    }
    // Until loadWindow has run there is no menu entry to tick.
    if (m_menuForm)
        m_menuForm->entry(QStringLiteral("pausea"))->setChecked(s.trayPauseChecked());
}

// ---------------------------------------------------------------- panel

void Form1::onFilePlay()
{
    m_fileDialog.fileName.clear();
    m_fileDialog.fileName =
        m_context.prompter->openFile(QString(), m_fileDialog.filter, m_fileDialog.initialFolder);
    // An empty name means that no file was chosen, and nothing is played.
    if (m_fileDialog.fileName.isEmpty())
        return;
    Q_EMIT playitem(m_fileDialog.fileName, QString(), 1000, 100);
    m_fileDialog.fileName.clear();
}

void Form1::openSetup(qint16 page, bool modal)
{
    // The signal carries only modal, so the page travels through the shared state and must be
    // stored before the signal goes out.
    m_context.state->SetupPage = page;
    Q_EMIT bellsetupRequested(modal);
}

void Form1::toggleControlPanel()
{
    // Read once before the width changes, because all the steps below must act on the same old
    // state.
    const bool open = isControlPanelOpen();
    setFixedWidth(open ? ClosedWidth : OpenWidth);
    m_panel->setVisible(!open);
    m_panelToggle->setText(open ? closedCaption() : openCaption());
    // Opening moves the window left by PanelShift and closing moves it right by the same amount,
    // so opening and closing again ends at the same place.
    move(x() + (open ? PanelShift : -PanelShift), y());
}

// ---------------------------------------------------------------- tray, about, windows

void Form1::minimiseToTray()
{
    if (!Tray::canHideWindows())
        return; // no tray to come back from: the window stays minimised in the task bar
    // The tray icon is added before the window hides, so the operator has a way back at every
    // moment.
    m_tray->trayadd(this, m_menuForm ? m_menuForm->mnu() : nullptr);
    m_tray->traytip(m_status->currentTrayTip());
    hide();
}

void Form1::restoreFromTray()
{
    m_windows.closeForRestore();
    // The state is set before show(), so a window that was minimised does not come up minimised.
    // The icon leaves the tray only after the window is shown.
    setWindowState(LastState);
    show();
    m_tray->trayremove();
    raise();
    activateWindow();
}

void Form1::showAbout()
{
    // Made at the first call, then reused, but centred anew each time on the screen the main
    // window is on.
    if (!m_about) {
        m_about = new AboutWindow(m_context.state->VersionText, this);
        m_windows.about = m_about;
    }
    const QRect screenArea =
        (screen() ? screen() : QGuiApplication::primaryScreen())->availableGeometry();
    // Subtracting the window's own centre gives its top left corner: on a free area of 1920 x 1040
    // at 0,0 a window of 400 x 300 goes to 959 - 199 = 760 and 519 - 149 = 370.
    m_about->move(screenArea.center() - m_about->rect().center());
    m_about->show();
    m_about->raise();
}

// ---------------------------------------------------------------- events

void Form1::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // State changes of a hidden window are passed over: restoreFromTray sets the state before
    // showing, and showEvent then resumes the clock. Without a tray the window stays minimised in
    // the task bar, and the second branch resumes the clock when it comes back.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && isVisible())
        minimiseToTray();
    else if (event->type() == QEvent::WindowStateChange && !isMinimized() && isVisible())
        resumeClock();
}

void Form1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    resumeClock();
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    // Acts on the release of the left button, and true ends the event there; all other events of
    // the label go their normal way.
    if (watched == m_aboutLink && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        showAbout();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Form1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A resize can come before the constructor has made the frame; afterwards each change of
    // width, such as opening the panel, places the frame anew.
    if (m_frame)
        m_frame->place();
}

void Form1::centreOnScreen()
{
    const QScreen *target = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!target)
        return;
    // availableGeometry leaves out task bars and docks, so the window is centred in the free part
    // of the screen.
    move(target->availableGeometry().center() - rect().center());
}
