#pragma once

#include "qmlmodels/propertyhelpers.h"

#include <QString>

// One picture of a wizard page with its caption.
class Screenshot : public QObject
{
    Q_OBJECT
    LV_READONLY_PROPERTY(QString, imageUrl)
    LV_READONLY_PROPERTY(QString, description)

public:
    Screenshot(const QString& imageUrl, const QString& description, QObject* parent = nullptr);
};
