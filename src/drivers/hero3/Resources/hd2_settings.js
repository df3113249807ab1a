{
  "master_settings": {
    "CAMERA_BEEPING_SOUND_ID": {
      "url": "camera/BS",
      "keys": [
        "100%",
        "70%",
        "OFF"
      ],
      "values": [
        2,
        1,
        0
      ]
    },
    "CAMERA_DEFAULT_POWER_ON_ID": {
      "url": "camera/DM",
      "keys": [
        "VIDEO",
        "PHOTO",
        "BURST",
        "TIME-LAPSE"
      ],
      "values": [
        0,
        1,
        2,
        3
      ]
    },
    "CAMERA_FIELD_OF_VIEW_ID": {
      "url": "camera/FV",
      "keys": [
        "WIDE",
        "MEDIUM",
        "NARROW"
      ],
      "values": [
        0,
        1,
        2
      ]
    },
    "CAMERA_LED_BLINKING_ID": {
      "url": "camera/LB",
      "keys": [
        "4",
        "2",
        "OFF"
      ],
      "values": [
        2,
        1,
        0
      ]
    },
    "CAMERA_LOCATE_ID": {
      "url": "camera/LL",
      "keys": [
        "ON",
        "OFF"
      ],
      "values": [
        1,
        0
      ]
    },
    "CAMERA_PHOTO_RESOLUTION_ID": {
      "url": "camera/PR",
      "keys": [
        "11MP WIDE",
        "8MP MED",
        "5MP WIDE",
        "5MP MED"
      ],
      "values": [
        0,
        1,
        2,
        3
      ]
    },
    "CAMERA_PREVIEW_ID": {
      "url": "camera/PV",
      "keys": [
        "ON",
        "OFF"
      ],
      "values": [
        2,
        0
      ]
    },
    "CAMERA_PROTUNE_ID": {
      "url": "camera/PT",
      "keys": [
        "ON",
        "OFF"
      ],
      "values": [
        1,
        0
      ]
    },
    "CAMERA_SPOT_METER_ID": {
      "url": "camera/EX",
      "keys": [
        "ON",
        "OFF"
      ],
      "values": [
        1,
        0
      ]
    },
    "CAMERA_TIME_INTERVAL_ID": {
      "url": "camera/TI",
      "keys": [
        "0.5 SEC",
        "1 SEC",
        "2 SEC",
        "5 SEC",
        "10 SEC",
        "30 SEC",
        "60 SEC"
      ],
      "values": [
        0,
        1,
        2,
        5,
        10,
        30,
        60
      ]
    },
    "CAMERA_UPSIDE_DOWN_IMAGE_CAPTURE_ID": {
      "url": "camera/UP",
      "keys": [
        "ON",
        "OFF"
      ],
      "values": [
        1,
        0
      ]
    },
    "CAMERA_VIDEO_RESOLUTION_ID": {
      "url": "camera/VR",
      "keys": [
        "WVGA-60/50",
        "WVGA-120/100",
        "720-30/25",
        "720-60/50",
        "960-30/25",
        "960-48/50",
        "1080-30/25",
        "1080-30 T",
        "1080-25 T",
        "1080-24 T",
        "960-48 T",
        "720-60 T"
      ],
      "values": [
        0,
        1,
        2,
        3,
        4,
        5,
        6,
        7,
        11,
        8,
        9,
        10
      ]
    },
    "CAMERA_VIDEO_STANDARD_MODE_ID": {
      "url": "camera/VM",
      "keys": [
        "NTSC",
        "PAL"
      ],
      "values": [
        0,
        1
      ]
    }
  },
  "dynamic_settings": [
    {
      "state": {
        "camera/PT": 1
      },
      "urls": {
        "camera/VR": [
          0,
          1,
          2,
          3,
          4,
          5,
          6
        ]
      }
    },
    {
      "state": {
        "camera/PT": 0
      },
      "urls": {
        "camera/VR": [
          7,
          8,
          9,
          10,
          11
        ]
      }
    },
    {
      "state": {
        "camera/VR": 0
      },
      "urls": {
        "camera/FV": []
      }
    },
    {
      "state": {
        "camera/VR": 1
      },
      "urls": {
        "camera/FV": [
          1,
          2
        ]
      }
    },
    {
      "state": {
        "camera/VR": 2
      },
      "urls": {
        "camera/FV": []
      }
    },
    {
      "state": {
        "camera/VR": 3
      },
      "urls": {
        "camera/FV": []
      }
    },
    {
      "state": {
        "camera/VR": 4
      },
      "urls": {
        "camera/FV": []
      }
    },
    {
      "state": {
        "camera/VR": 5
      },
      "urls": {
        "camera/FV": [
          1,
          2
        ]
      }
    },
    {
      "state": {
        "camera/VR": 6
      },
      "urls": {
        "camera/FV": []
      }
    },
    {
      "state": {
        "camera/VR": 7
      },
      "urls": {
        "camera/FV": []
      }
    },
    {
      "state": {
        "camera/VR": 11
      },
      "urls": {
        "camera/FV": []
      }
    },
    {
      "state": {
        "camera/VR": 8
      },
      "urls": {
        "camera/FV": []
      }
    },
    {
      "state": {
        "camera/VR": 9
      },
      "urls": {
        "camera/FV": [
          1,
          2
        ]
      }
    }
  ]
}
