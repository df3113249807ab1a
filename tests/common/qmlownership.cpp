/*
 * Has a QML expression hold the object and let it go, then forces a collection and sees through a
 * QPointer whether the object was deleted.
 */
#include "qmlownership.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QtDebug>

namespace TestSupport {

bool survivesQmlCollection(QQmlEngine &engine, const QString &take, QObject *object)
{
    QPointer<QObject> guard(object);
    {
        QQmlExpression expression(engine.rootContext(), nullptr,
                                  "(function() { var o = " + take + "; return o !== null })()");
        if (!expression.evaluate().toBool() || expression.hasError()) {
            qWarning() << "QML could not take the object:" << expression.error();
            return false;
        }
    }
    // Without a parent only an ownership mark keeps the collector off it.
    object->setParent(nullptr);
    engine.collectGarbage();
    // The collector hands objects to deleteLater(), so without this even a collected one would
    // still seem alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return !guard.isNull();
}

} // namespace TestSupport
