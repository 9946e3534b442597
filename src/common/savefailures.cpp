/*
 * Passes failed saves from any thread to a single object that logs them and warns the operator.
 * report() emits a signal, and onFailed() handles it later in the event loop of the object's
 * thread.
 */
#include "savefailures.h"

#include "prompter.h"
#include "systemlog.h"

#include <QCoreApplication>

SaveFailures::SaveFailures()
{
    // Queued even within one thread, since a direct call would open the message box inside the
    // save.
    connect(this, &SaveFailures::failed, this, &SaveFailures::onFailed, Qt::QueuedConnection);
}

SaveFailures &SaveFailures::instance()
{
    static SaveFailures *failures = [] {
        auto *made = new SaveFailures;
        // The first report may come from a worker thread; the move makes the slot run in the
        // application's thread all the same.
        if (auto *app = QCoreApplication::instance())
            made->moveToThread(app->thread());
        return made;
    }();
    return *failures;
}

void SaveFailures::report(const QString &path, const QString &reason, bool diskFull)
{
    Q_EMIT instance().failed(path, reason, diskFull);
}

QString SaveFailures::diskFullText(const QString &path)
{
    return QStringLiteral("磁盘已满，设置没有保存：%1").arg(path);
}

void SaveFailures::attach(SystemLog *log, Prompter *prompter)
{
    m_log = log;
    m_prompter = prompter;
}

void SaveFailures::onFailed(const QString &path, const QString &reason, bool diskFull)
{
    if (m_log && !m_logged.contains(path)) {
        m_logged.insert(path);
        m_log->addLine(diskFull ? QStringLiteral("：") + diskFullText(path) +
                                      QStringLiteral("（%1）").arg(reason)
                                : QStringLiteral("：文件没有保存：%1（%2）").arg(path, reason));
    }
    if (!diskFull || !m_prompter || m_operatorTold)
        return;
    // Set before the box opens, because its event loop may deliver the next failure.
    m_operatorTold = true;
    // The log keeps its Chinese line; the operator reads the language of the windows.
    m_prompter->message(tr("磁盘已满，设置没有保存：%1").arg(path));
}
