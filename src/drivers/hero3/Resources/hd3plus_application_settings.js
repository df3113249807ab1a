[
  {
    "id": "GPCAMERA_GROUP_CAMERA_SETTINGS_ID",
    "label": "Camera Settings",
    "type": "group",
    "items": [
      {
        "label": "Video Resolution",
        "type": "select",
        "id": "GPCAMERA_VIDEO_RESOLUTION_ID",
        "SETTING_REF": "CAMERA_VIDEO_RESOLUTION_ID"
      },
      {
        "label": "Frame Rate",
        "type": "select",
        "id": "GPCAMERA_FRAME_RATE_ID",
        "SETTING_REF": "CAMERA_FRAME_RATE_ID"
      },
      {
        "label": "Field of View",
        "type": "select",
        "id": "GPCAMERA_FIELD_OF_VIEW_ID",
        "SETTING_REF": "CAMERA_FIELD_OF_VIEW_ID"
      },
      {
        "label": "Low Light",
        "type": "toggle",
        "id": "GPCAMERA_LOW_LIGHT_ID",
        "SETTING_REF": "CAMERA_LOW_LIGHT_ID"
      },
      {
        "label": "Photo Resolution",
        "type": "select",
        "id": "GPCAMERA_PHOTO_RESOLUTION_ID",
        "SETTING_REF": "CAMERA_PHOTO_RESOLUTION_ID"
      },
      {
        "label": "Continuous Shot",
        "type": "select",
        "id": "GPCAMERA_CONTINUOUS_SHOT_ID",
        "SETTING_REF": "CAMERA_CONTINUOUS_SHOT_ID"
      },
      {
        "label": "Burst Rate",
        "type": "select",
        "id": "GPCAMERA_BURST_RATE_ID",
        "SETTING_REF": "CAMERA_BURST_RATE_ID"
      },
      {
        "label": "Time-lapse",
        "type": "select",
        "id": "GPCAMERA_TIME_INTERVAL_ID",
        "SETTING_REF": "CAMERA_TIME_INTERVAL_ID"
      }
    ]
  },
  {
    "id": "GPCAMERA_GROUP_CAPTURE_SETTINGS_ID",
    "label": "Capture Settings",
    "type": "group",
    "items": [
      {
        "label": "Upside Down",
        "type": "toggle",
        "id": "GPCAMERA_UPSIDE_DOWN_IMAGE_CAPTURE_ID",
        "SETTING_REF": "CAMERA_UPSIDE_DOWN_IMAGE_CAPTURE_ID"
      },
      {
        "label": "Spot Meter",
        "type": "toggle",
        "id": "GPCAMERA_SPOT_METER_ID",
        "SETTING_REF": "CAMERA_SPOT_METER_ID"
      },
      {
        "label": "Video + Photo",
        "type": "select",
        "id": "GPCAMERA_VIDEO_PLUS_PHOTO_ID",
        "SETTING_REF": "CAMERA_VIDEO_PLUS_PHOTO_ID"
      },
      {
        "label": "Looping Video",
        "type": "select",
        "id": "GPCAMERA_LOOPING_ID",
        "SETTING_REF": "CAMERA_LOOPING_ID"
      },
      {
        "label": "Protune",
        "type": "toggle",
        "id": "GPCAMERA_PROTUNE_ID",
        "SETTING_REF": "CAMERA_PROTUNE_ID"
      },
      {
        "label": "White Balance",
        "type": "select",
        "id": "GPCAMERA_WHITE_BALANCE_ID",
        "SETTING_REF": "CAMERA_WHITE_BALANCE_ID"
      }
    ]
  },
  {
    "id": "GPCAMERA_GROUP_SETUP_ID",
    "label": "Setup",
    "type": "group",
    "items": [
      {
        "label": "Preview",
        "type": "toggle",
        "id": "GPCAMERA_PREVIEW_ID",
        "SETTING_REF": "CAMERA_PREVIEW_ID"
      },
      {
        "label": "LED",
        "type": "select",
        "id": "GPCAMERA_LED_BLINKING_ID",
        "SETTING_REF": "CAMERA_LED_BLINKING_ID"
      },
      {
        "label": "Sound",
        "type": "select",
        "id": "GPCAMERA_BEEPING_SOUND_ID",
        "SETTING_REF": "CAMERA_BEEPING_SOUND_ID"
      },
      {
        "label": "Default at Power Up",
        "type": "select",
        "id": "GPCAMERA_DEFAULT_POWER_ON_ID",
        "SETTING_REF": "CAMERA_DEFAULT_POWER_ON_ID"
      },
      {
        "label": "NTSC/PAL",
        "type": "select",
        "id": "GPCAMERA_VIDEO_STANDARD_MODE_ID",
        "SETTING_REF": "CAMERA_VIDEO_STANDARD_MODE_ID"
      },
      {
        "label": "Set Date and Time",
        "type": "button",
        "id": "GPCAMERA_SET_DATE_AND_TIME_ID",
        "url": "camera/TM"
      }
    ]
  },
  {
    "id": "GPCAMERA_GROUP_DELETE_ID",
    "label": "Delete",
    "type": "group",
    "items": [
      {
        "label": "Delete Last File",
        "type": "button",
        "id": "GPCAMERA_DELETE_LAST_FILE_ID",
        "url": "delete_last_file"
      },
      {
        "label": "Delete all Files from SD Card",
        "type": "button",
        "id": "GPCAMERA_DELETE_ALL_FILES_ID",
        "url": "delete_all_files"
      }
    ]
  },
  {
    "id": "GPCAMERA_GROUP_WIFI_NETWORK_ID",
    "label": "Wi-Fi Network",
    "type": "group",
    "items": [
      {
        "label": "Name",
        "type": "text",
        "id": "GPCAMERA_NETWORK_NAME_ID",
        "url": "bacpac_ssid"
      },
      {
        "label": "Version",
        "type": "readonly",
        "id": "GPCAMERA_NETWORK_VERSION_ID",
        "url": "bacpac_version"
      }
    ]
  },
  {
    "id": "GPCAMERA_GROUP_WIRELESS_CONTROLS",
    "label": "Wireless Controls",
    "type": "group",
    "items": [
      {
        "label": "Use with Current Wi-Fi Remote",
        "type": "button",
        "id": "GPCAMERA_USE_CURRENT_WIRELESS_REMOTE_ID",
        "url": "switch_to_previous_rc_mode"
      },
      {
        "label": "Use with New Wi-Fi Remote",
        "type": "button",
        "id": "GPCAMERA_USE_NEW_WIRELESS_REMOTE_ID",
        "url": "switch_to_new_rc_mode"
      }
    ]
  },
  {
    "id": "GPCAMERA_GROUP_CAMERA_STATUS",
    "label": "Camera Status",
    "type": "group",
    "items": [
      {
        "label": "Battery Level",
        "type": "readonly",
        "id": "GPCAMERA_BATTERY_LEVEL_ID",
        "url": "camera/blx"
      },
      {
        "label": "SD Card Capacity",
        "type": "child",
        "id": "GPCAMERA_SDCARD_CAPACITY_ID",
        "url": "SDCard"
      }
    ]
  },
  {
    "id": "GPCAMERA_GROUP_CAMERA_INFO",
    "label": "Camera Info",
    "type": "group",
    "items": [
      {
        "label": "Name",
        "type": "text",
        "id": "GPCAMERA_INFO_NAME_ID",
        "url": "camera/CN"
      },
      {
        "label": "Version",
        "type": "readonly",
        "id": "GPCAMERA_INFO_VERSION_ID",
        "url": "camera_version"
      },
      {
        "label": "Locate Camera",
        "type": "toggle",
        "id": "GPCAMERA_LOCATE_ID",
        "SETTING_REF": "CAMERA_LOCATE_ID"
      }
    ]
  }
]
