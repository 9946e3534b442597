#pragma once

#include "calendarfile.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// Reads a calendar file on a worker thread of its own, so the thread that
// keeps the schedule clock never waits for it; the reading itself is bounded
// in size and time (CalendarFile). finished is delivered on the thread that
// started the job. A job runs once; it may be deleted while it reads (the
// worker then finishes alone and its result is dropped).
class CalendarFileJob final : public QObject
{
    Q_OBJECT
public:
    explicit CalendarFileJob(QObject *parent = nullptr);
    ~CalendarFileJob() override;

    void start(const QString &path);
    // The same for a file's text already in memory (a fetched feed).
    void startText(const QByteArray &text);
    bool isRunning() const { return m_running; }

Q_SIGNALS:
    void finished(const CalendarFile::Contents &contents);

private:
    void run(std::function<CalendarFile::Contents()> read);

    bool m_running = false;
};
