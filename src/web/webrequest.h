#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrlQuery>

// A request as the console sees it, whatever HTTP library parsed it.
struct WebRequest
{
    QByteArray method; // "GET", "POST", ...
    QString path;      // decoded, starting with '/'
    QUrlQuery query;
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
    QHostAddress peer;
    bool secure = false; // came over HTTPS

    QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
};

// The console's answer.
struct WebReply
{
    int status = 200;
    QByteArray contentType = "application/json; charset=utf-8";
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
};
