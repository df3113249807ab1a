/*
 * Holds what the object lists share whatever their item class: marking objects returned to QML as
 * C++ owned, and the warning for calls they ignore.
 */
#include "qmlmodels/objectlistmodelbase.h"

#include <QQmlEngine>
#include <QtDebug>

ObjectListModelBase::ObjectListModelBase(QObject *parent)
    : QAbstractListModel(parent)
{
}

QObject *ObjectListModelBase::handOverToQml(QObject *object)
{
    if (object)
        QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
    return object;
}

void ObjectListModelBase::warnIgnored(const QByteArray &call) const
{
    qWarning("%s::%s ignored: the list holds %d items", modelName().constData(), call.constData(),
             rowCount());
}
