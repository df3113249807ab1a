#pragma once

#include "qmlmodels/genericfieldlist.h"
#include "qmlmodels/keyvalueitemlist.h"
#include "qmlmodels/propertyhelpers.h"
#include "qmlmodels/progressobject.h"
#include "qmlmodels/signaltriggerobject.h"

#include <QPointer>
#include <QSize>
#include <QVariantMap>

class AbstractCamera;

// One shot of an exposure series: the camera settings it is taken with, the
// pause after it, the label rows the page shows and its edit form.
class AbstractHdrItem : public QObject
{
    Q_OBJECT

public:
    enum ItemType { IT_GoPro = 0 };
    Q_ENUM(ItemType)

private:
    LV_READONLY_PROPERTY(ItemType, itemType)
    LV_READONLY_PROPERTY(int, delayMs)
    LV_READONLY_PROPERTY(KeyValueItemList*, labels)

public:
    static constexpr int DefaultDelayMs = 50;
    static constexpr int MinDelayMs = 10;
    static constexpr int MaxDelayMs = 1000000;

    AbstractHdrItem(int itemType, QObject* parent = nullptr);

    GenericFieldList* fields() const { return m_fields; }
    AbstractCamera* camera() const;
    void setCamera(AbstractCamera* camera);

public slots:
    virtual void createFields();
    virtual void loadData(const QVariantMap& data);
    virtual QVariantMap saveData();
    // Runs the shot and ends with processingFinished, never inside this call.
    virtual void process(ProgressObject* progress, int index, int count) = 0;
    // Ends a running shot at once: nothing it started reports any more.
    virtual void abort() = 0;
    void showControls();

signals:
    void showFieldEditDialog(QString title, GenericFieldList* fields, bool cancelable, bool modal,
                             QSize dialogSize, SignalTriggerObject* requestCloseObject = nullptr);
    void processingFinished();

private:
    GenericFieldList* m_fields;
    QPointer<AbstractCamera> m_camera;
};
