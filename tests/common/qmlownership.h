#pragma once

#include <QObject>
#include <QString>

class QQmlEngine;

namespace TestSupport {

// Lets QML evaluate take (an expression giving object) and drop the result,
// takes object's parent away, collects QML's garbage and runs the deferred
// deletes. Returns whether object still exists; the caller then owns it.
bool survivesQmlCollection(QQmlEngine &engine, const QString &take, QObject *object);

} // namespace TestSupport
