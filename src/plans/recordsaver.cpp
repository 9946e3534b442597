/*
 * Takes an entry from the record editor through its checks into the database and the log. Both
 * add() and edit() first let checked() fill m_saved, then store it, and log it only when the
 * database reports Done. A database refusal leaves the refused record in m_saved, so saved() is
 * meaningful only after one of them returned true.
 */
#include "recordsaver.h"

#include "recordentry.h"

#include "common/bellcontext.h"
#include "common/prompter.h"
#include "common/systemlog.h"
#include "data/database.h"
#include "playback/playtarget.h"

RecordSaver::RecordSaver(const BellContext &context) : m_context(context) {}

bool RecordSaver::add(const RecordEntry &entry, int recordCount)
{
    if (!checked(entry))
        return false;
    // Tested after the entry itself, so a faulty entry is reported first even when the plan is
    // full. With 87 records one more still fits.
    if (recordCount >= MaxRecords) {
        tell(tr("记录数不能超过88个"));
        return false;
    }
    // The second argument receives the new row id directly in m_saved.
    switch (m_context.database->addRecord(m_saved, &m_saved.id)) {
    case Database::Result::Done:
        logChange(QStringLiteral("增加记录"), QString());
        return true;
    case Database::Result::Taken:
        tell(tr("这个时间已经有铃声了，请改时！！"), tr("警告！"));
        return false;
    default: // the database has told the operator why
        return false;
    }
}

bool RecordSaver::edit(const RecordEntry &entry, const ScheduleRecord &old)
{
    if (!checked(entry))
        return false;
    // Has to come after checked(), which replaces m_saved with a fresh record and so loses an id
    // set earlier.
    m_saved.id = old.id;
    switch (m_context.database->editRecord(old.id, m_saved)) {
    case Database::Result::Done:
        // The log line describes the new values from m_saved; the former time and target are added
        // from old.
        logChange(QStringLiteral("修改记录"),
                  QStringLiteral("（原为 %1 %2）").arg(old.playtime, old.playname));
        return true;
    case Database::Result::Taken:
        tell(tr("此时间已有铃声！！！"));
        return false;
    case Database::Result::NotFound:
        tell(tr("出现未知错误，请与作者联系。错误代码：121"));
        return false;
    default:
        return false;
    }
}

bool RecordSaver::checked(const RecordEntry &entry)
{
    // The check writes to m_saved only once it has passed completely; a failed one leaves the
    // previous contents.
    const QString message = entry.check(*m_context.settings, m_saved);
    if (message.isEmpty())
        return true;
    tell(message);
    return false;
}

QString RecordSaver::describe(const ScheduleRecord &record)
{
    QString text = record.playtime + QLatin1Char(' ') + record.playname;
    if (record.endtime)
        text += QStringLiteral(" 至 ") + *record.endtime;
    text += QStringLiteral(" 音量%1 星期").arg(record.volu);
    static const QString days = QStringLiteral("一二三四五六日");
    for (int i = 0; i < 7; ++i) {
        // Index 0 asks for day 2 (Monday), index 5 for day 7 (Saturday) and index 6 for day 1.
        if (record.playsOn(i == 6 ? 1 : i + 2)) // Monday first, Sunday (1) last
            text += days.at(i);
    }
    return text;
}

// "：计划管理：计划“早上”增加记录 7:05:00 bell1 至 7:06:00 音量80 星期一二三四五".
void RecordSaver::logChange(const QString &action, const QString &was)
{
    // The log is optional: without one the record is stored all the same, just not noted.
    if (m_context.log)
        m_context.log->addChange(
            QStringLiteral("计划管理"),
            QStringLiteral("计划“%1”%2 %3").arg(m_saved.plan, action, describe(m_saved)) + was);
}

void RecordSaver::tell(const QString &text, const QString &title)
{
    m_context.prompter->message(text, title, Prompter::Buttons::Ok);
}
