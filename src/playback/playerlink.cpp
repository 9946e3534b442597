/*
 * Queues events to the receiver under the link's mutex, and registers one event type for all
 * reports.
 */
#include "playerlink.h"

#include <QCoreApplication>

void PlayerLink::post(QEvent *event)
{
    QMutexLocker locker(&mutex);
    if (receiver)
        QCoreApplication::postEvent(receiver, event);
    else
        delete event;
}

QEvent::Type PlayerReport::eventType()
{
    static const int type = QEvent::registerEventType();
    return QEvent::Type(type);
}
