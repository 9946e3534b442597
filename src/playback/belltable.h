#pragma once

#include <QObject>
#include <QString>

#include <array>

class IniFile;

// The ten bells of the manual control panel: display name (the caption of
// bell button N), sound file path (absolute) and the allow-in-plan flag (the
// tick box beside the button). The panel shows this model; the schedule and
// "立即播放" read the flag, the bell buttons the path.
class BellTable final : public QObject
{
    Q_OBJECT
public:
    static constexpr int Count = 10;

    struct Bell
    {
        QString name;
        QString path;
        bool allowInPlan = true; // ticked until loadbells runs
    };

    explicit BellTable(QObject *parent = nullptr);

    // Reads sections "bell", "bellname" and "music" (in that order, bell 1 ..
    // 10 each) into the table, then emits changed().
    void loadbells(IniFile &settings);

    // "bell1" .. "bell10" for 1 .. 10.
    static QString key(int number);
    // 1 .. 10 when text is exactly a bell key (case-sensitive, no blanks),
    // else 0.
    static int number(const QString &text);

    // number is 1 .. 10.
    const Bell &bell(int number) const { return m_bells.at(number - 1); }
    QString name(int number) const { return bell(number).name; }
    QString path(int number) const { return bell(number).path; }
    bool allowInPlan(int number) const { return bell(number).allowInPlan; }

    // The tick box was clicked. Writing the flag to the settings file stays
    // with the panel.
    void setAllowInPlan(int number, bool allowed);

    // The allow-in-plan meaning of a "bell"N value of section "bell".
    static bool allowedByValue(const QString &value);

Q_SIGNALS:
    // After loadbells; number is 0 then. After setAllowInPlan: that bell.
    void changed(int number);

private:
    std::array<Bell, Count> m_bells;
};
