#pragma once

#include "qmlmodels/propertyhelpers.h"
#include "qmlmodels/qorderedvariantmap.h"
#include "qmlmodels/reportedobjectlistmodel.h"

// One row of an editable form. The row editor is chosen by fieldType; the
// owner of the form keeps in payload whatever it needs to act on the field.
class GenericField : public QObject
{
    Q_OBJECT

public:
    enum FieldType {
        FT_Generic = 0,
        FT_InfoText = 1,
        FT_Checkbox = 2,
        FT_TextInput = 3,
        FT_TextArea = 4,
        FT_IntInput = 5,
        FT_DoubleInput = 6,
        FT_ComboBox = 7,
        FT_ComboBoxButton = 8,
        FT_Button = 9,
        FT_DateTime = 10,
        FT_HeaderFooterText = 11,
        FT_Time = 12,
        FT_BusyIndicator = 13,
        FT_Date = 14
    };
    Q_ENUM(FieldType)

private:
    // The form's roles: a change tells the forms holding the field itself.
    LV_LISTED_READONLY_PROPERTY(FieldType, fieldType)
    LV_LISTED_READONLY_PROPERTY(QString, label)
    LV_LISTED_READONLY_PROPERTY(bool, enabled)
    LV_LISTED_READONLY_PROPERTY(bool, visible)
    LV_CONSTANT_PROPERTY(int, insertionOrder)
    LV_LISTED_READONLY_PROPERTY(bool, readonly)
    LV_LISTED_READONLY_PROPERTY(QString, section)
    LV_LISTED_READONLY_PROPERTY(QOrderedVariantMap, payload)
    LV_LISTED_READONLY_PROPERTY(bool, doNotSend)

public:
    GenericField(const QString &label, FieldType fieldType, QObject *parent = nullptr);
    ~GenericField() override;

    bool isListed() const { return m_listedIn.any(); }

    // The owner marks a value it writes from the device, so that its own
    // change handler does not send it back; deliberately without signal.
    void setDoNotSend(bool doNotSend) { m_doNotSend = doNotSend; }

    // An extra test of the sorted view's search; no field of its own matches.
    virtual bool matchesSearchPattern(const QString &pattern) const;

private:
    template <class>
    friend class ReportedObjectListModel;
    void reportChange(int signalIndex) { m_listedIn.changed(this, signalIndex); }
    ListedIn<GenericField> m_listedIn;
};
