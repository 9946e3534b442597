#include "fakesystemintegration.h"

void FakeSystemIntegration::setautorun()
{
    calls.append(QStringLiteral("setautorun"));
}

void FakeSystemIntegration::clearautorun()
{
    calls.append(QStringLiteral("clearautorun"));
}

bool FakeSystemIntegration::setautologon(const QString &password)
{
    calls.append(QStringLiteral("setautologon:") + password);
    return autologonSucceeds;
}

void FakeSystemIntegration::silentsounds()
{
    calls.append(QStringLiteral("silentsounds"));
}

QString FakeSystemIntegration::getloginuser()
{
    calls.append(QStringLiteral("getloginuser"));
    return loginUser;
}
