#pragma once

#include "data/schedulerecord.h"

#include <QCoreApplication>
#include <QString>

struct BellContext;
struct RecordEntry;

// Saving a record of the editor: the checks of RecordEntry, then adding it to
// its plan or rewriting the record being edited. Every refusal is shown
// through the prompter and stores nothing.
class RecordSaver final
{
    Q_DECLARE_TR_FUNCTIONS(RecordSaver)

public:
    static constexpr int MaxRecords = 88;

    explicit RecordSaver(const BellContext &context);

    // Adds entry to a plan holding recordCount records. True when stored;
    // saved() then holds what was stored, with its new row id.
    bool add(const RecordEntry &entry, int recordCount);
    // Rewrites the stored record old (found by its row id). True when stored.
    bool edit(const RecordEntry &entry, const ScheduleRecord &old);

    const ScheduleRecord &saved() const { return m_saved; }

    // A record as the log tells it: "7:05:00 bell1 至 7:06:00 音量80 星期一二三四五".
    static QString describe(const ScheduleRecord &record);

private:
    void logChange(const QString &action, const QString &was);
    bool checked(const RecordEntry &entry);
    void tell(const QString &text, const QString &title = QString());

    const BellContext &m_context;
    ScheduleRecord m_saved;
};
