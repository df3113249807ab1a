#pragma once

#include "qmlmodels/propertyhelpers.h"
#include "qmlmodels/reportedobjectlistmodel.h"

#include <QVariant>

// One row of a choice list: the caption the user sees and the value the
// program stores or sends, with a check mark for multiple choice.
class KeyValueItem : public QObject
{
    Q_OBJECT
    // A change tells the lists holding the row itself.
    LV_LISTED_READONLY_PROPERTY(QString, label)
    LV_LISTED_READONLY_PROPERTY(QVariant, value)
    LV_LISTED_WRITABLE_PROPERTY(bool, checked)
    LV_CONSTANT_PROPERTY(int, insertionOrder)

public:
    KeyValueItem(const QString &label, const QVariant &value, QObject *parent = nullptr);
    ~KeyValueItem() override;

    bool isListed() const { return m_listedIn.any(); }

private:
    template <class>
    friend class ReportedObjectListModel;
    void reportChange(int signalIndex) { m_listedIn.changed(this, signalIndex); }
    ListedIn<KeyValueItem> m_listedIn;
};
