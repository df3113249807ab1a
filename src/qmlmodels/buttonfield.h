#pragma once

#include "qmlmodels/genericfield.h"

#include <QVariantMap>

// A button row; the label is the button's text.
class ButtonField : public GenericField
{
    Q_OBJECT
    LV_READONLY_PROPERTY(QVariantMap, iconData)
    // Below 0 the full row width, 0 the button's natural width, above 0 pixels.
    LV_READONLY_PROPERTY(int, buttonWidth)
    LV_READONLY_PROPERTY(bool, highlighted)

public:
    explicit ButtonField(const QString &label, QObject *parent = nullptr);

Q_SIGNALS:
    void clicked();
};
