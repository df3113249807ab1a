#pragma once

#include "qmlmodels/abstractmanager.h"

// Base of the process-wide application manager that QML reaches as the
// context property "AppManager".
class AbstractAppManager : public AbstractManager
{
    Q_OBJECT

public:
    explicit AbstractAppManager(QObject *parent = nullptr);
};
