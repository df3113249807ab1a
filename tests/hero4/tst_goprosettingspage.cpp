#include "drivers/hero4/goprohero5camera.h"
#include "drivers/hero4/goprosettingspage.h"
#include "formfield.h"
#include "qmlmodels/comboboxfield.h"
#include "qmlmodels/genericfieldlist.h"
#include "qmlmodels/keyvalueitemlist.h"
#include "testsupport.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <memory>

namespace {

const QByteArray HttpHead = "HTTP/1.0 200 OK\r\nContent-Type: application/json\r\n\r\n";

std::unique_ptr<GoProHero5Camera> connectedCamera(const QByteArray &description)
{
    auto camera = std::make_unique<GoProHero5Camera>(QStringLiteral("page"), CameraModel::GoPro_Hero_5, nullptr);
    camera->update_isTemporaryCamera(true);
    camera->update_ip(QStringLiteral("127.0.0.1"));
    camera->update_connectionState(AbstractCamera::CS_Connecting);
    camera->handleStatusReply(HttpHead + description, GoProHero4Camera::StatusRequest::SelfDescription);
    return camera;
}

// A status reply that sets every setting of the description to one of its
// options, chosen by the step, so that successive steps switch filters on
// and off all over the page.
QByteArray statusReply(const QJsonObject &description, int step)
{
    QJsonObject settings;
    int position = 0;
    for (const QJsonValue &mode : description.value("modes").toArray()) {
        for (const QJsonValue &setting : mode.toObject().value("settings").toArray()) {
            const QJsonArray options = setting.toObject().value("options").toArray();
            if (options.isEmpty())
                continue;
            const int pick = (step * (position++ % 3 + 1)) % options.size();
            settings.insert(setting.toObject().value("id").toVariant().toString(),
                            options.at(pick).toObject().value("value"));
        }
    }
    QJsonObject status;
    for (int id = 1; id <= 80; ++id)
        status.insert(QString::number(id), id == 10 ? 0 : id);
    return HttpHead + QJsonDocument(QJsonObject{{"status", status}, {"settings", settings}}).toJson(QJsonDocument::Compact);
}

// A description of as many select fields, of three options each; while an
// even field holds its first option, the next field offers no third.
QByteArray manySelectFields(int count)
{
    QJsonArray settings, hints, filters;
    const QJsonArray options{QJsonObject{{"display_name", "A"}, {"value", 0}},
                             QJsonObject{{"display_name", "B"}, {"value", 1}},
                             QJsonObject{{"display_name", "C"}, {"value", 2}}};
    for (int i = 0; i < count; ++i) {
        const int id = 100 + i;
        settings.append(QJsonObject{{"id", id}, {"display_name", QString("Setting %1").arg(i)}, {"options", options}});
        hints.append(QJsonObject{{"setting_id", id}, {"widget_type", "select"}});
        if (i % 2 == 0)
            filters.append(QJsonObject{{"activated_by", QJsonArray{QJsonObject{{"setting_id", id}, {"setting_value", 0}}}},
                                       {"blacklist", QJsonObject{{"setting_id", id + 1}, {"values", QJsonArray{2}}}}});
    }
    const QJsonObject section{{"key", "GPCAMERA_GROUP_VIDEO"}, {"display_name", "Video"}, {"settings", hints}};
    const QJsonObject description{{"modes", QJsonArray{QJsonObject{{"value", 0}, {"settings", settings}}}},
                                  {"display_hints", QJsonArray{section}},
                                  {"filters", filters}};
    return QJsonDocument(description).toJson(QJsonDocument::Compact);
}

// What the user sees of every field: visibility, and for a select field its
// rows, its choice and what a button combination sends.
QStringList pageText(GenericFieldList *page)
{
    QStringList text;
    for (GenericField *field : page->items()) {
        QString line = field->label() + (field->visible() ? " shown" : " hidden");
        if (auto *combo = qobject_cast<ComboBoxField *>(field)) {
            QStringList rows;
            for (KeyValueItem *row : combo->rows()->items())
                rows << row->label() + "=" + row->value().toString();
            line += " [" + rows.join(", ") + "] at " + QString::number(combo->currentIndex());
            QStringList payload;
            const QOrderedVariantMap sent = combo->payload();
            for (const QString &key : sent.keys())
                payload << key + "->" + sent.value(key).toString();
            line += " sends " + payload.join(", ");
        }
        text << line;
    }
    return text;
}

} // namespace

class TestGoProSettingsPage : public QObject
{
    Q_OBJECT

private slots:
    void repliesLeaveThePageAsAFreshReadWould();
    void fieldsShowAndHideWithTheirAvailability();
    void largePagesCatchUpOverTurns();
};

// The page keeps its fields and rows between replies and edits only what a
// reply changed; after every reply it must show what a camera that read only
// that reply shows.
void TestGoProSettingsPage::repliesLeaveThePageAsAFreshReadWould()
{
    QFile file(TestSupport::dataPath(QStringLiteral("camera-replies/gpControl-HERO5Black.json")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QJsonObject description = QJsonDocument::fromJson(bytes).object();
    auto camera = connectedCamera(bytes);
    QCOMPARE(camera->connectionState(), AbstractCamera::CS_Connected);

    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
    for (GenericField *field : camera->settingsPage()->items()) {
        if (auto *combo = qobject_cast<ComboBoxField *>(field))
            testers.push_back(std::make_unique<QAbstractItemModelTester>(combo->rows()));
    }
    QVERIFY(!testers.empty());

    QStringList before;
    int stepsThatChangedRows = 0;
    for (int step : {0, 1, 2, 1, 3, 0, 4, 4, 2, 5, 0}) {
        const QByteArray reply = statusReply(description, step);
        camera->handleStatusReply(reply, GoProHero4Camera::StatusRequest::Status);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto fresh = connectedCamera(bytes);
        fresh->handleStatusReply(reply, GoProHero4Camera::StatusRequest::Status);
        const QStringList shown = pageText(camera->settingsPage());
        QCOMPARE(shown, pageText(fresh->settingsPage()));
        QStringList rowsOnly = shown;
        rowsOnly.replaceInStrings(QRegularExpression(" at -?\\d+ sends .*"), QString());
        if (!before.isEmpty() && rowsOnly != before)
            ++stepsThatChangedRows;
        before = rowsOnly;
    }
    // The filters of the description took options away and gave them back.
    QVERIFY(stepsThatChangedRows >= 3);
}

// A field hides when a filter leaves its setting no option, or when its
// protune setting is off, and shows again when that changes; each reply
// below changes one of the two and leaves the other field as it was.
void TestGoProSettingsPage::fieldsShowAndHideWithTheirAvailability()
{
    const QByteArray description = R"({
      "modes": [{"value": 0, "settings": [
         {"id": 2, "display_name": "Resolution", "options": [{"display_name": "4K", "value": 1}, {"display_name": "1080", "value": 9}]},
         {"id": 3, "display_name": "FPS", "options": [{"display_name": "30", "value": 8}, {"display_name": "60", "value": 5}]},
         {"id": 10, "display_name": "Protune", "options": [{"display_name": "ON", "value": 1}, {"display_name": "OFF", "value": 0}]}]}],
      "commands": [{"key": "GPCAMERA_VIDEO_PROTUNE_RESET_TO_DEFAULT", "display_name": "Reset", "url": "/r", "widget_type": "button"}],
      "display_hints": [{"key": "GPCAMERA_GROUP_VIDEO", "display_name": "Video",
         "settings": [{"setting_id": 2, "widget_type": "select"}, {"setting_id": 3, "widget_type": "select"},
                      {"setting_id": 10, "widget_type": "toggle"}],
         "commands": [{"command_key": "GPCAMERA_VIDEO_PROTUNE_RESET_TO_DEFAULT"}]}],
      "filters": [{"activated_by": [{"setting_id": 2, "setting_value": 1}], "blacklist": {"setting_id": 3, "values": [8, 5]}}]})";
    auto camera = connectedCamera(description);
    GenericField *fps = fieldLabelled(camera->settingsPage(), "FPS");
    GenericField *reset = fieldLabelled(camera->settingsPage(), "Reset");
    QVERIFY(fps && reset);

    struct Step
    {
        const char *settings;
        bool fpsShown;
        bool resetShown;
    };
    const Step steps[] = {
        {R"("2": 9, "3": 8, "10": 1)", true, true},
        {R"("2": 1, "3": 8, "10": 1)", false, true},
        {R"("2": 1, "3": 8, "10": 0)", false, false},
        {R"("2": 9, "3": 8, "10": 0)", true, false},
        {R"("2": 9, "3": 8, "10": 1)", true, true},
        {R"("2": 1, "3": 8, "10": 0)", false, false},
        // A reply that changes nothing leaves both as they are.
        {R"("2": 1, "3": 8, "10": 0)", false, false},
    };
    for (const Step &step : steps) {
        const QByteArray reply = HttpHead + R"({"status": {}, "settings": {)" + step.settings + "}}";
        camera->handleStatusReply(reply, GoProHero4Camera::StatusRequest::Status);
        QVERIFY2(fps->visible() == step.fpsShown, step.settings);
        QVERIFY2(reset->visible() == step.resetShown, step.settings);
    }
}

// A page of more select fields than one turn takes catches up over the next
// turns, so the window keeps turning; a reply that comes before it caught up
// (the first fields built from the first reply, the last from none) leaves
// the page as a fresh read of that reply does.
void TestGoProSettingsPage::largePagesCatchUpOverTurns()
{
    const int count = int(GoProSettingsPage::SelectFieldsPerTurn) * 2 + 50;
    const QByteArray bytes = manySelectFields(count);
    const QJsonObject description = QJsonDocument::fromJson(bytes).object();
    auto camera = connectedCamera(bytes);
    const QList<GenericField *> fields = camera->settingsPage()->items();
    QCOMPARE(fields.size(), count);
    auto *last = qobject_cast<ComboBoxField *>(fields.last());
    QVERIFY(last);

    camera->handleStatusReply(statusReply(description, 1), GoProHero4Camera::StatusRequest::Status);
    QCOMPARE(last->rows()->count(), 0);
    const QByteArray latest = statusReply(description, 2);
    camera->handleStatusReply(latest, GoProHero4Camera::StatusRequest::Status);
    auto fresh = connectedCamera(bytes);
    fresh->handleStatusReply(latest, GoProHero4Camera::StatusRequest::Status);
    auto *freshLast = qobject_cast<ComboBoxField *>(fresh->settingsPage()->items().last());
    QTRY_VERIFY(last->rows()->count() > 0 && freshLast->rows()->count() > 0);
    QCOMPARE(pageText(camera->settingsPage()), pageText(fresh->settingsPage()));
}

QTEST_MAIN(TestGoProSettingsPage)
#include "tst_goprosettingspage.moc"
