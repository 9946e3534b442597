#pragma once

#include <QDateTime>
#include <QString>

// The two roles of the console: 查看 sees, 管理 also acts.
enum class WebRole { Viewer, Admin };

// One browser's log-in: the cookie's id, the token every changing request
// must carry, the role, and when it expires.
struct WebSession
{
    QString id;
    QString token;
    WebRole role = WebRole::Viewer;
    QDateTime lastUsed;
    QDateTime loggedIn;

    static QString roleName(WebRole role)
    {
        return role == WebRole::Admin ? QStringLiteral("管理") : QStringLiteral("查看");
    }
};
