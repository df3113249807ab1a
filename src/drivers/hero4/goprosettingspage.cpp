#include "drivers/hero4/goprosettingspage.h"

#include "drivers/hero4/goprocameranewimpl.h"
#include "drivers/hero4/goprohero4camera.h"
#include "drivers/hero4/goprokeys.h"
#include "drivers/hero4/goproselfdescription.h"
#include "qmlmodels/buttonfield.h"
#include "qmlmodels/checkboxfield.h"
#include "qmlmodels/comboboxfield.h"
#include "qmlmodels/datetimefield.h"
#include "qmlmodels/genericfieldlist.h"
#include "qmlmodels/headerfootertextfield.h"
#include "qmlmodels/keyvalueitem.h"
#include "qmlmodels/keyvalueitemlist.h"
#include "qmlmodels/questionobject.h"

#include <QPointer>

namespace {

// Every page field and section takes its number from one counter.
int nextWidgetId = 0;

bool isButtonWithoutPayload(const QString &key)
{
    static const QStringList keys = {GoProKeys::DeleteAllFiles, GoProKeys::DeleteFile, GoProKeys::DeleteLastFile,
                                     GoProKeys::UseNewWirelessRemote, GoProKeys::UseCurrentWirelessRemote,
                                     GoProKeys::SetWifiConfigV2, GoProKeys::SdCardCapacity};
    return keys.contains(key);
}

const CommandCallback ignoreReply = [](AppConstants::CommandResult, const QString &, const QByteArray &) {};

} // namespace

GoProSettingsPage::GoProSettingsPage(GoProHero4Camera *camera)
    : QObject(camera),
      camera(camera),
      settingsFields(new GenericFieldList(this))
{
    dateTimeSettleTimer.setSingleShot(true);
    dateTimeSettleTimer.setInterval(DateTimeSettleMs);
    connect(&dateTimeSettleTimer, &QTimer::timeout, this, &GoProSettingsPage::sendPendingDateTime);
    selectRefreshTimer.setSingleShot(true);
    selectRefreshTimer.setInterval(0);
    connect(&selectRefreshTimer, &QTimer::timeout, this, &GoProSettingsPage::refreshSelectFields);
    // The dialog's OK stands for "done" with the date picker too.
    connect(settingsFields, &GenericFieldList::save, this, [this] {
        sendPendingDateTime();
        emit settingsFields->editingFinished();
    });
    connect(settingsFields, &GenericFieldList::cancel, this, [this] { emit settingsFields->editingFinished(); });
}

void GoProSettingsPage::addFields(const GoProSelfDescription &description)
{
    schemaData = description.schema;
    commandMap = description.commandMap;
    for (const SettingSectionPtr &section : description.sections) {
        for (const GoProSettingPtr &record : schemaData.sectionSettings.at(section)) {
            switch (record->kind) {
            case WK_Button:
            case WK_Child: addButton(record, section); break;
            case WK_ReadOnly: addReadonly(record, section); break;
            case WK_Select:
            case WK_Slider: addSelect(record, section); break;
            case WK_Toggle: addToggle(record, section); break;
            default: break;
            }
        }
    }
}

void GoProSettingsPage::clear()
{
    settingWidgets.clear();
    pageFields.clear();
    selectRefreshNext = 0;
    selectRefreshTimer.stop();
    pageVisibilityShown = false;
    settingsFields->clear();
    commandMap.clear();
    schemaData = GoProSchemaData();
}

void GoProSettingsPage::setApplyingStatus(bool applying)
{
    applyingStatus = applying;
}

QString GoProSettingsPage::commandUrl(const QString &key)
{
    return commandMap[key];
}

QString GoProSettingsPage::settingUrl(const SettingOption &option) const
{
    return QStringLiteral("%1/%2").arg(option.path).arg(option.value);
}

void GoProSettingsPage::addField(GenericField *field, const GoProSettingPtr &record, const SettingSectionPtr &section)
{
    field->update_section(section->displayName);
    settingsFields->append(field);
    settingWidgets[record->widgetId] = field;
}

void GoProSettingsPage::addButton(const GoProSettingPtr &record, const SettingSectionPtr &section)
{
    const QString key = record->id;
    // A button would send a bare request; the SD card information is shown
    // from the status and needs none.
    const auto url = commandMap.find(key);
    if (key != GoProKeys::SdCardCapacity && (url == commandMap.end() || url->second.trimmed().isEmpty()))
        return;
    record->widgetId = nextWidgetId++;
    if (key == GoProKeys::SetDateAndTime) {
        auto *field = new DateTimeField(record->displayName, QDateTime::currentDateTime());
        field->set_showNowButton(true);
        field->set_showSetButton(true);
        connect(field, &DateTimeField::dateTimeChanged, this, [this, field, key] { dateTimeEdited(field, key); });
        connect(field, &DateTimeField::setClicked, this, [this, field, key] {
            dateTimeEdited(field, key);
            sendPendingDateTime();
        });
        addField(field, record, section);
        return;
    }
    auto *field = new ButtonField(record->displayName);
    if (!isButtonWithoutPayload(key)) {
        QOrderedVariantMap payload;
        payload.insert(record->displayName, commandUrl(key));
        field->update_payload(payload);
    }
    connect(field, &ButtonField::clicked, this, [this, key] { buttonClicked(key); });
    addField(field, record, section);
}

void GoProSettingsPage::buttonClicked(const QString &key)
{
    if (key == GoProKeys::SdCardCapacity)
        showSdCardInformation();
    else if (key == GoProKeys::DeleteAllFiles)
        confirmDelete(key, tr("Delete all files"),
                      tr("Do you really want to delete all files on the camera? This cannot be undone."));
    else if (key == GoProKeys::DeleteLastFile)
        confirmDelete(key, tr("Delete last file"),
                      tr("Do you really want to delete the last file on the camera? This cannot be undone."));
    else
        camera->sendCommand(commandUrl(key), ignoreReply);
}

void GoProSettingsPage::confirmDelete(const QString &key, const QString &action, const QString &question)
{
    auto *dialog = new QuestionObject(action, question, this);
    connect(dialog, &QuestionObject::finished, this, [this, dialog, key, action](QuestionObject::Result result) {
        if (result == QuestionObject::R_Ok)
            camera->sendCommand(commandUrl(key), camera->reportingFailure(action));
        dialog->deleteLater();
    });
    emit camera->showQuestionDialog(dialog);
}

void GoProSettingsPage::showSdCardInformation()
{
    const GoProCameraNewImpl *state = camera->state();
    const QString text = QStringLiteral("Photos: %1\nVideos: %2\nRemaining photos: %3\nRemaining video time: %4")
                             .arg(state->lastPhotosCaptured)
                             .arg(state->lastVideosCaptured)
                             .arg(state->lastRemainingPhotos)
                             .arg(QString::asprintf("%02d:%02d", state->remainingMinutes / 60,
                                                    state->remainingMinutes % 60));
    emit camera->showMessageDialog(tr("SD card information"), text);
}

QString GoProSettingsPage::dateTimeParameter(const QDateTime &dateTime)
{
    // The camera keeps the year as one byte counted from 2000.
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    if (!date.isValid() || date.year() < 2000 || date.year() > 2255)
        return QString();
    return QString::asprintf("%%%02x%%%02x%%%02x%%%02x%%%02x%%%02x", date.year() - 2000, date.month(), date.day(),
                             time.hour(), time.minute(), time.second());
}

void GoProSettingsPage::dateTimeEdited(DateTimeField *field, const QString &key)
{
    // A picker reports every step; only where the user stops goes to the camera.
    pendingDateTimeField = field;
    pendingDateTimeKey = key;
    dateTimeSettleTimer.start();
}

void GoProSettingsPage::sendPendingDateTime()
{
    dateTimeSettleTimer.stop();
    if (!pendingDateTimeField)
        return;
    const QString parameter = dateTimeParameter(pendingDateTimeField->dateTime());
    const QString action = pendingDateTimeField->label();
    pendingDateTimeField = nullptr;
    if (parameter.isEmpty()) {
        emit camera->showMessageDialog(GoProHero4Camera::errorTitle(),
                                       tr("The camera can only be set to a date between the years 2000 and 2255."));
        return;
    }
    camera->sendCommandParameter(commandUrl(pendingDateTimeKey), parameter, camera->reportingFailure(action));
}

void GoProSettingsPage::addToggle(const GoProSettingPtr &record, const SettingSectionPtr &section)
{
    record->widgetId = nextWidgetId++;
    auto *field = new CheckboxField(record->displayName, false);
    const QString key = record->id;
    const SettingOptionList options = record->allowedOptions();
    QOrderedVariantMap payload;
    if (key == GoProKeys::Locate) {
        payload.insert(record->displayName + QStringLiteral(" on"), commandUrl(key) + QStringLiteral("?p=1"));
        payload.insert(record->displayName + QStringLiteral(" off"), commandUrl(key) + QStringLiteral("?p=0"));
    } else if (options.size() >= 2) {
        payload.insert(record->displayName + QStringLiteral(" on"), settingUrl(*options[0]));
        payload.insert(record->displayName + QStringLiteral(" off"), settingUrl(*options[1]));
    }
    field->update_payload(payload);
    connect(field, &CheckboxField::checkedChanged, this, [this, field, shared = record, key, options](bool checked) {
        if (key == GoProKeys::Locate) {
            // Only the user's change goes to the camera, not the camera's own state.
            if (!field->doNotSend())
                camera->sendCommandParameter(commandUrl(key), checked ? QStringLiteral("1") : QStringLiteral("0"),
                                     revertOnRefusal(shared));
            return;
        }
        if (options.size() < 2)
            return;
        const std::shared_ptr<SettingOption> &chosen = checked ? options[0] : options[1];
        const int current = shared->currentValue(-1);
        if (chosen->value != current)
            camera->sendSettingValue(chosen->path, chosen->value, revertOnRefusal(shared));
    });
    addField(field, record, section);
}

void GoProSettingsPage::addSelect(const GoProSettingPtr &record, const SettingSectionPtr &section)
{
    record->widgetId = nextWidgetId++;
    auto *field = new ComboBoxField(record->displayName);
    connect(field, &ComboBoxField::currentIndexChanged, this, [this, shared = record](int index) {
        // The page shows the camera's own choice after every reply; only
        // another one is looked up and sent.
        const int position = shared->allowedPositionAt(index);
        if (position < 0 || position == shared->currentPosition)
            return;
        const SettingOption &chosen = *shared->options[size_t(position)];
        camera->sendSettingValue(chosen.path, chosen.value, revertOnRefusal(shared));
    });
    addField(field, record, section);
}

void GoProSettingsPage::addReadonly(const GoProSettingPtr &record, const SettingSectionPtr &section)
{
    record->widgetId = nextWidgetId++;
    QString footer;
    if (record->id == GoProKeys::InfoVersion)
        footer = QString::number(double(schemaData.version), 'f', 4);
    else
        footer = QString::number(record->currentValue(-1));
    addField(new HeaderFooterTextField(record->displayName, footer), record, section);
}

void GoProSettingsPage::recordValueChanged(GoProSetting *record, const QString &id, int value)
{
    if (!record)
        return;
    const bool selected = record->selectOption(value);
    if (record->widgetId < 0)
        return;
    PageField *entry = pageFieldOf(record);
    GenericField *field = entry ? entry->field : nullptr;
    if (!entry) {
        const auto found = settingWidgets.find(record->widgetId);
        field = found == settingWidgets.end() ? nullptr : found->second;
    }
    switch (record->kind) {
    case WK_Select:
    case WK_Slider: {
        ComboBoxField *combo = entry ? entry->select : qobject_cast<ComboBoxField *>(field);
        if (combo && selected) {
            // Within a status reply the filters are judged after all its
            // values; the field is built once, then, from what they allow.
            if (applyingStatus)
                selectFieldsPending = true;
            else
                rebuildSelectField(combo, record);
        }
        break;
    }
    case WK_ReadOnly:
        if (id == GoProKeys::BatteryLevel) {
            if (auto *text = qobject_cast<HeaderFooterTextField *>(field))
                text->update_footer(QStringLiteral("%1/3").arg(value));
            camera->setBatteryBars(value);
        } else if (auto *text = qobject_cast<HeaderFooterTextField *>(field)) {
            text->update_footer(QString::number(value));
        }
        break;
    case WK_Toggle:
        if (auto *checkbox = qobject_cast<CheckboxField *>(field)) {
            int allowed = 0;
            int first = 0;
            for (const int option : record->optionValues) {
                if (!record->isRemoved(option) && allowed++ == 0)
                    first = option;
            }
            if (allowed == 2) {
                checkbox->set_checked(value == first);
            } else if (id == GoProKeys::Locate) {
                camera->setLocateActive(value == 1);
                checkbox->setDoNotSend(true);
                checkbox->set_checked(camera->state()->locateActive);
                checkbox->setDoNotSend(false);
            }
        }
        break;
    default:
        break;
    }
}

CommandCallback GoProSettingsPage::revertOnRefusal(const GoProSettingPtr &record)
{
    const QPointer<GoProSettingsPage> self(this);
    const std::weak_ptr<GoProSetting> weak = record;
    return [self, weak](AppConstants::CommandResult result, const QString &message, const QByteArray &) {
        if (!self || result == AppConstants::CR_Success)
            return;
        const GoProSettingPtr shared = weak.lock();
        // A reply after a disconnect finds neither the record nor its field.
        if (!shared)
            return;
        self->showCameraValue(shared);
        QString text = tr("The camera refused the change of \"%1\"; it keeps its own value.").arg(shared->displayName);
        if (!message.isEmpty())
            text += QStringLiteral("\n\n") + message;
        emit self->camera->showMessageDialog(GoProHero4Camera::errorTitle(), text);
    };
}

void GoProSettingsPage::showCameraValue(const GoProSettingPtr &record)
{
    const auto found = settingWidgets.find(record->widgetId);
    if (record->widgetId < 0 || found == settingWidgets.end())
        return;
    GenericField *field = found->second;
    if (auto *combo = qobject_cast<ComboBoxField *>(field)) {
        // The handler sends nothing for the current option, so this goes nowhere.
        combo->set_currentIndex(record->allowedIndexOf(record->currentPosition));
    } else if (auto *checkbox = qobject_cast<CheckboxField *>(field)) {
        checkbox->setDoNotSend(true);
        if (record->id == GoProKeys::Locate) {
            checkbox->set_checked(camera->state()->locateActive);
        } else {
            const SettingOptionList allowed = record->allowedOptions();
            if (allowed.size() == 2)
                checkbox->set_checked(record->currentOption() == allowed[0].get());
        }
        checkbox->setDoNotSend(false);
    }
}

GoProSettingsPage::PageField *GoProSettingsPage::pageFieldOf(const GoProSetting *record)
{
    const int index = record->pageIndex;
    if (index < 0 || size_t(index) >= pageFields.size() || pageFields[size_t(index)].record != record)
        return nullptr;
    return &pageFields[size_t(index)];
}

void GoProSettingsPage::rebuildSelectField(ComboBoxField *field, GoProSetting *record)
{
    PageField *entry = pageFieldOf(record);
    if (entry && entry->select == field) {
        rebuildSelectField(field, record, entry->shown);
    } else {
        // A field the page does not list is built from scratch each time.
        ShownOptions unknown;
        rebuildSelectField(field, record, unknown);
    }
}

void GoProSettingsPage::rebuildSelectField(ComboBoxField *field, GoProSetting *record, ShownOptions &shown)
{
    if (shown.built && shown.filterRevision == record->filterRevision) {
        // The rows were built from the same filters: only the choice can differ.
        if (shown.current != record->currentPosition) {
            shown.current = record->currentPosition;
            shown.index = record->allowedIndexOf(record->currentPosition);
        }
        field->set_currentIndex(shown.index);
        return;
    }
    // The allowed options by position, on the stack for any usual count: no
    // list and no reference count per option and rebuild. Only their values
    // are read until the rows change, and those lie in the record.
    QVarLengthArray<int, 32> allowed;
    for (int i = 0; i < record->optionValues.size(); ++i) {
        if (!record->isRemoved(record->optionValues[i]))
            allowed.append(i);
    }
    const int currentIndex = record->allowedIndexOf(record->currentPosition);
    const bool known = shown.built;
    shown.filterRevision = record->filterRevision;
    shown.current = record->currentPosition;
    shown.index = currentIndex;
    shown.built = true;
    KeyValueItemList *rows = field->rows();
    // The values the rows show were written here the last time, so they are
    // compared without visiting every row object.
    bool same = known ? shown.values.size() == allowed.size() : rows->count() == int(allowed.size());
    for (int i = 0; same && i < allowed.size(); ++i) {
        const int value = record->optionValues[allowed[i]];
        same = known ? shown.values[i] == value : rows->at(i)->value().toInt() == value;
    }
    if (!same || !known) {
        shown.values.resize(allowed.size());
        for (int i = 0; i < allowed.size(); ++i)
            shown.values[i] = record->optionValues[allowed[i]];
    }
    // A camera value that a filter does not offer shows no choice rather
    // than the one shown before.
    if (same) {
        field->set_currentIndex(currentIndex);
        return;
    }
    field->set_currentIndex(-1);
    // The rows are rewritten in place and only the difference in number is
    // added or removed: a reply that changes what filters allow would
    // otherwise replace (and allocate) every row of every field it touches.
    const int kept = std::min(rows->count(), int(allowed.size()));
    for (int i = 0; i < kept; ++i) {
        KeyValueItem *item = rows->at(i);
        const SettingOption &option = *record->options[size_t(allowed[i])];
        item->update_label(option.displayName);
        item->update_value(option.value);
    }
    while (rows->count() > kept)
        rows->remove(rows->count() - 1);
    for (int i = kept; i < allowed.size(); ++i) {
        const SettingOption &option = *record->options[size_t(allowed[i])];
        rows->append(new KeyValueItem(option.displayName, option.value, nullptr));
    }
    QOrderedVariantMap payload;
    for (const int position : allowed) {
        const SettingOption &option = *record->options[size_t(position)];
        payload.insert(option.displayName, settingUrl(option));
    }
    if (currentIndex >= 0)
        field->set_currentIndex(currentIndex);
    if (!field->label().startsWith(QLatin1String("streaming"), Qt::CaseInsensitive))
        field->update_payload(payload);
}

void GoProSettingsPage::indexPageFields()
{
    pageFields.clear();
    selectRefreshNext = 0;
    selectRefreshTimer.stop();
    pageVisibilityShown = false;
    const GoProCameraNewImpl *state = camera->state();
    for (const SettingSectionPtr &section : state->sections) {
        const auto records = state->sectionSettings.find(section);
        if (records == state->sectionSettings.end())
            continue;
        for (const GoProSettingPtr &record : records->second) {
            const auto found = settingWidgets.find(record->widgetId);
            if (found == settingWidgets.end())
                continue;
            ComboBoxField *select = found->second->fieldType() == GenericField::FT_ComboBox
                ? qobject_cast<ComboBoxField *>(found->second)
                : nullptr;
            // A record listed twice finds its last entry; both show its one field.
            record->pageIndex = int(pageFields.size());
            pageFields.push_back(PageField{record.get(), found->second, select, ShownOptions()});
        }
    }
}

void GoProSettingsPage::updateSelectionLists(bool filtersChanged)
{
    if (filtersChanged || selectFieldsPending) {
        // A field is built from its record as it is when the pass comes to
        // it, so a reply that comes during a pass starts it again and the
        // page ends as the last reply says.
        selectRefreshNext = 0;
        refreshSelectFields();
    }
    selectFieldsPending = false;
}

// The first reply to a description at its limit builds the rows of some
// thousands of select fields, longer than the window may wait.
void GoProSettingsPage::refreshSelectFields()
{
    size_t visited = 0;
    while (selectRefreshNext < pageFields.size() && visited < SelectFieldsPerTurn) {
        PageField &entry = pageFields[selectRefreshNext++];
        if (!entry.select)
            continue;
        rebuildSelectField(entry.select, entry.record, entry.shown);
        ++visited;
    }
    if (selectRefreshNext < pageFields.size())
        selectRefreshTimer.start();
}

void GoProSettingsPage::updateWidgetVisibility()
{
    // Only a record whose availability was judged again can have changed
    // it; a new page, or a refresh of every record, sets every field.
    const GoProCameraNewImpl *state = camera->state();
    if (!pageVisibilityShown || state->everyAvailabilityJudged()) {
        for (const PageField &entry : pageFields)
            entry.field->update_visible(entry.record->available);
        pageVisibilityShown = true;
    } else if (state->availabilityJudged().size() * 4 > pageFields.size()) {
        // Much of the page was judged: it is walked in its own order, the
        // order its fields lie in memory, rather than in the filters' order.
        for (const PageField &entry : pageFields) {
            if (entry.record->judgedListed)
                entry.field->update_visible(entry.record->available);
        }
    } else {
        for (GoProSetting *record : state->availabilityJudged()) {
            if (const PageField *entry = pageFieldOf(record))
                entry->field->update_visible(record->available);
        }
    }
}
