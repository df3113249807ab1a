#pragma once

#include "qmlmodels/genericfield.h"
#include "qmlmodels/objectlistmodel.h"

// A form: its fields in order, and the signals through which the owner and
// the interface talk about the form as a whole.
class GenericFieldList : public ReportedObjectListModel<GenericField>
{
    Q_OBJECT
    // The uniqueWindowId of the page that shows the form, -1 while none does;
    // the owner's close request names it.
    LV_WRITABLE_PROPERTY(int, windowId)

public:
    explicit GenericFieldList(QObject *parent = nullptr);

Q_SIGNALS:
    void save();
    void cancel();
    void editingFinished();
    void toggleSearchField();
    void closeDialog();
    void unloadFields();
    void loadFields();
};
