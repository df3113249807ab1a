/*
 * Gives names to the strings by which commands and services are looked up in the camera's
 * self-description, so that a misspelt key fails to compile instead of silently finding nothing.
 * Commands come first, then services, then the marker for a service that is absent. As inline
 * variables they are one object each for the whole program, however many sources include them.
 */
#pragma once

#include <QString>

// Command keys and service names of the camera's self-description.
namespace GoProKeys {

// The text has to match the camera's own letter for letter, as QString compares with regard to
// case. It cannot be derived from the constant's name: some keys end in _ID, such as
// GPCAMERA_POWER_ID, and others do not, such as GPCAMERA_SLEEP.
inline const QString ApControl = QStringLiteral("GPCAMERA_AP_CONTROL");
inline const QString BatteryLevel = QStringLiteral("GPCAMERA_BATTERY_LEVEL_ID");
inline const QString DeleteAllFiles = QStringLiteral("GPCAMERA_DELETE_ALL_FILES_ID");
inline const QString DeleteFile = QStringLiteral("GPCAMERA_DELETE_FILE_ID");
inline const QString DeleteLastFile = QStringLiteral("GPCAMERA_DELETE_LAST_FILE_ID");
inline const QString FactoryReset = QStringLiteral("GPCAMERA_FACTORY_RESET");
inline const QString FwUpdateDownloadCancel = QStringLiteral("GPCAMERA_FWUPDATE_DOWNLOAD_CANCEL");
inline const QString FwUpdateDownloadDone = QStringLiteral("GPCAMERA_FWUPDATE_DOWNLOAD_DONE");
inline const QString FwUpdateDownloadStart = QStringLiteral("GPCAMERA_FWUPDATE_DOWNLOAD_START");
// The info and the network keys each have a name and a version, so the prefix is what tells the
// two pairs apart.
inline const QString InfoName = QStringLiteral("GPCAMERA_INFO_NAME_ID");
inline const QString InfoVersion = QStringLiteral("GPCAMERA_INFO_VERSION_ID");
inline const QString Locate = QStringLiteral("GPCAMERA_LOCATE_ID");
inline const QString Mode = QStringLiteral("GPCAMERA_MODE");
inline const QString MultiShotProtuneReset = QStringLiteral("GPCAMERA_MULTISHOT_PROTUNE_RESET_TO_DEFAULT");
inline const QString NetworkName = QStringLiteral("GPCAMERA_NETWORK_NAME_ID");
inline const QString NetworkVersion = QStringLiteral("GPCAMERA_NETWORK_VERSION_ID");
inline const QString PhotoProtuneReset = QStringLiteral("GPCAMERA_PHOTO_PROTUNE_RESET_TO_DEFAULT");
inline const QString Power = QStringLiteral("GPCAMERA_POWER_ID");
inline const QString RcPair = QStringLiteral("GPCAMERA_RC_PAIR");
inline const QString SdCardCapacity = QStringLiteral("GPCAMERA_SDCARD_CAPACITY_ID");
inline const QString SetDateAndTime = QStringLiteral("GPCAMERA_SET_DATE_AND_TIME_ID");
inline const QString Shutter = QStringLiteral("GPCAMERA_SHUTTER");
inline const QString Sleep = QStringLiteral("GPCAMERA_SLEEP");
inline const QString SsidDelete = QStringLiteral("GPCAMERA_SSID_DELETE");
inline const QString SsidList = QStringLiteral("GPCAMERA_SSID_LIST");
inline const QString SsidScan = QStringLiteral("GPCAMERA_SSID_SCAN");
inline const QString SsidSelect = QStringLiteral("GPCAMERA_SSID_SELECT");
inline const QString SubMode = QStringLiteral("GPCAMERA_SUBMODE");
inline const QString TagMoment = QStringLiteral("GPCAMERA_TAG_MOMENT");
inline const QString UseCurrentWirelessRemote = QStringLiteral("GPCAMERA_USE_CURRENT_WIRELESS_REMOTE_ID");
inline const QString UseNewWirelessRemote = QStringLiteral("GPCAMERA_USE_NEW_WIRELESS_REMOTE_ID");
inline const QString VideoProtuneReset = QStringLiteral("GPCAMERA_VIDEO_PROTUNE_RESET_TO_DEFAULT");
inline const QString WifiBacpacBatteryLevel = QStringLiteral("GPCAMERA_WIFI_BACPAC_BATTERY_LEVEL_ID");
inline const QString WifiResetModule = QStringLiteral("GPCAMERA_WIFI_RESET_MODULE");
inline const QString XMode = QStringLiteral("GPCAMERA_XMODE");
// Stands outside the alphabetical order of the commands above; look here too before adding a key.
inline const QString SetWifiConfigV2 = QStringLiteral("GPCAMERA_SET_WIFI_CONFIG_V2");

// From here on the names are those of services, in lower case. They are a separate set from the
// command keys: fw_update is a service, while the GPCAMERA_FWUPDATE keys are commands.
inline const QString LiveStreamStart = QStringLiteral("live_stream_start");
inline const QString LiveStreamStop = QStringLiteral("live_stream_stop");
inline const QString MediaList = QStringLiteral("media_list");
inline const QString MediaMetadata = QStringLiteral("media_metadata");
inline const QString PlatformAuth = QStringLiteral("platform_auth");
inline const QString FwUpdate = QStringLiteral("fw_update");

// What the services hold for a service the camera does not offer.
inline const QString NotSupported = QStringLiteral("not supported");

} // namespace GoProKeys
