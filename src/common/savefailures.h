#pragma once

#include <QObject>
#include <QSet>
#include <QString>

#include <atomic>

class Prompter;
class SystemLog;

// Files the program could not save, wherever in the program that happened.
// Once attached, every path that fails is said once in the log, and the
// first failure of a full disk is told to the operator, once per run, after
// the code that failed has returned (a message box never opens in the middle
// of a save). Reports may come from any thread.
class SaveFailures final : public QObject
{
    Q_OBJECT
public:
    static SaveFailures &instance();

    static void report(const QString &path, const QString &reason, bool diskFull);
    static QString diskFullText(const QString &path);

    // log and prompter belong to the window thread; nullptr detaches.
    void attach(SystemLog *log, Prompter *prompter);

Q_SIGNALS:
    void failed(const QString &path, const QString &reason, bool diskFull);

private:
    SaveFailures();
    void onFailed(const QString &path, const QString &reason, bool diskFull);

    SystemLog *m_log = nullptr;
    Prompter *m_prompter = nullptr;
    QSet<QString> m_logged;
    bool m_operatorTold = false;
};
