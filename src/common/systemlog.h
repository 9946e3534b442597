#pragma once

#include <QObject>
#include <QString>

class Clock;

// Today's log: lines of "time of day, message, CR LF", kept in memory only and
// emptied at start and at every date change.
class SystemLog final : public QObject
{
    Q_OBJECT
public:
    explicit SystemLog(Clock *clock, QObject *parent = nullptr);

    // Appends the time of day (H:mm:ss), message and CR LF. The message carries
    // its own separator ("：" or ":").
    void addLine(const QString &message);
    // Appends message and CR LF with no time in front.
    void addUntimedLine(const QString &message);
    void clear();

    QString text() const { return m_text; }

Q_SIGNALS:
    void changed();

private:
    Clock *m_clock;
    QString m_text;
};
