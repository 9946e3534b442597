#pragma once

#include "common/bellcontext.h"
#include "common/filedialogstate.h"
#include "system/systemintegration.h"

#include <QObject>
#include <QString>

#include <array>

class BellScheduler;
class BellTable;

// What the settings window bellsetup does, without a screen: which page it
// opens on and with what caption, what each page reads and stores, the order
// of the bells page's checks, and the closing step that gives the shutdown
// option back. The window shows the texts and passes the operator's entries.
//
// While the window is open ShutdownAfterPlan is 0, so an end of today's plan
// meanwhile never starts the shutdown countdown; close() restores it.
class BellSetupLogic final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BellSetupLogic)
public:
    static constexpr int BellCount = 10;
    static constexpr int BellNameLength = 4; // characters
    // The longest value, in GB18030 bytes, that bell.ini gives back whole.
    static constexpr int MaxPathBytes = 143;

    enum Page { NoPage = 0, BellsPage = 1, OptionsPage = 2, HolidaysPage = 3 };

    using BellTexts = std::array<QString, BellCount>;

    // The options page: each member is one box of the page.
    struct Options
    {
        bool autorun = false;               // Check1, cs/auto
        bool startMinimised = false;        // Check2, cs/min
        bool shutdownAfterPlan = false;     // Check3, cs/colsej
        bool includeSubfolders = false;     // Check6, cs/zdir
        bool playInOrder = false;           // Option1 (else Option2), cs/sequence
        bool volumeControlDisabled = false; // Check7, cs/volumecon inverted
        int wakeLeadMinutes = 15;           // 提前开机 N 分钟, cs/wakelead
        bool noWake = false;                // 不自动开机, cs/nowake

        bool operator==(const Options &) const = default;
    };

    // bells and scheduler may be null (nothing is reloaded or rebuilt then).
    BellSetupLogic(const BellContext &context, BellTable *bells, BellScheduler *scheduler,
                   FileDialogState *dialog = nullptr, QObject *parent = nullptr);
    const BellContext &context() const { return m_context; }

    // The window opens: ShutdownAfterPlan = 0 and the page is taken from
    // AppState::SetupPage (any value but 1 .. 3 is NoPage).
    Page open();
    Page page() const { return m_page; }
    QString caption() const;

    // Bells page --------------------------------------------------------
    BellTexts bellNames();
    BellTexts bellPaths();
    // The shared dialog; the file picked, "" when cancelled.
    QString browse();
    // Plays what the path box holds, saved or not; a blank box plays nothing.
    void preview(const QString &path);
    // OK on the bells page: every check in order, then all of it stored,
    // the bells reloaded and today rebuilt. False after a message under
    // "警告！": nothing is stored then.
    bool acceptBells(const BellTexts &names, const BellTexts &paths);
    // Before OK stores the names: a name longer than BellNameLength that the
    // operator changed (it differs from loaded) is cut only after a question;
    // one left as bell.ini gave it is kept whole. False when the operator
    // answered No: nothing is to be stored then.
    bool fitNames(BellTexts &names, const BellTexts &loaded);

    // Options page ------------------------------------------------------
    // The stored options; the autostart entry follows the stored setting at
    // once (even when the window is then cancelled).
    Options readOptions();
    // OK on the options page: stored, applied, today rebuilt.
    void acceptOptions(const Options &options);
    bool supportsSilentSounds() const;
    bool supportsAutologon() const;
    QString loginUser();
    // The buttons' tool tips: their own text, or why this machine cannot.
    QString silentSoundsToolTip() const;
    QString autologonToolTip() const;
    // Command25: the event sounds off; the operator and the log are told what
    // was done or why not, and cs/csound = "1" only when it took effect.
    void silentScheme();
    // Command26: asks, sets the automatic logon (polkit may ask for an
    // administrator's password), then says why not or offers a restart.
    // The password is shown as stars in the question and used for nothing.
    void autologon(const QString &user, const QString &password);
    // Automatic logon switched off the same way; the operator is told the outcome.
    void clearAutologon();

    // OK on the holidays page or with no page: today rebuilt.
    void accept();

    // Every way of closing: ShutdownAfterPlan from cs/colsej. Runs once.
    void close();
    bool isClosed() const { return m_closed; }

    // The message of a bells page failure, "" when the entries can be stored.
    QString checkBells(const BellTexts &names, const BellTexts &paths) const;

Q_SIGNALS:
    // The master-volume control is to be switched on or off (Check7 stored).
    void volumeControlSwitched(bool on);

private:
    // The stored text, taken as a number, is 1 (a missing key is not).
    bool readsAsOne(const QString &key);
    void writeFlag(const QString &key, bool on);
    void rebuildToday();
    void autologonFinished(const SystemIntegration::Outcome &outcome);

    BellContext m_context;
    BellTable *m_bells;
    BellScheduler *m_scheduler;
    FileDialogState *m_dialog; // the main window's file dialog; may be null
    Page m_page = NoPage;
    bool m_closed = false;
};
