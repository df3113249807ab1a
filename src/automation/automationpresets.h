#pragma once

#include "qmlmodels/keyvalueitemlist.h"
#include "qmlmodels/sortedkeyvalueitemlist.h"
#include "storage/dbkeyvalueitem.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class AbstractAppManager;
class DatabaseManager;

// The named presets of one automation tool in the database (exposure series
// or scripts): the list of them, the one loaded, and the New, Load, Save as
// and Delete commands with their dialogs. The tool's own list of entries is
// reached through the three functions its controller sets.
class AutomationPresets : public QObject
{
    Q_OBJECT

public:
    AutomationPresets(int storageType, QObject* parent);

    KeyValueItemList* source() const { return m_source; }
    SortedKeyValueItemList* sorted() const { return m_sorted; }
    DbKeyValueItem* loaded() const { return m_loaded; }
    int storageType() const { return m_storageType; }

    std::function<QVariantMap()> saveRows;
    std::function<void(const QVariantMap&)> loadRows;
    std::function<void()> clearRows;

    // Reads every stored preset of the tool; the one with the remembered id
    // becomes the loaded one.
    void loadStored(qint64 rememberedId);
    // Puts the list's rows into the loaded preset and stores it.
    void writeBack();
    // Makes a preset the loaded one and reads its rows into the list.
    void load(DbKeyValueItem* preset);
    // Adds a preset that is not yet stored and loads it.
    void adopt(DbKeyValueItem* preset);

    void askNew(AbstractAppManager* manager, const std::function<void()>& created);
    void askLoad(AbstractAppManager* manager, QWidget* parentWidget);
    void askSaveAs(AbstractAppManager* manager);
    void askDelete(AbstractAppManager* manager, QWidget* parentWidget);

signals:
    void loadedChanged(DbKeyValueItem* loaded);

private:
    void setLoaded(DbKeyValueItem* preset);

    int m_storageType;
    KeyValueItemList* m_source;
    SortedKeyValueItemList* m_sorted;
    QPointer<DbKeyValueItem> m_loaded;
    QPointer<DatabaseManager> m_database;
};
