#pragma once

#include "camera/appconstants.h"
#include "drivers/hero4/goproschema.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVarLengthArray>

#include <map>
#include <unordered_map>
#include <vector>

class ComboBoxField;
class DateTimeField;
class GenericField;
class GenericFieldList;
class GoProHero4Camera;
struct GoProSelfDescription;

// The camera's settings page, generated from its self-description: a field
// for each setting and command, kept in step with the status replies, and
// the requests the user's changes send through the camera.
class GoProSettingsPage : public QObject
{
    Q_OBJECT

public:
    // How long the date picker must rest before its value goes to the camera.
    static constexpr int DateTimeSettleMs = 1000;

    explicit GoProSettingsPage(GoProHero4Camera *camera);

    GenericFieldList *fields() const { return settingsFields; }

    // Adds the fields of a description, before the camera's state adopts it;
    // indexPageFields lists them in the adopted state's order.
    void addFields(const GoProSelfDescription &description);
    void indexPageFields();
    // Empties the page when the camera's description is forgotten.
    void clear();

    // While a status reply is applied, select fields wait for its last value.
    void setApplyingStatus(bool applying);
    void recordValueChanged(GoProSetting *record, const QString &id, int value);
    // After a status reply: the select fields whose filters or values
    // changed. A page of more select fields than one turn of the event loop
    // takes is brought up to date over several turns.
    void updateSelectionLists(bool filtersChanged);
    static constexpr size_t SelectFieldsPerTurn = 400;
    void updateWidgetVisibility();

    // Sends the date the picker rests on, at once.
    void sendPendingDateTime();

    // The date and time parameter of the camera's clock; empty for a year it cannot hold.
    static QString dateTimeParameter(const QDateTime &dateTime);

private:
    void addButton(const GoProSettingPtr &record, const SettingSectionPtr &section);
    void addToggle(const GoProSettingPtr &record, const SettingSectionPtr &section);
    void addSelect(const GoProSettingPtr &record, const SettingSectionPtr &section);
    void addReadonly(const GoProSettingPtr &record, const SettingSectionPtr &section);
    void addField(GenericField *field, const GoProSettingPtr &record, const SettingSectionPtr &section);
    void rebuildSelectField(ComboBoxField *field, GoProSetting *record);
    // A change the camera refused goes back to the camera's value, and the
    // user hears of it.
    CommandCallback revertOnRefusal(const GoProSettingPtr &record);
    void showCameraValue(const GoProSettingPtr &record);
    void buttonClicked(const QString &key);
    void confirmDelete(const QString &key, const QString &action, const QString &question);
    void showSdCardInformation();
    void dateTimeEdited(DateTimeField *field, const QString &key);
    QString commandUrl(const QString &key);
    QString settingUrl(const SettingOption &option) const;

    GoProHero4Camera *camera;
    GenericFieldList *settingsFields;
    std::map<QString, QString> commandMap;
    GoProSchemaData schemaData;
    std::unordered_map<int, GenericField *> settingWidgets;
    // What a select field was last built from: a reply that changed neither
    // the record's filters nor its option costs no comparison.
    struct ShownOptions
    {
        int filterRevision = 0;
        // Where the current option stood among the record's options.
        int current = -1;
        int index = -1;
        bool built = false;
        // The values of the rows, as they were written.
        QVarLengthArray<int, 8> values;
    };
    // The page's fields with their records in page order, for the passes
    // over all of them after each status reply and for the values a reply
    // reports (GoProSetting::pageIndex): a flat list rather than a lookup by
    // widget id and a type test per field.
    struct PageField
    {
        GoProSetting *record;
        GenericField *field;
        ComboBoxField *select;
        ShownOptions shown;
    };
    std::vector<PageField> pageFields;
    // Whether every field of the page has shown its record's availability.
    bool pageVisibilityShown = false;
    // The page's entry of a record, null when it has no field.
    PageField *pageFieldOf(const GoProSetting *record);
    void rebuildSelectField(ComboBoxField *field, GoProSetting *record, ShownOptions &shown);
    void refreshSelectFields();
    // The next page field the pass over the select fields comes to, and the
    // timer of its next turn.
    size_t selectRefreshNext = 0;
    QTimer selectRefreshTimer;
    bool applyingStatus = false;
    bool selectFieldsPending = false;
    QTimer dateTimeSettleTimer;
    QPointer<DateTimeField> pendingDateTimeField;
    QString pendingDateTimeKey;
};
