/*
 * Runs the plan manager's operations on whole plans against the database, the settings and the
 * shared state. Creating, renaming and deleting change the database first; the log, the current
 * name and the callbacks follow only when that succeeded, so a refusal or failure leaves them
 * alone. The current plan's name lives both in the settings and in the state's CurrentPlan, and
 * setCurrentName() writes the two together. Renaming, deleting and making current update that name
 * before the rebuild callback runs.
 */
#include "planbook.h"

#include "common/appstate.h"
#include "common/bellcontext.h"
#include "common/prompter.h"
#include "common/systemlog.h"
#include "data/database.h"
#include "settings/inifile.h"

#include <QCoreApplication>

namespace {

// Where setCurrentName() stores the current plan's name. These are stored keys, not shown texts,
// so they stay outside tr().
const QString PlanSection = QStringLiteral("当前计划");
const QString PlanKey = QStringLiteral("name");

} // namespace

// The context is kept by reference and must outlive this object. Either callback may be empty:
// both are tested before they are called.
PlanBook::PlanBook(const BellContext &context, std::function<void()> rebuildToday,
                   std::function<void(const QString &)> showPlanName)
    : m_context(context), m_rebuildToday(std::move(rebuildToday)),
      m_showPlanName(std::move(showPlanName))
{}

PlanBook::Listing PlanBook::list() const
{
    Listing listing;
    const QStringList names = m_context.database->planNames();
    for (const QString &name : names) {
        if (listing.names.size() == MaxPlans)
            break;
        // Taken before the append, so the size is the index this name is about to get: for the
        // third name it is 2.
        if (name == m_context.state->CurrentPlan)
            listing.currentIndex = int(listing.names.size());
        listing.names.append(name);
    }
    return listing;
}

bool PlanBook::mayCreate(int listed)
{
    // Judges by the count passed in, without asking the database: 25 leaves room for one more, 26
    // does not.
    if (listed < MaxPlans)
        return true;
    tell(tr("最多可制订26套计划！"));
    return false;
}

QString PlanBook::create(const QString &typed)
{
    // Trimming comes before the cut, so leading blanks do not use up the 8 characters: "
    // abcdefghij" becomes "abcdefgh".
    const QString name = typed.trimmed().left(MaxNameLength);
    if (name.isEmpty())
        return QString();
    switch (m_context.database->addPlan(name)) {
    case Database::Result::Done:
        logChange(QStringLiteral("新建计划“%1”").arg(name));
        return name;
    case Database::Result::Taken:
        tell(tr("与现有计划重名，无法新建计划！"));
        return QString();
    default:
        return QString();
    }
}

QString PlanBook::rename(const QString &oldName, const QString &typed)
{
    const QString name = typed.trimmed().left(MaxNameLength);
    // Compared after the cut, so adding a ninth character to a name of 8 counts as no change and
    // ends here without a question.
    if (name.isEmpty() || name == oldName)
        return oldName;
    // Counted under the old name while the plan still has it; the number also decides below
    // between showing the name and rebuilding.
    const int periods = m_context.database->periods().planPeriodCount(oldName);
    if (periods > 0 &&
        !ask(QCoreApplication::translate("PlanBook", "计划“%1”被 %2 个日期段使用，改名后这些日期段"
                                                     "将随之使用“%3”。是否继续？")
                 .arg(oldName)
                 .arg(periods)
                 .arg(name)))
        return oldName;
    switch (m_context.database->renamePlan(oldName, name)) {
    case Database::Result::Done:
        break;
    case Database::Result::Taken:
        tell(tr("发现同名计划，无法改名，请删除后重试！"));
        return oldName;
    default:
        return oldName;
    }
    logChange(QStringLiteral("计划“%1”改名为“%2”").arg(oldName, name));
    // Today's schedule plays the same records under the new name: no rebuild,
    // unless periods named the plan (today's plan may be one of theirs).
    if (isCurrent(oldName)) {
        // The settings and the state still hold the old name here. Without this, isCurrent() and
        // list() would no longer recognise the plan as the current one.
        setCurrentName(name);
        if (m_showPlanName && periods == 0)
            m_showPlanName(name);
    }
    if (periods > 0 && m_rebuildToday)
        m_rebuildToday();
    return name;
}

bool PlanBook::remove(const QString &name)
{
    if (!ask(tr("真的要删除“%1”吗?").arg(name)))
        return false;
    // Remembered for the steps after the delete. Up to three questions follow from here, and a No
    // to one of them returns before anything is changed.
    const bool current = isCurrent(name);
    if (current) {
        if (!ask(tr("此计划正在运行中，是否真的要删除？"), tr("警告")))
            return false;
        tell(tr("当前计划将被删除，铃声会立即停止，请尽快启用其他计划……"));
    }
    const int periods = m_context.database->periods().planPeriodCount(name);
    if (periods > 0 && !ask(QCoreApplication::translate(
                                "PlanBook", "计划“%1”被 %2 个日期段使用，删除计划将同时删除"
                                            "这些日期段。是否继续？")
                                .arg(name)
                                .arg(periods)))
        return false;
    // The bells stop only once the plan is really gone: a failed delete
    // (reported by the database) leaves today's schedule as it was.
    if (m_context.database->deletePlan(name) != Database::Result::Done)
        return false;
    logChange(QStringLiteral("删除计划“%1”及其全部记录").arg(name));
    // An empty name stands for no current plan. It is set before the rebuild, so the callback
    // already finds CurrentPlan empty.
    if (current)
        setCurrentName(QString());
    // Periods alone are reason enough to rebuild, since today's plan may come from one of them and
    // not from CurrentPlan.
    if ((current || periods > 0) && m_rebuildToday)
        m_rebuildToday();
    return true;
}

bool PlanBook::makeCurrent(const QString &name)
{
    if (!ask(tr("真的要立即启用“%1”吗？").arg(name)))
        return false;
    // The name goes in before the rebuild, which would otherwise run with the previous plan still
    // current.
    setCurrentName(name.trimmed());
    logChange(QStringLiteral("启用计划“%1”").arg(name.trimmed()));
    if (m_rebuildToday)
        m_rebuildToday();
    return true;
}

void PlanBook::holdShutdown()
{
    // Only the state changes; the setting is left as it is, and restoreShutdown() reads it again
    // to bring the choice back.
    m_context.state->ShutdownAfterPlan = 0;
}

void PlanBook::restoreShutdown()
{
    const QString section = QStringLiteral("cs");
    const QString key = QStringLiteral("colsej");
    if (m_context.settings->readini(section, key, QStringLiteral("0")) == QLatin1String("1")) {
        m_context.state->ShutdownAfterPlan = -1;
        return;
    }
    m_context.state->ShutdownAfterPlan = 0;
    m_context.settings->writeini(section, key, QStringLiteral("0"));
}

bool PlanBook::ask(const QString &text, const QString &title)
{
    // An answer other than Yes counts as a refusal, so callers go on only with an explicit
    // consent.
    return m_context.prompter->message(text, title, Prompter::Buttons::YesNo) ==
           Prompter::Answer::Yes;
}

void PlanBook::logChange(const QString &what)
{
    if (m_context.log)
        m_context.log->addChange(QStringLiteral("计划管理"), what);
}

void PlanBook::tell(const QString &text)
{
    m_context.prompter->message(text, QString(), Prompter::Buttons::Ok);
}

bool PlanBook::isCurrent(const QString &name) const
{
    // Without the test for an empty name, an empty argument would match CurrentPlan whenever no
    // plan is current.
    return !name.isEmpty() && name == m_context.state->CurrentPlan;
}

void PlanBook::setCurrentName(const QString &name)
{
    m_context.settings->writeini(PlanSection, PlanKey, name);
    m_context.state->CurrentPlan = name;
}
