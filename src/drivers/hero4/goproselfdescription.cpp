/*
 * Turns the JSON in which a camera describes itself into setting records, page sections, filters,
 * service urls and offered modes. Settings and then commands go into one index by id, and sections
 * look their records up there, so both must be read before the sections. The index, the sections
 * and the final settings list share the same record objects: a kind or name set while reading a
 * section shows wherever that record is used. Filters, services, info and modes are read from the
 * document alone. Sorting comes last, once each section has its rank.
 */
#include "drivers/hero4/goproselfdescription.h"

#include "drivers/hero4/goprocameranewimpl.h"
#include "drivers/hero4/goprokeys.h"

#include <QJsonArray>

#include <algorithm>

namespace {

// Values convert as Qt's JSON-to-variant conversion does: a number gives its
// decimal text, a missing value an empty text or 0.
QString text(const QJsonValue &value)
{
    // Ids may come as numbers or as texts; both end up as the same key, so 64 and "64" find the
    // same record.
    return value.isString() ? value.toString() : value.toVariant().toString();
}

int integer(const QJsonValue &value)
{
    // A numeric text is accepted too: "12" gives 12, while a text that is no number gives 0.
    return value.toVariant().toInt();
}

QJsonArray array(const QJsonObject &object, QLatin1String key)
{
    // A missing key or a value of another type gives an empty array, so the loops over it simply
    // do not run.
    return object.value(key).toArray();
}

using RecordIndex = std::map<QString, GoProSettingPtr>;

// Setup sections carry the stream settings too, which no hint of the camera lists.
const char *const streamingSettingIds[] = {"47", "65", "66", "67", "60", "61", "62", "64"};

void readSettings(const QJsonArray &modes, RecordIndex &index)
{
    for (const QJsonValue &mode : modes) {
        for (const QJsonValue &settingValue : array(mode.toObject(), QLatin1String("settings"))) {
            const QJsonObject setting = settingValue.toObject();
            const QString id = text(setting.value(QLatin1String("id")));
            // The same setting can appear under several modes. The first one read supplies the
            // name and the options; later ones are skipped whole, options included.
            if (index.count(id))
                continue;
            auto record = std::make_shared<GoProSetting>(id, text(setting.value(QLatin1String("display_name"))),
                                                         QStringLiteral("/setting/") + id);
            for (const QJsonValue &optionValue : array(setting, QLatin1String("options"))) {
                const QJsonObject option = optionValue.toObject();
                auto entry = std::make_shared<SettingOption>();
                entry->displayName = text(option.value(QLatin1String("display_name")));
                entry->value = integer(option.value(QLatin1String("value")));
                // Each option carries the path of its setting, so a request can be built from the
                // option alone: value 3 of setting 64 becomes "/setting/64/3".
                entry->path = record->path;
                record->addOption(std::move(entry));
            }
            index.emplace(id, std::move(record));
        }
    }
}

// A command becomes a record like a setting, with its key as both id and path; the url is kept
// apart in commandMap, where the page looks it up when the command is sent.
void readCommands(const QJsonArray &commands, RecordIndex &index, std::map<QString, QString> &commandMap)
{
    for (const QJsonValue &commandValue : commands) {
        const QJsonObject command = commandValue.toObject();
        const QString key = text(command.value(QLatin1String("key")));
        auto record = std::make_shared<GoProSetting>(key, text(command.value(QLatin1String("display_name"))), key);
        QString widgetType = text(command.value(QLatin1String("widget_type")));
        record->kind = GoProCameraNewImpl::widgetKind(widgetType);
        // Neither emplace replaces an entry, so the first of two equal keys wins. A key that is
        // already a setting id still gets its url here, but the index keeps the setting's record.
        commandMap.emplace(key, text(command.value(QLatin1String("url"))));
        index.emplace(key, std::move(record));
    }
}

void readSections(const QJsonArray &hints, const RecordIndex &index, GoProSelfDescription &description)
{
    for (const QJsonValue &hintValue : hints) {
        const QJsonObject hint = hintValue.toObject();
        auto section = std::make_shared<SettingSection>(text(hint.value(QLatin1String("key"))),
                                                        text(hint.value(QLatin1String("display_name"))));
        std::vector<GoProSettingPtr> records;
        for (const QJsonValue &entryValue : array(hint, QLatin1String("settings"))) {
            const QJsonObject entry = entryValue.toObject();
            const auto found = index.find(text(entry.value(QLatin1String("setting_id"))));
            // A hint may name a setting that no mode described; it is left out and the rest of the
            // section is still built.
            if (found == index.end())
                continue;
            QString widgetType = text(entry.value(QLatin1String("widget_type")));
            // The widget type comes from the hint, not from the setting itself. As the record is
            // shared, a setting listed in two hints ends with the kind of the later one in both
            // sections.
            found->second->kind = GoProCameraNewImpl::widgetKind(widgetType);
            records.push_back(found->second);
        }
        // The stream settings follow the section's own settings and precede its commands, in the
        // order of the id table.
        if (section->key == QLatin1String("GPCAMERA_GROUP_SETUP")) {
            for (const char *id : streamingSettingIds) {
                const auto found = index.find(QLatin1String(id));
                if (found == index.end())
                    continue;
                // The prefix is more than a caption: the settings page gives no payload to a
                // select field whose label starts with "streaming".
                found->second->displayName = QStringLiteral("Streaming: ") + found->second->displayName;
                found->second->kind = WK_Select;
                records.push_back(found->second);
            }
        }
        for (const QJsonValue &entryValue : array(hint, QLatin1String("commands"))) {
            const auto found = index.find(text(entryValue.toObject().value(QLatin1String("command_key"))));
            if (found != index.end())
                records.push_back(found->second);
        }
        // Stored even when no record was found, because the page fetches each section's records
        // with at(), which throws on a missing key. The section pointer is the key here, so it may
        // be moved away only afterwards.
        description.schema.sectionSettings[section] = std::move(records);
        description.sections.push_back(std::move(section));
    }
}

void readFilters(const QJsonArray &filters, std::vector<SettingBlackListPtr> &result)
{
    for (const QJsonValue &filterValue : filters) {
        const QJsonObject filter = filterValue.toObject();
        auto record = std::make_shared<SettingBlackList>();
        for (const QJsonValue &activationValue : array(filter, QLatin1String("activated_by"))) {
            const QJsonObject activation = activationValue.toObject();
            std::set<int> values;
            // An activation gives either one value or a list: a setting_value of 5 yields {5},
            // otherwise "values" is taken. With neither, the set stays empty.
            if (activation.contains(QLatin1String("setting_value"))) {
                values.insert(integer(activation.value(QLatin1String("setting_value"))));
            } else {
                for (const QJsonValue &v : array(activation, QLatin1String("values")))
                    values.insert(integer(v));
            }
            // Some cameras rule out settings by a status value (such as the
            // state of an attached accessory), not only by another setting.
            if (activation.contains(QLatin1String("status_id")) && !activation.contains(QLatin1String("setting_id")))
                record->addStatusActivation(text(activation.value(QLatin1String("status_id"))), values);
            else
                record->addActivation(text(activation.value(QLatin1String("setting_id"))), values);
        }
        // Without a blacklist object the id is empty and the loop below adds nothing, yet the
        // filter record is still appended.
        const QJsonObject blacklist = filter.value(QLatin1String("blacklist")).toObject();
        const QString settingId = text(blacklist.value(QLatin1String("setting_id")));
        for (const QJsonValue &v : array(blacklist, QLatin1String("values")))
            record->addBlacklistValue(settingId, integer(v));
        result.push_back(std::move(record));
    }
}

void readServices(const QJsonObject &services, std::map<QString, std::shared_ptr<CameraService>> &result)
{
    // Each of these names gets an entry, so a lookup finds one whether or not the camera offers
    // the service. A service that is present but has no url gets an empty text, not NotSupported.
    const QString names[] = {GoProKeys::LiveStreamStart, GoProKeys::LiveStreamStop, GoProKeys::MediaList,
                             GoProKeys::MediaMetadata, GoProKeys::PlatformAuth, GoProKeys::FwUpdate};
    for (const QString &name : names) {
        auto service = std::make_shared<CameraService>();
        if (services.contains(name))
            service->url = text(services.value(name).toObject().value(QLatin1String("url")));
        else
            service->url = GoProKeys::NotSupported;
        result[name] = std::move(service);
    }
}

void readInfo(const QJsonObject &info, GoProSchemaData &schema)
{
    schema.modelNumber = integer(info.value(QLatin1String("model_number")));
    schema.modelName = text(info.value(QLatin1String("model_name")));
    schema.firmwareVersion = text(info.value(QLatin1String("firmware_version")));
    schema.serialNumber = text(info.value(QLatin1String("serial_number")));
    schema.boardType = text(info.value(QLatin1String("board_type")));
    schema.apMac = text(info.value(QLatin1String("ap_mac")));
    schema.apSsid = text(info.value(QLatin1String("ap_ssid")));
    schema.gitSha1 = text(info.value(QLatin1String("git_sha1")));
    // Kept as text, whatever its JSON type: a boolean true is stored as "true", a number 1 as "1".
    schema.apHasDefaultCredentials = text(info.value(QLatin1String("ap_has_default_credentials")));
}

// Matches the fixed mode table against the document. The result holds table rows in table order; a
// mode the table does not know adds nothing.
std::vector<ModeEntry> readOfferedModes(const QJsonArray &modes, bool offersTimeWarp)
{
    std::map<int, std::set<int>> optionValuesByMode;
    for (const QJsonValue &modeValue : modes) {
        const QJsonObject mode = modeValue.toObject();
        // The values of all settings of a mode go into one set, and modes with equal numbers share
        // it. A mode without a number counts as 0.
        std::set<int> &values = optionValuesByMode[integer(mode.value(QLatin1String("value")))];
        for (const QJsonValue &setting : array(mode, QLatin1String("settings"))) {
            for (const QJsonValue &option : array(setting.toObject(), QLatin1String("options")))
                values.insert(integer(option.toObject().value(QLatin1String("value"))));
        }
    }
    std::vector<ModeEntry> offered;
    for (const ModeEntry &row : GoProCameraNewImpl::modeTable()) {
        const int id = row.subModeId;
        // These rows are left out whatever the document says, except 15, which is let through to
        // the check below when offersTimeWarp is set.
        if (id == 0 || id == 11 || id == 13 || id == 14 || (id == 15 && !offersTimeWarp))
            continue;
        const int sub = GoProCameraNewImpl::apiSubModeNumber(row);
        const auto values = optionValuesByMode.find(GoProCameraNewImpl::apiModeNumber(row.group));
        // A row needs its mode in the document and its sub-mode number among that mode's option
        // values. If mode 1 has the values {0, 2}, a row with mode 1 and sub-mode 2 is offered,
        // one with sub-mode 1 is not. A negative number never matches.
        if (sub >= 0 && values != optionValuesByMode.end() && values->second.count(sub))
            offered.push_back(row);
    }
    return offered;
}

} // namespace

GoProSelfDescription GoProSelfDescription::read(const QJsonObject &document, bool offersTimeWarp)
{
    GoProSelfDescription description;
    const QJsonArray modes = array(document, QLatin1String("modes"));
    RecordIndex index;
    readSettings(modes, index);
    readCommands(array(document, QLatin1String("commands")), index, description.commandMap);
    readSections(array(document, QLatin1String("display_hints")), index, description);
    readFilters(array(document, QLatin1String("filters")), description.schema.filters);
    readServices(document.value(QLatin1String("services")).toObject(), description.schema.services);
    description.schema.settings.reserve(index.size());
    // Lists every indexed record, commands and those in no section included. The order is that of
    // the id texts, so "10" comes before "9".
    for (auto &entry : index)
        description.schema.settings.push_back(entry.second);
    // Going through the variant accepts the version both as a number and as a numeric text.
    description.schema.version = float(document.value(QLatin1String("version")).toVariant().toDouble());
    readInfo(document.value(QLatin1String("info")).toObject(), description.schema);
    description.offeredModes = readOfferedModes(modes, offersTimeWarp);

    for (const SettingSectionPtr &section : description.sections)
        section->rank = sectionRank(section->key);
    // Sections of equal rank keep the order of the document.
    std::stable_sort(description.sections.begin(), description.sections.end(),
                     [](const SettingSectionPtr &a, const SettingSectionPtr &b) { return a->rank < b->rank; });
    return description;
}

bool GoProSelfDescription::describesCamera() const
{
    // A document whose modes match only rows that are left out gives false too, even if settings
    // were read from it.
    return !offeredModes.empty();
}

int GoProSelfDescription::sectionRank(const QString &key)
{
    // Two keys share rank 0, so their order is the document's. Sections read as setup, an unknown
    // key, photo have the ranks 3, 20, 1 and end up as photo, setup, unknown.
    static const std::map<QString, int> ranks = {
        {QStringLiteral("GPCAMERA_GROUP_VIDEO"), 0},          {QStringLiteral("GPCAMERA_GROUP_MODE"), 0},
        {QStringLiteral("GPCAMERA_GROUP_PHOTO"), 1},          {QStringLiteral("GPCAMERA_GROUP_MULTI_SHOT"), 2},
        {QStringLiteral("GPCAMERA_GROUP_SETUP"), 3},          {QStringLiteral("GPCAMERA_GROUP_DELETE_ID"), 4},
        {QStringLiteral("GPCAMERA_GROUP_CAMERA_INFO"), 5},    {QStringLiteral("GPCAMERA_GROUP_WIRELESS_CONTROLS"), 6},
        {QStringLiteral("GPCAMERA_GROUP_CAMERA_STATUS"), 7}};
    const auto it = ranks.find(key);
    // An unknown section is still shown; 20 lies above every rank in the table and puts it at the
    // end.
    return it == ranks.end() ? 20 : it->second;
}
