/*
 * Builds the settings dialog from two JSON tables and keeps it in step with the camera. The first
 * status record loads the setting table, then the application table, whose rows refer to settings
 * of the first; every record then moves the fields to the reported values. A user's choice travels
 * from the field's index to the matching SettingsListItem and out as a command. Selections made by
 * the code are wrapped in the field's doNotSend flag so that they are not sent back. The maps hold
 * plain pointers to fields and items, so clear() has to empty them together with the list.
 */
#include "drivers/hero3/hero3settingsform.h"

#include "camera/jsonreader.h"
#include "drivers/hero3/goprohero3camera.h"
#include "drivers/hero3/hero3comboboxfield.h"
#include "qmlmodels/buttonfield.h"
#include "qmlmodels/datetimefield.h"
#include "qmlmodels/genericfieldlist.h"
#include "qmlmodels/keyvalueitem.h"
#include "qmlmodels/questionobject.h"

#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

// loadJsonAppValues stores these pointers in QVariants as the values of the field rows.
Q_DECLARE_METATYPE(SettingsListItem*)

namespace {

// The bytes of a table resource before its first zero byte, as JSON.
bool readTable(const QString& file, const char* openError, QJsonDocument* document)
{
    QFile resource(QStringLiteral(":/Resources/") + file);
    if (!resource.open(QIODevice::ReadOnly)) {
        qDebug() << openError;
        return false;
    }
    QByteArray bytes = resource.readAll();
    // JSON text holds no raw zero byte, so anything from the first one on is padding to the parser
    // and would make it fail.
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    QJsonParseError error;
    *document = JsonReader::parse(bytes, &error);
    // A parse error returns false without a log line; only a failed open writes one.
    return error.error == QJsonParseError::NoError;
}

// A choice's command as its field's payload keeps it, the password left as
// "{t}" for the camera to fill in.
QString settingCommand(const QString& path, int value)
{
    return path + QStringLiteral("?t={t}&p=") + GoProHero3Camera::parameterText(value);
}

// The two table files of a camera type, as resource names.
QString settingTableFile(int cameraType)
{
    switch (cameraType) {
    case 1:
        return QStringLiteral("hd2_settings.js");
    case 2:
        return QStringLiteral("hd3_settings_shores.js");
    case 3:
        return QStringLiteral("hd3_settings_blacks.js");
    case 10:
        return QStringLiteral("hd3plus_settings_uluwatu.js");
    case 11:
        return QStringLiteral("hd3plus_settings_bawa.js");
    default:
        return QStringLiteral("hd3_settings_todos.js");
    }
}

// Types 2 and 3 have setting tables of their own but share the default table here, as 10 and 11
// share theirs. Each SETTING_REF in the chosen table is looked up in the setting table of the same
// type.
QString applicationTableFile(int cameraType)
{
    switch (cameraType) {
    case 1:
        return QStringLiteral("hd2_application_settings.js");
    case 10:
    case 11:
        return QStringLiteral("hd3plus_application_settings.js");
    default:
        return QStringLiteral("hd3_application_settings.js");
    }
}

} // namespace

// The form is the camera's child, so the camera pointer stays good for the form's whole life.
Hero3SettingsForm::Hero3SettingsForm(GoProHero3Camera* camera)
    : QObject(camera),
      camera(camera),
      settingsList(new GenericFieldList(this))
{
    qRegisterMetaType<SettingsListItem*>("SettingsListItem*");
    // Save and cancel both just end the editing: choices are sent as they are made, so nothing is
    // left to store or undo.
    connect(settingsList, &GenericFieldList::save, settingsList, &GenericFieldList::editingFinished);
    connect(settingsList, &GenericFieldList::cancel, settingsList, &GenericFieldList::editingFinished);
}

// Fills two maps that work as a chain: setting id to url, then url to entry with its choices.
// Entries are keyed by url, so a second setting with the same url would replace the first one's
// choices. If the table cannot be read, the maps stay as they were.
void Hero3SettingsForm::loadSettings(int cameraType)
{
    QJsonDocument document;
    if (!readTable(settingTableFile(cameraType), "Error opening resource", &document))
        return;
    settingEntries.clear();
    const QJsonObject master = document.object().value(QStringLiteral("master_settings")).toObject();
    for (auto it = master.constBegin(); it != master.constEnd(); ++it) {
        const QJsonObject setting = it.value().toObject();
        SettingEntry entry;
        entry.id = it.key();
        entry.url = setting.value(QStringLiteral("url")).toString();
        settingUrls.insert(entry.id, entry.url);
        const QJsonArray keys = setting.value(QStringLiteral("keys")).toArray();
        const QJsonArray values = setting.value(QStringLiteral("values")).toArray();
        // A caption without its value cannot be sent; only whole pairs count.
        const int choices = qMin(keys.size(), values.size());
        for (int i = 0; i < choices; ++i) {
            auto* item = new SettingsListItem(this);
            item->label(keys.at(i).toString());
            item->value(values.at(i).toInt());
            // The url is kept without a leading slash; the slash is added where a command is
            // built.
            item->command(entry.url);
            // This flat list is what clear() deletes from; entry.items only borrows the same
            // pointers.
            settingItems.append(item);
            entry.items.append(item);
        }
        settingEntries.insert(entry.url, entry);
    }
}

// Needs loadSettings to have run, since rows whose setting is not in settingUrls are skipped. If
// the application table cannot be read, the method returns before the buttons and the date field
// are added too.
void Hero3SettingsForm::loadJsonAppValues(int cameraType)
{
    QJsonDocument document;
    if (!readTable(applicationTableFile(cameraType), "Error opening resource (2)", &document))
        return;
    const QJsonArray groups = document.array();
    for (const QJsonValue& group : groups) {
        // The group's caption heads its rows, as on the newer cameras' page.
        const QString heading = group.toObject().value(QStringLiteral("label")).toString();
        const QJsonArray items = group.toObject().value(QStringLiteral("items")).toArray();
        for (const QJsonValue& value : items) {
            const QJsonObject item = value.toObject();
            const QString ref = item.value(QStringLiteral("SETTING_REF")).toString();
            if (!settingUrls.contains(ref))
                continue;
            const QString url = settingUrls.value(ref);
            auto* field = new Hero3ComboBoxField(item.value(QStringLiteral("label")).toString(), nullptr);
            // The url is the way back from a field to its entry in choiceSelected, showCameraValue
            // and updateSettingFields.
            field->update_internalObjectName(url);
            field->update_section(heading);
            QOrderedVariantMap payload;
            // Rows are added in the order of the entry's items, because choiceSelected uses the
            // row index directly as an index into them.
            for (SettingsListItem* choice : settingEntries.value(url).items) {
                field->rows()->append(new KeyValueItem(choice->label(), QVariant::fromValue(choice)));
                payload.insert(choice->label(),
                               settingCommand(QLatin1Char('/') + choice->command(), choice->value()));
            }
            field->update_payload(payload);
            // Connected only after the rows are filled, so index changes during the setup cannot
            // send a command.
            connect(field, &ComboBoxField::currentIndexChanged, this,
                    [this, field](int index) { choiceSelected(field, index); });
            // Status values are matched to fields through this id, so it has to be the one the
            // status record uses.
            settingFields.insert(ref, field);
            settingsList->append(field);
        }
    }
    appendExtraFields();
}

void Hero3SettingsForm::appendExtraFields()
{
    // A heading of their own, so they do not read as part of the last group.
    const QString heading = tr("Card and date");
    auto* deleteLast = new ButtonField(QStringLiteral("Delete last file"), nullptr);
    connect(deleteLast, &ButtonField::clicked, this, &Hero3SettingsForm::deleteLastFile);

    auto* deleteAll = new ButtonField(QStringLiteral("Delete all files from SD"), nullptr);
    connect(deleteAll, &ButtonField::clicked, this, &Hero3SettingsForm::deleteAllFiles);

    auto* information = new ButtonField(QStringLiteral("Camera information"), nullptr);
    connect(information, &ButtonField::clicked, camera, &GoProHero3Camera::showCameraInformation);

    // Starts at this computer's time when the dialog is built; status records do not move it.
    auto* date = new DateTimeField(QStringLiteral("Camera date"), QDateTime::currentDateTime(), nullptr);
    date->set_showNowButton(true);
    date->set_showSetButton(true);
    // Each step of the picker would set the camera's clock; Set sends the date chosen.
    connect(date, &DateTimeField::setClicked, this, [this, date]() { sendCameraDate(date); });
    const QList<GenericField*> fields {deleteLast, deleteAll, information, date};
    for (GenericField* field : fields) {
        field->update_section(heading);
        settingsList->append(field);
    }
}

// Runs for index changes by the user and by the code alike. The flag filters out the latter, and a
// negative index means that no choice is selected.
void Hero3SettingsForm::choiceSelected(Hero3ComboBoxField* field, int index)
{
    if (field->doNotSend() || index < 0)
        return;
    const auto entry = settingEntries.constFind(field->internalObjectName());
    if (entry == settingEntries.constEnd() || index >= entry->items.size())
        return;
    const SettingsListItem* item = entry->items.at(index);
    camera->sendSettingValue(QLatin1Char('/') + item->command(), item->value(), revertOnRefusal(field));
}

// Builds the callback that handles the camera's answer, which may come after the form or the field
// is gone; hence the guarded pointers and the label copied beforehand. The error is shown even
// when the field no longer exists.
CommandCallback Hero3SettingsForm::revertOnRefusal(Hero3ComboBoxField* field)
{
    const QPointer<Hero3SettingsForm> self(this);
    const QPointer<Hero3ComboBoxField> guardedField(field);
    const QString label = field->label();
    return [self, guardedField, label](AppConstants::CommandResult result, const QString& message,
                                       const QByteArray&) {
        if (!self || result == AppConstants::CR_Success)
            return;
        // A reply after a disconnect finds the field gone with its dialog.
        if (guardedField)
            self->showCameraValue(guardedField);
        emit self->camera->showMessageDialog(
            tr("Error"), AbstractCamera::failureText(
                             tr("The camera refused the change of \"%1\"; it keeps its own value.").arg(label), message));
    };
}

// Goes back to the last reported value, which choiceSelected leaves unchanged in settingValues.
// With choice values 0, 1, 5 and a reported 5, index 2 is selected. If nothing was reported or no
// choice matches, the selection becomes -1, unlike in updateSettingFields, which then leaves the
// field alone.
void Hero3SettingsForm::showCameraValue(Hero3ComboBoxField* field)
{
    const QList<SettingsListItem*> items = settingEntries.value(field->internalObjectName()).items;
    const QString id = settingFields.key(field);
    int index = -1;
    if (settingValues.contains(id)) {
        for (int i = 0; i < items.size() && index < 0; ++i)
            index = items.at(i)->value() == settingValues.value(id) ? i : -1;
    }
    // The flag must enclose the index change, or showing the camera's value would send it as a new
    // choice.
    field->setDoNotSend(true);
    field->set_currentIndex(index);
    field->setDoNotSend(false);
}

// The camera type counts only on the first call after construction or clear(). Values are merged
// by id, so a setting that is absent from this record keeps its earlier value.
void Hero3SettingsForm::applyReportedSettings(int cameraType, const QVector<QPair<QString, int>>& settings)
{
    if (!settingsLoaded) {
        settingsLoaded = true;
        // The order matters: the second call resolves its rows through the maps filled by the
        // first.
        loadSettings(cameraType);
        loadJsonAppValues(cameraType);
    }
    for (const auto& setting : settings)
        settingValues.insert(setting.first, setting.second);
    updateSettingFields();
}

void Hero3SettingsForm::updateSettingFields()
{
    for (auto it = settingValues.constBegin(); it != settingValues.constEnd(); ++it) {
        Hero3ComboBoxField* field = settingFields.value(it.key());
        // The camera may report settings that the tables give no field.
        if (!field)
            continue;
        const QList<SettingsListItem*> items = settingEntries.value(field->internalObjectName()).items;
        const int current = field->currentIndex();
        // Keeps a selection that already fits. If choices 1 and 2 both have the value 7 and choice
        // 2 is selected, a reported 7 would otherwise move it to choice 1.
        if (current >= 0 && current < items.size() && items.at(current)->value() == it.value())
            continue;
        for (int i = 0; i < items.size(); ++i) {
            if (items.at(i)->value() != it.value())
                continue;
            field->setDoNotSend(true);
            field->set_currentIndex(i);
            field->setDoNotSend(false);
            break;
        }
    }
}

// The maps go first, so an index change raised while the list is emptied finds no entry in
// choiceSelected and sends nothing.
void Hero3SettingsForm::clear()
{
    settingsLoaded = false;
    settingUrls.clear();
    settingValues.clear();
    settingEntries.clear();
    settingFields.clear();
    settingsList->clear();
    // The fields went with the list; their rows point at these items.
    qDeleteAll(settingItems);
    // qDeleteAll leaves the deleted pointers in the list, so it has to be emptied as well.
    settingItems.clear();
}

// Returns at once; the command goes out later, and only if the answer is R_Ok. Title and command
// are captured by value because the caller's strings are gone by then.
void Hero3SettingsForm::askBeforeDelete(const QString& title, const QString& question, const QString& command)
{
    auto* ask = new QuestionObject(title, question, this);
    ask->update_questionType(QuestionObject::QT_YesNo);
    connect(ask, &QuestionObject::finished, this, [this, ask, title, command](QuestionObject::Result result) {
        if (result == QuestionObject::R_Ok)
            camera->sendCommand(command, camera->reportingFailure(title));
        // Deletion is deferred because this code runs inside the question's own signal.
        ask->deleteLater();
    });
    emit camera->showQuestionDialog(ask);
}

void Hero3SettingsForm::deleteLastFile()
{
    // The command differs from the one in deleteAllFiles by its last letter alone, so take care
    // when editing either.
    askBeforeDelete(tr("Delete last file"), tr("Do you really want to delete the last file on the camera?"),
                    QStringLiteral("/camera/DL?t={t}"));
}

void Hero3SettingsForm::deleteAllFiles()
{
    askBeforeDelete(tr("Delete all files"),
                    tr("Do you really want to delete all files on the camera? This cannot be undone."),
                    QStringLiteral("/camera/DA?t={t}"));
}

// An empty parameter stands for a date the camera cannot keep; the user is told the range and
// nothing is sent. After a refused command the field keeps the chosen date, as there is no
// reported one to return to.
void Hero3SettingsForm::sendCameraDate(DateTimeField* field)
{
    const QString parameter = GoProHero3Camera::dateTimeParameter(field->dateTime());
    if (parameter.isEmpty()) {
        emit camera->showMessageDialog(tr("Error"), tr("The camera keeps dates from %1 to %2 only.")
                                                        .arg(GoProHero3Camera::FirstDateYear)
                                                        .arg(GoProHero3Camera::LastDateYear));
        return;
    }
    camera->setCameraDateTime(parameter, camera->reportingFailure(field->label()));
}
