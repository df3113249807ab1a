#pragma once

#include "camera/appconstants.h"
#include "drivers/hero3/settingslistitem.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVector>

class DateTimeField;
class GenericFieldList;
class GoProHero3Camera;
class Hero3ComboBoxField;

// The settings dialog of a HERO2/HERO3 camera: a choice field for each
// setting the tables shipped for its camera type name, kept on the value the
// status records report, and the card and date buttons after them. What the
// user chooses goes out as the camera's commands.
class Hero3SettingsForm : public QObject
{
    Q_OBJECT

public:
    explicit Hero3SettingsForm(GoProHero3Camera* camera);

    GenericFieldList* fields() const { return settingsList; }
    Hero3ComboBoxField* field(const QString& id) const { return settingFields.value(id); }
    QMap<QString, int> reportedValues() const { return settingValues; }

    // Reads the setting table of a camera type into the url and entry maps.
    void loadSettings(int cameraType);
    // Appends the dialog's fields named by the application-settings table.
    void loadJsonAppValues(int cameraType);
    // Takes the setting values of a status record: the tables of the camera
    // type are read on the first, then each choice field shows its value.
    void applyReportedSettings(int cameraType, const QVector<QPair<QString, int>>& settings);
    // Empties the dialog; the next status record reads the tables again.
    void clear();

private:
    void appendExtraFields();
    // Selects in each choice field the choice the camera last reported.
    void updateSettingFields();
    void choiceSelected(Hero3ComboBoxField* field, int index);
    // A choice the camera refused goes back to the value the camera reported.
    CommandCallback revertOnRefusal(Hero3ComboBoxField* field);
    void showCameraValue(Hero3ComboBoxField* field);
    void askBeforeDelete(const QString& title, const QString& question, const QString& command);
    void deleteLastFile();
    void deleteAllFiles();
    void sendCameraDate(DateTimeField* field);

    GoProHero3Camera* camera;
    // The tables are read once per connect, also when they yield nothing, so
    // a table that cannot be read does not add its fields on every poll.
    bool settingsLoaded = false;
    QMap<QString, QString> settingUrls;
    QMap<QString, int> settingValues;
    QMap<QString, SettingEntry> settingEntries;
    QMap<QString, Hero3ComboBoxField*> settingFields;
    QList<SettingsListItem*> settingItems;
    GenericFieldList* settingsList;
};
