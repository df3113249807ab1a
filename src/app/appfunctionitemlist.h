#pragma once

#include "app/appfunctionitem.h"
#include "qmlmodels/objectlistmodel.h"

// The tiles of a connected camera's function page, filled once both the
// application manager and the camera are known.
class AppFunctionItemList : public ObjectListModel<AppFunctionItem>
{
    Q_OBJECT
    LV_WRITABLE_PROPERTY(AppManager*, appManager)
    LV_WRITABLE_PROPERTY(AbstractCamera*, camera)

public:
    explicit AppFunctionItemList(QObject* parent = nullptr);

private slots:
    void initializeItems();
};
