/*
 * Keeps a shot's delay in step between the object, its edit form and its saved data. The form is
 * one list, created with the shot and owned by it, and showControls sends that same list out by
 * signal each time.
 */
#include "automation/abstracthdritem.h"

#include "camera/abstractcamera.h"
#include "qmlmodels/infotextfield.h"
#include "qmlmodels/intinputfield.h"
#include "texts/translator.h"

namespace {

const QString DelayKey = QStringLiteral("delay");

} // namespace

AbstractHdrItem::AbstractHdrItem(int itemType, QObject* parent)
    : QObject(parent)
    , m_itemType(ItemType(itemType))
    , m_delayMs(DefaultDelayMs)
    , m_labels(new KeyValueItemList(this))
    , m_fields(new GenericFieldList(this))
{
    // Edits reach the shot at once, so both answers of the dialog only end it.
    connect(m_fields, &GenericFieldList::save, m_fields, &GenericFieldList::editingFinished);
    connect(m_fields, &GenericFieldList::cancel, m_fields, &GenericFieldList::editingFinished);
}

// Has to run before showControls, or the form is empty, and only once, since each call appends its
// rows to the same list.
void AbstractHdrItem::createFields()
{
    Translator* texts = Translator::instance();
    auto* delay = new IntInputField(texts->strDelay(), delayMs());
    delay->update_appendix(QStringLiteral("ms"));
    delay->update_minimum(MinDelayMs);
    delay->update_maximum(MaxDelayMs);
    connect(delay, &IntInputField::valueChanged, this, &AbstractHdrItem::update_delayMs);
    connect(this, &AbstractHdrItem::delayMsChanged, delay, &IntInputField::set_value);
    m_fields->append(delay);
    m_fields->append(new InfoTextField(texts->strDelayBetweenShots()));
}

void AbstractHdrItem::loadData(const QVariantMap& data)
{
    // A missing key keeps the present delay. Others are brought into range: 5 becomes 10, and text
    // that is no number reads as 0 and becomes 10 too.
    if (data.contains(DelayKey))
        update_delayMs(qBound(MinDelayMs, data.value(DelayKey).toInt(), MaxDelayMs));
}

QVariantMap AbstractHdrItem::saveData()
{
    return {{DelayKey, delayMs()}};
}

void AbstractHdrItem::showControls()
{
    emit showFieldEditDialog(Translator::instance()->strOptions(), m_fields, false, true, QSize(400, 400), nullptr);
}

AbstractCamera* AbstractHdrItem::camera() const
{
    return m_camera;
}

void AbstractHdrItem::setCamera(AbstractCamera* camera)
{
    m_camera = camera;
}
