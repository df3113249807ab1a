/*
 * Builds a larger description in memory by rewriting three arrays of a copied JSON document: the
 * settings inside each mode, the display hints and the filters. All three passes shift setting ids
 * by the same rule, so a copied hint or filter refers to the copied setting of its own round and
 * not to the original. The originals stay first in each array, and with copies at 0 their entries
 * are unchanged.
 */
#pragma once

// A camera's self-description made larger, for the benchmarks that measure
// how the window takes the largest replies.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// The description with its settings, display hints and filters copied
// copies times more under new setting ids (id + 1000 * copy).
inline QJsonObject enlarged(const QJsonObject &original, int copies)
{
    QJsonObject document = original;
    // Id 5 becomes 1005 in round 1 and 2005 in round 2; ids stay distinct only while the original
    // ones lie less than 1000 apart.
    auto newId = [](const QJsonValue &id, int copy) { return QJsonValue(id.toInt() + 1000 * copy); };
    QJsonArray modes;
    for (const QJsonValue &modeValue : original.value("modes").toArray()) {
        QJsonObject mode = modeValue.toObject();
        QJsonArray settings = mode.value("settings").toArray();
        // The loop reads this snapshot while settings grows, so growth stays linear: 9 copies of
        // 20 settings give 200.
        const QJsonArray originals = settings;
        for (int copy = 1; copy <= copies; ++copy) {
            for (const QJsonValue &settingValue : originals) {
                QJsonObject setting = settingValue.toObject();
                setting.insert("id", newId(setting.value("id"), copy));
                setting.insert("display_name", setting.value("display_name").toString() + QString(" %1").arg(copy));
                settings.append(setting);
            }
        }
        mode.insert("settings", settings);
        modes.append(mode);
    }
    document.insert("modes", modes);
    QJsonArray hints = original.value("display_hints").toArray();
    const QJsonArray originalHints = hints;
    for (int copy = 1; copy <= copies; ++copy) {
        for (const QJsonValue &hintValue : originalHints) {
            QJsonObject hint = hintValue.toObject();
            hint.insert("key", hint.value("key").toString() + QString("_COPY%1").arg(copy));
            QJsonArray entries;
            for (const QJsonValue &entryValue : hint.value("settings").toArray()) {
                QJsonObject entry = entryValue.toObject();
                entry.insert("setting_id", newId(entry.value("setting_id"), copy));
                entries.append(entry);
            }
            hint.insert("settings", entries);
            // Only the original hint keeps its commands; the copies carry settings alone.
            hint.remove("commands");
            hints.append(hint);
        }
    }
    document.insert("display_hints", hints);
    QJsonArray filters = original.value("filters").toArray();
    const QJsonArray originalFilters = filters;
    for (int copy = 1; copy <= copies; ++copy) {
        for (const QJsonValue &filterValue : originalFilters) {
            QJsonObject filter = filterValue.toObject();
            QJsonArray activations;
            for (const QJsonValue &activationValue : filter.value("activated_by").toArray()) {
                QJsonObject activation = activationValue.toObject();
                // An activation without a setting id is copied as it is, since the insert would
                // otherwise add an id of 1000 * copy.
                if (activation.contains("setting_id"))
                    activation.insert("setting_id", newId(activation.value("setting_id"), copy));
                activations.append(activation);
            }
            filter.insert("activated_by", activations);
            QJsonObject blacklist = filter.value("blacklist").toObject();
            blacklist.insert("setting_id", newId(blacklist.value("setting_id"), copy));
            filter.insert("blacklist", blacklist);
            filters.append(filter);
        }
    }
    document.insert("filters", filters);
    return document;
}
