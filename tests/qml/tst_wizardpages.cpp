/*
 * Walks the add-camera wizard in the application's window, from the model list through Wifi and
 * pairing to a connected camera, with a local simulator answering as the camera. Each step's page
 * carries an instruction object, and the tests know a page by that object's title, fields or
 * identity. The window, the simulator and the camera list are shared by the tests. cleanup()
 * closes the pages but leaves the camera list alone, and Qt Test runs the slots in the order they
 * are declared, so the tests that expect an empty list must stay above the one that adds a camera.
 */
#include "formfield.h"
#include "quickpagetest.h"
#include "urlrecorder.h"

#include "app/addcamerahelper.h"
#include "app/addcamerainstruction.h"
#include "app/selectcameramodelhelper.h"
#include "camera/cameralistmodel.h"
#include "camera/cameramodellist.h"
#include "camerasimulator.h"
#include "drivers/hero4/goprohero4camera.h"
#include "platform/ios/fakewifibackend.h"
#include "qmlmodels/genericfield.h"
#include "qmlmodels/genericfieldlist.h"
#include "testsupport.h"
#include "texts/translator.h"

#include <QDesktopServices>
#include <QPointer>

using namespace QuickPageTest;

namespace {

// The wizard makes its camera through the driver table; this driver's
// camera talks to the simulator on loopback instead of 10.5.5.9.
CameraSimulator* simulator = nullptr;

// Reads the simulator pointer when the wizard asks for a camera, so the pointer must be set, and
// the simulator started, before a model is chosen.
AbstractCamera* simulatedHero4(const QString& name, CameraModel::ModelId modelId, QObject* parent)
{
    auto* camera = new GoProHero4Camera(name, modelId, parent);
    camera->update_ip(simulator->address().toString());
    // The two sides name the ports differently: the camera port is the simulator's HTTP port,
    // preview goes to its keep-alive port, pairing to its HTTPS port and power-on to its wol port.
    camera->update_cameraPort(simulator->httpPort());
    camera->update_mediaPort(simulator->mediaPort());
    camera->update_previewPort(simulator->keepAlivePort());
    camera->update_pairingPort(simulator->httpsPort());
    camera->update_powerOnPort(simulator->wolPort());
    return camera;
}

} // namespace

// Every page of the add-camera wizard, driven with the mouse and the
// keyboard on the application's own window, against a simulated camera on
// loopback: the road a user takes from the model list to a connected camera.
class TestWizardPages : public QObject
{
    Q_OBJECT

    MainWindow m_main;
    CameraSimulator m_sim;
    UrlRecorder m_urls;

    QObject* stack() const { return m_main.window->findChild<QObject*>(QStringLiteral("stackView")); }
    int depth() const { return stack()->property("depth").toInt(); }
    QQuickItem* page() const { return stack()->property("currentItem").value<QQuickItem*>(); }
    // False while a page is moving in or out. The tests wait for it before they click, as a moving
    // page could be missed.
    bool settled() const { return !stack()->property("busy").toBool(); }
    // Searches the current page only, so an item on a covered page is not found. Null stands for
    // "not there", which footer() and the negative checks rely on.
    QQuickItem* item(const char* name) const { return findItem(page(), QString::fromLatin1(name)); }

    // Null when there is no page, or when the page's property is missing or of another type, so
    // the waiting conditions test it before they use it.
    AddCameraInstruction* instruction() const
    {
        return page() ? page()->property("instruction").value<AddCameraInstruction*>() : nullptr;
    }

    // The page of this title, once the stack has come to rest on it.
    bool waitForPage(const QString& title)
    {
        // The order of the conditions matters: instruction() is tested before its title is read. A
        // timeout gives false, which the caller has to check.
        return QTest::qWaitFor([&] { return settled() && instruction() && instruction()->title() == title; },
                               TestTime::ms(5000));
    }

    // Which of the footer's buttons the page shows, in their order.
    QStringList footer() const
    {
        // The order of the result comes from this list of names, not from the positions on the
        // screen.
        QStringList shown;
        for (const char* name : {"btnBack", "btnCancel", "btnHelp", "btnNext"}) {
            if (item(name))
                shown << QString::fromLatin1(name);
        }
        return shown;
    }

    // Reads the instruction without a null check, so a polling condition must put instruction() in
    // front of it.
    GenericField* field(const QString& label) const
    {
        return fieldLabelled(instruction()->fields(), label);
    }

    // The editor of a field on the fields page.
    QQuickItem* editorOf(GenericField* wanted) const
    {
        QQuickItem* list = item("fieldsView");
        if (!list || !wanted)
            return nullptr;
        // A list view creates items only for the rows near its visible part, so the wanted row is
        // first brought into view, or its editor might not exist. The 1 is ListView.Center.
        const int row = instruction()->fields()->items().indexOf(wanted);
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 1));
        return findRowEditor(list, wanted);
    }

    // Knows a row by the field object it holds, not by its label, so two rows with equal labels
    // cannot be confused. An item without that property reads as null; wanted must therefore not
    // be null, which editorOf() makes sure of.
    static QQuickItem* findRowEditor(QQuickItem* root, GenericField* wanted)
    {
        const auto children = root->childItems();
        for (QQuickItem* child : children) {
            if (child->property("field").value<GenericField*>() == wanted)
                return findItem(child, QStringLiteral("editor"));
            if (QQuickItem* found = findRowEditor(child, wanted))
                return found;
        }
        return nullptr;
    }

    // Wants the exact text and looks at an item before its children, so a button that carries the
    // text is found before the label inside it.
    static QQuickItem* findText(QQuickItem* root, const QString& text)
    {
        const auto children = root->childItems();
        for (QQuickItem* child : children) {
            if (child->isVisible() && child->property("text").toString() == text)
                return child;
            if (QQuickItem* found = findText(child, text))
                return found;
        }
        return nullptr;
    }

    void openWizard()
    {
        click(findItem(m_main.window->contentItem(), QStringLiteral("btnAddNewCamera")));
        QTRY_VERIFY(settled() && item("listView"));
    }

private slots:
    void initTestCase()
    {
        CameraSimulator::Options options;
        options.selfDescriptionFile = TestSupport::dataPath(QStringLiteral("camera-replies/gpControl-Hero4Black.json"));
        QString error;
        QVERIFY2(m_sim.start(options, &error), qPrintable(error));
        // Set only after the start has succeeded, because the driver copies the address and the
        // ports from here.
        simulator = &m_sim;
        m_urls.install();
        // A desktop whose NetworkManager can join networks, whatever this machine has.
        FakeWifiBackend::install();
        QVERIFY(m_main.open());
        // After the start-up's own drivers, which it replaces.
        AbstractCamera::registerDriver({CameraModel::GoPro_Hero_4}, &simulatedHero4);
    }

    // QDesktopServices holds on to its handler object until told otherwise, and the recorder is
    // destroyed together with this test object.
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }

    void cleanup()
    {
        emit m_main.manager()->requestAllSubViewsClose();
        QTRY_COMPARE(depth(), 1);
        QTRY_VERIFY(settled());
    }

    void modelListOffersEveryModelAndCancelReportsNone()
    {
        openWizard();
        QCOMPARE(footer(), QStringList{"btnCancel"});
        // The buttons are named after the numeric value of the model's id.
        QVERIFY(item(qPrintable(QStringLiteral("modelButton_%1").arg(CameraModel::GoPro_Hero_4))));
        // The helper is looked for below the window first and then below the manager, so the test
        // does not depend on which of them is its parent.
        auto* helper = m_main.window->findChild<SelectCameraModelHelper*>();
        if (!helper)
            helper = m_main.manager()->findChild<SelectCameraModelHelper*>();
        QVERIFY(helper);
        QPointer<SelectCameraModelHelper> guarded = helper;
        QSignalSpy finished(helper, &SelectCameraModelHelper::finished);

        click(item("btnCancel"));
        QCOMPARE(finished.count(), 1);
        // Cancel still reports an end, exactly once, with NoModel as the choice. The helper is
        // then deleted and no camera has been added.
        QCOMPARE(finished.first().at(0).value<CameraModel::ModelId>(), CameraModel::NoModel);
        QTRY_COMPARE(depth(), 1);
        QTRY_VERIFY(!guarded);
        QVERIFY(CameraListModel::instance()->cameras().isEmpty());
    }

    void cancelOnAnInstructionPageAddsNoCamera()
    {
        openWizard();
        click(item(qPrintable(QStringLiteral("modelButton_%1").arg(CameraModel::GoPro_Hero_4))));
        QTRY_VERIFY(settled() && instruction());
        // Taken from the page before the click, since the page is gone afterwards. The QPointer
        // then shows that the cancel deleted the helper too.
        QPointer<AddCameraHelper> helper = page()->property("helper").value<AddCameraHelper*>();
        QVERIFY(helper);
        click(item("btnCancel"));
        QTRY_COMPARE(depth(), 1);
        QTRY_VERIFY(!helper);
        QVERIFY(CameraListModel::instance()->cameras().isEmpty());
    }

    // A page shows what its instruction offers: the footer's buttons, a
    // list page's numbered points, a swipe page's pictures.
    void pageShowsWhatItsInstructionOffers_data()
    {
        // The page type travels as an int and is cast back in the test. Cancel is expected in each
        // row, and the other buttons follow the values: true, false and a link give Back, Cancel
        // and Help, but no Next.
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("hasPrevious");
        QTest::addColumn<bool>("hasNext");
        QTest::addColumn<QString>("videoLink");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("list, first page") << int(AddCameraInstruction::PT_List) << false << true << QString()
                                          << QStringList{"btnCancel", "btnNext"};
        QTest::newRow("list with help, last page")
            << int(AddCameraInstruction::PT_List) << true << false << QStringLiteral("https://example.invalid/how")
            << QStringList{"btnBack", "btnCancel", "btnHelp"};
        QTest::newRow("one picture without an image")
            << int(AddCameraInstruction::PT_Swipe) << true << true << QString()
            << QStringList{"btnBack", "btnCancel", "btnNext"};
    }

    void pageShowsWhatItsInstructionOffers()
    {
        QFETCH(int, type);
        QFETCH(bool, hasPrevious);
        QFETCH(bool, hasNext);
        QFETCH(QString, videoLink);
        QFETCH(QStringList, buttons);
        auto* helper = new AddCameraHelper(this);
        auto* shown = new AddCameraInstruction(AddCameraInstruction::PageType(type), helper);
        shown->update_title(QStringLiteral("Steps"));
        shown->update_hasPrevious(hasPrevious);
        shown->update_hasNext(hasNext);
        shown->update_videoLink(videoLink);
        // Points and a picture are set for both page types, so each page has to pick out what
        // belongs to its type: a list page counts 3 points, a swipe page 1 dot.
        shown->update_descriptionPoints({QStringLiteral("Turn it on"), QStringLiteral("Open Wireless"),
                                         QStringLiteral("Choose App")});
        shown->screenshots()->append(new Screenshot(QString(), QStringLiteral("Only words here"), nullptr));
        emit m_main.manager()->showAddCameraInstruction(shown, helper);
        QVERIFY(waitForPage(QStringLiteral("Steps")));
        QCOMPARE(footer(), buttons);
        if (type == AddCameraInstruction::PT_List) {
            QTRY_COMPARE(item("pointsView")->property("count").toInt(), 3);
        } else {
            QTRY_COMPARE(item("indicator")->property("count").toInt(), 1);
            // A picture without an image shows its words but no number.
            QVERIFY(!item("numberSquare"));
            QVERIFY(findText(page(), QStringLiteral("Only words here")));
        }
        if (!videoLink.isEmpty()) {
            click(item("btnHelp"));
            // The whole list is compared and is not cleared in these tests, so this also fails if
            // an earlier step opened an address.
            QTRY_COMPARE(m_urls.urls, QList<QUrl>{QUrl(videoLink)});
        }
        // However many pages it had open, the helper's end closes them and
        // deletes it once.
        QPointer<AddCameraHelper> guarded = helper;
        emit helper->finished();
        QTRY_COMPARE(depth(), 1);
        QTRY_VERIFY(!guarded);
    }

    // Model, instructions, Wifi, the manual join (there and back), pairing
    // with the camera's PIN, the name: the camera is listed and connected.
    void everyPageFromTheModelToAConnectedCamera()
    {
        // Labels and titles are compared with the translator's own texts, so the test does not
        // depend on the language in use.
        const Translator* t = Translator::instance();
        openWizard();
        click(item(qPrintable(QStringLiteral("modelButton_%1").arg(CameraModel::GoPro_Hero_4))));

        // The camera's own steps, a numbered picture each, one dot per
        // picture; a dot turns to its picture. The first page has no Back.
        QTRY_VERIFY(settled() && item("view"));
        AddCameraInstruction* first = instruction();
        QCOMPARE(first->pageType(), AddCameraInstruction::PT_Swipe);
        QCOMPARE(findItem(page(), QStringLiteral("lblHeadline"))->property("text").toString(), first->title());
        QCOMPARE(footer(), (QStringList{"btnCancel", "btnNext"}));
        QQuickItem* view = item("view");
        QQuickItem* indicator = item("indicator");
        const int pictures = first->screenshots()->rowCount();
        // With a single picture the last dot would also be the first, and the click below would
        // prove nothing.
        QVERIFY(pictures > 1);
        QTRY_COMPARE(view->property("count").toInt(), pictures);
        QCOMPARE(indicator->property("count").toInt(), pictures);
        QVERIFY(item("numberSquare"));
        QCOMPARE(view->property("currentIndex").toInt(), 0);
        // The position of the dot is worked out from the indicator's size, which is not final
        // until the layout is done.
        waitUntilPlaced(indicator);
        // Two pixels inside the right padding, at half height, lies on the last dot: a width of
        // 100 and a padding of 10 give x = 88.
        const QPointF lastDot(indicator->width() - indicator->property("rightPadding").toReal() - 2,
                              indicator->height() / 2);
        QTest::mouseClick(m_main.window, Qt::LeftButton, Qt::NoModifier, indicator->mapToScene(lastDot).toPoint());
        QTRY_COMPARE(view->property("currentIndex").toInt(), pictures - 1);
        // Kept from the first page on, to see at the very end that a finished wizard deletes its
        // helper.
        QPointer<AddCameraHelper> helper = page()->property("helper").value<AddCameraHelper*>();
        click(item("btnNext"));

        // The Wifi form: without the automatic join the page offers Next.
        QTRY_VERIFY(settled() && item("fieldsView") && instruction() != first);
        GenericField* automatic = field(t->strEnableAutomaticWifi());
        QVERIFY(automatic);
        // The automatic join is on at first, and while it is on there is no Next. The click
        // switches it off and the button appears.
        QVERIFY(!item("btnNext"));
        click(editorOf(automatic));
        QTRY_VERIFY(!automatic->property("checked").toBool());
        QTRY_VERIFY(item("btnNext"));
        // Compared by identity later: Back must bring up this same object, not a new one with the
        // same fields.
        AddCameraInstruction* wifi = instruction();
        click(item("btnNext"));

        // The manual join; Back returns to the Wifi form as it was left.
        QVERIFY(waitForPage(t->strManualWifiConnect()));
        QCOMPARE(footer(), (QStringList{"btnBack", "btnCancel", "btnNext"}));
        click(item("btnBack"));
        QTRY_VERIFY(settled() && instruction() == wifi);
        QVERIFY(!automatic->property("checked").toBool());
        click(item("btnNext"));
        QVERIFY(waitForPage(t->strManualWifiConnect()));
        // Next shows the pictures one by one, then goes on.
        QQuickItem* manualView = item("view");
        QVERIFY(manualView);
        // Read before the loop, since the last key press leaves the page. With 3 pictures the loop
        // waits for index 0, 1 and 2 and presses Next at each; the third press goes on to the next
        // page.
        const int manualPictures = manualView->property("count").toInt();
        for (int shown = 0; shown < manualPictures; ++shown) {
            QTRY_COMPARE(manualView->property("currentIndex").toInt(), shown);
            // Here Next is worked by keyboard: it gets the focus as if by Tab, and Space presses
            // it.
            item("btnNext")->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(m_main.window, Qt::Key_Space);
        }

        // Pairing: the PIN the camera shows, typed into its field.
        QTRY_VERIFY(settled() && instruction() && field(t->strPairCamera()));
        GenericField* pinField = nullptr;
        for (GenericField* candidate : instruction()->fields()->items()) {
            // The field is found by its type and the start of its label, so the rest of the label
            // may change.
            if (candidate->fieldType() == GenericField::FT_TextInput && candidate->label().startsWith("PIN"))
                pinField = candidate;
        }
        QVERIFY(pinField);
        QQuickItem* pinEditor = findItem(editorOf(pinField), QStringLiteral("textField"));
        click(pinEditor);
        QTRY_VERIFY(pinEditor->hasActiveFocus());
        typeText(m_main.window, m_sim.pin());
        // Tab leaves the editor. The test then waits until the field itself holds the PIN, so that
        // pairing does not start with an older text.
        QTest::keyClick(m_main.window, Qt::Key_Tab);
        QTRY_COMPARE(pinField->property("text").toString(), m_sim.pin());
        // Keeps the dialogs shown during pairing. If the name page does not come, the failure text
        // quotes the last message, its second argument, with line breaks turned into spaces.
        QSignalSpy messages(m_main.manager(), &AbstractManager::showMessageDialog);
        click(editorOf(field(t->strPairCamera())));

        // The name, and the camera on its own page, connected.
        QTRY_VERIFY2_WITH_TIMEOUT(settled() && instruction() && field(t->strSetName()),
                                  qPrintable(messages.isEmpty() ? QStringLiteral("no message")
                                                                : messages.last().at(1).toString().replace(QLatin1Char('\n'), QLatin1Char(' '))),
                                  15000);
        // Nothing is typed for the name, so the camera is added with the one already in the form.
        click(editorOf(field(t->strSetName())));
        // Adding and connecting need several exchanges with the simulator, so the waits are longer
        // than the usual five seconds.
        QTRY_COMPARE_WITH_TIMEOUT(CameraListModel::instance()->cameras().size(), 1, 15000);
        AbstractCamera* camera = CameraListModel::instance()->cameras().constFirst();
        QTRY_COMPARE_WITH_TIMEOUT(camera->connectionState(), AbstractCamera::CS_Connected, 15000);
        QTRY_VERIFY(settled() && findItem(page(), QStringLiteral("functionTile_0")));
        QTRY_VERIFY(!helper);
        // Shows that the camera has really asked the simulator for its status, and not just
        // changed its own state.
        QTRY_VERIFY(!m_sim.requestsTo("/gp/gpControl/status").isEmpty());
        // Ends the connection while the simulator is still running. The camera itself stays in the
        // list.
        camera->disconnectFromCamera();
    }
};

QTEST_MAIN(TestWizardPages)
#include "tst_wizardpages.moc"
