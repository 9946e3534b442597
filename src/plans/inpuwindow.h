#pragma once

#include "planservices.h"
#include "recordentry.h"

#include "playback/belltable.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

// The record editor "inpu": one schedule record of the plan selected in the
// plan manager, added (the editor stays open for the next one) or edited
// (filled from the stored record, closed after saving). Each record it stores
// it hands back by recordAdded / recordEdited; after each saved record and on
// closing it rebuilds today's schedule when the plan is current and not paused.
class InpuWindow final : public QDialog
{
    Q_OBJECT
public:
    enum Mode { Adding = 1, Editing = 2 };

    static QString editorFilter();
    static QString playFilter();

    // editing: the stored record to edit (Editing); recordCount: how many
    // records the plan holds (Adding).
    InpuWindow(const PlanServices &services, int mode, const QString &plan,
               const ScheduleRecord &editing, int recordCount, QWidget *parent = nullptr);

    // The volume percent the options describe; 0 when none is chosen.
    int getvol() const;
    // Enables (a sound) or disables (a program) the stop-time and volume controls.
    void enan(bool on);
    RecordEntry entry() const;
    int addcount() const { return m_addcount; }
    int keepvol() const { return m_keepvol; }

    // Command1: checks and stores the record.
    void save();
    // A click on entry index of Combb1.
    void chooseMusic(int index);
    // One click of the upper (up) or lower spin arrow of vs1 or VS2.
    void stepStart(bool up);
    void stepStop(bool up);
    void listen();
    void stopListening();

    void done(int result) override;

    // Whether something was entered since the editor opened or last saved.
    bool hasUnsavedEntry() const;

Q_SIGNALS:
    // A record stored as the plan's new last record, or in place of the one
    // edited; shownMusic is its music as entered (the grid shows it so until
    // the plan is read again).
    void recordAdded(const ScheduleRecord &record, const QString &shownMusic);
    void recordEdited(const ScheduleRecord &record, const QString &shownMusic);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Combb1's entries after the ten bells.
    static constexpr int FileEntry = BellTable::Count;       // "指定文件..."
    static constexpr int FolderEntry = BellTable::Count + 1; // "指定目录..."

    // inpuwindowcontrols.cpp: the controls, their places and names.
    void build();
    void nameControls();
    QLineEdit *addTimeField(const char *name, const QString &text, const QRect &rect);
    QLineEdit *addColon(const char *name, const QRect &rect);
    int addZoneTicks(int top);
    QScrollBar *addSpin(const char *name, const QRect &rect);
    void loadAdding();
    void loadEditing();
    void setStopFields(bool enabled);
    void setStopOn(bool on);
    void chooseVolume(int percent);
    void clearVolumeOptions();
    int showMediaInfo();
    QStringList shownEntry() const;
    void rebuildToday();
    QString pickerFolder() const;
    void rememberFolder(const QString &folder);

    PlanServices m_services;
    int m_mode;
    QString m_plan;
    ScheduleRecord m_editing;
    int m_recordCount;
    int m_startfield = 2;
    int m_stopfield = 2;
    int m_keepvol = 100;
    int m_addcount = 0;
    QStringList m_untouched; // shownEntry() when opened or last saved
    QString m_typedMusic;    // the music text before a picker entry was chosen
    QStringList m_zoneNames; // the school's zones, one tick box each
    QList<QCheckBox *> m_zoneTicks;

    QLineEdit *m_startHour, *m_startMinute, *m_startSecond;
    QLineEdit *m_startColon1, *m_startColon2;
    QScrollBar *m_startSpin;
    QCheckBox *m_stopOn;
    QLineEdit *m_stopHour, *m_stopMinute, *m_stopSecond;
    QLineEdit *m_stopColon1, *m_stopColon2;
    QScrollBar *m_stopSpin;
    QComboBox *m_music;
    QPushButton *m_listen, *m_stopListen;
    QButtonGroup *m_volumeGroup;
    QRadioButton *m_high, *m_middle, *m_low, *m_custom;
    QLineEdit *m_customVolume;
    QScrollBar *m_customSpin;
    QList<QCheckBox *> m_days;
    QLabel *m_added;
    QPushButton *m_ok, *m_cancel;
};
