#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <functional>

struct BellContext;

// The plans of the plan manager: listing, creating, renaming, deleting and
// making one current, with every question and refusal through the prompter.
// Rebuilding today's schedule and showing the current plan's name are the
// caller's (the scheduler's) and come in as callbacks.
class PlanBook final
{
    Q_DECLARE_TR_FUNCTIONS(PlanBook)

public:
    static constexpr int MaxPlans = 26;
    static constexpr int MaxNameLength = 8;

    struct Listing
    {
        QStringList names;    // the first 26 plans in stored order
        int currentIndex = 0; // of the current plan, or 0 when it is not listed
    };

    PlanBook(const BellContext &context, std::function<void()> rebuildToday,
             std::function<void(const QString &)> showPlanName);

    Listing list() const;

    // False, having told the operator, when listed plans are already 26.
    bool mayCreate(int listed);
    // The trimmed name when a plan was created; "" when the name was blank or
    // taken (the operator has been told) or the store failed.
    QString create(const QString &typed);
    // The plan's name afterwards: the new one when renamed, else the old one.
    QString rename(const QString &oldName, const QString &typed);
    // Asks, then deletes the plan and its records. True when deleted.
    bool remove(const QString &name);
    // Asks, then makes the plan current and rebuilds today's schedule.
    bool makeCurrent(const QString &name);

    // While the plan manager is open no end of day shuts the computer down.
    void holdShutdown();
    // Back to the setting: "1" is on; anything else is off and written as "0".
    void restoreShutdown();

private:
    bool ask(const QString &text, const QString &title = QString());
    void tell(const QString &text);
    void logChange(const QString &what);
    bool isCurrent(const QString &name) const;
    void setCurrentName(const QString &name);

    const BellContext &m_context;
    std::function<void()> m_rebuildToday;
    std::function<void(const QString &)> m_showPlanName;
};
