/*
 * Holds the rules behind the settings window: which page opens, how values are read and checked,
 * and what saving them sets off. A session starts with open(), which suspends the shutdown option
 * in the shared state, and ends with close(), which restores it from the settings. Saving writes
 * the settings first, then updates what the running program keeps in memory, and finishes by
 * rebuilding today's schedule. System changes such as automatic logon go through the integration
 * object, and their outcome is logged and shown. The state, settings and prompter are used without
 * a null check, while the bell table, scheduler, integration, log and power control may be absent.
 */
#include "bellsetuplogic.h"

#include "common/apppaths.h"
#include "common/appstate.h"
#include "common/prompter.h"
#include "common/systemlog.h"
#include "playback/belltable.h"
#include "playback/playdispatcher.h"
#include "playback/playtarget.h"
#include "scheduler/bellscheduler.h"
#include "scheduler/nextdaywake.h"
#include "scheduler/shutdowncountdown.h"
#include "settings/gb18030codec.h"
#include "settings/inifile.h"
#include "startup/startupoptions.h"
#include "system/powercontrol.h"
#include "system/systemintegration.h"

#include <QFileInfo>
#include <QPointer>

namespace {

// The flags of the options page are stored in this section as the texts "1" and "0".
const QString Section = QStringLiteral("cs");
const QString One = QStringLiteral("1");
const QString Zero = QStringLiteral("0");

// Bell 3 gives the key "bellname3"; n counts from 1.
QString nameKey(int n)
{
    return QStringLiteral("bellname%1").arg(n);
}

} // namespace

BellSetupLogic::BellSetupLogic(const BellContext &context, BellTable *bells,
                               BellScheduler *scheduler, const SharedDialog &dialog,
                               QObject *parent)
    : QObject(parent), m_context(context), m_bells(bells), m_scheduler(scheduler), m_dialog(dialog)
{}

// The shutdown option is held at 0 while the window is open, and clearing m_closed arms close() to
// give it back. The page number is checked against the known range before the cast, so an
// unexpected number becomes NoPage. For the bells page the file dialog's start folder is set next
// to the settings file: /srv/bell/bell.ini gives /srv/bell/music.
BellSetupLogic::Page BellSetupLogic::open()
{
    m_context.state->ShutdownAfterPlan = 0;
    m_closed = false;
    const qint16 page = m_context.state->SetupPage;
    m_page = page >= BellsPage && page <= HolidaysPage ? Page(page) : NoPage;
    if (m_page == BellsPage && m_dialog.initialFolder) {
        *m_dialog.initialFolder =
            QFileInfo(m_context.settings->path()).absolutePath() + QStringLiteral("/music");
    }
    return m_page;
}

// Follows m_page, so the result is meaningful after open() has run.
QString BellSetupLogic::caption() const
{
    switch (m_page) {
    case BellsPage:
        return tr("铃声设置");
    case OptionsPage:
        return tr("选项");
    case HolidaysPage:
        return tr("节假日设置");
    case NoPage:
        break;
    }
    return tr("设置");
}

// ---------------------------------------------------------------- bells

BellSetupLogic::BellTexts BellSetupLogic::bellNames()
{
    BellTexts names;
    // Bells count from 1 in the settings and from 0 in the array: bellname1 goes to names[0].
    for (int n = 1; n <= BellCount; ++n)
        names[n - 1] = m_context.settings->readini(QStringLiteral("bellname"), nameKey(n));
    return names;
}

BellSetupLogic::BellTexts BellSetupLogic::bellPaths()
{
    BellTexts paths;
    for (int n = 1; n <= BellCount; ++n)
        paths[n - 1] = m_context.settings->readini(QStringLiteral("music"), BellTable::key(n));
    return paths;
}

// Filter and folder come from the shared dialog state where it has them, otherwise they are passed
// empty. The shared file name is cleared afterwards, so the pick reaches the caller through the
// return value alone.
QString BellSetupLogic::browse()
{
    const QString filter = m_dialog.filter ? *m_dialog.filter : QString();
    const QString folder = m_dialog.initialFolder ? *m_dialog.initialFolder : QString();
    const QString file = m_context.prompter->openFile(QString(), filter, folder);
    if (m_dialog.fileName)
        m_dialog.fileName->clear();
    return file;
}

// A blank path or an absent scheduler makes this a no-op. The file goes to the scheduler's own
// dispatcher, and nothing is saved.
void BellSetupLogic::preview(const QString &path)
{
    if (path.trimmed().isEmpty() || !m_scheduler)
        return;
    m_scheduler->dispatcher()->playitem(path, QString(), 1000, 100);
}

// Returns the message for the first problem found, or an empty string when everything passes.
// Names are checked before paths. Paths are judged in trimmed form, because that is what
// acceptBells writes.
QString BellSetupLogic::checkBells(const BellTexts &names, const BellTexts &paths) const
{
    for (const QString &name : names) {
        if (name.trimmed().isEmpty())
            return tr("铃声名称不能留空！");
    }
    // The limit counts encoded bytes, not characters. In GB18030 an ASCII character takes one byte
    // and a common Chinese one two, so "/音乐/a.mp3" has 9 characters but needs 11 bytes.
    Gb18030Codec codec;
    for (const QString &path : paths) {
        const QString trimmed = path.trimmed();
        const PlayTarget::Kind kind = PlayTarget::parse(trimmed).kind;
        if (kind != PlayTarget::Sound && kind != PlayTarget::Folder)
            return tr("文件%1未找到或格式不正确！").arg(path);
        // bell.ini gives back at most this many bytes: a longer path would
        // come back cut, and the bell would fall silent.
        if (codec.encode(trimmed).size() > MaxPathBytes) {
            return tr("文件%1的路径太长，设置文件只能保存%2字节以内的路径！")
                .arg(path, QString::number(MaxPathBytes));
        }
    }
    return QString();
}

// Asks about each name that is too long once trimmed and was changed since loading; an untouched
// long name passes as it is. Agreed cuts are written into names at once, so after a false return
// the array may be partly shortened and the caller should drop it.
bool BellSetupLogic::fitNames(BellTexts &names, const BellTexts &loaded)
{
    for (int i = 0; i < BellCount; ++i) {
        const QString name = names[i].trimmed();
        if (name.size() <= BellNameLength || names[i] == loaded[i])
            continue;
        const QString cut = name.left(BellNameLength);
        const QString question =
            tr("铃声名称“%1”超过%2个字，是否截为“%3”？").arg(name).arg(BellNameLength).arg(cut);
        if (m_context.prompter->message(question, QString(), Prompter::Buttons::YesNo) !=
            Prompter::Answer::Yes)
            return false;
        names[i] = cut;
    }
    return true;
}

// Nothing is written until the names and paths have passed the check, so a refusal leaves the
// settings as they were.
bool BellSetupLogic::acceptBells(const BellTexts &names, const BellTexts &paths)
{
    if (m_dialog.fileName)
        m_dialog.fileName->clear();
    const QString failure = checkBells(names, paths);
    if (!failure.isEmpty()) {
        m_context.prompter->message(failure, tr("警告！"));
        return false;
    }
    IniFile &settings = *m_context.settings;
    for (int n = 1; n <= BellCount; ++n)
        settings.writeini(QStringLiteral("bellname"), nameKey(n), names[n - 1].trimmed());
    for (int n = 1; n <= BellCount; ++n)
        settings.writeini(QStringLiteral("music"), BellTable::key(n), paths[n - 1].trimmed());
    // The table is reloaded from the settings just written and before the schedule is rebuilt, so
    // the rebuild finds the new bells in it.
    if (m_bells)
        m_bells->loadbells(settings);
    rebuildToday();
    return true;
}

// ---------------------------------------------------------------- options

bool BellSetupLogic::readsAsOne(const QString &key)
{
    return StartupOptions::isNumberOne(m_context.settings->readini(Section, key, QString()));
}

void BellSetupLogic::writeFlag(const QString &key, bool on)
{
    m_context.settings->writeini(Section, key, on ? One : Zero);
}

// Reading has a side effect: the system's autorun entry is set or cleared to match the stored
// flag, even if the user then cancels.
BellSetupLogic::Options BellSetupLogic::readOptions()
{
    Options options;
    options.autorun = readsAsOne(QStringLiteral("auto"));
    if (SystemIntegration *integration = m_context.integration) {
        if (options.autorun)
            integration->setautorun();
        else
            integration->clearautorun();
    }
    options.startMinimised = readsAsOne(QStringLiteral("min"));
    options.shutdownAfterPlan = readsAsOne(QStringLiteral("colsej"));
    options.includeSubfolders = readsAsOne(QStringLiteral("zdir"));
    options.playInOrder = readsAsOne(QStringLiteral("sequence"));
    // The stored flag says the volume control is on, while the option says it is disabled, hence
    // the negation: a stored "1" gives false. acceptOptions negates it again when writing.
    options.volumeControlDisabled = !readsAsOne(QStringLiteral("volumecon"));
    // The wake settings are read through NextDayWake, so the window shows the values as that class
    // interprets them. acceptOptions takes the key names from the same class.
    const NextDayWake wake(m_context, nullptr);
    options.wakeLeadMinutes = wake.leadMinutes();
    options.noWake = wake.isOff();
    return options;
}

void BellSetupLogic::acceptOptions(const Options &options)
{
    AppState &state = *m_context.state;
    writeFlag(QStringLiteral("auto"), options.autorun);
    if (SystemIntegration *integration = m_context.integration) {
        if (options.autorun)
            integration->setautorun();
        else
            integration->clearautorun();
    }
    writeFlag(QStringLiteral("min"), options.startMinimised);
    // The shared state is not touched for this flag: it stays at 0 while the window is open, and
    // close() reads the key back to set it.
    writeFlag(QStringLiteral("colsej"), options.shutdownAfterPlan);
    writeFlag(QStringLiteral("zdir"), options.includeSubfolders);
    // Subfolders and play order are also kept in the shared state, so a change here must update
    // both the settings and the state for the running program to follow.
    state.IncludeSubfolders = options.includeSubfolders ? 1 : 0;
    writeFlag(QStringLiteral("volumecon"), !options.volumeControlDisabled);
    Q_EMIT volumeControlSwitched(!options.volumeControlDisabled);
    writeFlag(QStringLiteral("sequence"), options.playInOrder);
    state.PlayInOrder = options.playInOrder ? 1 : 0;
    m_context.settings->writeini(Section, NextDayWake::leadKey(),
                                 QString::number(options.wakeLeadMinutes));
    writeFlag(NextDayWake::offKey(), options.noWake);
    // Comes last so that the rebuild sees the complete set of new options.
    rebuildToday();
}

// An absent integration object counts as not supported, here and for automatic logon, which lets
// the window disable the button without a null check of its own.
bool BellSetupLogic::supportsSilentSounds() const
{
    return m_context.integration && m_context.integration->supportsSilentSounds();
}

bool BellSetupLogic::supportsAutologon() const
{
    return m_context.integration && m_context.integration->supportsAutologon();
}

QString BellSetupLogic::loginUser()
{
    return m_context.integration ? m_context.integration->getloginuser() : QString();
}

QString BellSetupLogic::silentSoundsToolTip() const
{
    if (supportsSilentSounds())
        return tr("避免操作WINDOWS时出现的叮咚的声音广播出去。");
    return m_context.integration ? m_context.integration->silentSoundsUnsupportedText()
                                 : tr("本机不支持");
}

QString BellSetupLogic::autologonToolTip() const
{
    if (supportsAutologon())
        return tr("能使WINDOWS自动登陆，请先在用户登陆密码框内输入当前用户的登陆密码，"
                  "如果是空则留空。");
    return m_context.integration ? m_context.integration->autologonUnsupportedText()
                                 : tr("本机不支持");
}

// csound records only a change that took effect: at every start-up it is
// made again, and a "1" that never worked would hide the failure for good.
void BellSetupLogic::silentScheme()
{
    const SystemIntegration::Outcome outcome =
        m_context.integration
            ? m_context.integration->silentsounds()
            : SystemIntegration::Outcome{
                  false, Phrase::translate("BellSetupLogic", "无法关闭系统操作声：本机不支持")};
    if (outcome.done)
        m_context.settings->writeini(Section, QStringLiteral("csound"), One);
    if (m_context.log)
        m_context.log->addLine(QStringLiteral("：") + outcome.text.logged());
    m_context.prompter->message(outcome.text.shown());
}

// Of the password, only its length is used, to build the mask in the question: six characters
// appear as six asterisks. Without a Yes nothing is changed.
void BellSetupLogic::autologon(const QString &user, const QString &password)
{
    const QString question = tr("确定自动登陆的用户为：[%1]，密码为：[%2]吗？")
                                 .arg(user, QString(password.size(), QLatin1Char('*')));
    if (m_context.prompter->message(question, tr("确认信息！"), Prompter::Buttons::YesNo) !=
        Prompter::Answer::Yes)
        return;
    if (!m_context.integration)
        return;
    // polkit may ask for an administrator's password meanwhile: the window
    // thread goes on, and the answer comes back here.
    QPointer<BellSetupLogic> self(this);
    // The window may be gone before the answer arrives. The QPointer is then null and the outcome
    // is dropped instead of reaching a destroyed object.
    m_context.integration->setautologon(true, [self](const SystemIntegration::Outcome &outcome) {
        if (self)
            self->autologonFinished(outcome);
    });
}

// Unlike switching it on, this asks for no confirmation and offers no restart; the outcome is
// logged and shown, whether it succeeded or not.
void BellSetupLogic::clearAutologon()
{
    if (!m_context.integration)
        return;
    QPointer<BellSetupLogic> self(this);
    m_context.integration->setautologon(false, [self](const SystemIntegration::Outcome &outcome) {
        if (!self)
            return;
        if (self->m_context.log)
            self->m_context.log->addLine(QStringLiteral("：") + outcome.text.logged());
        self->m_context.prompter->message(outcome.text.shown());
    });
}

// A failure ends with its message. After a success the user may restart at once, and anything but
// Yes leaves the machine running.
void BellSetupLogic::autologonFinished(const SystemIntegration::Outcome &outcome)
{
    if (m_context.log)
        m_context.log->addLine(QStringLiteral("：") + outcome.text.logged());
    if (!outcome.done) {
        m_context.prompter->message(outcome.text.shown());
        return;
    }
    if (m_context.prompter->message(tr("自动登陆设置已完成，重启以验证自动登陆是否有效？"),
                                    QString(), Prompter::Buttons::YesNo) != Prompter::Answer::Yes)
        return;
    if (!m_context.power)
        return;
    // The possible refusal is asked for before the reboot is requested, so the user gets its
    // specific reason and ExitMode stays untouched.
    const Phrase refusal = m_context.power->refusal(PowerControl::Action::Reboot);
    const Phrase cannotRestart = Phrase::translate("BellSetupLogic", "无法重新启动计算机：");
    if (!refusal.isEmpty()) {
        ShutdownCountdown::reportRefusal(m_context, cannotRestart, refusal);
        return;
    }
    // ExitMode has to be 8 already while the reboot is requested. If the request fails the program
    // keeps running, so the earlier value is put back.
    const qint16 exitMode = m_context.state->ExitMode;
    m_context.state->ExitMode = 8;
    if (!m_context.power->reboot()) {
        m_context.state->ExitMode = exitMode;
        ShutdownCountdown::reportRefusal(
            m_context, cannotRestart,
            Phrase::translate("BellSetupLogic", "systemd-logind 拒绝了重启请求"));
    }
}

// ---------------------------------------------------------------- OK and closing

void BellSetupLogic::accept()
{
    rebuildToday();
}

// The common last step of the saving methods; without a scheduler it does nothing.
void BellSetupLogic::rebuildToday()
{
    if (m_scheduler)
        m_scheduler->loadtoday(0);
}

// Runs once per open(): both done() and the destructor of the window call it, and a second pass
// could overwrite a state changed since the first. The stored flag decides, so a cancelled window
// restores the old choice and an accepted one applies the new. A flag that reads as one gives -1
// in the state; anything else gives 0 and is stored as a plain "0".
void BellSetupLogic::close()
{
    if (m_closed)
        return;
    m_closed = true;
    if (readsAsOne(QStringLiteral("colsej"))) {
        m_context.state->ShutdownAfterPlan = -1;
    } else {
        m_context.state->ShutdownAfterPlan = 0;
        m_context.settings->writeini(Section, QStringLiteral("colsej"), Zero);
    }
}
