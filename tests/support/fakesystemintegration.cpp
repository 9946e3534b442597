/*
 * Each call is appended to calls before it is answered, and the answer comes from flags the test
 * sets beforehand, so success or failure can be chosen for each case without a desktop setting
 * being changed.
 */
#include "fakesystemintegration.h"

void FakeSystemIntegration::setautorun()
{
    calls.append(QStringLiteral("setautorun"));
}

void FakeSystemIntegration::clearautorun()
{
    calls.append(QStringLiteral("clearautorun"));
}

void FakeSystemIntegration::setautologon(bool on, const Finished &finished)
{
    calls.append(on ? QStringLiteral("setautologon:on") : QStringLiteral("setautologon:off"));
    // The callback runs before setautologon() returns, so a caller must be ready for the result
    // inside the call itself.
    finished({autologonSucceeds,
              Phrase::plain(autologonSucceeds
                                ? QStringLiteral("已设置用户 teacher 自动登录")
                                : QStringLiteral("无法设置自动登录：没有得到管理员的授权"))});
}

SystemIntegration::Outcome FakeSystemIntegration::silentsounds()
{
    calls.append(QStringLiteral("silentsounds"));
    return {silentSoundsSucceed,
            Phrase::plain(silentSoundsSucceed
                              ? QStringLiteral("已关闭桌面（GNOME）的系统操作声")
                              : QStringLiteral("无法关闭桌面（GNOME）的系统操作声：设置没有生效"))};
}

QString FakeSystemIntegration::getloginuser()
{
    calls.append(QStringLiteral("getloginuser"));
    return loginUser;
}
