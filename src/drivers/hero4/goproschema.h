#pragma once

#include <QHash>
#include <QMap>
#include <QString>
#include <QVariantMap>
#include <QVarLengthArray>

#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

// Lookups by setting or status id happen for every value of every status
// reply; hashed, they cost the same in a description of any size.
struct QStringHasher
{
    size_t operator()(const QString &text) const noexcept { return qHash(text); }
};

// Setting or status ids to their last known value.
using IdValueMap = std::unordered_map<QString, int, QStringHasher>;

// The last value of a setting or status id that filters depend on.
struct FilterInput
{
    bool known = false;
    int value = 0;
};

// The records a camera's self-description is turned into. They are shared
// between the camera's schema record and its state object, so a change made
// through one holder (a new current option, a new availability) is seen by all.

enum WidgetKind {
    WK_Unknown = 0,
    WK_Empty = 1,
    WK_WebView = 2,
    WK_EditText = 3,
    WK_Button = 4,
    WK_ReadOnly = 5,
    WK_Child = 6,
    WK_Select = 7,
    WK_Slider = 8,
    WK_Toggle = 9
};

struct BooleanObj
{
    explicit BooleanObj(bool v) : value(v) {}
    bool value;
};

class GpCommandBase
{
public:
    GpCommandBase(const QString &displayName, const QString &path)
        : displayName(displayName), path(path) {}
    virtual ~GpCommandBase() = default;

    QString displayName;
    QString path;
};

struct SettingOption
{
    QString displayName;
    QString path;
    int value = 0;
};

using SettingOptionList = std::vector<std::shared_ptr<SettingOption>>;

// One setting or one command of the description; both share the type.
class GoProSetting : public GpCommandBase
{
public:
    GoProSetting(const QString &id, const QString &displayName, const QString &path);

    // Options join the record only through here, so that their values stay
    // listed beside it.
    void addOption(std::shared_ptr<SettingOption> option);
    // Makes the first option with the value current; false when no option has
    // the value or the current one has it already.
    bool selectOption(int value);
    // The current option (it lives as long as the record), or null.
    SettingOption *currentOption() const
    {
        return currentPosition < 0 ? nullptr : options[size_t(currentPosition)].get();
    }
    // The current option's value, or the fallback while none is current.
    int currentValue(int fallback) const
    {
        return currentPosition < 0 ? fallback : optionValues[currentPosition];
    }
    SettingOptionList allowedOptions() const;
    // Where allowedOptions()[index] stands in options (-1 outside), and the
    // index there of the option at a place in options (-1 when not offered),
    // without copying the list or visiting the options.
    int allowedPositionAt(int index) const;
    int allowedIndexOf(int position) const;
    // Whether any option is left once the filters removed theirs.
    bool hasAllowedOption() const;
    // Whether a filter removes the value.
    bool isRemoved(int value) const;
    // What a filter switching on (with the values it removes) or off does
    // to filterValues; counts a change in filterRevision.
    void setFilterValues(int filterId, const int *values, size_t count, bool active);
    void updateAvailability();
    bool availableWithoutOptions() const;
    void setForcedAvailability(bool value);

    // What a status reply reads and writes per record comes first, next to
    // the few words of the base, so that a reply touching every record of a
    // large description waits for as few cache lines of each as it can; the
    // texts and the option objects, read when a field is built or a choice
    // sent, come last.
    int kind = WK_Select;
    int widgetId = -1;
    // Where the current option stands among optionValues (-1 while none is
    // current); the option itself is looked up only where it is used.
    int currentPosition = -1;
    // Where the camera's page keeps the record's field, -1 while none: a
    // reported value reaches its field without a lookup by widget id.
    int pageIndex = -1;
    // Counts the changes of filterValues, so that a page can tell whether the
    // options it shows may be out of date without comparing them.
    int filterRevision = 0;
    bool available = true;
    // Set while a refresh has the record on its list of records to judge,
    // so that the list names it once without being sorted.
    bool refreshListed = false;
    // Set while the state object lists the record among those whose
    // availability it judged since the page last showed it.
    bool judgedListed = false;
    // The commands that stay available without options, known by their path.
    bool availableByPath = false;
    // The values of options, in their order: what a status reply compares
    // and filters read lies in the record itself, not in an object per option
    // somewhere else in memory, which a large description would wait for.
    QVarLengthArray<int, 8> optionValues;
    // The values the active filters remove, as (filterId, value) in the
    // order of filterId and of each filter's list: one array that a filter
    // switching on or off rewrites in place, instead of a map node and a list
    // allocated per switch; the usual few are held in the record itself.
    QVarLengthArray<std::pair<int, int>, 6> filterValues;
    std::shared_ptr<BooleanObj> forcedAvailability;
    QString id;
    SettingOptionList options;
};

using GoProSettingPtr = std::shared_ptr<GoProSetting>;

struct SettingSection
{
    SettingSection(const QString &key, const QString &displayName)
        : key(key), displayName(displayName) {}

    QString key;
    QString displayName;
    int rank = 0;
};

using SettingSectionPtr = std::shared_ptr<SettingSection>;

// A filter: while the settings of activatedBy and the status values of
// activatedByStatus hold one of their values, the values of blacklist are not
// offered.
class SettingBlackList
{
public:
    SettingBlackList();

    void addActivation(const QString &settingId, const std::set<int> &values);
    void addStatusActivation(const QString &statusId, const std::set<int> &values);
    void addBlacklistValue(const QString &settingId, int value);
    bool isActive(const IdValueMap &values, const IdValueMap &statusValues = {}) const;
    void applyTo(GoProSetting *record, const IdValueMap &values) const;
    // The same as applyTo, with the activity already known.
    void applyTo(GoProSetting *record, bool active) const;
    // The same for the values this filter removes from the record.
    void applyTo(GoProSetting *record, const std::vector<int> &values, bool active) const;

    std::map<QString, std::vector<int>> blacklist;
    std::map<QString, std::set<int>> activatedBy;
    // Status id to the values that make the filter active.
    std::map<QString, std::set<int>> activatedByStatus;
    int filterId;
};

using SettingBlackListPtr = std::shared_ptr<SettingBlackList>;

struct CameraService
{
    QString url;
};

struct ModeEntry
{
    int group = 0;
    QString name;
    int subModeId = 0;
};

using SectionSettingsMap = std::map<SettingSectionPtr, std::vector<GoProSettingPtr>>;

struct GoProSchemaData
{
    std::vector<SettingBlackListPtr> filters;
    SectionSettingsMap sectionSettings;
    std::vector<GoProSettingPtr> settings;
    std::map<QString, std::shared_ptr<CameraService>> services;
    float version = 0;
    int modelNumber = 0;
    QString modelName;
    QString firmwareVersion;
    QString serialNumber;
    QString boardType;
    QString apMac;
    QString apSsid;
    QString gitSha1;
    QString apHasDefaultCredentials;
};
