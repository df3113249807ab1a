#pragma once

#include "drivers/hero4/goproschema.h"

#include <QJsonObject>
#include <QVariantMap>

#include <optional>

struct GoProSelfDescription;

// How the state object reports a value the camera announced.
class GoProCameraNewImplCallback
{
public:
    virtual void settingValueChanged(const QString &id, int value) = 0;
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
};

// The current model of one camera: the records of the last self-description
// read and the last values its status reported.
class GoProCameraNewImpl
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
    GoProStatusOutcome applyStatus(const QJsonObject &reply);
    GoProStatusOutcome applyStatus(const QVariantMap &reply);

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
    IdValueMap statusValues;
    // Last value of every status id that a filter depends on.
    IdValueMap filterStatusValues;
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
    void rebuildSectionIndex();
    void rebuildFilterIndex();
    // The filters that depend on an id, and the id's last value for them.
    struct FilterWatch
    {
        FilterInput input;
        // Positions in filters.
        std::vector<uint32_t> filters;
    };
    using FilterIndex = std::unordered_map<QString, FilterWatch, QStringHasher>;
    void noteFilterInput(FilterIndex &index, const QString &name, int value);

    // The records of the sections by id, for filters naming a setting.
    std::unordered_map<QString, std::vector<GoProSetting *>, QStringHasher> sectionRecordsById;
    std::vector<GoProSetting *> sectionRecords;
    // The filters by the setting and by the status value they depend on, so
    // that a reply re-judges only the filters whose inputs it changed.
    FilterIndex filtersBySetting;
    FilterIndex filtersByStatus;
    // Positions in filters, each once: filterListed (by position, kept
    // apart from the filters so that noting one touches no filter) says
    // which are listed.
    std::vector<uint32_t> changedFilters;
    std::vector<unsigned char> filterListed;
    // The records a refresh judges again; kept to reuse its memory.
    std::vector<GoProSetting *> touchedRecords;
    // The position in settings of every id.
    std::unordered_map<QString, size_t, QStringHasher> settingPositions;
    bool statusFiltersChanged = false;
    // Until the first refresh after a description every record is judged.
    bool refreshEverything = true;
    // Records whose availability a protune value forced; a refresh judges
    // them again, as it would any record.
    std::vector<GoProSetting *> forcedRecords;
};
