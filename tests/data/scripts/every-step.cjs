{
    "data": {
        "rows": [
            { "data": { "cameramode": 1, "msg": "Photo mode", "uniqueid": "start", "comment": "" }, "type": 0 },
            { "data": { "action": 0 }, "type": 2 },
            { "data": { "interval": 2000 }, "type": 3 },
            { "data": { "action": 1 }, "type": 2 },
            { "data": { "waitdate": false, "waittime": true, "date": "2026-12-24", "time": "07:30:00.000" }, "type": 4 },
            { "data": { "weekday": 6 }, "type": 5 },
            { "data": { "action": 0 }, "type": 6 },
            { "data": { "customcommand": "/command/shutter?p=1" }, "type": 7 },
            { "data": { "delete": true, "duration": 5, "wait": true }, "type": 9 },
            { "data": { "delete": false }, "type": 10 },
            { "data": { "targetid": "start", "maxiterations": 3 }, "type": 1 }
        ]
    },
    "name": "Every step"
}
