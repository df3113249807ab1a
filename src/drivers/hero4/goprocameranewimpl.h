#pragma once

#include "drivers/hero4/goproschema.h"

#include <QJsonObject>
#include <QStringList>
#include <QVariantMap>

#include <optional>
#include <unordered_map>
#include <vector>

struct GoProSelfDescription;

// How the state object reports a value the camera announced.
class GoProCameraNewImplCallback
{
public:
    virtual void settingValueChanged(const QString &id, int value) = 0;
    // The same with the record the id names (null when there is none), for
    // a receiver that would look it up for every value of every reply.
    virtual void recordValueChanged(GoProSetting *record, const QString &id, int value)
    {
        Q_UNUSED(record);
        settingValueChanged(id, value);
    }
};

// One activation of a filter, kept with the others that watch the same id:
// the filter's position and where its accepted values lie in one pool.
struct GoProFilterCondition
{
    uint32_t filter;
    uint32_t valuesBegin;
    uint32_t valuesEnd;
};

// The filters that depend on one setting or status id, and the id's last
// value for them.
struct GoProFilterWatch
{
    FilterInput input;
    std::vector<GoProFilterCondition> conditions;
};

// The last value of every name a status reported (setting ids, status ids,
// flag names), read as a map of those values. A name's entry also holds what
// a value of it does, worked out when the name is first seen, so that
// applying a value takes a single lookup.
class GoProStatusValues
{
public:
    enum class Role : unsigned char { Setting, StatusOnly, RawBattery, CameraOm, OtaCancelled, SecondaryBattery };
    struct Entry
    {
        bool known = false;
        bool booleanFlag = false;
        Role role = Role::Setting;
        int value = 0;
        // The filters that depend on the name, and the record it names.
        GoProFilterWatch *watch = nullptr;
        GoProSetting *record = nullptr;
    };

    // The value last applied under the name; std::out_of_range when none was.
    int at(const QString &name) const;
    size_t count(const QString &name) const;
    void clear() { entries.clear(); }

    std::unordered_map<QString, Entry, QStringHasher> entries;
};

// What one status reply asks of the camera's properties. A counter is set
// when the reply changed it; the camera still compares with its property.
struct GoProStatusOutcome
{
    enum Recording { Idle = 0, Video = 1, Photo = 2 };

    bool shutdownPending = false;
    std::optional<Recording> recordingState;
    std::optional<qint64> recordingDuration;
    std::optional<qint64> remainingPhotos;
    std::optional<qint64> remainingRecordingDuration;
    std::optional<qint64> photosCaptured;
    std::optional<int> videosCaptured;
    std::optional<QJsonObject> settings;
    bool modeChanged = false;
    bool refreshSelectionLists = false;
    // Values read, and values left out for their type; a reply with only
    // the latter is no answer.
    int readValues = 0;
    int refusedValues = 0;
    QStringList refusedSettings;
    bool onlyRefusedValues() const { return refusedValues > 0 && readValues == 0; }
};

// How the records of one self-description are found by id and by the
// filters naming them. It depends on the description alone, so it can be
// made where the description is read, off the interface thread, and taken
// over whole when the description is adopted.
struct GoProDescriptionIndex
{
    static GoProDescriptionIndex of(const GoProSelfDescription &description);

    using FilterWatch = GoProFilterWatch;
    using FilterIndex = std::unordered_map<QString, FilterWatch, QStringHasher>;

    // The records of the sections by id, for filters naming a setting.
    std::unordered_map<QString, std::vector<GoProSetting *>, QStringHasher> sectionRecordsById;
    std::vector<GoProSetting *> sectionRecords;
    // The filters by the setting and by the status value they depend on, so
    // that a reply re-judges only the filters whose inputs it changed.
    FilterIndex filtersBySetting;
    FilterIndex filtersByStatus;
    // The accepted values of all activations, one after the other.
    std::vector<int> conditionValues;
    // What each filter applies to, kept together so that judging one reads
    // no filter object: its id, and the records its blacklist names with
    // the values it removes from each (filterTargets from targetsBegin[p]
    // to targetsBegin[p + 1], the values in targetValues).
    struct FilterTarget
    {
        GoProSetting *record;
        uint32_t valuesBegin;
        uint32_t valuesEnd;
    };
    std::vector<int> filterIds;
    std::vector<uint32_t> targetsBegin;
    std::vector<FilterTarget> filterTargets;
    std::vector<int> targetValues;
    // Per filter, by position: how many of its activations do not hold.
    std::vector<uint32_t> unheldConditions;
    // The position in the description's settings of every id.
    std::unordered_map<QString, size_t, QStringHasher> settingPositions;

private:
    void indexSections(const GoProSelfDescription &description);
    void indexFilters(const std::vector<SettingBlackListPtr> &filters);
};

// The current model of one camera: the records of the last self-description
// read and the last values its status reported.
class GoProCameraNewImpl : private GoProDescriptionIndex
{
public:
    explicit GoProCameraNewImpl(GoProCameraNewImplCallback *callback);
    GoProCameraNewImpl(const GoProCameraNewImpl &) = delete;
    GoProCameraNewImpl &operator=(const GoProCameraNewImpl &) = delete;

    static std::vector<ModeEntry> modeTable();
    static int apiModeNumber(int group);
    static int apiSubModeNumber(const ModeEntry &entry);
    static QString groupName(int group);
    static QString modeValueText(const ModeEntry &entry);
    static int widgetKind(QString &widgetType);
    static bool isBooleanFlagName(const QString &name);
    // The MAC without separators, or an empty text when it is not 12 hex digits.
    static QString normalisedMac(const QString &mac);

    GoProSettingPtr findSetting(const QString &id) const;
    ModeEntry findMode(int mode, int subMode) const;

    // The url of a command; the key itself before any description named it.
    QString commandUrl(const QString &key) const;
    // The url of a service, empty when the camera does not offer it.
    QString serviceUrl(const QString &name) const;

    void adoptDescription(const GoProSelfDescription &description);
    // The same with the description's index already made (of that
    // description), as the camera does off the interface thread.
    void adoptDescription(const GoProSelfDescription &description, GoProDescriptionIndex &&index);
    GoProStatusOutcome applyStatus(const QJsonObject &reply);
    GoProStatusOutcome applyStatus(const QVariantMap &reply);

    // The records whose availability was judged since the last call (each
    // once), or every record of the sections: only those can have changed.
    bool everyAvailabilityJudged() const { return allJudged; }
    const std::vector<GoProSetting *> &availabilityJudged() const { return judgedRecords; }
    void forgetJudgedAvailability();

    void setStatusValue(const QString &name, int value);
    bool applyPendingValues(const std::map<QString, int> &pending);
    void refreshFilters();
    void applyForcedAvailability(const QString &commandKey, const QString &settingId);

    GoProCameraNewImplCallback *callback;
    std::map<QString, QString> commandUrls;
    std::map<QString, std::shared_ptr<CameraService>> services;
    std::vector<SettingBlackListPtr> filters;
    std::vector<GoProSettingPtr> settings;
    SectionSettingsMap sectionSettings;
    std::vector<SettingSectionPtr> sections;
    QString apMac;
    GoProStatusValues statusValues;
    int rawBatteryLevel = 0;
    bool recording = false;
    ModeEntry currentMode{0, QStringLiteral("None"), 0};
    int currentApiMode = -1;
    qint64 lastRemainingPhotos = 0;
    qint64 lastPhotosCaptured = 0;
    qint64 lastRecordingDuration = 0;
    int remainingMinutes = 0;
    int lastVideosCaptured = 0;
    bool cameraOm = false;
    bool videoProtuneReset = false;
    bool photoProtuneReset = false;
    bool multiShotProtuneReset = false;
    bool locateActive = false;

private:
    // Names and values a reply reported, ordered by name, each name once.
    using PendingValues = std::vector<std::pair<QString, int>>;
    void applyStatusIds(const QJsonObject &status, GoProStatusOutcome &outcome, PendingValues &pending);
    bool applyPending(const PendingValues &pending);
    void resetFilterState();
    GoProStatusValues::Entry &statusEntry(const QString &name);
    // Follows a new value of a watched id: the filters whose activation by
    // it starts or stops holding go on the refresh list.
    void noteFilterInput(FilterWatch &watch, int value);

    // Per filter (by position, apart from the filters so that a reply
    // touches no filter that it does not switch): whether it is active as
    // last applied, and whether it is on changedFilters, which names each
    // filter once.
    std::vector<unsigned char> filterActive;
    std::vector<unsigned char> filterListed;
    std::vector<uint32_t> changedFilters;
    // The records a refresh judges again; kept to reuse its memory.
    std::vector<GoProSetting *> touchedRecords;
    bool statusFiltersChanged = false;
    // Until the first refresh after a description every record is judged.
    bool refreshEverything = true;
    std::vector<GoProSetting *> judgedRecords;
    bool allJudged = true;
    void noteJudged(GoProSetting *record);
    // Records whose availability a protune value forced; a refresh judges
    // them again, as it would any record.
    std::vector<GoProSetting *> forcedRecords;
};
