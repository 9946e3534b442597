#pragma once

#include "bellsetuplogic.h"

#include <QDialog>

#include <array>

class HolidayPage;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QBoxLayout;
class QSpinBox;
class QWidget;

// The settings window: one of three pages (bells, options, holidays), chosen
// by AppState::SetupPage when it opens, with "确定" (save the page, rebuild
// today's schedule, close) and "取消". Every way of closing gives the
// shutdown option back (BellSetupLogic::close).
//
// Controls carry their names as objectName (Text1 .. Text21, Command1 ..
// Command26, Check1 .. Check7, Option1/2, Label1 .. Label3, Frame1 .. Frame3).
class BellSetup final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BellSetup)
public:
    // Opens (loads) at once: the page is prepared from bell.ini or data.dat.
    BellSetup(const BellContext &context, BellTable *bells, BellScheduler *scheduler,
              FileDialogState *dialog = nullptr, QWidget *parent = nullptr);
    ~BellSetup() override;

    BellSetupLogic *logic() { return &m_logic; }
    HolidayPage *holidayPage() const { return m_holidayPage; }
    // The options page as its boxes show it now.
    BellSetupLogic::Options shownOptions() const;

    void done(int result) override;

Q_SIGNALS:
    // The master-volume control is to be switched on or off.
    void volumeControlSwitched(bool on);
    // "紧急信号设置...": the emergency signals' settings are to open over this window.
    void emergencySettingsRequested(QWidget *over);
    // "网页控制台...": the console's options are to open over this window.
    void webConsoleSettingsRequested(QWidget *over);
    // The options page's "无人值守检查" button.
    void unattendedCheckRequested();
    // The school calendar's subscription was stored anew.
    void calendarSubscriptionChanged();

private:
    QGroupBox *buildBellsPage();
    QGroupBox *buildOptionsPage();
    void buildWakeRow(QWidget *frame, QBoxLayout *layout);
    QPushButton *addButton(const char *name, const QString &caption);
    void load();
    void loadBells();
    void loadOptions();
    void showOptions(const BellSetupLogic::Options &options);
    void onOk();
    void onBrowse(int n);
    void onAutologon();

    BellSetupLogic m_logic;
    std::array<QLineEdit *, BellSetupLogic::BellCount> m_names{}; // Text1 .. Text10
    BellSetupLogic::BellTexts m_loadedNames;                      // as bell.ini gave them
    std::array<QLineEdit *, BellSetupLogic::BellCount> m_paths{}; // Text11 .. Text20
    QGroupBox *m_bellsFrame = nullptr;                            // Frame1
    QGroupBox *m_optionsFrame = nullptr;                          // Frame2
    HolidayPage *m_holidayPage = nullptr;                         // Frame3

    QCheckBox *m_autorun = nullptr;        // Check1
    QCheckBox *m_startMinimised = nullptr; // Check2
    QCheckBox *m_shutdown = nullptr;       // Check3
    QSpinBox *m_wakeLead = nullptr;        // 提前开机 N 分钟, cs/wakelead
    QCheckBox *m_noWake = nullptr;         // 不自动开机, cs/nowake
    QPushButton *m_clearAutologon = nullptr;
    QCheckBox *m_subfolders = nullptr;     // Check6
    QRadioButton *m_inOrder = nullptr;     // Option1
    QRadioButton *m_shuffled = nullptr;    // Option2
    QCheckBox *m_volumeDisabled = nullptr; // Check7
    QPushButton *m_silentScheme = nullptr; // Command25
    QPushButton *m_autologon = nullptr;    // Command26
    QLabel *m_loginUser = nullptr;         // Label3
    QLineEdit *m_password = nullptr;       // Text21
};
