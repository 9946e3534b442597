#include "recordsaver.h"

#include "recordentry.h"

#include "common/bellcontext.h"
#include "common/prompter.h"
#include "data/database.h"
#include "playback/playtarget.h"

RecordSaver::RecordSaver(const BellContext &context) : m_context(context) {}

bool RecordSaver::add(const RecordEntry &entry, int recordCount)
{
    if (!checked(entry))
        return false;
    if (recordCount >= MaxRecords) {
        tell(QStringLiteral("记录数不能超过88个"));
        return false;
    }
    switch (m_context.database->addRecord(m_saved)) {
    case Database::Result::Done:
        return true;
    case Database::Result::Taken:
        tell(QStringLiteral("这个时间已经有铃声了，请改时！！"), QStringLiteral("警告！"));
        return false;
    default: // the database has told the operator why
        return false;
    }
}

bool RecordSaver::edit(const RecordEntry &entry, const QString &oldTime, const QString &oldShown)
{
    if (!checked(entry))
        return false;
    const QString oldTarget = PlayTarget::tobellkey(oldShown.trimmed(), *m_context.settings);
    switch (m_context.database->editRecord(oldTime.trimmed(), oldTarget, m_saved)) {
    case Database::Result::Done:
        return true;
    case Database::Result::Taken:
        tell(QStringLiteral("此时间已有铃声！！！"));
        return false;
    case Database::Result::NotFound:
        tell(QStringLiteral("出现未知错误，请与作者联系。错误代码：121"));
        return false;
    default:
        return false;
    }
}

bool RecordSaver::checked(const RecordEntry &entry)
{
    const QString message = entry.check(*m_context.settings, m_saved);
    if (message.isEmpty())
        return true;
    tell(message);
    return false;
}

void RecordSaver::tell(const QString &text, const QString &title)
{
    m_context.prompter->message(text, title, Prompter::Buttons::Ok);
}
