{
    "data": {
        "rows": [
            { "data": { "customcommand": "@evil.example/steal" }, "type": 7 },
            { "data": { "customcommand": ".evil.example/steal" }, "type": 7 },
            { "data": { "customcommand": ":8081/steal" }, "type": 7 },
            { "data": { "customcommand": "http://evil.example/steal?t={t}" }, "type": 7 },
            { "data": { "customcommand": "//evil.example/steal" }, "type": 7 },
            { "data": { "customcommand": "/command/shutter?p=1" }, "type": 7 }
        ]
    },
    "name": "Other host"
}
