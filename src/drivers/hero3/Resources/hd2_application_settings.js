[
  {
    "id": "GPCAMERA_GROUP_CAMERA_INFO_ID",
    "label": "GoPro Camera",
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
        "url": "camera_version"
      },
      {
        "label": "Locate Camera",
        "type": "toggle",
        "id": "GPCAMERA_LOCATE_ID",
        "SETTING_REF": "CAMERA_LOCATE_ID"
      }
    ]
  },
  {
    "id": "GPCAMERA_GROUP_BACPAC_INFO_ID",
    "label": "Wi-Fi BacPac",
    "type": "group",
    "items": [
      {
        "label": "Name",
        "type": "text",
        "url": "bacpac_ssid"
      },
      {
        "label": "Version",
        "type": "readonly",
        "url": "bacpac_version"
      }
    ]
  },
  {
    "id": "GPCAMERA_GROUP_CAMERA_SETTINGS_ID",
    "label": "Camera Settings",
    "type": "group",
    "items": [
      {
        "label": "Preview",
        "type": "select",
        "SETTING_REF": "CAMERA_PREVIEW_ID"
      },
      {
        "label": "Video Resolution",
        "type": "select",
        "SETTING_REF": "CAMERA_VIDEO_RESOLUTION_ID"
      },
      {
        "label": "Field of View",
        "type": "select",
        "SETTING_REF": "CAMERA_FIELD_OF_VIEW_ID"
      },
      {
        "label": "Photo Resolution",
        "type": "select",
        "SETTING_REF": "CAMERA_PHOTO_RESOLUTION_ID"
      },
      {
        "label": "Time-lapse",
        "type": "select",
        "SETTING_REF": "CAMERA_TIME_INTERVAL_ID"
      },
      {
        "label": "Up/Down",
        "type": "select",
        "SETTING_REF": "CAMERA_UPSIDE_DOWN_IMAGE_CAPTURE_ID"
      },
      {
        "label": "Spot Meter",
        "type": "select",
        "SETTING_REF": "CAMERA_SPOT_METER_ID"
      },
      {
        "label": "Default at Power Up",
        "type": "select",
        "SETTING_REF": "CAMERA_DEFAULT_POWER_ON_ID"
      },
      {
        "label": "Protune",
        "type": "select",
        "SETTING_REF": "CAMERA_PROTUNE_ID"
      },
      {
        "label": "NTSC/PAL",
        "type": "select",
        "SETTING_REF": "CAMERA_VIDEO_STANDARD_MODE_ID"
      },
      {
        "label": "LED",
        "type": "select",
        "SETTING_REF": "CAMERA_LED_BLINKING_ID"
      },
      {
        "label": "Sound",
        "type": "select",
        "SETTING_REF": "CAMERA_BEEPING_SOUND_ID"
      }
    ]
  },
  {
    "id": "GPCAMERA_GROUP_DELETE_ID",
    "label": "",
    "type": "group",
    "items": [
      {
        "label": "Delete Last File",
        "type": "button",
        "url": "delete_last_file"
      },
      {
        "label": "Delete all Files from SD Card",
        "type": "button",
        "url": "delete_all_files"
      }
    ]
  },
  {
    "id": "GPCAMERA_GROUP_DATETIME_ID",
    "label": "",
    "type": "group",
    "items": [
      {
        "label": "Set Date and Time",
        "type": "button",
        "url": "camera/TM"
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
        "url": "camera/blx"
      },
      {
        "label": "SD Card Capacity",
        "type": "child",
        "url": "SDCard"
      }
    ]
  },
  {
    "id": "GPCAMERA_GROUP_BACPAC_COMMANDS",
    "label": "Wi-Fi BacPac Commands",
    "type": "group",
    "items": [
      {
        "label": "Use with Current Wi-Fi Remote",
        "type": "button",
        "url": "switch_to_previous_rc_mode"
      },
      {
        "label": "Use with New Wi-Fi Remote",
        "type": "button",
        "url": "switch_to_new_rc_mode"
      }
    ]
  },
  {
    "id": "GPCAMERA_GROUP_BACPAC_STATUS",
    "label": "Wi-Fi BacPac Status",
    "type": "group",
    "items": [
      {
        "label": "Battery Level",
        "type": "readonly",
        "url": "bacpac/blx"
      }
    ]
  }
]
