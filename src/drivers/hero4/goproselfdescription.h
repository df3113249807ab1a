#pragma once

#include "drivers/hero4/goproschema.h"

#include <QJsonObject>

// What one reading of a camera's self-description produced: the schema, the
// command urls, the modes offered (rows of the fixed mode table) and the
// sections in page order.
struct GoProSelfDescription
{
    GoProSchemaData schema;
    std::map<QString, QString> commandMap;
    std::vector<ModeEntry> offeredModes;
    std::vector<SettingSectionPtr> sections;

    // An object without the expected keys reads as an empty description.
    static GoProSelfDescription read(const QJsonObject &document, bool offersTimeWarp);
    static int sectionRank(const QString &key);
    // Whether the reading gave a camera: a mode to offer, which only a mode
    // with a setting and its options gives. A document of the right shape
    // without one describes no camera.
    bool describesCamera() const;
};
