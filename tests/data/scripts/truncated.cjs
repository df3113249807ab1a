{
    "data": {
        "rows": [
            { "data": { "interval": 2000 }, "type": 3 },
            { "data": { "act