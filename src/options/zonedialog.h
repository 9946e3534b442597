#pragma once

#include "settings/zone.h"

#include <QDialog>
#include <QList>

class IniFile;
class Prompter;
class QTableWidget;

// The school's zones (section [区域] of bell.ini), opened from the options
// page: a row per zone, its name and its output (a sink's name, empty for
// the default output, or snapcast:FIFO,LATENCY). OK checks the list
// (ZoneTable::problem) and stores it; a problem is told and the window stays.
class ZoneDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ZoneDialog)
public:
    ZoneDialog(IniFile *settings, Prompter *prompter, QWidget *parent = nullptr);

    QList<Zone> shownZones() const;
    void addZone();
    void removeZone();
    // "确定": true when stored and closed.
    bool save();

private:
    void addRow(const Zone &zone);

    IniFile *m_settings;
    Prompter *m_prompter;
    QTableWidget *m_grid;
};
