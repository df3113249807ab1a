{
    "data": {
        "rows": [
            { "data": { "weekday": 9 }, "type": 5 },
            { "data": { "interval": -5 }, "type": 3 },
            { "data": { "interval": 1e20 }, "type": 3 },
            { "data": { "duration": 99999999999999, "delete": "sometimes" }, "type": 9 },
            { "data": { "action": 5 }, "type": 2 },
            { "data": { "maxiterations": -1, "targetid": "x" }, "type": 1 },
            { "data": { "date": "the day after", "time": "25:99" }, "type": 4 },
            { "data": { "command": "rm -rf /" }, "type": 8 },
            { "data": {}, "type": 99 },
            { "data": { "interval": 1500 }, "type": 3 }
        ]
    },
    "name": "Bad values"
}
