/*
 * Keeps the model of one camera in step with its self-description and its status replies. Adopting
 * a description replaces the records, filters and lookup index together and schedules a full
 * refresh. A reply then runs through applyStatus: numeric status ids update the mode, counters and
 * flags, while names and values gather in one ordered list that applyPending compares with the
 * last known ones. Changed settings go to the callback and to the filters watching them.
 * refreshFilters then switches those filters and judges the availability of the records they name,
 * relying on activation counts kept between replies.
 */
#include "drivers/hero4/goprocameranewimpl.h"

#include "drivers/hero4/goprokeys.h"
#include "drivers/hero4/goproselfdescription.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// Each row holds a group, a name and a sub-mode id. The first row is the fallback findMode returns
// when nothing matches, so it has to stay in front.
const std::vector<ModeEntry> &fixedModeTable()
{
    static const std::vector<ModeEntry> table = {
        {0, QStringLiteral("None"), 0},
        {1, QStringLiteral("Video"), 1},
        {1, QStringLiteral("Video Plus Photo"), 2},
        {1, QStringLiteral("Video Time Lapse"), 3},
        {1, QStringLiteral("Looping"), 4},
        {1, QStringLiteral("TimeWARP"), 15},
        {2, QStringLiteral("Photo"), 5},
        {2, QStringLiteral("Continuous Shot"), 6},
        {2, QStringLiteral("Night"), 7},
        {3, QStringLiteral("Burst"), 8},
        {3, QStringLiteral("Time Lapse"), 9},
        {3, QStringLiteral("Night Lapse"), 10},
        {0, QStringLiteral("Self Timer"), 11},
        {0, QStringLiteral("Dual Hero"), 12},
        {6, QStringLiteral("Settings"), 13},
        {5, QStringLiteral("Playback"), 14},
    };
    return table;
}

// A status or setting value as the integer it must be; none for a text,
// a null, a boolean, a fraction or a number beyond an int, which would
// otherwise read as 0 and jump the mode, the battery and the counters.
std::optional<qint64> wideIntegerValue(const QJsonValue &value)
{
    constexpr double exactLimit = 9007199254740992.0; // 2^53, beyond which a double skips integers
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The bounds are tested before the cast below, because converting a double outside the range
    // of qint64 is undefined. 2.5 fails on its fraction, while 2^53 itself still passes.
    if (!std::isfinite(number) || number != std::trunc(number) || std::fabs(number) > exactLimit)
        return std::nullopt;
    return qint64(number);
}

// Narrows after a range test instead of wrapping: 3000000000 yields none here, although
// wideIntegerValue accepts it.
std::optional<int> integerValue(const QJsonValue &value)
{
    const std::optional<qint64> number = wideIntegerValue(value);
    if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*number);
}

// The counters of the card, which a large card may take past an int.
bool isWideCounterId(const QString &id)
{
    return id == QLatin1String("13") || id == QLatin1String("34") || id == QLatin1String("35")
        || id == QLatin1String("38");
}

// Mirrors the ids that the branches of applyStatusIds handle. An id added there but not here would
// have its unreadable values skipped without being counted as refused, unless a filter watches it.
bool isReadStatusId(const QString &id)
{
    static const QStringList ids = {QStringLiteral("2"),  QStringLiteral("10"), QStringLiteral("13"),
                                    QStringLiteral("34"), QStringLiteral("35"), QStringLiteral("38"),
                                    QStringLiteral("39"), QStringLiteral("43"), QStringLiteral("44"),
                                    QStringLiteral("45"), QStringLiteral("46"), QStringLiteral("47"),
                                    QStringLiteral("48")};
    return ids.contains(id);
}

// Names whose values are stored and passed to the filters watching them, but which neither reach
// the callback nor cause a refresh on their own in applyPending.
bool isStatusOnlyName(const QString &name)
{
    static const QStringList names = {QStringLiteral("43"), QStringLiteral("42"), QStringLiteral("46"),
                                      QStringLiteral("44"), QStringLiteral("41"), QStringLiteral("45")};
    return names.contains(name);
}

} // namespace

// An entry that exists but holds no value yet counts as missing, so this throws exactly where
// count() gives 0.
int GoProStatusValues::at(const QString &name) const
{
    const auto it = entries.find(name);
    if (it == entries.end() || !it->second.known)
        throw std::out_of_range("no status value of that name");
    return it->second.value;
}

// Gives 0 or 1, as a map with unique keys would; a caller can test it before at() to avoid the
// exception.
size_t GoProStatusValues::count(const QString &name) const
{
    const auto it = entries.find(name);
    return it != entries.end() && it->second.known ? 1 : 0;
}

// The callback is kept as a plain pointer and is not owned. Null is allowed: both places that
// report through it test it first.
GoProCameraNewImpl::GoProCameraNewImpl(GoProCameraNewImplCallback *callback) : callback(callback)
{
}

std::vector<ModeEntry> GoProCameraNewImpl::modeTable()
{
    return fixedModeTable();
}

// Groups count from 1 and API modes from 0, so group 1 becomes mode 0 and group 6 becomes mode 5.
// Group 0 has no API mode and gives -1; findMode does the reverse step.
int GoProCameraNewImpl::apiModeNumber(int group)
{
    return group >= 1 && group <= 6 ? group - 1 : -1;
}

// The API numbers sub-modes within their group, while subModeId runs through the whole table:
// Photo has id 5 and API number 0. Entries without an API number give -1.
int GoProCameraNewImpl::apiSubModeNumber(const ModeEntry &entry)
{
    // Indexed by subModeId - 1. The order is not simply ascending: id 2 maps to 2 and id 3 to 1. A
    // new id needs a value here and a wider bound in the test below.
    static const int subModes[15] = {0, 2, 1, 3, 0, 1, 2, 0, 1, 2, -1, -1, 0, -1, 4};
    if (entry.subModeId < 1 || entry.subModeId > 15)
        return -1;
    return subModes[entry.subModeId - 1];
}

QString GoProCameraNewImpl::groupName(int group)
{
    switch (group) {
    case 1: return QStringLiteral("Video");
    case 2: return QStringLiteral("Photo");
    case 3: return QStringLiteral("Multishot");
    default: return QString();
    }
}

// Joins the group and the mode, so the Looping row reads "Video: Looping".
QString GoProCameraNewImpl::modeValueText(const ModeEntry &entry)
{
    return groupName(entry.group) + QStringLiteral(": ") + entry.name;
}

// Lowers the caller's text in place and returns its position in the list counted from 1, so
// "Toggle" becomes "toggle" and gives 9. An unknown type gives 0, because indexOf returns -1.
// Reordering the list would change the numbers.
int GoProCameraNewImpl::widgetKind(QString &widgetType)
{
    static const QStringList kinds = {
        QStringLiteral("empty"), QStringLiteral("webview"), QStringLiteral("edittext"),
        QStringLiteral("button"), QStringLiteral("readonly"), QStringLiteral("child"),
        QStringLiteral("select"), QStringLiteral("slider"), QStringLiteral("toggle")};
    widgetType = widgetType.toLower();
    return kinds.indexOf(widgetType) + 1;
}

// These names get two exceptions: applyStatus accepts a JSON boolean for them, and applyPending
// reduces their number to 0 or 1. The match ignores case.
bool GoProCameraNewImpl::isBooleanFlagName(const QString &name)
{
    static const QStringList flags = {
        QStringLiteral("camera_3D_incompatible"), QStringLiteral("camera_3D_ready"),
        QStringLiteral("bombie_attached"), QStringLiteral("camera/BR"), QStringLiteral("is_boradcasting"),
        QStringLiteral("camera/UP"), QStringLiteral("camera/OM"), QStringLiteral("lcd_attached"),
        QStringLiteral("camera/LL"), QStringLiteral("camera/LW"), QStringLiteral("camera/VM"),
        QStringLiteral("camera/DS"), QStringLiteral("ota_cancelled"), QStringLiteral("is_preview_available"),
        QStringLiteral("is_protune_custom"), QStringLiteral("camera/PT"), QStringLiteral("is_sderror"),
        QStringLiteral("secondary_camera_is_sderror"), QStringLiteral("bacpac/SH"),
        QStringLiteral("camera/EX"), QStringLiteral("is_uploading")};
    return flags.contains(name, Qt::CaseInsensitive);
}

// Colons and dashes are dropped before the length test, so either separator is accepted. The empty
// result is what tells adoptDescription to keep the MAC it already has.
QString GoProCameraNewImpl::normalisedMac(const QString &mac)
{
    QString digits = mac;
    digits.remove(QLatin1Char(':')).remove(QLatin1Char('-'));
    if (digits.size() != 12)
        return QString();
    for (const QChar c : qAsConst(digits)) {
        if (!isxdigit(c.unicode()) || c.unicode() > 0x7f)
            return QString();
    }
    return digits.toLower();
}

// The index holds positions, not pointers, so settingPositions and settings have to come from the
// same description. An unknown id gives null.
GoProSettingPtr GoProCameraNewImpl::findSetting(const QString &id) const
{
    const auto it = settingPositions.find(id);
    return it == settingPositions.end() ? nullptr : settings[it->second];
}

// Finds the row for an API mode and sub-mode: mode 0 with sub-mode 4 is TimeWARP, mode 1 with
// sub-mode 1 is Continuous Shot. A pair without a row gives the None entry, never an error.
ModeEntry GoProCameraNewImpl::findMode(int mode, int subMode) const
{
    const std::vector<ModeEntry> &table = fixedModeTable();
    // Refuses the initial mode -1 and keeps mode + 1 below from overflowing on a large reported
    // number.
    if (mode < 0 || mode > 5)
        return table.front();
    for (const ModeEntry &entry : table) {
        if (entry.group == mode + 1 && apiSubModeNumber(entry) == subMode)
            return entry;
    }
    return table.front();
}

QString GoProCameraNewImpl::commandUrl(const QString &key) const
{
    const auto it = commandUrls.find(key);
    return it == commandUrls.end() ? key : it->second;
}

// A missing name, a null service and a url equal to the NotSupported marker all come out as an
// empty text, so callers have one case to test.
QString GoProCameraNewImpl::serviceUrl(const QString &name) const
{
    const auto it = services.find(name);
    if (it == services.end() || !it->second || it->second->url == GoProKeys::NotSupported)
        return QString();
    return it->second->url;
}

// The result holds plain pointers into the description's records and owns none of them, so those
// records have to outlive the index.
GoProDescriptionIndex GoProDescriptionIndex::of(const GoProSelfDescription &description)
{
    GoProDescriptionIndex index;
    const std::vector<GoProSettingPtr> &settings = description.schema.settings;
    index.settingPositions.reserve(settings.size());
    // An id listed twice finds its first record.
    for (size_t i = 0; i < settings.size(); ++i)
        index.settingPositions.emplace(settings[i]->id, i);
    // Sections go first: indexFilters resolves the ids of each blacklist through
    // sectionRecordsById, and with that map still empty no filter would get a target.
    index.indexSections(description);
    index.indexFilters(description.schema.filters);
    return index;
}

void GoProDescriptionIndex::indexSections(const GoProSelfDescription &description)
{
    const SectionSettingsMap &sectionSettings = description.schema.sectionSettings;
    for (const SettingSectionPtr &section : description.sections) {
        const auto it = sectionSettings.find(section);
        if (it == sectionSettings.end())
            continue;
        for (const GoProSettingPtr &record : it->second) {
            // A record listed in two sections is entered here twice, unlike in the map by id
            // below.
            sectionRecords.push_back(record.get());
            auto &sameId = sectionRecordsById[record->id];
            // Keeps a record shared by several sections to one entry, so a filter naming it gets
            // one target for it. Different records with the same id both stay.
            if (std::find(sameId.begin(), sameId.end(), record.get()) == sameId.end())
                sameId.push_back(record.get());
        }
    }
}

// Flattens the filters into shared arrays. A filter at position 0 accepting 1 or 2 from one
// setting and 0 from another adds 1, 2, 0 to conditionValues with the ranges 0 to 2 and 2 to 3,
// and starts with two unheld conditions. It becomes active when both hold.
void GoProDescriptionIndex::indexFilters(const std::vector<SettingBlackListPtr> &filters)
{
    // No input is known yet, so no activation holds.
    auto watch = [this](FilterIndex &index, const std::map<QString, std::set<int>> &activations, uint32_t position) {
        for (const auto &activation : activations) {
            // Ranges are stored as offsets, since the vector may move its memory as later
            // activations are added.
            const auto begin = uint32_t(conditionValues.size());
            conditionValues.insert(conditionValues.end(), activation.second.begin(), activation.second.end());
            index[activation.first].conditions.push_back(
                GoProFilterCondition{position, begin, uint32_t(conditionValues.size())});
        }
        // Added up over both kinds of activation, settings and status values. A filter with no
        // activation at all stays at 0 and is therefore active from the first refresh on.
        unheldConditions[position] += uint32_t(activations.size());
    };
    unheldConditions.assign(filters.size(), 0);
    for (uint32_t position = 0; position < filters.size(); ++position) {
        const SettingBlackList *filter = filters[position].get();
        watch(filtersBySetting, filter->activatedBy, position);
        watch(filtersByStatus, filter->activatedByStatus, position);
        filterIds.push_back(filter->filterId);
        // Noted before the targets are added, so a filter without any gets an empty range. Two
        // filters with two and one targets give 0, 2 and, from the closing entry, 3.
        targetsBegin.push_back(uint32_t(filterTargets.size()));
        // A refresh reaches the records straight, without a lookup by id.
        for (const auto &entry : filter->blacklist) {
            // An id that belongs to no section is left out, because there is no section record to
            // apply the filter to.
            const auto records = sectionRecordsById.find(entry.first);
            if (records == sectionRecordsById.end())
                continue;
            const auto begin = uint32_t(targetValues.size());
            targetValues.insert(targetValues.end(), entry.second.begin(), entry.second.end());
            // Records sharing an id share one range of values, which is why the values are copied
            // once outside this loop.
            for (GoProSetting *record : records->second)
                filterTargets.push_back(FilterTarget{record, begin, uint32_t(targetValues.size())});
        }
    }
    // The closing entry lets refreshFilters read targetsBegin[position + 1] for the last filter
    // too.
    targetsBegin.push_back(uint32_t(filterTargets.size()));
}

// Builds the index on the calling thread; the other overload takes one made elsewhere.
void GoProCameraNewImpl::adoptDescription(const GoProSelfDescription &description)
{
    adoptDescription(description, GoProDescriptionIndex::of(description));
}

// The index has to be made from this very description, as its pointers and positions refer to
// these records and filters. With the status values cleared, the next reply's settings count as
// new and feed the new filters. The current mode, counters and flags are not reset.
void GoProCameraNewImpl::adoptDescription(const GoProSelfDescription &description, GoProDescriptionIndex &&index)
{
    // The entries point at the records and filter index replaced here.
    statusValues.clear();
    sectionSettings = description.schema.sectionSettings;
    settings = description.schema.settings;
    filters = description.schema.filters;
    services = description.schema.services;
    commandUrls = description.commandMap;
    sections = description.sections;
    // A camera that hides its MAC keeps the one learned before.
    const QString mac = normalisedMac(description.schema.apMac);
    if (!mac.isEmpty())
        apMac = mac;
    forgetJudgedAvailability();
    // Assigns just the base part of this object, so members declared in the class itself are
    // untouched.
    static_cast<GoProDescriptionIndex &>(*this) = std::move(index);
    resetFilterState();
}

// Runs after the new filters and index are in place, because it sizes the arrays by the one and
// walks the section records of the other.
void GoProCameraNewImpl::resetFilterState()
{
    changedFilters.clear();
    touchedRecords.clear();
    statusFiltersChanged = false;
    refreshEverything = true;
    forcedRecords.clear();
    for (GoProSetting *record : sectionRecords)
        record->refreshListed = false;
    // Reports every section record as judged until the next forgetJudgedAvailability, whatever was
    // listed before.
    allJudged = true;
    filterActive.assign(filters.size(), 0);
    filterListed.assign(filters.size(), 0);
}

// Keeps unheldConditions equal to the number of activations that do not hold. With accepted values
// 1 and 2, going from 1 to 2 changes nothing, 2 to 3 adds one and 3 to 1 takes it off again. The
// filter itself is switched later, in refreshFilters.
void GoProCameraNewImpl::noteFilterInput(FilterWatch &watch, int value)
{
    const FilterInput before = watch.input;
    if (before.known && before.value == value)
        return;
    watch.input = FilterInput{true, value};
    // Only a filter whose activation starts or stops holding can switch;
    // the list stays bounded by the number of filters, also over replies
    // that refresh nothing.
    for (const GoProFilterCondition &condition : watch.conditions) {
        const int *begin = conditionValues.data() + condition.valuesBegin;
        const int *end = conditionValues.data() + condition.valuesEnd;
        // An id without an earlier value counts as not held, which matches the starting counts of
        // indexFilters. Without that test the first value could shift the count the wrong way.
        const bool held = before.known && std::find(begin, end, before.value) != end;
        const bool holds = std::find(begin, end, value) != end;
        if (held == holds)
            continue;
        if (held)
            ++unheldConditions[condition.filter];
        else
            --unheldConditions[condition.filter];
        // A filter that switches and switches back before a refresh stays listed once;
        // refreshFilters then sees no difference and leaves it alone.
        if (!filterListed[condition.filter]) {
            filterListed[condition.filter] = 1;
            changedFilters.push_back(condition.filter);
        }
    }
}

// Works out the name's role, watch and record at its first appearance and returns the stored entry
// afterwards. The reference stays valid while other names are added, because an unordered_map does
// not move its elements.
GoProStatusValues::Entry &GoProCameraNewImpl::statusEntry(const QString &name)
{
    const auto slot = statusValues.entries.try_emplace(name);
    GoProStatusValues::Entry &entry = slot.first->second;
    if (!slot.second)
        return entry;
    using Role = GoProStatusValues::Role;
    entry.booleanFlag = isBooleanFlagName(name);
    if (isStatusOnlyName(name))
        entry.role = Role::StatusOnly;
    else if (name == QLatin1String("camera/blx"))
        entry.role = Role::RawBattery;
    else if (name == QLatin1String("camera/OM"))
        entry.role = Role::CameraOm;
    else if (name == QLatin1String("ota_cancelled"))
        entry.role = Role::OtaCancelled;
    else if (name == QLatin1String("secondary_camera_battery_level"))
        entry.role = Role::SecondaryBattery;
    // Only filters depending on a setting are linked here. Those depending on a status id are fed
    // directly by applyStatusIds.
    const auto watch = filtersBySetting.find(name);
    entry.watch = watch == filtersBySetting.end() ? nullptr : &watch->second;
    entry.record = findSetting(name).get();
    return entry;
}

GoProStatusOutcome GoProCameraNewImpl::applyStatus(const QVariantMap &reply)
{
    return applyStatus(QJsonObject::fromVariantMap(reply));
}

// Collects values from the status and settings objects, orders them by name, drops duplicates and
// applies them in one pass. Missing sections are skipped, and unreadable settings are counted and
// named in the outcome while the rest still apply.
GoProStatusOutcome GoProCameraNewImpl::applyStatus(const QJsonObject &reply)
{
    GoProStatusOutcome outcome;
    PendingValues pending;

    const QJsonObject state = reply.value(QLatin1String("state")).toObject();
    const auto shutdown = state.constFind(QLatin1String("shutdown_pending"));
    const std::optional<int> shutdownValue =
        shutdown != state.constEnd() ? integerValue(*shutdown) : std::optional<int>();
    // An empty optional compares unequal to 1, so an absent or unreadable value means no shutdown.
    // It is also not counted as refused.
    outcome.shutdownPending = shutdownValue == 1;
    if (shutdownValue)
        ++outcome.readValues;

    const auto status = reply.constFind(QLatin1String("status"));
    if (status != reply.constEnd())
        applyStatusIds(status->toObject(), outcome, pending);
    auto byName = [](const std::pair<QString, int> &a, const std::pair<QString, int> &b) { return a.first < b.first; };
    // Where a name is given twice, the first value holds.
    std::stable_sort(pending.begin(), pending.end(), byName);

    const auto settingsValue = reply.constFind(QLatin1String("settings"));
    if (settingsValue != reply.constEnd()) {
        const QJsonObject values = settingsValue->toObject();
        // The status named its few values first; the settings come ordered
        // by id and are merged after them.
        const std::ptrdiff_t fromStatus = std::ptrdiff_t(pending.size());
        pending.reserve(pending.size() + size_t(values.size()));
        for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
            // A JSON boolean is accepted for a flag name only; under any other name it is refused
            // like a text.
            const std::optional<int> value = isBooleanFlagName(it.key()) && it.value().isBool()
                                                 ? std::optional<int>(it.value().toBool() ? 1 : 0)
                                                 : integerValue(it.value());
            if (!value) {
                ++outcome.refusedValues;
                outcome.refusedSettings.append(it.key());
                continue;
            }
            ++outcome.readValues;
            pending.emplace_back(it.key(), *value);
        }
        const auto middle = pending.begin() + fromStatus;
        // The merge below needs both halves sorted by the same comparison; sorting is skipped when
        // the keys already arrive that way.
        if (!std::is_sorted(middle, pending.end(), byName))
            std::stable_sort(middle, pending.end(), byName);
        // The merge is stable and puts equal names from the first half in front, so a value from
        // the status wins over one from the settings.
        std::inplace_merge(pending.begin(), middle, pending.end(), byName);
        QJsonObject readable = values;
        for (const QString &id : qAsConst(outcome.refusedSettings))
            readable.remove(id);
        outcome.settings = readable;
    }
    // std::unique compares neighbours and keeps the first, so it depends on the ordering made
    // above.
    pending.erase(std::unique(pending.begin(), pending.end(),
                              [](const std::pair<QString, int> &a, const std::pair<QString, int> &b) {
                                  return a.first == b.first;
                              }),
                  pending.end());

    if (applyPending(pending)) {
        outcome.refreshSelectionLists = true;
    } else if (outcome.modeChanged) {
        refreshFilters();
        outcome.refreshSelectionLists = true;
    }
    // A status value that a filter depends on changes what the page offers
    // as a setting would.
    if (statusFiltersChanged) {
        // refreshFilters clears the flag, so this runs only when no branch above has refreshed
        // already.
        refreshFilters();
        outcome.refreshSelectionLists = true;
    }
    return outcome;
}

void GoProCameraNewImpl::applyStatusIds(const QJsonObject &status, GoProStatusOutcome &outcome,
                                        PendingValues &pending)
{
    // Queues a name only when the flag flips; the stored member changes at once, while filters and
    // callback follow in applyPending.
    auto flag = [&pending](bool &stored, qint64 v, const QString &name) {
        const bool b = v > 0;
        if (b != stored) {
            stored = b;
            pending.emplace_back(name, b ? 1 : 0);
        }
    };
    // A JSON object visits the ids in ascending text order, which decides
    // what "10" sees of the mode.
    for (auto it = status.constBegin(); it != status.constEnd(); ++it) {
        const QString id = it.key();
        // Card counters may exceed an int; the remaining ids have to fit one, which the narrowing
        // casts in their branches rely on.
        const std::optional<qint64> value =
            isWideCounterId(id) ? wideIntegerValue(it.value()) : std::optional<qint64>(integerValue(it.value()));
        // Texts such as the camera's name or date are status values too; only
        // a value the camera is read for counts as refused.
        if (!value) {
            if (isReadStatusId(id) || filtersByStatus.count(id))
                ++outcome.refusedValues;
            continue;
        }
        ++outcome.readValues;
        const qint64 v = *value;
        const auto watched = filtersByStatus.find(id);
        if (watched != filtersByStatus.end()) {
            const FilterInput &input = watched->second.input;
            if (!input.known || input.value != int(v)) {
                noteFilterInput(watched->second, int(v));
                // Set for any new value, even one that switches no filter, so the selection lists
                // are still refreshed.
                statusFiltersChanged = true;
            }
        }
        // "10" comes before "43", so the kind of recording is judged by the mode known before this
        // reply. The state is set whenever the id is present, not just on a change.
        if (id == QLatin1String("10")) {
            recording = v > 0;
            if (!recording)
                outcome.recordingState = GoProStatusOutcome::Idle;
            else if (currentApiMode == apiModeNumber(1))
                outcome.recordingState = GoProStatusOutcome::Video;
            else
                outcome.recordingState = GoProStatusOutcome::Photo;
        } else if (id == QLatin1String("43")) {
            if (v != currentApiMode) {
                currentApiMode = int(v);
                // Carries the old sub-mode number into the new mode until "44" is read. From Video
                // Time Lapse, number 1, to mode 1 this gives Continuous Shot for the moment; from
                // Looping, number 3, it gives None.
                currentMode = findMode(currentApiMode, apiSubModeNumber(currentMode));
                outcome.modeChanged = true;
            }
        } else if (id == QLatin1String("44")) {
            // "44" is visited after "43", so the sub-mode is looked up in the mode of the same
            // reply.
            const ModeEntry entry = findMode(currentApiMode, int(v));
            if (entry.subModeId != currentMode.subModeId) {
                currentMode = entry;
                outcome.modeChanged = true;
            }
        } else if (id == QLatin1String("2")) {
            if (v != rawBatteryLevel) {
                rawBatteryLevel = int(v);
                setStatusValue(GoProKeys::BatteryLevel, rawBatteryLevel);
                // Queued as well as reported, so that applyPending stores the level under this
                // name.
                pending.emplace_back(GoProKeys::BatteryLevel, rawBatteryLevel);
            }
        } else if (id == QLatin1String("38")) {
            // The last value starts at 0, so a first reply of 0 leaves the outcome unset. The
            // other counters below work the same way.
            if (v != lastPhotosCaptured)
                outcome.photosCaptured = lastPhotosCaptured = v;
        } else if (id == QLatin1String("39")) {
            if (v != lastVideosCaptured)
                outcome.videosCaptured = lastVideosCaptured = int(v);
        } else if (id == QLatin1String("34")) {
            if (v != lastRemainingPhotos)
                outcome.remainingPhotos = lastRemainingPhotos = v;
        } else if (id == QLatin1String("13")) {
            if (v != lastRecordingDuration)
                outcome.recordingDuration = lastRecordingDuration = v;
        } else if (id == QLatin1String("35")) {
            // Reports only when the whole minutes change: 3599 and 3540 both give 59, so going
            // from one to the other stays quiet, while 3539 gives 58 and is passed on undivided.
            const int minutes = int(v / 60);
            if (minutes != remainingMinutes) {
                remainingMinutes = minutes;
                outcome.remainingRecordingDuration = v;
            }
        } else if (id == QLatin1String("45")) {
            flag(locateActive, v, GoProKeys::Locate);
        } else if (id == QLatin1String("46")) {
            flag(videoProtuneReset, v, GoProKeys::VideoProtuneReset);
        } else if (id == QLatin1String("47")) {
            flag(photoProtuneReset, v, GoProKeys::PhotoProtuneReset);
        } else if (id == QLatin1String("48")) {
            flag(multiShotProtuneReset, v, GoProKeys::MultiShotProtuneReset);
        }
    }
}

// Passes the value to the callback and stores nothing; statusValues is filled by applyPending.
void GoProCameraNewImpl::setStatusValue(const QString &name, int value)
{
    if (callback)
        callback->settingValueChanged(name, value);
}

// A std::map is already ordered by name without duplicates, which is the form applyPending
// expects.
bool GoProCameraNewImpl::applyPendingValues(const std::map<QString, int> &pending)
{
    return applyPending(PendingValues(pending.begin(), pending.end()));
}

// Applies values that differ from the last known ones and skips the rest without a callback. Only
// a change in the Setting role leads to the refresh at the end, so battery levels and status-only
// names do not trigger it.
bool GoProCameraNewImpl::applyPending(const PendingValues &pending)
{
    if (pending.empty())
        return false;
    using Role = GoProStatusValues::Role;
    bool changed = false;
    for (const auto &item : pending) {
        const QString &name = item.first;
        GoProStatusValues::Entry &entry = statusEntry(name);
        const int value = entry.booleanFlag ? (item.second > 0 ? 1 : 0) : item.second;
        if (entry.known && entry.value == value)
            continue;
        entry.known = true;
        // Stored before the callback runs, so a receiver that asks at() for the name reads the new
        // value.
        entry.value = value;
        if (entry.watch)
            noteFilterInput(*entry.watch, value);
        switch (entry.role) {
        case Role::StatusOnly:
            break;
        case Role::RawBattery:
            rawBatteryLevel = value;
            setStatusValue(GoProKeys::BatteryLevel, value);
            break;
        case Role::CameraOm:
            cameraOm = value > 0;
            break;
        case Role::OtaCancelled:
            // Ends the pass at once. Names sorting after this one are not stored, so they still
            // count as new in a later reply.
            return true;
        case Role::SecondaryBattery:
        case Role::Setting:
            if (callback)
                callback->recordValueChanged(entry.record, name, value);
            if (entry.role == Role::Setting)
                changed = true;
            break;
        }
    }
    if (!changed)
        return false;
    refreshFilters();
    // These numbers are setting ids resolved by findSetting, not the status ids "10" and "34" of
    // applyStatusIds.
    applyForcedAvailability(GoProKeys::VideoProtuneReset, QStringLiteral("10"));
    applyForcedAvailability(GoProKeys::PhotoProtuneReset, QStringLiteral("21"));
    applyForcedAvailability(GoProKeys::MultiShotProtuneReset, QStringLiteral("34"));
    return true;
}

void GoProCameraNewImpl::refreshFilters()
{
    statusFiltersChanged = false;
    if (filters.empty()) {
        changedFilters.clear();
        return;
    }
    // Each filter is judged once and applied only to the records it names;
    // a filter leaves every other record untouched anyway. After the first
    // refresh only the filters whose settings or status values changed can
    // judge otherwise, and only the records they name (and the ones a forced
    // availability touched) can change their availability. Each filter
    // judges its records alone, so the order does not matter.
    touchedRecords.clear();
    auto touch = [this](GoProSetting *record) {
        if (!record->refreshListed) {
            record->refreshListed = true;
            touchedRecords.push_back(record);
        }
    };
    for (GoProSetting *record : forcedRecords)
        touch(record);
    // A filter that stays as it was leaves its records as they are.
    auto judge = [&](uint32_t position, bool always) {
        // Taken off the list before the early return, so the filter can be listed again by a later
        // change.
        filterListed[position] = 0;
        const bool active = unheldConditions[position] == 0;
        if (!always && bool(filterActive[position]) == active)
            return;
        filterActive[position] = active;
        for (uint32_t t = targetsBegin[position]; t < targetsBegin[position + 1]; ++t) {
            const FilterTarget &target = filterTargets[t];
            target.record->setFilterValues(filterIds[position], targetValues.data() + target.valuesBegin,
                                           target.valuesEnd - target.valuesBegin, active);
            touch(target.record);
        }
    };
    // The first refresh passes true because filterActive is only a zeroed start then; inactive
    // filters have to be applied to their records as well.
    if (refreshEverything) {
        for (uint32_t position = 0; position < filters.size(); ++position)
            judge(position, true);
    } else {
        for (const uint32_t position : changedFilters)
            judge(position, false);
    }
    changedFilters.clear();
    // The marks only prevent duplicates within this pass. Left set, they would make the next
    // refresh skip the record.
    for (GoProSetting *record : touchedRecords)
        record->refreshListed = false;
    if (refreshEverything) {
        refreshEverything = false;
        allJudged = true;
        // Covers records that no filter names, so every section record starts with a judged
        // availability.
        for (GoProSetting *record : sectionRecords)
            record->updateAvailability();
        return;
    }
    for (GoProSetting *record : touchedRecords) {
        record->updateAvailability();
        noteJudged(record);
    }
}

// The mark on the record keeps the list free of duplicates without searching it. Nothing is listed
// while allJudged already stands for every section record.
void GoProCameraNewImpl::noteJudged(GoProSetting *record)
{
    if (allJudged || record->judgedListed)
        return;
    record->judgedListed = true;
    judgedRecords.push_back(record);
}

// Starts a new reporting period: with allJudged off, records judged from now on are listed one by
// one.
void GoProCameraNewImpl::forgetJudgedAvailability()
{
    for (GoProSetting *record : judgedRecords)
        record->judgedListed = false;
    judgedRecords.clear();
    allJudged = false;
}

// Derives the command's forced availability from the setting's current value, with 1 or more
// forcing true. Nothing happens unless both records exist. A command belonging to a section is
// remembered in forcedRecords until the next description, so each later refresh judges it again.
void GoProCameraNewImpl::applyForcedAvailability(const QString &commandKey, const QString &settingId)
{
    const GoProSettingPtr command = findSetting(commandKey);
    const GoProSettingPtr setting = findSetting(settingId);
    if (!command || !setting)
        return;
    command->setForcedAvailability(setting->currentValue(0) >= 1);
    command->updateAvailability();
    noteJudged(command.get());
    // Only records of a section are judged by a refresh.
    if (sectionRecordsById.count(command->id)
        && std::find(forcedRecords.begin(), forcedRecords.end(), command.get()) == forcedRecords.end())
        forcedRecords.push_back(command.get());
}
