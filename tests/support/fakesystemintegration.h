/*
 * Answers desktop requests from public fields: a test sets the support and success flags, runs the
 * code under test and then reads calls for what was asked and in which order. The support queries
 * and their texts leave no entry in calls.
 */
#pragma once

#include "system/systemintegration.h"

#include <QStringList>

// Records what the program asked of the desktop and touches nothing.
class FakeSystemIntegration final : public SystemIntegration
{
public:
    void setautorun() override;
    void clearautorun() override;
    void setautologon(bool on, const Finished &finished) override;
    Outcome silentsounds() override;
    QString getloginuser() override;
    bool supportsAutologon() const override { return autologonSupported; }
    bool supportsSilentSounds() const override { return silentSoundsSupported; }
    QString autologonUnsupportedText() const override { return QStringLiteral("no display manager"); }
    QString silentSoundsUnsupportedText() const override { return QStringLiteral("unknown desktop"); }

    // setautologon() adds on or off after the colon, as in setautologon:on.
    QStringList calls; // "setautorun", "setautologon:<password>", ...
    QString loginUser = QStringLiteral("teacher");
    bool autologonSucceeds = true;
    bool autologonSupported = true;
    bool silentSoundsSupported = true;
    bool silentSoundsSucceed = true;
};
