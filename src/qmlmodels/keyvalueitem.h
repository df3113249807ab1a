#pragma once

#include "qmlmodels/propertyhelpers.h"

#include <QVariant>

// One row of a choice list: the caption the user sees and the value the
// program stores or sends, with a check mark for multiple choice.
class KeyValueItem : public QObject
{
    Q_OBJECT
    LV_READONLY_PROPERTY(QString, label)
    LV_READONLY_PROPERTY(QVariant, value)
    LV_WRITABLE_PROPERTY(bool, checked)
    LV_CONSTANT_PROPERTY(int, insertionOrder)

public:
    KeyValueItem(const QString &label, const QVariant &value, QObject *parent = nullptr);
};
