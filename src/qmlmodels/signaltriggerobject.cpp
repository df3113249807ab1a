/*
 * Constructs an object that only carries a signal between others.
 */
#include "qmlmodels/signaltriggerobject.h"

SignalTriggerObject::SignalTriggerObject(QObject *parent)
    : QObject(parent)
{
}
