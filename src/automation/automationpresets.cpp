/*
 * Moves rows between the tool's own list and stored presets through saveRows, loadRows and
 * clearRows, which have to be set before loadStored, or the remembered preset is loaded without
 * its rows reaching the list. The ask methods only emit a dialog request; their work is done
 * later, in the handler of its answer. The rows belong to the preset in m_loaded, so New and Load
 * write it back before they switch. A new or copied preset reaches the database only with a later
 * writeBack.
 */
#include "automation/automationpresets.h"

#include "app/abstractappmanager.h"
#include "qmlmodels/listselectionobject.h"
#include "qmlmodels/questionobject.h"
#include "qmlmodels/textinputobject.h"
#include "storage/databasemanager.h"
#include "storage/dbkeyvalueitem.h"
#include "texts/translator.h"

// Both lists get the caller's parent as their own, not this object, so destroying this object does
// not by itself delete them.
AutomationPresets::AutomationPresets(int storageType, QObject* parent)
    : QObject(parent)
    , m_storageType(storageType)
    , m_source(new KeyValueItemList(parent))
    , m_sorted(new SortedKeyValueItemList(parent))
    , m_database(DatabaseManager::instance())
{
    m_sorted->setSourceModel(m_source);
}

void AutomationPresets::setLoaded(DbKeyValueItem* preset)
{
    // m_loaded turns null by itself when its preset is destroyed; a later call with null then
    // compares equal and emits nothing.
    if (m_loaded == preset)
        return;
    m_loaded = preset;
    emit loadedChanged(preset);
}

void AutomationPresets::loadStored(qint64 rememberedId)
{
    DbKeyValueItem* remembered = nullptr;
    if (m_database) {
        DbKeyValueItem prototype(m_storageType);
        const QList<AbstractDatabaseStorageItemInterface*> stored = m_database->loadStorageItems(&prototype);
        for (AbstractDatabaseStorageItemInterface* entry : stored) {
            auto* preset = dynamic_cast<DbKeyValueItem*>(entry);
            if (!preset) {
                delete entry;
                continue;
            }
            m_source->append(preset);
            // A negative id stands for no stored row: with -1 remembered, a preset whose id is -1
            // is passed over.
            if (!remembered && preset->storageId() == rememberedId && rememberedId >= 0)
                remembered = preset;
        }
    }
    if (remembered)
        load(remembered);
}

void AutomationPresets::writeBack()
{
    if (!m_loaded)
        return;
    if (saveRows)
        m_loaded->update_value(saveRows());
    if (m_database)
        m_database->saveStorageItem(m_loaded);
}

void AutomationPresets::load(DbKeyValueItem* preset)
{
    // The switch comes before loadRows, so a writeBack set off while the rows change goes to the
    // new preset. Loading the preset that is already loaded emits no signal but still reads its
    // rows again.
    setLoaded(preset);
    if (loadRows)
        loadRows(preset ? preset->value().toMap() : QVariantMap());
}

void AutomationPresets::adopt(DbKeyValueItem* preset)
{
    m_source->append(preset);
    load(preset);
}

void AutomationPresets::askNew(AbstractAppManager* manager, const std::function<void()>& created)
{
    if (!manager)
        return;
    Translator* texts = Translator::instance();
    auto* request = new TextInputObject(texts->strNew(), texts->strName(), this);
    connect(request, &TextInputObject::finished, this,
            [this, request, created](QuestionObject::Result result, const QString& text) {
                request->deleteLater();
                if (result != QuestionObject::R_Ok)
                    return;
                // The rows still belong to the old preset here, so they are saved before setLoaded
                // moves on and cleared only afterwards. Cleared first, the old preset would be
                // stored without them.
                writeBack();
                auto* preset = new DbKeyValueItem(m_storageType);
                preset->update_label(text);
                setLoaded(preset);
                if (clearRows)
                    clearRows();
                m_source->append(preset);
                if (created)
                    created();
            });
    emit manager->showTextInputDialog(request);
}

void AutomationPresets::askLoad(AbstractAppManager* manager, QWidget* parentWidget)
{
    if (!manager)
        return;
    Translator* texts = Translator::instance();
    auto* request = new ListSelectionObject(texts->strLoad(), ListSelectionObject::SM_SingleSelection, this);
    request->update_message(texts->strSelectAPreset());
    request->update_rows(m_source);
    request->update_customParent(parentWidget);
    connect(request, &ListSelectionObject::finishedSingle, this, [this, request](KeyValueItem* chosen) {
        request->deleteLater();
        auto* preset = qobject_cast<DbKeyValueItem*>(chosen);
        if (!preset || !m_source->contains(preset))
            return;
        // Saved before load replaces the rows; choosing the loaded preset again thus reads back
        // what was just saved.
        writeBack();
        load(preset);
    });
    emit manager->showListSelectionDialog(request);
}

void AutomationPresets::askSaveAs(AbstractAppManager* manager)
{
    if (!manager || !m_loaded)
        return;
    Translator* texts = Translator::instance();
    auto* request = new TextInputObject(texts->strSaveAs(), texts->strName(), this);
    connect(request, &TextInputObject::finished, this,
            [this, request](QuestionObject::Result result, const QString& text) {
                request->deleteLater();
                if (result != QuestionObject::R_Ok || !m_loaded)
                    return;
                auto* copy = new DbKeyValueItem(m_storageType);
                copy->loadFromStorage(m_loaded->saveToStorage());
                // The copy takes the rows as they are now. The loaded preset is not written back,
                // so edits since its last writeBack go to the copy alone.
                if (saveRows)
                    copy->update_value(saveRows());
                copy->update_label(text);
                adopt(copy);
            });
    emit manager->showTextInputDialog(request);
}

void AutomationPresets::askDelete(AbstractAppManager* manager, QWidget* parentWidget)
{
    if (!manager || !m_loaded)
        return;
    Translator* texts = Translator::instance();
    auto* request = new QuestionObject(texts->strDelete(), QuestionObject::naming(texts->strDeletePresetWarning(), m_loaded->label()),
                                       this);
    request->update_questionType(QuestionObject::QT_YesNo);
    request->update_customParent(parentWidget);
    connect(request, &QuestionObject::finished, this, [this, request](QuestionObject::Result result) {
        request->deleteLater();
        if (result != QuestionObject::R_Ok)
            return;
        if (DbKeyValueItem* preset = m_loaded) {
            if (m_database && preset->storageId() >= 0)
                m_database->removeStorageItem(preset);
            // Unloaded before it is removed: if the preset were destroyed first, m_loaded would
            // already be null and setLoaded would emit nothing.
            setLoaded(nullptr);
            if (m_source->contains(preset))
                m_source->remove(preset);
            else
                preset->deleteLater();
        }
        if (clearRows)
            clearRows();
    });
    emit manager->showQuestionDialog(request);
}
