#pragma once

#include "startup/unattendedcheck.h"

#include <QStringList>

// The unattended check's view of this machine: its display manager, clock,
// sound output and limits, for the program folder the arguments name.
namespace UnattendedEnvironment {

UnattendedCheck::Environment ofThisMachine(const QString &programFolder);
// What the bells' threads can get here: "实时优先级" / "提高的优先级（nice -11）", "" nothing.
QString timelyRights();

} // namespace UnattendedEnvironment
