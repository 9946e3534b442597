#pragma once

#include "system/systemintegration.h"

#include <QStringList>

// Records what the program asked of the desktop and touches nothing.
class FakeSystemIntegration final : public SystemIntegration
{
public:
    void setautorun() override;
    void clearautorun() override;
    bool setautologon(const QString &password) override;
    void silentsounds() override;
    QString getloginuser() override;
    bool supportsAutologon() const override { return autologonSupported; }
    bool supportsSilentSounds() const override { return silentSoundsSupported; }

    QStringList calls; // "setautorun", "setautologon:<password>", ...
    QString loginUser = QStringLiteral("teacher");
    bool autologonSucceeds = true;
    bool autologonSupported = true;
    bool silentSoundsSupported = true;
};
