/*
 * Reads the start-up flags from one section of the settings and stores them in the state, acts on
 * them or returns them. Reading can change the file, because some keys are put back as "0" when
 * they are not on.
 */
#include "startupoptions.h"

#include "common/appstate.h"
#include "settings/inifile.h"

namespace StartupOptions {
namespace {

const QString One = QStringLiteral("1");
const QString Zero = QStringLiteral("0");

// Exactly "1" turns the flag on; anything else is written back as "0".
bool readTextFlag(IniFile &settings, const QString &key)
{
    // A missing key reads as empty text and is therefore written as "0" too, and so is "1.0".
    if (settings.readini(Section, key, QString()) == One)
        return true;
    settings.writeini(Section, key, Zero);
    return false;
}

} // namespace

void readGeneral(IniFile &settings, AppState &state, const Integration &integration)
{
    // On is -1 here but 1 for the two flags below.
    state.ShutdownAfterPlan = readTextFlag(settings, QStringLiteral("colsej")) ? -1 : 0;
    state.IncludeSubfolders = readTextFlag(settings, QStringLiteral("zdir")) ? 1 : 0;
    state.PlayInOrder = readTextFlag(settings, QStringLiteral("sequence")) ? 1 : 0;

    // The hooks are optional, and calling an empty std::function throws, so each is tested before
    // its call.
    if (settings.readini(Section, QStringLiteral("auto"), QString()) == One &&
        integration.setautorun)
        integration.setautorun(QStringLiteral("bell"));
    if (settings.readini(Section, QStringLiteral("csound"), QString()) == One &&
        integration.silentsounds)
        integration.silentsounds();
}

bool readStartHidden(IniFile &settings)
{
    const QString key = QStringLiteral("min");
    if (isNumberOne(settings.readini(Section, key, QString())))
        return true;
    settings.writeini(Section, key, Zero);
    return false;
}

bool readVolumeControl(IniFile &settings)
{
    // Unlike "min" above, this key is only read.
    return isNumberOne(settings.readini(Section, QStringLiteral("volumecon"), QString()));
}

bool isNumberOne(const QString &value)
{
    return IniFile::readsAsOne(value);
}

} // namespace StartupOptions
