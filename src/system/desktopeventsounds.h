#pragma once

#include "systemintegration.h"

#include <QString>
#include <QStringList>

// The running desktop's own event sounds (clicks, chimes, log-on tunes),
// switched off by that desktop's own setting, and read back, so that only a
// change that took effect is reported as done:
// - GNOME, Cinnamon, MATE: the GSettings key event-sounds of their sound schema;
// - Xfce: the xfconf property /Net/EnableEventSounds of channel xsettings;
// - KDE Plasma: kdeglobals [Sounds] Enable, through kwriteconfig6/5 where
//   installed, else written into the file.
// Another desktop is not known: nothing is touched.
class DesktopEventSounds final
{
public:
    enum class Desktop { Unknown, Gnome, Cinnamon, Mate, Xfce, Kde };

    using Outcome = SystemIntegration::Outcome;

    // From $XDG_CURRENT_DESKTOP, a colon-separated list: the first one known.
    static Desktop detect(const QString &currentDesktop);
    static Desktop runningDesktop();
    static QString name(Desktop desktop);

    explicit DesktopEventSounds(Desktop desktop = runningDesktop());

    Desktop desktop() const { return m_desktop; }
    bool isSupported() const { return m_desktop != Desktop::Unknown; }
    // What the disabled button's tool tip says on a desktop we do not know.
    QString unsupportedText() const;

    Outcome switchOff() const;

private:
    Outcome switchOffGSettings(const QString &schema) const;
    Outcome switchOffXfce() const;
    Outcome switchOffKde() const;
    Outcome done() const;
    Outcome failed(const Phrase &reason) const;
    Phrase unsupported() const;
    Phrase shownName() const; // name(), or "未知桌面" in the chosen language

    Desktop m_desktop;
};
