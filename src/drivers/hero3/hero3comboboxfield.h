#pragma once

#include "qmlmodels/comboboxfield.h"

// A choice field of the HERO2/HERO3 settings dialog; internalObjectName holds
// the url of the setting it edits.
class Hero3ComboBoxField : public ComboBoxField
{
    Q_OBJECT
    LV_READONLY_PROPERTY(QString, internalObjectName)

public:
    explicit Hero3ComboBoxField(const QString& label, QObject* parent = nullptr);
};
