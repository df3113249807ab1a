/*
 * Supplies what script steps have in common: the report of their end, checks of their data, three
 * texts and an edit form. A run number decides which report still counts, as finish drops any that
 * carries an older number than m_run. The checks change the data map in place, removing a value
 * that does not fit and adding a sentence about it to a list of problems. The form is bound to the
 * texts in both directions.
 */
#include "automation/abstractscriptitem.h"

#include "camera/abstractcamera.h"
#include "qmlmodels/textinputfield.h"
#include "texts/translator.h"

#include <QTimer>
#include <cmath>

namespace {

const QString MessageKey = QStringLiteral("msg");
const QString UniqueIdKey = QStringLiteral("uniqueid");
const QString CommentKey = QStringLiteral("comment");

} // namespace

AbstractScriptItem::AbstractScriptItem(int itemType, QObject* parent)
    : QObject(parent)
    , m_itemType(ItemType(itemType))
{
}

// The base class finds no problems; a step with values of its own overrides this.
QStringList AbstractScriptItem::checkData(QVariantMap* data) const
{
    Q_UNUSED(data)
    return {};
}

// Makes the results of the current run stale. Work started under run 3 still calls finish with 3,
// but m_run is then 4 and nothing is reported.
void AbstractScriptItem::abort()
{
    ++m_run;
}

void AbstractScriptItem::finish(quint64 run, bool error, const QString& message, const QString& nextUniqueId)
{
    if (run != m_run)
        return;
    // Raised before the signal, so a second finish for the same run is dropped, even if a slot of
    // this signal causes it.
    ++m_run;
    emit processingFinished(error, message, nextUniqueId);
}

// Reports from the event loop, after the present call has returned. The run is compared only when
// the timer fires, so an abort in between still silences it.
void AbstractScriptItem::finishLater(quint64 run, bool error, const QString& message, const QString& nextUniqueId)
{
    QPointer<AbstractScriptItem> self(this);
    QTimer::singleShot(0, this, [self, run, error, message, nextUniqueId] {
        if (self)
            self->finish(run, error, message, nextUniqueId);
    });
}

// A missing camera or one without a model counts as not of this generation.
bool AbstractScriptItem::isHero4Generation(const AbstractCamera* camera)
{
    return camera && camera->model() && camera->model()->cameraBrand() == CameraModel::CB_GoProHero4Type;
}

QString AbstractScriptItem::noCameraMessage()
{
    return tr("The script has no camera to run on.");
}

void AbstractScriptItem::checkInt(QVariantMap* data, const QString& key, qint64 minimum, qint64 maximum,
                                  const QString& what, QStringList* problems)
{
    if (!data->contains(key))
        return;
    bool ok = false;
    // Reading as a double takes numbers and numeric text alike: 5.0 and "5" are both stored as the
    // integer 5, while 5.5 and "abc" are refused.
    const double number = data->value(key).toDouble(&ok);
    if (ok && std::isfinite(number) && std::floor(number) == number && number >= double(minimum)
        && number <= double(maximum)) {
        (*data)[key] = qint64(number);
        return;
    }
    // The value goes into the message, cut to 40 characters, so this must come before the key is
    // removed.
    problems->append(tr("%1 must be a whole number from %2 to %3; \"%4\" was not taken.")
                         .arg(what)
                         .arg(minimum)
                         .arg(maximum)
                         .arg(data->value(key).toString().left(40)));
    data->remove(key);
}

// Accepts a real bool, or 0 and 1 as number or text, and leaves the value in its own type. The
// text "true" is refused because it does not read as a number.
void AbstractScriptItem::checkBool(QVariantMap* data, const QString& key, const QString& what, QStringList* problems)
{
    if (!data->contains(key))
        return;
    const QVariant value = data->value(key);
    if (value.type() == QVariant::Bool || value.canConvert<double>()) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (value.type() == QVariant::Bool || (ok && (number == 0 || number == 1)))
            return;
    }
    problems->append(tr("%1 must be true or false; \"%2\" was not taken.").arg(what, value.toString().left(40)));
    data->remove(key);
}

void AbstractScriptItem::loadData(const QVariantMap& data)
{
    // Keys that are absent leave their texts as they are, so a partial map changes only what it
    // names.
    if (data.contains(MessageKey))
        update_customMessage(data.value(MessageKey).toString());
    if (data.contains(UniqueIdKey))
        update_uniqueId(data.value(UniqueIdKey).toString());
    if (data.contains(CommentKey))
        update_userComment(data.value(CommentKey).toString());
}

QVariantMap AbstractScriptItem::saveData() const
{
    return {{MessageKey, customMessage()}, {UniqueIdKey, uniqueId()}, {CommentKey, userComment()}};
}

GenericFieldList* AbstractScriptItem::createFieldList()
{
    auto* fields = new GenericFieldList(this);
    connect(fields, &GenericFieldList::save, fields, &GenericFieldList::editingFinished);
    connect(fields, &GenericFieldList::cancel, fields, &GenericFieldList::editingFinished);
    return fields;
}

// Appends to the list it is given, so a caller can put fields of its own in front; null starts a
// new list.
GenericFieldList* AbstractScriptItem::createFields(GenericFieldList* fields)
{
    if (!fields)
        fields = createFieldList();
    Translator* texts = Translator::instance();
    auto* uniqueIdField = new TextInputField(texts->strUniqueId(), uniqueId());
    auto* messageField = new TextInputField(texts->strProgressMessage(), customMessage());
    auto* commentField = new TextInputField(texts->strComment(), userComment());
    commentField->setMultiline(true);
    // Edits take effect while typing, which is why save and cancel both merely end the editing.
    connect(uniqueIdField, &TextInputField::textChanged, this, &AbstractScriptItem::update_uniqueId);
    connect(this, &AbstractScriptItem::uniqueIdChanged, uniqueIdField, &TextInputField::set_text);
    connect(messageField, &TextInputField::textChanged, this, &AbstractScriptItem::update_customMessage);
    connect(this, &AbstractScriptItem::customMessageChanged, messageField, &TextInputField::set_text);
    connect(commentField, &TextInputField::textChanged, this, &AbstractScriptItem::update_userComment);
    connect(this, &AbstractScriptItem::userCommentChanged, commentField, &TextInputField::set_text);
    fields->append(uniqueIdField);
    fields->append(messageField);
    fields->append(commentField);
    return fields;
}

void AbstractScriptItem::showControls()
{
    // One form per step: an older one goes with the new one's opening.
    if (m_fieldList)
        m_fieldList->deleteLater();
    // A new form shows the present values. The old one goes through deleteLater, so it survives
    // until the event loop runs again.
    m_fieldList = createFields(nullptr);
    emit showFieldEditDialog(Translator::instance()->strOptions(), m_fieldList, false, true, QSize(400, 400),
                             nullptr);
}

AbstractCamera* AbstractScriptItem::camera() const
{
    return m_camera;
}

void AbstractScriptItem::setCamera(AbstractCamera* camera)
{
    m_camera = camera;
}
