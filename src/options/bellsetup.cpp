/*
 * Lays out the settings dialog and moves values between its controls and BellSetupLogic, which
 * does the checking and storing. The three pages are built up front; load() then asks the logic
 * which one to show and, for the bells and options pages, copies the stored values into the boxes.
 * OK gathers the boxes of the current page, hands them to the logic and closes the dialog unless
 * the logic refuses. Closing passes through done(), which lets the logic restore the state it
 * changed on opening. Some buttons act at once through the logic, while others emit signals for
 * the owner to open further windows.
 */
#include "bellsetup.h"

#include "holidaypage.h"
#include "zonedialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Joins a prefix and a number into an object name: "Text" and 13 give "Text13".
QString controlName(const char *kind, int number)
{
    return QLatin1String(kind) + QString::number(number);
}

} // namespace

// load() has to come last: it hides, shows and fills widgets that the build methods create, and
// those pointers are null until then.
BellSetup::BellSetup(const BellContext &context, BellTable *bells, BellScheduler *scheduler,
                     FileDialogState *dialog, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_logic(context, bells, scheduler, dialog)
{
    setObjectName(QStringLiteral("bellsetup"));
    setWindowTitle(tr("设置"));
    connect(&m_logic, &BellSetupLogic::volumeControlSwitched, this,
            &BellSetup::volumeControlSwitched);

    m_bellsFrame = buildBellsPage();
    m_optionsFrame = buildOptionsPage();
    m_holidayPage = new HolidayPage(context, this);
    connect(m_holidayPage, &HolidayPage::subscriptionChanged, this,
            &BellSetup::calendarSubscriptionChanged);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *ok = addButton("Command11", tr("确定"));
    QPushButton *cancel = addButton("Command12", tr("取消"));
    ok->setDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    connect(ok, &QPushButton::clicked, this, &BellSetup::onOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_bellsFrame);
    layout->addWidget(m_optionsFrame);
    layout->addWidget(m_holidayPage);
    layout->addLayout(buttons);
    // Hidden pages take no room in the layout, so the fixed size shrinks to the page on show plus
    // the buttons.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    load();
}

// Covers a window destroyed without passing through done(). After done() this second call does
// nothing, because the logic remembers that it was closed.
BellSetup::~BellSetup()
{
    m_logic.close();
}

// Auto-default is switched off so that a focused button does not take Enter away from the default
// button, OK.
QPushButton *BellSetup::addButton(const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

// Builds one row per bell. Row n has the name in Text n, the path in Text 10+n, the preview in
// Command 12+n and the browse button in Command n: row 3 gets Text3, Text13, Command15 and
// Command3. Command11 and Command12 are left free for OK and cancel. The arrays count from 0, so
// bell n sits at index n - 1.
QGroupBox *BellSetup::buildBellsPage()
{
    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *grid = new QGridLayout(frame);
    const QIcon play = style()->standardIcon(QStyle::SP_MediaPlay);
    for (int n = 1; n <= BellSetupLogic::BellCount; ++n) {
        auto *name = new QLineEdit(frame);
        name->setObjectName(controlName("Text", n));
        // The usual limit for typing; loadBells raises it for a box whose stored name is already
        // longer.
        name->setMaxLength(BellSetupLogic::BellNameLength);
        // Wide enough for the caption text in the current font plus 16 pixels, so a translation or
        // another font changes the width.
        name->setFixedWidth(name->fontMetrics().horizontalAdvance(tr("铃声名称")) + 16);
        auto *path = new QLineEdit(frame);
        path->setObjectName(controlName("Text", 10 + n));
        path->setToolTip(tr("音乐文件路径"));
        path->setMinimumWidth(320);
        auto *preview = new QPushButton(play, QString(), frame);
        preview->setObjectName(controlName("Command", 12 + n));
        preview->setToolTip(tr("试听"));
        preview->setAutoDefault(false);
        auto *browse = new QPushButton(tr("浏览"), frame);
        browse->setObjectName(controlName("Command", n));
        browse->setToolTip(tr("选择其他文件"));
        browse->setAutoDefault(false);

        // Ten rows of the same controls: each says which bell it belongs to.
        const QString bell = tr("铃声%1").arg(n);
        name->setAccessibleName(bell + tr("名称"));
        path->setAccessibleName(bell + tr("音乐文件路径"));
        preview->setAccessibleName(tr("试听") + bell);
        browse->setAccessibleName(tr("浏览") + bell);

        grid->addWidget(name, n - 1, 0);
        grid->addWidget(path, n - 1, 1);
        grid->addWidget(preview, n - 1, 2);
        grid->addWidget(browse, n - 1, 3);
        m_names[n - 1] = name;
        m_paths[n - 1] = path;
        // The box is read at the click, so a path that has been typed but not yet saved can be
        // heard.
        connect(preview, &QPushButton::clicked, this,
                [this, path] { m_logic.preview(path->text()); });
        connect(browse, &QPushButton::clicked, this, [this, n] { onBrowse(n); });
    }
    m_names[0]->setToolTip(tr("铃声名称"));
    return frame;
}

// "提前开机 N 分钟" before the next school day's first bell, or "不自动开机".
void BellSetup::buildWakeRow(QWidget *frame, QBoxLayout *layout)
{
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("提前开机"), frame));
    m_wakeLead = new QSpinBox(frame);
    m_wakeLead->setObjectName(QStringLiteral("wakeLead"));
    // The spin box limits the lead to 0 to 720 minutes, that is up to 12 hours. A larger value
    // given to setValue, such as 900, would be shown as 720 and stored as 720 by the next OK on
    // this page.
    m_wakeLead->setRange(0, 720);
    m_wakeLead->setToolTip(tr("在下一个要打铃的日子的第一次打铃之前几分钟自动开机"));
    row->addWidget(m_wakeLead);
    row->addWidget(new QLabel(tr("分钟"), frame));
    m_noWake = new QCheckBox(tr("不自动开机"), frame);
    m_noWake->setObjectName(QStringLiteral("noWake"));
    row->addWidget(m_noWake);
    row->addStretch();
    layout->addLayout(row);
    // Ticking the box greys the number out without changing it, so the lead is still there when
    // the tick is removed.
    connect(m_noWake, &QCheckBox::toggled, m_wakeLead, &QWidget::setDisabled);
}

// Widgets go into the layout as they are made, so the order of the statements is the order on
// screen. The box lambda adds its check box at once; moving a call moves the option.
QGroupBox *BellSetup::buildOptionsPage()
{
    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame2"));
    auto *layout = new QVBoxLayout(frame);
    const auto box = [&](const char *name, const QString &caption) {
        auto *check = new QCheckBox(caption, frame);
        check->setObjectName(QLatin1String(name));
        layout->addWidget(check);
        return check;
    };
    m_autorun = box("Check1", tr("Windows启动时自动运行。"));
    m_startMinimised = box("Check2", tr("程序启动后自动最小化。"));
    m_shutdown = box("Check3", tr("计划完毕后关机。（开机请在BOIS中设置）"));
    m_subfolders = box("Check6", tr("播放目录时包含子目录中的音乐"));
    buildWakeRow(frame, layout);

    auto *order = new QHBoxLayout;
    // The two radio buttons exclude each other because they share the parent frame; no button
    // group is involved. Giving one another parent would let both be checked.
    m_inOrder = new QRadioButton(tr("顺序播放目录内的音乐"), frame);
    m_inOrder->setObjectName(QStringLiteral("Option1"));
    m_shuffled = new QRadioButton(tr("乱序播放目录内的音乐"), frame);
    m_shuffled->setObjectName(QStringLiteral("Option2"));
    order->addWidget(m_inOrder);
    order->addWidget(m_shuffled);
    order->addStretch();
    layout->addLayout(order);

    m_volumeDisabled = box("Check7", tr("禁用音量控制。(低配置电脑下建议禁用，提高稳定性)"));

    m_silentScheme = new QPushButton(tr("设置Windows操作声为“无声”(win2000及以上版本)"), frame);
    m_silentScheme->setObjectName(QStringLiteral("Command25"));
    m_silentScheme->setToolTip(tr("避免操作WINDOWS时出现的叮咚的声音广播出去。"));
    m_silentScheme->setAutoDefault(false);
    layout->addWidget(m_silentScheme);
    connect(m_silentScheme, &QPushButton::clicked, this, [this] { m_logic.silentScheme(); });

    m_autologon = new QPushButton(tr("设置Windows登陆为“自动登陆”(win2000及以上版本)"), frame);
    m_autologon->setObjectName(QStringLiteral("Command26"));
    // This text stands until loadOptions replaces it with one that fits what the system supports.
    m_autologon->setToolTip(tr("能使WINDOWS自动登陆，请先在用户登陆密码框内输入当前用户的登陆密码，"
                               "如果是空则留空。"));
    m_autologon->setAutoDefault(false);
    layout->addWidget(m_autologon);
    connect(m_autologon, &QPushButton::clicked, this, &BellSetup::onAutologon);

    auto *clearLogon = new QPushButton(tr("取消自动登录"), frame);
    clearLogon->setObjectName(QStringLiteral("clearAutologon"));
    clearLogon->setAutoDefault(false);
    layout->addWidget(clearLogon);
    connect(clearLogon, &QPushButton::clicked, this, [this] { m_logic.clearAutologon(); });
    m_clearAutologon = clearLogon;

    auto *check = new QPushButton(tr("无人值守检查"), frame);
    check->setObjectName(QStringLiteral("unattendedCheck"));
    check->setToolTip(tr("检查本机无人值守时能否按时开机、登录并打铃"));
    check->setAutoDefault(false);
    layout->addWidget(check);
    connect(check, &QPushButton::clicked, this, &BellSetup::unattendedCheckRequested);

    auto *logon = new QGridLayout;
    auto *label1 = new QLabel(tr("当前登陆用户："), frame);
    label1->setObjectName(QStringLiteral("Label1"));
    m_loginUser = new QLabel(frame);
    m_loginUser->setObjectName(QStringLiteral("Label3"));
    auto *label2 = new QLabel(tr("用户登陆密码："), frame);
    label2->setObjectName(QStringLiteral("Label2"));
    m_password = new QLineEdit(frame);
    m_password->setObjectName(QStringLiteral("Text21"));
    m_password->setEchoMode(QLineEdit::Password);
    // The same mask character as the question that repeats the password.
    m_password->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    label2->setBuddy(m_password);
    logon->addWidget(label1, 0, 0);
    logon->addWidget(m_loginUser, 0, 1);
    logon->addWidget(label2, 1, 0);
    logon->addWidget(m_password, 1, 1);
    layout->addLayout(logon);

    auto *emergency = new QPushButton(tr("紧急信号设置（声音、节奏、音量、快捷键）..."), frame);
    emergency->setObjectName(QStringLiteral("CommandEmergency"));
    emergency->setAutoDefault(false);
    layout->addWidget(emergency);
    connect(emergency, &QPushButton::clicked, this,
            [this] { Q_EMIT emergencySettingsRequested(this); });
    auto *zones = new QPushButton(tr("区域（多个声音输出、网络音箱）..."), frame);
    zones->setObjectName(QStringLiteral("CommandZones"));
    zones->setAutoDefault(false);
    layout->addWidget(zones);
    // The zone dialog lives for one click and blocks here until it is closed. It works on the same
    // settings and prompter as this window, not through the options that OK collects.
    connect(zones, &QPushButton::clicked, this, [this] {
        ZoneDialog dialog(m_logic.context().settings, m_logic.context().prompter, this);
        dialog.exec();
    });
    auto *webConsole = new QPushButton(tr("网页控制台（手机或其他电脑查看和打铃）..."), frame);
    webConsole->setObjectName(QStringLiteral("CommandWebConsole"));
    webConsole->setAutoDefault(false);
    layout->addWidget(webConsole);
    connect(webConsole, &QPushButton::clicked, this,
            [this] { Q_EMIT webConsoleSettingsRequested(this); });
    return frame;
}

// Everything is hidden first, so a page number outside the known ones leaves just the buttons.
// open() must run before caption(), which depends on the page that open() picked.
void BellSetup::load()
{
    m_bellsFrame->hide();
    m_optionsFrame->hide();
    m_holidayPage->hide();
    switch (m_logic.open()) {
    case BellSetupLogic::BellsPage:
        m_bellsFrame->show();
        loadBells();
        break;
    case BellSetupLogic::OptionsPage:
        m_optionsFrame->show();
        loadOptions();
        break;
    case BellSetupLogic::HolidaysPage:
        m_holidayPage->show();
        m_holidayPage->viewholiday();
        break;
    case BellSetupLogic::NoPage:
        break;
    }
    setWindowTitle(m_logic.caption());
}

void BellSetup::loadBells()
{
    const BellSetupLogic::BellTexts names = m_logic.bellNames();
    const BellSetupLogic::BellTexts paths = m_logic.bellPaths();
    // Kept as the reference for OK: fitNames lets an over-long name pass without a question when
    // it still equals the loaded one.
    m_loadedNames = names;
    for (int i = 0; i < BellSetupLogic::BellCount; ++i) {
        // A longer name from an older or hand-edited bell.ini is shown whole.
        m_names[i]->setMaxLength(std::max<int>(BellSetupLogic::BellNameLength, names[i].size()));
        m_names[i]->setText(names[i]);
        m_paths[i]->setText(paths[i]);
    }
}

// Buttons the system cannot serve are disabled, and their tool tips then give the reason.
// readOptions() does more than read: it also brings the system's autorun entry in line with the
// stored flag. The password box starts empty each time, as no stored password is loaded.
void BellSetup::loadOptions()
{
    m_silentScheme->setEnabled(m_logic.supportsSilentSounds());
    m_silentScheme->setToolTip(m_logic.silentSoundsToolTip());
    m_autologon->setEnabled(m_logic.supportsAutologon());
    m_autologon->setToolTip(m_logic.autologonToolTip());
    m_clearAutologon->setEnabled(m_logic.supportsAutologon());
    showOptions(m_logic.readOptions());
    m_loginUser->setText(m_logic.loginUser());
    m_password->clear();
}

void BellSetup::showOptions(const BellSetupLogic::Options &options)
{
    m_autorun->setChecked(options.autorun);
    m_startMinimised->setChecked(options.startMinimised);
    m_shutdown->setChecked(options.shutdownAfterPlan);
    m_subfolders->setChecked(options.includeSubfolders);
    // Both calls are needed. Qt ignores unchecking the checked button of an exclusive pair, so
    // when playInOrder is false and the first button was checked, it is the second call that moves
    // the mark.
    m_inOrder->setChecked(options.playInOrder);
    m_shuffled->setChecked(!options.playInOrder);
    m_volumeDisabled->setChecked(options.volumeControlDisabled);
    m_wakeLead->setValue(options.wakeLeadMinutes);
    m_noWake->setChecked(options.noWake);
    // toggled is emitted only when the tick changes, so the spin box is set here directly instead
    // of relying on the signal.
    m_wakeLead->setDisabled(options.noWake);
}

// The reverse of showOptions; a new option needs a line in both. The lead is read even while its
// box is disabled, so switching the wake-up off does not lose the number.
BellSetupLogic::Options BellSetup::shownOptions() const
{
    BellSetupLogic::Options options;
    options.autorun = m_autorun->isChecked();
    options.startMinimised = m_startMinimised->isChecked();
    options.shutdownAfterPlan = m_shutdown->isChecked();
    options.includeSubfolders = m_subfolders->isChecked();
    options.playInOrder = m_inOrder->isChecked();
    options.volumeControlDisabled = m_volumeDisabled->isChecked();
    options.wakeLeadMinutes = m_wakeLead->value();
    options.noWake = m_noWake->isChecked();
    return options;
}

// Each refusal returns before accept(), which keeps the window open with its entries. The page is
// stored before accept(), because accept() leads to done() and the logic's close(), which reads
// the shutdown flag back from the settings.
void BellSetup::onOk()
{
    switch (m_logic.page()) {
    case BellSetupLogic::BellsPage: {
        BellSetupLogic::BellTexts names;
        BellSetupLogic::BellTexts paths;
        for (int i = 0; i < BellSetupLogic::BellCount; ++i) {
            names[i] = m_names[i]->text();
            paths[i] = m_paths[i]->text();
        }
        // The names are a local copy. If the user agrees to shorten one name and declines the
        // next, the boxes keep what was typed.
        if (!m_logic.fitNames(names, m_loadedNames))
            return;
        // The shortened names are shown before acceptBells checks the page, so after a refusal
        // there the boxes match what the user agreed to. Unchanged boxes are left alone, since
        // setText would reset their cursor and undo history.
        for (int i = 0; i < BellSetupLogic::BellCount; ++i) {
            if (names[i] != m_names[i]->text())
                m_names[i]->setText(names[i]);
        }
        if (!m_logic.acceptBells(names, paths))
            return;
        break;
    }
    case BellSetupLogic::OptionsPage:
        m_logic.acceptOptions(shownOptions());
        break;
    case BellSetupLogic::HolidaysPage:
    case BellSetupLogic::NoPage:
        // Nothing is collected from the holiday page here; the logic just rebuilds today's
        // schedule.
        m_logic.accept();
        break;
    }
    accept();
}

// n counts bells from 1. An empty result means no file was picked, and the present path stays.
void BellSetup::onBrowse(int n)
{
    const QString file = m_logic.browse();
    if (!file.isEmpty())
        m_paths[n - 1]->setText(file);
}

void BellSetup::onAutologon()
{
    m_logic.autologon(m_loginUser->text(), m_password->text());
}

// accept(), reject(), Escape and the title bar's close button all arrive here. The logic is closed
// first, so the shutdown state is back in place before QDialog::done hides the window and emits
// its finished signals.
void BellSetup::done(int result)
{
    m_logic.close();
    QDialog::done(result);
}
