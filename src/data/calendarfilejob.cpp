/*
 * Runs one blocking calendar read on a temporary thread and hands its contents back on the job's
 * own thread.
 */
#include "calendarfilejob.h"

#include <QThread>

CalendarFileJob::CalendarFileJob(QObject *parent) : QObject(parent) {}

CalendarFileJob::~CalendarFileJob() = default;

void CalendarFileJob::start(const QString &path)
{
    run([path] { return CalendarFile::read(path); });
}

void CalendarFileJob::startText(const QByteArray &text)
{
    run([text] { return CalendarFile::parse(text); });
}

void CalendarFileJob::run(std::function<CalendarFile::Contents()> read)
{
    // A request made while a read is running is dropped without a signal.
    if (m_running)
        return;
    m_running = true;
    auto result = std::make_shared<CalendarFile::Contents>();
    QThread *worker = QThread::create([read = std::move(read), result] { *result = read(); });
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    // With this as context, deleting the job drops the callback; the shared result outlives it for
    // the worker.
    QObject::connect(worker, &QThread::finished, this, [this, result] {
        m_running = false;
        Q_EMIT finished(*result);
    });
    worker->start(QThread::LowPriority);
}
