/*
 * Drives the application's real window with synthetic keys and checks after them where the focus
 * is, how it is marked and what the keys brought about. openers() maps a name to a function that
 * opens a page or dialog. A test calls it, waits with waitForPage() or openedDialog(), sends keys
 * through key() and judges the focus with checkStop(), which walk() repeats for a whole Tab round.
 * One window and one registered camera serve all tests, so cleanup() has to bring both back to the
 * main page and the disconnected state. Request objects handed to the application are collected by
 * keep() and deleted after the views that show them have closed.
 */
#include "quickpagetest.h"

#include "testcamera.h"
#include "testmediaitem.h"
#include "app/addcamerainstruction.h"
#include "app/automationhelper.h"
#include "app/screenshotlist.h"
#include "camera/cameralistmodel.h"
#include "media/mediadownloaditem.h"
#include "media/mediadownloadmanager.h"
#include "media/mediaitemmodel.h"
#include "qmlmodels/buttonfield.h"
#include "qmlmodels/checkboxfield.h"
#include "qmlmodels/comboboxfield.h"
#include "qmlmodels/datetimefield.h"
#include "qmlmodels/doubleinputfield.h"
#include "qmlmodels/genericfieldlist.h"
#include "qmlmodels/intinputfield.h"
#include "qmlmodels/keyvalueitem.h"
#include "qmlmodels/keyvalueitemlist.h"
#include "qmlmodels/listselectionobject.h"
#include "qmlmodels/progressobject.h"
#include "qmlmodels/questionobject.h"
#include "qmlmodels/textinputfield.h"
#include "qmlmodels/textinputobject.h"
#include "qmlmodels/timefield.h"
#include "settings/globalsettings.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QQmlIncubationController>
#include <QSignalSpy>
#include <functional>
#include <tuple>

using namespace QuickPageTest;

// Every page and dialog walked by keyboard alone in the application's own
// window, at a laptop's and a full-HD screen's size: each Tab lands on a
// control that is in sight, enabled and marked by the focus ring, with no
// picture painted at its size, and the walk comes round to its first control
// without losing a stop. Then the keys of the dialogs, and the focus that a
// control's own action takes from it.
class TestKeyboardWalk : public QObject
{
    Q_OBJECT

    MainWindow m_main;
    // Created once in initTestCase() as a child of this object and shared by the tests. Tests
    // change its connection, recording state and media, and cleanup() resets the connection and
    // the media. Its list of calls is cleared by a test just before the key whose effect it wants
    // to see.
    TestCamera* m_camera = nullptr;
    // Owns the objects registered through keep(). They must outlive the pages and dialogs that
    // show them, so they are deleted as the last step of cleanup().
    QList<QObject*> m_requests;
    // Full paths of the files storeLocalFile() wrote into the download folder. cleanup() removes
    // them, because a file left over would break the next test that expects one entry in the local
    // media grid.
    QStringList m_localFiles;

    // A laptop's and a full-HD screen's window.
    static QList<QSize> windowSizes() { return { QSize(1366, 768), QSize(1920, 1080) }; }
    // QSize(1366, 768) becomes "1366x768", which serves in the names of test rows and of saved
    // pictures.
    static QByteArray sizeName(const QSize& size) { return QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height()); }

    // Looked up by object name at each call, which works only once initTestCase() has opened the
    // window.
    QQuickItem* stack() const { return m_main.window->findChild<QQuickItem*>(QStringLiteral("stackView")); }
    // 1 means the main page alone. A page opened from there gives 2, and one opened above that
    // gives 3.
    int depth() const { return stack()->property("depth").toInt(); }
    // Read anew at each use, because opening or leaving a page changes it. Tests wait with
    // waitForPage() first, so that no transition is still running.
    QQuickItem* currentPage() const { return stack()->property("currentItem").value<QQuickItem*>(); }
    // This can be an editor inside a control instead of the control itself, which is why callers
    // compare tabStopOf(focused()) when they mean the control. It is null when nothing has the
    // focus.
    QQuickItem* focused() const { return m_main.window->activeFocusItem(); }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The press and release go to the window, not to an item, so the scene delivers them to
        // whatever has the focus, as for a real keyboard.
        QTest::keyClick(m_main.window, Qt::Key(key), modifiers);
    }

    // Registers a heap object for deletion in cleanup() and returns it with its own type, so that
    // it can be created inside the argument list of a signal. An object given here must not be
    // deleted elsewhere or registered twice, or cleanup() would delete it again.
    template <typename T>
    T* keep(T* request)
    {
        m_requests.append(request);
        return request;
    }

    static bool isRing(const QQuickItem* item)
    {
        // The QML engine gives a type defined in QML a class name with a running number behind
        // "_QMLTYPE", so only the beginning of the name is stable enough to compare.
        return QByteArray(item->metaObject()->className()).startsWith("FocusRing_QMLTYPE");
    }

    // QQuickItem::opacity() is an item's own value, so the values up to the root are multiplied.
    // An item at 1 inside a parent at 0.5 is shown at 0.5.
    static qreal shownOpacity(const QQuickItem* item)
    {
        qreal opacity = 1;
        for (; item; item = item->parentItem())
            opacity *= item->opacity();
        return opacity;
    }

    // Adds the shown rings below and including the item to the list, parents before children. The
    // list is not cleared first.
    static void collectRings(QQuickItem* item, QList<QQuickItem*>& rings)
    {
        // isVisible() already takes the parents into account, so nothing below a hidden item can
        // be shown and the whole branch is left out.
        if (!item->isVisible())
            return;
        // A ring still fading in or out does not count. Callers that look while an animation may
        // run therefore retry, whereas walk() looks straight after the key and needs the ring at
        // once.
        if (isRing(item) && shownOpacity(item) > 0.99)
            rings.append(item);
        const auto children = item->childItems();
        for (QQuickItem* child : children)
            collectRings(child, rings);
    }

    // The point lies inside every ancestor that clips: not scrolled away.
    static bool inSight(QQuickItem* item, QQuickWindow* window)
    {
        // Scene coordinates make the rectangle comparable with the window and with each ancestor,
        // whatever the scroll position or scale between them.
        const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        // Only the centre has to be inside. In a window 1366 wide, a ring 100 wide at x 1300 has
        // its centre at 1350 and passes, although its right edge lies at 1400. An item without
        // width or height never passes.
        if (rect.isEmpty() || !QRectF(0, 0, window->width(), window->height()).contains(rect.center()))
            return false;
        // A row scrolled out of a list can still lie within the window, so the ancestors that clip
        // are asked too. Those that do not clip cannot hide the item and are skipped.
        for (QQuickItem* it = item->parentItem(); it; it = it->parentItem()) {
            if (it->clip() && !it->mapRectToScene(QRectF(0, 0, it->width(), it->height())).contains(rect.center()))
                return false;
        }
        return shownOpacity(item) > 0.99;
    }

    // The control that Tab gave the focus to: the focused item, or the
    // control whose inner editor took it.
    static QQuickItem* tabStopOf(QQuickItem* item)
    {
        // The climb starts at the item itself, so a control that holds the focus directly is its
        // own stop. It ends with null for a null item or when no ancestor takes part in the Tab
        // order.
        for (QQuickItem* it = item; it; it = it->parentItem()) {
            if (it->activeFocusOnTab())
                return it;
        }
        return nullptr;
    }

    // A picture painted at the size of the control that holds the focus,
    // such as a focus frame painted as an image: it is painted anew whenever
    // the focus moves, and a page that takes the focus to hand it on is as
    // large as the window, hidden mark or not. Empty when there is none.
    QString paintedMarkOnFocusHolder() const
    {
        // ApplicationWindow names here the control that has the focus, even when an inner part of
        // it is the active focus item. Without such a control the list stays empty and the answer
        // is an empty string.
        QQuickItem* holder = itemProperty(m_main.window, "activeFocusControl");
        const auto children = holder ? holder->childItems() : QList<QQuickItem*>();
        for (QQuickItem* child : children) {
            // An item's layer is a grouped property, reached as an object of its own. When it is
            // enabled the item is rendered into a texture, which costs as much as a picture of its
            // size.
            const QObject* layer = child->property("layer").value<QObject*>();
            const bool painted = child->inherits("QQuickPaintedItem") || (layer && layer->property("enabled").toBool());
            // Both sides must reach the holder's size: a 16 by 16 icon in a 200 by 40 button
            // passes unnoticed, a frame of 200 by 40 is reported. Only direct children of the
            // holder are looked at.
            if (painted && child->width() >= holder->width() && child->height() >= holder->height())
                return QStringLiteral("%1 carries a %2 painted at its size").arg(QString::fromLatin1(holder->metaObject()->className()),
                                                                                 QString::fromLatin1(child->metaObject()->className()));
        }
        return QString();
    }

    // Empty when the stop is shown as it must be; otherwise what is wrong.
    QString checkStop(QQuickItem* item)
    {
        // The order of the checks matters: the description below reads the item, and the later
        // checks read the stop, so each null case has to return before them.
        if (!item)
            return QStringLiteral("the focus went to nothing");
        QQuickItem* stop = tabStopOf(item);
        // Built before the stop is known to exist, hence the empty class name when there is none.
        // Each fault below starts with this text, so a failure names the item, its object name and
        // its stop.
        const QString name = QStringLiteral("%1 '%2' (stop %3)").arg(QString::fromLatin1(item->metaObject()->className()), item->objectName(),
            stop ? QString::fromLatin1(stop->metaObject()->className()) : QString());
        if (!stop)
            return name + QStringLiteral(" holds the focus but is no Tab stop");
        if (!stop->isVisible() || !stop->isEnabled())
            return name + QStringLiteral(" is hidden or disabled");
        QList<QQuickItem*> rings;
        collectRings(m_main.window->contentItem(), rings);
        // None means that the user cannot see where the focus is, and two or more mean that
        // another control still looks focused. The whole window is searched, so a ring left on the
        // page behind a dialog counts as well.
        if (rings.size() != 1)
            return name + QStringLiteral(" is marked by %1 focus rings").arg(rings.size());
        QQuickItem* ring = rings.constFirst();
        QQuickItem* holder = ring->parentItem();
        // A ring may be a child of the stop itself, of something inside it or of a container
        // around it. A ring in a neighbouring branch marks the wrong control.
        if (!(holder == stop || holder->isAncestorOf(stop) || stop->isAncestorOf(holder)))
            return name + QStringLiteral(" has a ring elsewhere, on ") + QString::fromLatin1(holder->metaObject()->className());
        // The ring is measured, not the stop, because the ring is what shows the user the place,
        // also when it marks just a part of a large stop.
        if (!inSight(ring, m_main.window))
            return name + QStringLiteral(" is out of sight");
        // The last check passes its own text on, which is empty when nothing is wrong, so an empty
        // result stands for a stop that passed them all.
        return paintedMarkOnFocusHolder();
    }

    // Tab until the walk comes round; every stop in the order met.
    QList<QQuickItem*> walk(QString* fault)
    {
        // Returns the stops met so far even when a fault is found. The fault text is left
        // untouched on success, so the caller has to pass in an empty string.
        QList<QQuickItem*> stops;
        // The limit ends a walk that keeps finding new stops, for example in a view that makes
        // rows as it goes. A page with 120 stops or more would need a higher one.
        for (int i = 0; i < 120; ++i) {
            key(Qt::Key_Tab);
            QQuickItem* stop = tabStopOf(focused());
            const QString problem = checkStop(focused());
            // The first fault ends the walk, because what follows a lost focus would say nothing
            // about the other controls. Tabs are counted from 1 in the message, stops from 0.
            if (!problem.isEmpty()) {
                *fault = QStringLiteral("Tab %1: %2").arg(i + 1).arg(problem);
                return stops;
            }
            if (stops.contains(stop)) {
                // With stops A, B and C, a fourth Tab onto A completes the round. A fourth Tab
                // onto B is reported as "Tab 4 came back to stop 1", since A would never be
                // reached again. After a complete round the focus is on the first stop, which
                // callers rely on.
                if (stop != stops.constFirst())
                    *fault = QStringLiteral("Tab %1 came back to stop %2, not to the first").arg(i + 1).arg(stops.indexOf(stop));
                return stops;
            }
            stops.append(stop);
        }
        *fault = QStringLiteral("the walk never came round");
        return stops;
    }

    // What a page or dialog does once shown is done: its views have made
    // every row (those out of view come over several frames, which a busy
    // machine stretches), and the focus of its first field, which comes a
    // turn of the event loop after the transition, has moved.
    void waitUntilSettled()
    {
        // The engine may have no incubation controller, and then there is nothing to wait for. A
        // timeout records the failure and leaves this helper, not the test that called it.
        if (QQmlIncubationController* incubation = m_main.engine->incubationController())
            QTRY_COMPARE(incubation->incubatingObjectCount(), 0);
        // One turn of the event loop lets calls that the page put off until after its transition
        // run, such as the one that moves the focus.
        QCoreApplication::processEvents();
    }

    void waitForPage(int expectedDepth)
    {
        // The depth comes first because it tells that the page was opened at all. Asking busy
        // alone would pass before a page that is still to be pushed has started its transition.
        QTRY_COMPARE(depth(), expectedDepth);
        // StackView is busy while its transition runs. Keys sent in that time could meet a page
        // that has not taken the focus yet.
        QTRY_VERIFY(!stack()->property("busy").toBool());
        waitUntilSettled();
    }

    QObject* openedDialog()
    {
        QObject* dialog = nullptr;
        // A dialog counts once "opened" is true, which a Popup sets after its enter transition,
        // while "visible" is true from the start. A timeout gives null, so the QVERIFY in the
        // calling test fails there with its own line.
        if (!QTest::qWaitFor([&]() { return (dialog = m_main.onlyDialog()) && dialog->property("opened").toBool(); }, 5000))
            return nullptr;
        return dialog;
    }

    GenericFieldList* everyEditor(bool withText)
    {
        auto* fields = keep(new GenericFieldList);
        // This decides what the form starts with, and so where its focus begins: a text field
        // holding "Helmet", or the ticked check box. dialogKeys() reads the first field to tell
        // the two forms apart.
        if (withText)
            fields->append(new TextInputField(QStringLiteral("Name"), QStringLiteral("Helmet")));
        fields->append(new CheckboxField(QStringLiteral("Beep"), true));
        // Two rows are enough for one press of Down to change the choice from index 0 to index 1.
        auto* choice = new ComboBoxField(QStringLiteral("Resolution"));
        choice->rows()->append(new KeyValueItem(QStringLiteral("1080"), 1, nullptr));
        choice->rows()->append(new KeyValueItem(QStringLiteral("4K"), 2, nullptr));
        // The rows are handed over as the model before an index into them is chosen.
        choice->update_model(choice->rows());
        choice->set_currentIndex(0);
        fields->append(choice);
        fields->append(new IntInputField(QStringLiteral("Shots"), 3));
        fields->append(new DoubleInputField(QStringLiteral("Exposure"), 0.5));
        fields->append(new TimeField(QStringLiteral("Wait"), 90));
        // A fixed date and time keep the form the same on every run.
        fields->append(new DateTimeField(QStringLiteral("Start"), QDateTime(QDate(2026, 12, 16), QTime(10, 0))));
        fields->append(new ButtonField(QStringLiteral("Apply")));
        return fields;
    }

    // Fills one object with text, pictures and fields alike, so that it serves whichever page type
    // is asked for. It has both a previous and a next page. Tests for the wizard's first page
    // switch the previous one off.
    AddCameraInstruction* instruction(AddCameraInstruction::PageType type)
    {
        auto* page = keep(new AddCameraInstruction(type));
        page->update_title(QStringLiteral("Add camera"));
        page->update_subTitle(QStringLiteral("Wifi"));
        page->update_hasPrevious(true);
        page->update_hasNext(true);
        page->update_descriptionPoints({ QStringLiteral("Switch the camera on."), QStringLiteral("Open its Wifi menu.") });
        // Two pictures give Next one step inside the page, from index 0 to 1, before it becomes
        // the wizard's own Next.
        page->screenshots()->append(new Screenshot(QString(), QStringLiteral("First")));
        page->screenshots()->append(new Screenshot(QString(), QStringLiteral("Second")));
        page->fields()->append(new TextInputField(QStringLiteral("Wifi name"), QString()));
        page->fields()->append(new TextInputField(QStringLiteral("Wifi password"), QString()));
        page->fields()->append(new CheckboxField(QStringLiteral("Automatic Wifi connection"), true));
        // The button has to stay the last field, because enterTakesTheWizardPagesPrimaryAction()
        // fetches it from the end of the list.
        page->fields()->append(new ButtonField(QStringLiteral("Pair camera")));
        return page;
    }

    // How each page or dialog of the walk is opened; true for a dialog.
    using Opener = std::function<bool()>;
    // The map is built anew at each call, but a request object is made only when its function is
    // called, so a lookup creates nothing. The name must be one listed here: value() returns an
    // empty function for any other, and calling that throws.
    QMap<QString, Opener> openers()
    {
        // The pointers are copied into locals so that the lambdas can hold them by value and stay
        // usable after this method has returned.
        AppManager* manager = m_main.manager();
        TestCamera* camera = m_camera;
        return {
            { "main page", [] { return false; } },
            { "camera models", [manager] { manager->addCameraWizard(); return false; } },
            { "wizard list", [=] { emit manager->showAddCameraInstruction(instruction(AddCameraInstruction::PT_List), nullptr); return false; } },
            { "wizard pictures", [=] { emit manager->showAddCameraInstruction(instruction(AddCameraInstruction::PT_Swipe), nullptr); return false; } },
            { "wizard form", [=] { emit manager->showAddCameraInstruction(instruction(AddCameraInstruction::PT_Fields), nullptr); return false; } },
            { "function grid", [=] { emit manager->showMainCameraPage(camera); return false; } },
            { "camera controls", [=] { camera->showCameraControls(); return false; } },
            { "form page", [=] {
                  // The text field comes first here, so the page is expected to open with the
                  // focus in "Helmet".
                  emit manager->showFieldEditPage(QStringLiteral("Options"), everyEditor(true), nullptr, nullptr, true, false, QSize(-1, -1));
                  return false; } },
            { "live preview", [=] { emit manager->showLivePreview(camera); return false; } },
            { "media browser", [=] { emit manager->showMediaManager(camera); return false; } },
            { "local media", [=] { emit manager->showLocaMediaManager(); return false; } },
            { "download queue", [=] { emit manager->showDownloadManager(); return false; } },
            { "exposure series", [=] { emit manager->showHdrToolPage(camera); return false; } },
            { "script editor", [=] { emit manager->showScriptingToolPage(camera); return false; } },
            { "message", [=] { emit manager->showMessageDialog(QStringLiteral("Error"), QStringLiteral("The camera did not answer.")); return true; } },
            { "question", [=] {
                  auto* question = keep(new QuestionObject(QStringLiteral("Delete"), QStringLiteral("Do you really want to delete the camera?")));
                  // Yes and No are the two answers that dialogKeys() tells apart, with No as the
                  // one the dialog opens on.
                  question->update_questionType(QuestionObject::QT_YesNo);
                  emit manager->showQuestionDialog(question);
                  return true; } },
            { "progress", [=] {
                  auto* progress = keep(new ProgressObject(QStringLiteral("Download"), QStringLiteral("Downloading")));
                  // dialogKeys() expects Escape to cancel this dialog, so the progress has to
                  // allow it.
                  progress->update_cancelable(true);
                  emit manager->showProgressDialog(progress);
                  return true; } },
            { "text input", [=] { emit manager->showTextInputDialog(keep(new TextInputObject(QStringLiteral("New"), QStringLiteral("Name")))); return true; } },
            { "single choice", [=] { emit manager->showListSelectionDialog(choice(ListSelectionObject::SM_SingleSelection)); return true; } },
            { "ticked choice", [=] { emit manager->showListSelectionDialog(choice(ListSelectionObject::SM_MultiSelection)); return true; } },
            { "form dialog", [=] {
                  // Without the text field the ticked check box comes first. Enter on it must save
                  // the form and leave the tick alone.
                  emit manager->showFieldEditDialog(QStringLiteral("Options"), everyEditor(false), true, true, QSize(-1, -1));
                  return true; } },
            { "settings dialog", [=] {
                  // Starts with the text field. dialogKeys() expects Escape to save this one,
                  // where it cancels the other form.
                  emit manager->showFieldEditDialog(QStringLiteral("Camera settings"), everyEditor(true), false, false, QSize(-1, -1));
                  return true; } },
        };
    }

    ListSelectionObject* choice(ListSelectionObject::SelectionMode mode)
    {
        auto* selection = keep(new ListSelectionObject(QStringLiteral("Preset"), mode));
        // Each row's value is its index, so the answer "row 1" in dialogKeys() is the second row.
        // The twelve rows are also behind the 13 and 14 stops asked of the two choice dialogs,
        // which leaves one and two for their other controls.
        for (int i = 0; i < 12; ++i)
            selection->rows()->append(new KeyValueItem(QStringLiteral("Preset %1").arg(i), i, nullptr));
        return selection;
    }

    // A progress dialog stays until its request lets it go.
    void closeDialogs()
    {
        // Does nothing when no dialog is shown, so it can be called after any page was opened. The
        // dialogs are QML objects, which is why they are closed by method name.
        for (QObject* dialog : m_main.openPages("QQuickDialog")) {
            QMetaObject::invokeMethod(dialog, "close");
            // Dialogs without this property are left alone. Setting it on them would only add a
            // dynamic property of that name.
            if (dialog->property("helperObject").isValid())
                dialog->setProperty("helperObject", QVariant::fromValue<QObject*>(nullptr));
        }
        // Closing can run an exit transition, and until it ends the dialog may still hold the
        // focus, so the helper waits until none is left.
        QTRY_VERIFY(m_main.openPages("QQuickDialog").isEmpty());
    }

    static QQuickItem* findByText(QQuickItem* root, const QString& text)
    {
        const auto children = root->childItems();
        for (QQuickItem* child : children) {
            // Both the object name and the text must match, so a label with the same caption is
            // not taken for the button. The search goes depth first, leaves out the root itself
            // and gives null when nothing matches.
            if (child->objectName() == QLatin1String("editor") && child->property("text").toString() == text)
                return child;
            if (QQuickItem* found = findByText(child, text))
                return found;
        }
        return nullptr;
    }

    static QQuickItem* findByClass(QQuickItem* root, const char* className)
    {
        if (!root)
            return nullptr;
        const auto children = root->childItems();
        for (QQuickItem* child : children) {
            // inherits() compares C++ class names along the base classes, so a control styled in
            // QML is still found as "QQuickComboBox". Hidden ones are passed over, because they
            // could not take the focus.
            if (child->isVisible() && child->inherits(className))
                return child;
            if (QQuickItem* found = findByClass(child, className))
                return found;
        }
        return nullptr;
    }

    QQuickItem* dialogContent(QObject* dialog) const
    {
        // A dialog is a Popup and not an item, so its controls are reached through its content
        // item.
        return itemProperty(dialog, "contentItem");
    }

    static QQuickItem* rowOfView(QQuickItem* view, int index)
    {
        QQuickItem* row = nullptr;
        // A view makes its rows over time, and the result is null while this one does not exist.
        // Callers therefore repeat the call until they get a row.
        QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, index));
        return row;
    }

    // The menus shown on the window's overlay.
    QList<QObject*> shownMenus() const
    {
        QList<QObject*> menus;
        auto* overlay = m_main.window->property("overlay").value<QQuickItem*>();
        const auto children = overlay ? overlay->childItems() : QList<QQuickItem*>();
        for (QQuickItem* child : children) {
            // A popup is not an item, so the overlay holds an item that stands for it, and the
            // popup is that item's QObject parent. The class of the parent tells menus from
            // dialogs and tooltips.
            if (child->isVisible() && child->parent() && child->parent()->inherits("QQuickMenu"))
                menus.append(child->parent());
        }
        return menus;
    }

    QObject* openedMenu() const
    {
        QObject* menu = nullptr;
        (void)QTest::qWaitFor([&]() {
            // The list is read again at each try and the pointer replaced, so it never points to a
            // menu that closed in between. If none appears in time, the result is null and the
            // caller's check fails.
            const QList<QObject*> menus = shownMenus();
            menu = menus.isEmpty() ? nullptr : menus.constFirst();
            return menu && menu->property("opened").toBool();
        }, TestTime::ms(5000));
        return menu;
    }

    static QStringList menuTexts(QObject* menu)
    {
        QStringList texts;
        const int count = menu->property("count").toInt();
        for (int i = 0; i < count; ++i) {
            QQuickItem* entry = nullptr;
            // The entries are fetched by index through the menu's own method, so the texts come in
            // the order shown. An entry without a text adds an empty string and keeps its place.
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, entry), Q_ARG(int, i));
            if (entry)
                texts << entry->property("text").toString();
        }
        return texts;
    }

    MediaDownloadItem* queueDownload(const QString& name)
    {
        // The media item belongs to the test and is deleted through keep(). The download item goes
        // to the manager's list, which cleanup() clears before it deletes the media. The size is 3
        // GiB, 3221225472 bytes, too large for a 32-bit int, hence the LL.
        auto* media = keep(new TestMediaItem(name, MediaItem::MT_Video, 3LL << 30, at(1000)));
        auto* item = new MediaDownloadItem(media, m_main.manager()->mediaDownloader());
        // Set by hand before the item joins the list, so that it stands as a running download from
        // the start. The quit test counts on this.
        item->update_downloadStatus(MediaDownloadItem::DS_Downloading);
        m_main.manager()->mediaDownloader()->append(item);
        return item;
    }

    // A file in the download folder, which the local media page lists.
    bool storeLocalFile(const QString& name)
    {
        const QString folder = GlobalSettings::instance()->lastMediaExportPath();
        // Creates missing parent folders as well and does no harm when the folder is already
        // there.
        QDir().mkpath(folder);
        QFile file(folder + QLatin1Char('/') + name);
        // Success means that the file was opened and all four bytes were taken.
        if (!file.open(QIODevice::WriteOnly) || file.write("data") != 4)
            return false;
        // Noted only after the write succeeded. The file object closes the file as it goes out of
        // scope.
        m_localFiles << file.fileName();
        return true;
    }

    void savePicture(const QString& name)
    {
        // Pictures are saved only when this environment variable names a folder, so an ordinary
        // run writes none and the calls can stay in the tests.
        const QString folder = qEnvironmentVariable("LUMIVANTA_KEYBOARD_PICTURES");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        QString file = name;
        // Makes a file name without commas or spaces: "exposure series, no shots" becomes
        // "exposure-series-no-shots".
        file.remove(QLatin1Char(',')).replace(QLatin1Char(' '), QLatin1Char('-'));
        AutomationHelper(m_main.window, nullptr).savePicture(folder + QLatin1Char('/') + file + QStringLiteral(".png"));
    }

    // The first control Tab reaches inside the item.
    static QQuickItem* firstStopIn(QQuickItem* root)
    {
        // A hidden or disabled item takes its children out of the Tab order with it, so the branch
        // is left at once. The search then goes depth first in the order of the child items and
        // takes the root itself if that is a stop.
        if (!root || !root->isVisible() || !root->isEnabled())
            return nullptr;
        if (root->activeFocusOnTab())
            return root;
        const auto children = root->childItems();
        for (QQuickItem* child : children) {
            if (QQuickItem* found = firstStopIn(child))
                return found;
        }
        return nullptr;
    }

    // Opens a page as a user reaches it, holding first what the row asks:
    // "file" (a file on the card, in the download folder or in the queue),
    // "connected" (the camera connected and idle).
    void openWith(const QString& what, const QString& setup)
    {
        if (setup == QLatin1String("connected")) {
            // The state is set before the page is opened, so that the page chooses its first focus
            // from it. Any other setup text leaves the camera as cleanup() left it, disconnected
            // and without media.
            m_camera->update_connectionState(AbstractCamera::CS_Connected);
            m_camera->update_recordingState(AbstractCamera::RS_Idle);
        } else if (setup == QLatin1String("file")) {
            if (what == QLatin1String("download queue"))
                queueDownload(QStringLiteral("GOPR0001.MP4"));
            else if (what == QLatin1String("media browser"))
                m_camera->mediaItems()->append(
                    new TestMediaItem(QStringLiteral("GOPR0001.MP4"), MediaItem::MT_Video, 1000, at(1000)));
            else
                QVERIFY(storeLocalFile(QStringLiteral("GOPR0001.JPG")));
        }
        // The result, whether it is a dialog, is dropped: this helper is for pages, and the caller
        // waits with waitForPage().
        openers().value(what)();
    }

    // The shared tooltip, where it shows.
    QString shownToolTip() const
    {
        auto* overlay = m_main.window->property("overlay").value<QQuickItem*>();
        const auto children = overlay ? overlay->childItems() : QList<QQuickItem*>();
        for (QQuickItem* child : children) {
            // "opened" leaves out a tooltip that is still fading in or already closing, so a
            // returned text is one that fully shows. Its popup is found through the overlay, as
            // for the menus.
            if (child->isVisible() && child->parent() && child->parent()->inherits("QQuickToolTip")
                && child->parent()->property("opened").toBool())
                return child->parent()->property("text").toString();
        }
        return QString();
    }

    // A control that shows a glyph of the icon font and no word.
    static bool showsOnlyAGlyph(QQuickItem* control)
    {
        // This type counts by its class name alone, whatever its text holds.
        if (QByteArray(control->metaObject()->className()).startsWith("BigRoundControlButton_QMLTYPE"))
            return true;
        const QFont font = control->property("font").value<QFont>();
        const QString text = control->property("text").toString();
        // One character in the icon font is a glyph. The same font with more characters, or one
        // letter in another font, counts as a word.
        return font.family() == QLatin1String("FontAwesome") && text.size() == 1;
    }

    static QString accessibleName(QQuickItem* control)
    {
        // A control without an accessible interface gives an empty name, which the glyph test
        // treats as a failure.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        return accessible ? accessible->text(QAccessible::Name) : QString();
    }

    // Whether the menu on top opened on its first entry, highlighted.
    static QString firstEntryHighlighted(QObject* menu)
    {
        // Takes the result of openedMenu() directly, so null has to be answered here with a text.
        // An empty result means that the first entry is both current and highlighted.
        if (!menu)
            return QStringLiteral("no menu opened");
        QQuickItem* first = nullptr;
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, first), Q_ARG(int, 0));
        // Both are asked, because an index of 0 alone would not prove that the user sees the entry
        // marked.
        if (menu->property("currentIndex").toInt() != 0 || !first || !first->property("highlighted").toBool())
            return QStringLiteral("the menu's current entry is %1").arg(menu->property("currentIndex").toInt());
        return QString();
    }

private slots:
    void initTestCase()
    {
        // Makes the enum known to the meta-type system, so that signals carrying it can be stored
        // or queued.
        qRegisterMetaType<QuestionObject::Result>();
        QVERIFY(m_main.open());
        // Has to come before any camera is created: the cast of "Gamma" further down relies on
        // createCamera() returning a TestCamera.
        TestCamera::installAsEveryDriver();
        // These two fill the stored list, so the main page has rows to walk, to open a menu on and
        // to ask about deleting.
        for (const char* name : { "Alpha", "Beta" })
            CameraListModel::instance()->addCamera(
                AbstractCamera::createCamera(QString::fromLatin1(name), CameraModel::GoPro_Hero_5, nullptr));
        // This third camera is registered with the manager instead of being added to the stored
        // list here. The tests open its pages and feed it states and media.
        m_camera = static_cast<TestCamera*>(AbstractCamera::createCamera(QStringLiteral("Gamma"), CameraModel::GoPro_Hero_5, this));
        m_camera->setCapabilities(true);
        m_main.manager()->registerCamera(m_camera);
    }

    // Runs after each test and row. The order goes from the top of the window down: menus,
    // dialogs, downloads, pages, and then the data they showed.
    void cleanup()
    {
        // Also after a failed test, so that the next one starts disconnected.
        m_camera->update_connectionState(AbstractCamera::CS_Disconnected);
        // Menus go first, since an open one lies above everything else and would receive the keys
        // of the next test.
        for (QObject* menu : shownMenus())
            QMetaObject::invokeMethod(menu, "close");
        QTRY_VERIFY(shownMenus().isEmpty());
        closeDialogs();
        m_main.manager()->mediaDownloader()->clear();
        emit m_main.manager()->requestAllSubViewsClose();
        // Waits until the main page is alone and at rest. Otherwise the next test could count a
        // page that is still leaving as its own.
        QTRY_COMPARE(depth(), 1);
        QTRY_VERIFY(!stack()->property("busy").toBool());
        m_camera->mediaItems()->clear();
        // qAsConst keeps the loop from detaching the list, which would copy it.
        for (const QString& file : qAsConst(m_localFiles))
            QFile::remove(file);
        m_localFiles.clear();
        // Last on purpose: the dialogs, pages and download list that pointed to these objects are
        // gone by now.
        qDeleteAll(m_requests);
        m_requests.clear();
    }

    void cleanupTestCase()
    {
        // The engine goes while the camera and the other members still exist, so whatever its QML
        // objects do as they are destroyed still finds them.
        delete m_main.engine;
    }

    void everyStopIsShownAndTheWalkComesRound_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("fewestStops");
        // The number is a lower bound, so an added control does not break the row, while one that
        // drops out of the Tab order does. The 22 entries at two sizes make 44 rows.
        const QList<QPair<QString, int>> table {
            { "main page", 6 }, { "camera models", 4 }, { "wizard list", 3 }, { "wizard pictures", 4 },
            { "wizard form", 7 }, { "function grid", 9 }, { "camera controls", 3 }, { "form page", 10 },
            { "live preview", 2 }, { "media browser", 1 }, { "local media", 1 }, { "download queue", 1 },
            { "exposure series", 3 }, { "script editor", 3 }, { "message", 1 }, { "question", 2 },
            { "progress", 1 }, { "text input", 3 }, { "single choice", 13 }, { "ticked choice", 14 },
            { "form dialog", 9 }, { "settings dialog", 10 },
        };
        for (const QSize& size : windowSizes()) {
            for (const auto& row : table) {
                QTest::addRow("%s at %s", qPrintable(row.first), sizeName(size).constData())
                    << row.first << size << row.second;
            }
        }
    }

    void everyStopIsShownAndTheWalkComesRound()
    {
        QFETCH(QString, what);
        QFETCH(QSize, size);
        QFETCH(int, fewestStops);
        m_main.window->resize(size);
        // The resize takes effect through the event loop. checkStop() measures against the
        // window's size, so the walk must not start before the new size is there.
        QTRY_COMPARE(m_main.window->size(), size);
        const bool dialog = openers().value(what)();
        if (dialog) {
            QVERIFY(openedDialog());
        } else if (what != QLatin1String("main page")) {
            // The main page is already shown at depth 1, so there is no page to wait for.
            waitForPage(2);
        }
        if (!dialog) {
            // The page's own requests (the media list it loads) are not walked here.
            closeDialogs();
            // Puts the focus on the page itself instead of the control it chose, so the first Tab
            // goes to the page's first stop.
            currentPage()->forceActiveFocus();
        }
        waitUntilSettled();
        // Checked before the first Tab too, because at this moment the page itself may hold the
        // focus, and a mark on it would be as large as the window.
        const QString painted = paintedMarkOnFocusHolder();
        QVERIFY2(painted.isEmpty(), qPrintable(painted));
        QString fault;
        const QList<QQuickItem*> stops = walk(&fault);
        // Saved before the verdict, so that a failing walk leaves its picture as well.
        savePicture(QStringLiteral("%1-%2x%3").arg(what).arg(size.width()).arg(size.height()));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QVERIFY2(stops.size() >= fewestStops, qPrintable(QStringLiteral("%1 stops").arg(stops.size())));
        // Shift+Tab walks the same round backwards.
        key(Qt::Key_Tab, Qt::ShiftModifier);
        // The finished walk left the focus on its first stop, so one step back must reach the last
        // one. The checks above guarantee that the list is not empty here.
        QCOMPARE(tabStopOf(focused()), stops.constLast());
    }

    // The form's rows in reading order: the first field first.
    void aFormIsWalkedInReadingOrder()
    {
        emit m_main.manager()->showFieldEditPage(QStringLiteral("Options"), everyEditor(true), nullptr, nullptr, true, false, QSize(-1, -1));
        waitForPage(2);
        // The walk may start only after the page has moved the focus to its first field, or the
        // field would not be the place where the round ends.
        QTRY_VERIFY(focused() && focused()->property("text").toString() == QLatin1String("Helmet"));
        QQuickItem* firstField = focused();
        QString fault;
        const QList<QQuickItem*> stops = walk(&fault);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // The walk begins on the first field, so its first Tab lands on the second stop and the
        // field itself is met last. Fields A, B, C are recorded as B, C, A.
        QCOMPARE(stops.constLast(), firstField);
        // Row by row; inside a row its own order (a time's columns).
        QQuickItem* rows = findItem(currentPage(), QStringLiteral("fieldList"))->property("contentItem").value<QQuickItem*>();
        // Climbs to the direct child of the list's content item, which is the row, and takes its
        // y. A stop outside the list gives -1.
        auto rowOf = [rows](QQuickItem* item) {
            while (item && item->parentItem() != rows)
                item = item->parentItem();
            return item ? item->y() : -1;
        };
        // Equal heights are allowed, since one row can hold several stops. The loop ends before
        // the last stop, because that one is the first field and lies above the others.
        for (int i = 1; i + 1 < stops.size(); ++i)
            QVERIFY2(rowOf(stops.at(i)) >= rowOf(stops.at(i - 1)), qPrintable(QStringLiteral("stop %1 above stop %2").arg(i).arg(i - 1)));
    }

    // What is typed at once, without a click, lands in the first field.
    void aPageOrDialogThatAsksForTextOpensInItsField_data()
    {
        // The expected text shows where the typing went: "HelmetNight" is the text typed behind
        // what the field already held.
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("expected");
        QTest::newRow("name of a new series") << "text input" << "Night";
        QTest::newRow("wizard form") << "wizard form" << "Night";
        QTest::newRow("form page") << "form page" << "HelmetNight";
        QTest::newRow("settings dialog") << "settings dialog" << "HelmetNight";
    }

    void aPageOrDialogThatAsksForTextOpensInItsField()
    {
        QFETCH(QString, what);
        QFETCH(QString, expected);
        if (openers().value(what)())
            QVERIFY(openedDialog());
        else
            waitForPage(2);
        // Only a text editor has a "selectedText" property, so a valid value means that the focus
        // is in an editor, even if nothing is selected.
        QTRY_VERIFY(focused() && focused()->property("selectedText").isValid());
        // A selection would be replaced by the typing, so End drops it and goes behind the text.
        // Without a selection no key is sent, and the cursor must already be at the end for
        // "Night" to follow "Helmet".
        if (!focused()->property("selectedText").toString().isEmpty())
            QTest::keyClick(m_main.window, Qt::Key_End);
        typeText(m_main.window, QStringLiteral("Night"));
        QCOMPARE(focused()->property("text").toString(), expected);
        QVERIFY(checkStop(focused()).isEmpty());
    }

    // A page that asks for no text opens on the action it offers, not on
    // its list: the arrow keys on the camera's mode list would change the mode.
    void aPageWithoutTextOpensOnItsActionNotOnAList()
    {
        // The camera is connected and idle before the page opens, because Record is the action
        // expected in that state.
        m_camera->update_connectionState(AbstractCamera::CS_Connected);
        m_camera->update_recordingState(AbstractCamera::RS_Idle);
        openers().value(QStringLiteral("camera controls"))();
        waitForPage(2);
        QTRY_VERIFY(tabStopOf(focused())
                    && tabStopOf(focused())->property("text").toString() == QLatin1String("Record"));
        // Opening the page may have made calls of its own. From here on only what the arrow keys
        // cause is recorded.
        m_camera->calls.clear();
        key(Qt::Key_Down);
        key(Qt::Key_Up);
        // That nothing happens cannot be waited for with a retry, so a delayed call is given a
        // moment to arrive before the list is checked.
        QTest::qWait(TestTime::ms(100));
        QVERIFY2(m_camera->calls.isEmpty(), qPrintable(m_camera->calls.join(", ")));
    }

    // Enter takes the default button and Escape the Cancel, No or Close,
    // unless the focused button is pressed itself.
    void dialogKeys_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QList<int>>("keys");
        // Two values are no recorded answers: "closed" waits for the dialog to go, and "cancel
        // once" expects a single "cancel". Others are compared with the text recorded from the
        // request's signal.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QSize>("size");
        const int tab = Qt::Key_Tab, enter = Qt::Key_Return, escape = Qt::Key_Escape, space = Qt::Key_Space;
        // The first member names the row and the second selects the opener, because several rows
        // use the same dialog.
        struct Row { const char* name; QString what; QList<int> keys; QString answer; };
        const QList<Row> table{
            // A question opens on its safe answer.
            { "question, Enter", "question", { enter }, "no" },
            { "question, keypad Enter", "question", { Qt::Key_Enter }, "no" },
            { "question, Escape", "question", { escape }, "no" },
            { "question, Tab to Yes, Enter", "question", { tab, enter }, "yes" },
            { "question, Tab to Yes, Space", "question", { tab, space }, "yes" },
            { "message, Enter", "message", { enter }, "closed" },
            { "message, Escape", "message", { escape }, "closed" },
            { "progress, Escape cancels", "progress", { escape }, "cancel" },
            { "progress, Enter is no Cancel", "progress", { enter, escape }, "cancel once" },
            { "text input, Enter", "text input", { Qt::Key_N, enter }, "ok n" },
            { "text input, Escape", "text input", { Qt::Key_N, escape }, "cancel" },
            { "single choice, Enter on a row", "single choice", { tab, enter }, "row 1" },
            { "single choice, Escape", "single choice", { escape }, "none" },
            { "ticked choice, Space ticks, Enter is OK", "ticked choice", { space, enter }, "ok, first ticked" },
            { "ticked choice, Escape", "ticked choice", { space, escape }, "cancel" },
            { "settings, Enter in the text field", "settings dialog", { Qt::Key_N, enter }, "save Helmetn" },
            { "settings, Escape closes", "settings dialog", { escape }, "save Helmet" },
            { "form, Escape cancels", "form dialog", { escape }, "cancel" },
            { "form, Enter on a check box", "form dialog", { enter }, "save, ticked" },
        };
        for (const QSize& size : windowSizes()) {
            for (const Row& row : table)
                QTest::addRow("%s at %s", row.name, sizeName(size).constData()) << row.what << row.keys << row.answer << size;
        }
    }

    void dialogKeys()
    {
        QFETCH(QString, what);
        QFETCH(QList<int>, keys);
        QFETCH(QString, answer);
        QFETCH(QSize, size);
        m_main.window->resize(size);
        QTRY_COMPARE(m_main.window->size(), size);
        QStringList answers;
        AppManager* manager = m_main.manager();
        // Receiver of the connections below. The manager outlives this test, and the lambdas hold
        // references to locals. Being declared after the answers, this object is destroyed before
        // them and cuts the connections in time.
        QObject context;
        auto record = [&answers](const QString& text) { answers << text; };
        // The request is created inside the opener, so it cannot be connected beforehand. The
        // signal that shows it is caught instead, and the answer is connected from there.
        connect(manager, &AppManager::showQuestionDialog, &context, [&](QuestionObject* question) {
            connect(question, &QuestionObject::finished, &context,
                    [=](QuestionObject::Result r) { record(r == QuestionObject::R_Ok ? "yes" : "no"); });
        });
        connect(manager, &AppManager::showProgressDialog, &context, [&](ProgressObject* progress) {
            connect(progress, &ProgressObject::cancel, &context, [=] { record("cancel"); });
        });
        connect(manager, &AppManager::showTextInputDialog, &context, [&](TextInputObject* input) {
            // The overload with result and text has to be named, because the signal exists in more
            // than one form.
            connect(input, qOverload<QuestionObject::Result, const QString&>(&TextInputObject::finished), &context,
                    [=](QuestionObject::Result r, const QString& text) { record(r == QuestionObject::R_Ok ? "ok " + text : "cancel"); });
        });
        connect(manager, &AppManager::showListSelectionDialog, &context, [&](ListSelectionObject* selection) {
            // The row is null when the dialog was left without a choice, which is recorded as
            // "none".
            connect(selection, &ListSelectionObject::finishedSingle, &context,
                    [=](KeyValueItem* row) { record(row ? "row " + row->value().toString() : "none"); });
            connect(selection, &ListSelectionObject::finished, &context, [=](bool canceled) {
                // The row's tick is read when the answer comes, so it shows the state that OK
                // hands over.
                record(canceled ? "cancel" : selection->rows()->at(0)->checked() ? "ok, first ticked" : "ok");
            });
        });
        connect(manager, &AppManager::showFieldEditDialog, &context,
                               [&](const QString&, GenericFieldList* fields) {
            // Taken when the form is shown. Its type tells on saving which form it was: a text
            // field answers with its text, a check box with its tick.
            auto* first = fields->at(0);
            connect(fields, &GenericFieldList::save, &context, [=] {
                auto* text = qobject_cast<TextInputField*>(first);
                auto* box = qobject_cast<CheckboxField*>(first);
                record(text ? "save " + text->text() : box && box->checked() ? "save, ticked" : "save");
            });
            connect(fields, &GenericFieldList::cancel, &context, [=] { record("cancel"); });
        });
        QVERIFY(openers().value(what)());
        QObject* dialog = openedDialog();
        QVERIFY(dialog);
        // The keys follow each other without a wait, as from a fast typist, so the dialog must
        // have its focus in place once it counts as opened.
        for (int k : keys)
            key(k);
        if (answer == QLatin1String("closed")) {
            // A message has no answer to record, so its going away is the proof.
            QTRY_VERIFY(m_main.openPages("QQuickDialog").isEmpty());
        } else if (answer == QLatin1String("cancel once")) {
            QTRY_COMPARE(answers, QStringList{ "cancel" });
        } else {
            // The whole list is compared, so a wrong answer recorded before the expected one fails
            // the row too.
            QTRY_COMPARE(answers, QStringList{ answer });
        }
    }

    // Escape leaves a page that holds unsaved work as its Close does, which
    // writes the preset back, instead of dropping the page's edits.
    void escapeOnAPageWithUnsavedWorkKeepsIt_data()
    {
        QTest::addColumn<QString>("what");
        // The object name of the page's controller, through which the test watches the request to
        // close.
        QTest::addColumn<QString>("manager");
        QTest::addColumn<QSize>("size");
        // The focus on the page itself, or where the page put it as it
        // opened: on the empty exposure series that is its Add button, whose
        // name shows in a tooltip that must not take the Escape itself.
        QTest::addColumn<QString>("toolTip");
        for (const QSize& size : windowSizes()) {
            QTest::addRow("exposure series at %s", sizeName(size).constData()) << "exposure series"
                                                                               << "hdrManager" << size << QString();
            QTest::addRow("exposure series, its Add button focused, at %s", sizeName(size).constData())
                << "exposure series"
                << "hdrManager" << size << "Add";
            QTest::addRow("script editor at %s", sizeName(size).constData()) << "script editor"
                                                                             << "scriptManager" << size << QString();
        }
    }

    void escapeOnAPageWithUnsavedWorkKeepsIt()
    {
        QFETCH(QString, what);
        QFETCH(QString, manager);
        QFETCH(QSize, size);
        m_main.window->resize(size);
        QTRY_COMPARE(m_main.window->size(), size);
        // Opened from the camera's page, as a user reaches it.
        openers().value(QStringLiteral("function grid"))();
        // Two pages are stacked, so that Escape can be seen to leave exactly one: from depth 3 to
        // 2, and not all the way to the main page.
        waitForPage(2);
        openers().value(what)();
        waitForPage(3);
        closeDialogs();
        // Found as a child of the page now on top, so this has to come after the wait for depth 3.
        QObject* controller = currentPage()->findChild<QObject*>(manager);
        QVERIFY(controller);
        QFETCH(QString, toolTip);
        // The controller is held as a plain QObject, so the signal is named by its text instead of
        // a member pointer.
        QSignalSpy closes(controller, SIGNAL(requestClose()));
        // With an expected tooltip the focus stays where the page put it, and the key is held back
        // until the tooltip shows, because an open one is the case to test.
        if (toolTip.isEmpty())
            currentPage()->forceActiveFocus();
        else
            QTRY_COMPARE(shownToolTip(), toolTip);
        key(Qt::Key_Escape);
        // Compared without a retry: the request has to be made while the key is handled, and just
        // once.
        QCOMPARE(closes.count(), 1);
        QTRY_COMPARE(depth(), 2);
    }

    // Space opens a drop-down list, Down moves in it and Enter picks the
    // entry: the dialog stays, and its default button is not taken. The same
    // for a spin box, where Enter takes the typed number.
    void enterInAnOpenListOrASpinBoxKeepsTheDialog_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QSize>("size");
        for (const QSize& size : windowSizes()) {
            for (const char* control : { "QQuickComboBox", "QQuickSpinBox" }) {
                // The comparison goes through a QByteArray so that the characters are compared and
                // not the two pointers.
                const char* kind = control == QByteArray("QQuickComboBox") ? "list" : "spin box";
                QTest::addRow("camera settings, %s at %s", kind, sizeName(size).constData()) << "settings dialog" << control << size;
                QTest::addRow("shot options, %s at %s", kind, sizeName(size).constData()) << "form dialog" << control << size;
            }
        }
    }

    void enterInAnOpenListOrASpinBoxKeepsTheDialog()
    {
        QFETCH(QString, what);
        QFETCH(QString, control);
        QFETCH(QSize, size);
        m_main.window->resize(size);
        QTRY_COMPARE(m_main.window->size(), size);
        // Declared before the context object, so the connections that count into it are cut before
        // it goes out of scope.
        int saves = 0;
        QObject context;
        connect(m_main.manager(), &AppManager::showFieldEditDialog, &context, [&](const QString&, GenericFieldList* fields) {
            connect(fields, &GenericFieldList::save, &context, [&] { ++saves; });
        });
        QVERIFY(openers().value(what)());
        QObject* dialog = openedDialog();
        QVERIFY(dialog);
        // The editors come with the form's rows, which may be made over several frames, so the
        // search below waits for them.
        waitUntilSettled();
        QQuickItem* editor = findByClass(dialogContent(dialog), control.toLatin1().constData());
        QVERIFY(editor);
        // The reason tells the control that the keyboard brought the focus, as a real Tab would.
        editor->forceActiveFocus(Qt::TabFocusReason);
        if (control == QLatin1String("QQuickComboBox")) {
            key(Qt::Key_Space);
            // Down must not be sent earlier: a list that is not open yet would leave the key to
            // the closed box.
            QVERIFY(waitUntilOpened(editor->property("popup").value<QObject*>()));
            key(Qt::Key_Down);
            key(Qt::Key_Return);
            // The form sets the choice to index 0, so one Down and Enter must give 1.
            QTRY_COMPARE(editor->property("currentIndex").toInt(), 1);
            QTRY_VERIFY(!editor->property("popup").value<QObject*>()->property("visible").toBool());
        } else {
            const int before = editor->property("value").toInt();
            key(Qt::Key_Up);
            key(Qt::Key_Return);
            // Any change of the value counts. The test is about Enter not reaching the dialog, not
            // about the size of the step.
            QVERIFY(editor->property("value").toInt() != before);
        }
        // A save that comes a little late would be missed by an immediate check, so it is given
        // time before the count must still be 0.
        QTest::qWait(TestTime::ms(100));
        QCOMPARE(saves, 0);
        QVERIFY(dialog->property("visible").toBool());
        if (control == QLatin1String("QQuickComboBox")) {
            // The list closed: Enter is the dialog's again.
            key(Qt::Key_Return);
            // The same key saves now, which also shows that the count above was 0 because of the
            // open list and not for want of a default button.
            QTRY_COMPARE(saves, 1);
        }
    }

    // The Menu key and Shift+F10 open the focused item's menu with the
    // entries a right click shows, on its first entry, highlighted (so does
    // Enter on a list's row); Escape closes it and gives the focus back to
    // the item, ring and all.
    void aContextMenuOpensByKeyboard_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("menuKey");
        // These entries must be among those shown, in any order, and the menu may hold more.
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QSize>("size");
        const QList<QPair<QString, QStringList>> table{
            { "main page", { "Connect to camera", "Delete", "Options" } },
            { "download queue", { "Cancel" } },
            { "media browser", { "Info", "Open in", "Copy URL to clipboard", "Download", "Delete" } },
            { "local media", { "Save", "Delete", "Open in" } },
        };
        // Three keys for four pages, less Enter on the main page, give 11 rows for each size.
        for (const QSize& size : windowSizes()) {
            for (const auto& keys : {qMakePair(QByteArray("Menu key"), int(Qt::Key_Menu)),
                                     qMakePair(QByteArray("Shift+F10"), int(Qt::Key_F10)),
                                     qMakePair(QByteArray("Enter"), int(Qt::Key_Return))}) {
                for (const auto& row : table) {
                    // Enter on a camera's tile connects to it.
                    if (keys.second == Qt::Key_Return && row.first == QLatin1String("main page"))
                        continue;
                    QTest::addRow("%s, %s at %s", qPrintable(row.first), keys.first.constData(), sizeName(size).constData())
                        << row.first << keys.second << row.second << size;
                }
            }
        }
    }

    void aContextMenuOpensByKeyboard()
    {
        QFETCH(QString, what);
        QFETCH(int, menuKey);
        QFETCH(QStringList, entries);
        QFETCH(QSize, size);
        m_main.window->resize(size);
        QTRY_COMPARE(m_main.window->size(), size);
        QQuickItem* target = nullptr;
        if (what == QLatin1String("main page")) {
            // The row is fetched again at each try, because the view may not have made it yet.
            QTRY_VERIFY((target = rowOfView(findItem(currentPage(), QStringLiteral("camerasListView")), 0)));
        } else {
            if (what == QLatin1String("download queue"))
                queueDownload(QStringLiteral("GOPR0001.MP4"));
            else if (what == QLatin1String("media browser"))
                m_camera->mediaItems()->append(new TestMediaItem(QStringLiteral("GOPR0001.MP4"), MediaItem::MT_Video, 1000, at(1000)));
            else
                QVERIFY(storeLocalFile(QStringLiteral("GOPR0001.JPG")));
            openers().value(what)();
            waitForPage(2);
            // The media list the browser reloads on opening is not answered here.
            closeDialogs();
            // The download page calls its view "downloadList", while both media pages call theirs
            // "mediaGrid".
            target = findItem(currentPage(), what == QLatin1String("download queue") ? "downloadList" : "mediaGrid");
            QVERIFY(target);
            // The menu belongs to a row, so exactly one must be listed first. This also relies on
            // cleanup() having removed the files and downloads of earlier rows.
            QTRY_COMPARE(target->property("count").toInt(), 1);
        }
        QVERIFY(target);
        target->forceActiveFocus(Qt::TabFocusReason);
        // Retried, because the ring may still be fading in or the view scrolling when the focus
        // arrives.
        QTRY_VERIFY2(checkStop(focused()).isEmpty(), qPrintable(checkStop(focused())));
        // F10 is sent with Shift, while the Menu key and Enter go alone.
        key(menuKey, menuKey == Qt::Key_F10 ? Qt::ShiftModifier : Qt::NoModifier);
        QObject* menu = openedMenu();
        QVERIFY(menu);
        const QStringList shown = menuTexts(menu);
        for (const QString& entry : entries)
            QVERIFY2(shown.contains(entry), qPrintable(shown.join(", ")));
        const QString highlight = firstEntryHighlighted(menu);
        QVERIFY2(highlight.isEmpty(), qPrintable(highlight));
        key(Qt::Key_Escape);
        QTRY_VERIFY(!menu->property("visible").toBool());
        // The same check as before the menu opened: the focus must be back on a marked stop in
        // sight, and closing may take a moment to return it.
        QTRY_VERIFY2(checkStop(focused()).isEmpty(), qPrintable(checkStop(focused())));
    }

    // Every page that asks for no text opens with the focus on its first
    // or primary control, ring and all, so that the arrow keys and the first
    // Enter or Space work at once: a list on its first row, a page of
    // buttons on its action, an empty list on the page's first control.
    void aPageOpensWithTheFocusOnItsFirstControl_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("setup");
        // Takes three forms: "header" for the first stop in the title bar, "text:" followed by a
        // caption, or else the beginning of an object name.
        QTest::addColumn<QString>("control");
        // 0 means that the row only looks at the focus and presses nothing. Its effect is then
        // empty.
        QTest::addColumn<int>("actionKey");
        QTest::addColumn<QString>("effect");
        QTest::addColumn<QSize>("size");
        const int space = Qt::Key_Space, enter = Qt::Key_Return;
        struct Row
        {
            const char* name;
            QString what;
            QString setup;
            QString control;
            int key;
            QString effect;
        };
        const QList<Row> table{
            {"main page", "main page", "", "btnAddNewCamera", enter, "page"},
            {"camera models", "camera models", "", "modelButton_", 0, ""},
            {"wizard list", "wizard list", "", "btnNext", 0, ""},
            {"wizard pictures", "wizard pictures", "", "btnNext", enter, "next picture"},
            {"function grid", "function grid", "", "functionTile_0", space, "page"},
            {"camera controls", "camera controls", "connected", "text:Record", space, "record"},
            {"camera controls, camera off", "camera controls", "", "text:Power on", space, "connect"},
            {"live preview", "live preview", "", "recordButton", space, "record"},
            {"media browser", "media browser", "file", "mediaGrid", space, "ticked"},
            {"media browser, empty card", "media browser", "", "header", enter, "menu"},
            {"local media", "local media", "file", "mediaGrid", enter, "menu"},
            {"local media, empty folder", "local media", "", "header", enter, "menu"},
            {"download queue", "download queue", "file", "downloadList", enter, "menu"},
            {"download queue, empty", "download queue", "", "header", 0, ""},
            {"exposure series, no shots", "exposure series", "", "header", enter, "dialog"},
            {"script editor, no steps", "script editor", "", "moduleList", enter, "dialog"},
        };
        for (const QSize& size : windowSizes()) {
            for (const Row& row : table) {
                QTest::addRow("%s at %s", row.name, sizeName(size).constData())
                    << row.what << row.setup << row.control << row.key << row.effect << size;
            }
        }
    }

    void aPageOpensWithTheFocusOnItsFirstControl()
    {
        QFETCH(QString, what);
        QFETCH(QString, setup);
        QFETCH(QString, control);
        QFETCH(int, actionKey);
        QFETCH(QString, effect);
        QFETCH(QSize, size);
        m_main.window->resize(size);
        QTRY_COMPARE(m_main.window->size(), size);
        if (what == QLatin1String("main page")) {
            // Back from the camera's page, as after Disconnect.
            openers().value(QStringLiteral("function grid"))();
            waitForPage(2);
            emit m_main.manager()->requestAllSubViewsClose();
            waitForPage(1);
        } else {
            openWith(what, setup);
            waitForPage(2);
            // A request the page makes as it opens (the card's list) is no
            // answer here; once its dialog goes, the page has the focus again.
            closeDialogs();
        }
        auto isExpected = [&](QQuickItem* stop) {
            if (!stop)
                return false;
            // Worked out at each try, because the title bar's controls can become enabled or
            // visible after the page has opened.
            if (control == QLatin1String("header"))
                return stop == firstStopIn(itemProperty(currentPage(), "header"));
            // The five characters of "text:" are cut off, so "text:Record" is compared with the
            // caption "Record".
            if (control.startsWith(QLatin1String("text:")))
                return stop->property("text").toString() == control.mid(5);
            return stop->objectName().startsWith(control);
        };
        QTRY_VERIFY2(isExpected(tabStopOf(focused())),
                     focused() ? focused()->metaObject()->className() : "the focus is nowhere");
        QTRY_VERIFY2(checkStop(focused()).isEmpty(), qPrintable(checkStop(focused())));
        // The size is cut from the row's name and added again in its own place: "camera controls,
        // camera off at 1366x768" is saved as "open-camera-controls-camera-off-1366x768".
        savePicture(QStringLiteral("open-%1-%2").arg(QString::fromLatin1(QTest::currentDataTag())
                                                         .section(QLatin1String(" at "), 0, 0),
                                                                  QString::fromLatin1(sizeName(size))));
        if (what == QLatin1String("camera models")) {
            // Down and Up move in the list of models.
            QQuickItem* first = tabStopOf(focused());
            key(Qt::Key_Down);
            QTRY_VERIFY(tabStopOf(focused()) != first);
            QVERIFY(tabStopOf(focused())->objectName().startsWith(control));
            // A larger y proves that Down went down the list and not just to some other model.
            QCOMPARE(tabStopOf(focused())->y() > first->y(), true);
            key(Qt::Key_Up);
            QTRY_COMPARE(tabStopOf(focused()), first);
        }
        if (!actionKey)
            return;
        // Both are taken just before the key, so that what the page did on opening is not mistaken
        // for the key's effect.
        const int depthBefore = depth();
        m_camera->calls.clear();
        key(actionKey);
        if (effect == QLatin1String("page")) {
            // One page more than before, so the same check serves the main page at depth 1 and a
            // page at depth 2.
            QTRY_COMPARE(depth(), depthBefore + 1);
        } else if (effect == QLatin1String("next picture")) {
            QTRY_COMPARE(findItem(currentPage(), QStringLiteral("view"))->property("currentIndex").toInt(), 1);
        } else if (effect == QLatin1String("ticked")) {
            QTRY_VERIFY(m_camera->mediaItems()->at(0)->checked());
        } else if (effect == QLatin1String("menu")) {
            const QString highlight = firstEntryHighlighted(openedMenu());
            QVERIFY2(highlight.isEmpty(), qPrintable(highlight));
        } else if (effect == QLatin1String("dialog")) {
            QVERIFY(openedDialog());
        } else {
            // What is left are names of camera calls, such as "record" or "connect", which the
            // test camera must have noted.
            QTRY_VERIFY2(m_camera->calls.contains(effect), qPrintable(m_camera->calls.join(", ")));
        }
    }

    // A dialog opens with the focus on its primary control (its safe answer,
    // its field, its first row), ring and all.
    void aDialogOpensWithItsFocusInSight_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QSize>("size");
        for (const QSize& size : windowSizes()) {
            // The eight names are those of openers() that return true, and the test verifies this
            // when it opens them.
            for (const char* what : {"message", "question", "progress", "text input", "single choice", "ticked choice",
                                     "form dialog", "settings dialog"})
                QTest::addRow("%s at %s", what, sizeName(size).constData()) << QString::fromLatin1(what) << size;
        }
    }

    void aDialogOpensWithItsFocusInSight()
    {
        QFETCH(QString, what);
        QFETCH(QSize, size);
        m_main.window->resize(size);
        QTRY_COMPARE(m_main.window->size(), size);
        QVERIFY(openers().value(what)());
        QObject* dialog = openedDialog();
        QVERIFY(dialog);
        waitUntilSettled();
        QTRY_VERIFY2(checkStop(focused()).isEmpty(), qPrintable(checkStop(focused())));
        // Climbs from the focused item to the item that stands for its popup, whose QObject parent
        // is the popup. This proves that the focus is inside this dialog and not on the page
        // behind it, where a ring would pass checkStop() as well.
        QQuickItem* holder = focused();
        while (holder && !holder->inherits("QQuickPopupItem"))
            holder = holder->parentItem();
        QVERIFY(holder && holder->parent() == dialog);
        savePicture(QStringLiteral("open-%1-%2").arg(what, QString::fromLatin1(sizeName(size))));
    }

    // A control that shows only a glyph names itself to the keyboard: Tab
    // shows its tooltip, and its accessible name is that word, not the glyph.
    void aGlyphOnlyControlNamesItselfWhenFocused_data()
    {
        QTest::addColumn<QString>("what");
        // A lower bound that keeps the test from passing when no control is recognised as a glyph,
        // in which case no name would be checked at all.
        QTest::addColumn<int>("fewestNamed");
        QTest::newRow("media browser") << "media browser" << 2;
        QTest::newRow("local media") << "local media" << 3;
        QTest::newRow("download queue") << "download queue" << 2;
        QTest::newRow("exposure series") << "exposure series" << 6;
        QTest::newRow("script editor") << "script editor" << 6;
        QTest::newRow("live preview") << "live preview" << 1;
    }

    void aGlyphOnlyControlNamesItselfWhenFocused()
    {
        QFETCH(QString, what);
        QFETCH(int, fewestNamed);
        openers().value(what)();
        waitForPage(2);
        closeDialogs();
        waitUntilSettled();
        QList<QQuickItem*> seen;
        int named = 0;
        // The round ends at the first stop met twice. Whether that is the right one is judged by
        // walk() in another test.
        for (int i = 0; i < 60; ++i) {
            key(Qt::Key_Tab);
            QQuickItem* stop = tabStopOf(focused());
            QVERIFY(stop);
            if (seen.contains(stop))
                break;
            seen.append(stop);
            if (!showsOnlyAGlyph(stop))
                continue;
            const QString glyph = stop->property("text").toString();
            const QString name = accessibleName(stop);
            // A button that is given no name of its own offers its text instead, so a name equal
            // to the glyph means that none was set.
            QVERIFY2(!name.isEmpty() && name != glyph,
                     qPrintable(QStringLiteral("stop %1 is named '%2'").arg(i).arg(name)));
            // The tooltip may come after a delay, hence the retry. Comparing it with the name
            // keeps what is seen and what is read aloud the same word.
            QTRY_COMPARE(shownToolTip(), name);
            ++named;
        }
        QVERIFY2(named >= fewestNamed, qPrintable(QStringLiteral("%1 named").arg(named)));
    }

    // A menu of the page's title bar opened by keyboard (Space or Enter on
    // its button) opens on its first entry, as the lists' menus do; the
    // mouse opens it with none chosen.
    void aTitleBarMenuOpensByKeyboardOnItsFirstEntry_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("how");
        // These are the beginning of the menu in its order, and further entries may follow.
        QTest::addColumn<QStringList>("entries");
        for (const char* how : {"Space", "Enter", "mouse"}) {
            QTest::addRow("script editor, Save as, %s", how) << "script editor"
                                                             << "Save as" << how << QStringList{"Save as", "Export"};
            QTest::addRow("script editor, Load, %s", how) << "script editor"
                                                          << "Load" << how << QStringList{"Load", "Import"};
        }
        QTest::newRow("media browser, Select, Enter") << "media browser"
                                                      << "Select"
                                                      << "Enter" << QStringList{"Select all", "Deselect all"};
    }

    void aTitleBarMenuOpensByKeyboardOnItsFirstEntry()
    {
        QFETCH(QString, what);
        QFETCH(QString, button);
        QFETCH(QString, how);
        QFETCH(QStringList, entries);
        openers().value(what)();
        waitForPage(2);
        closeDialogs();
        waitUntilSettled();
        QQuickItem* control = nullptr;
        // The button has no object name to search by, so the test tabs until it meets it, at most
        // 30 times. Either word is accepted, since the accessible name is there at once while the
        // tooltip may still be waiting.
        for (int i = 0; i < 30 && !control; ++i) {
            key(Qt::Key_Tab);
            if (shownToolTip() == button || accessibleName(tabStopOf(focused())) == button)
                control = tabStopOf(focused());
        }
        QVERIFY(control);
        if (how == QLatin1String("mouse"))
            click(control);
        else
            key(how == QLatin1String("Space") ? Qt::Key_Space : Qt::Key_Return);
        QObject* menu = openedMenu();
        QVERIFY(menu);
        // Cut to the expected length, so a script menu that lists more after these two still
        // passes.
        QCOMPARE(menuTexts(menu).mid(0, entries.size()), entries);
        const QString highlight = firstEntryHighlighted(menu);
        // -1 is a menu without a current entry, which is what the mouse has to leave.
        if (how == QLatin1String("mouse"))
            QCOMPARE(menu->property("currentIndex").toInt(), -1);
        else
            QVERIFY2(highlight.isEmpty(), qPrintable(highlight));
    }

    // Enter takes a wizard page's primary action where no control claims
    // it: the form's own button from its text field, else Next.
    void enterTakesTheWizardPagesPrimaryAction()
    {
        AddCameraInstruction* page = instruction(AddCameraInstruction::PT_Fields);
        // The last field of the form is its button. The cast gives null if that order changes, and
        // the next line reports it.
        auto* pair = qobject_cast<ButtonField*>(page->fields()->at(page->fields()->count() - 1));
        QVERIFY(pair);
        // Set before the page is shown, so that it opens with this button as the form's primary
        // action.
        pair->update_highlighted(true);
        QSignalSpy pairs(pair, &ButtonField::clicked);
        emit m_main.manager()->showAddCameraInstruction(page, nullptr);
        waitForPage(2);
        QTRY_VERIFY(focused() && focused()->property("selectedText").isValid());
        typeText(m_main.window, QStringLiteral("Net"));
        key(Qt::Key_Return);
        QCOMPARE(pairs.count(), 1);
        // The typed text must be in the field object by the time Enter has been handled, or the
        // button's action would work with the old value.
        QCOMPARE(qobject_cast<TextInputField*>(page->fields()->at(0))->text(), QStringLiteral("Net"));
    }

    // A secret filled in before (the camera's default Wifi password) is
    // selected when Tab reaches its field: what is typed replaces it instead
    // of going on behind the dots. A text in the clear is not selected.
    void typingIntoAFilledInSecretReplacesIt_data()
    {
        QTest::addColumn<bool>("secret");
        QTest::addColumn<QString>("expected");
        QTest::newRow("password") << true << "camera99";
        QTest::newRow("text in the clear") << false << "kelpwindscamera99";
    }

    void typingIntoAFilledInSecretReplacesIt()
    {
        QFETCH(bool, secret);
        QFETCH(QString, expected);
        // Built by hand instead of through instruction(), because the second field needs a
        // filled-in text and a switch between secret and clear.
        auto* page = keep(new AddCameraInstruction(AddCameraInstruction::PT_Fields));
        page->update_title(QStringLiteral("Connect to camera"));
        page->update_hasNext(true);
        page->fields()->append(new TextInputField(QStringLiteral("Wifi name"), QString()));
        auto* password = new TextInputField(QStringLiteral("Wifi password"), QStringLiteral("kelpwinds"));
        password->set_isPassword(secret);
        page->fields()->append(password);
        emit m_main.manager()->showAddCameraInstruction(page, nullptr);
        waitForPage(2);
        // Waits for the first field: an editor that is still empty. The second one is filled, so
        // it cannot be mistaken for it.
        QTRY_VERIFY(focused() && focused()->property("text").toString().isEmpty()
                    && focused()->property("selectedText").isValid());
        key(Qt::Key_Tab);
        // The text property holds the real characters even where dots are painted, so both rows
        // can tell by it that the second field has the focus.
        QTRY_COMPARE(focused() ? focused()->property("text").toString() : QString(), QStringLiteral("kelpwinds"));
        // In the clear row End fixes the place where the typing goes on. In the secret row it
        // would drop the very selection that is being tested, so it is left out.
        if (!secret)
            key(Qt::Key_End);
        typeText(m_main.window, QStringLiteral("camera99"));
        // Leaving the field ends the editing before the field object is read.
        key(Qt::Key_Tab);
        QTRY_COMPARE(password->text(), expected);
    }

    // Next shows the instruction pictures one by one, then goes on; Back
    // walks them back, and only leaves from the first.
    void theWizardsNextWalksThePictures()
    {
        AddCameraInstruction* page = instruction(AddCameraInstruction::PT_Swipe);
        // Stands for the wizard's first page, where there is nothing before the first picture and
        // thus no Back button.
        page->update_hasPrevious(false);
        emit m_main.manager()->showAddCameraInstruction(page, nullptr);
        waitForPage(2);
        QQuickItem* view = findItem(currentPage(), QStringLiteral("view"));
        QQuickItem* back = findItem(currentPage(), QStringLiteral("btnBack"));
        QTRY_COMPARE(tabStopOf(focused())->objectName(), QStringLiteral("btnNext"));
        QCOMPARE(view->property("currentIndex").toInt(), 0);
        QVERIFY(!back);
        key(Qt::Key_Return);
        QTRY_COMPARE(view->property("currentIndex").toInt(), 1);
        // Looked up again, because the first lookup had found none: the button exists only from
        // the second picture on.
        back = findItem(currentPage(), QStringLiteral("btnBack"));
        QVERIFY(back);
        // The last picture: Next is the wizard's own again.
        key(Qt::Key_Return);
        // No further picture is there to show, so the index has to stay at 1 while the key goes to
        // the wizard.
        QCOMPARE(view->property("currentIndex").toInt(), 1);
        back->forceActiveFocus(Qt::TabFocusReason);
        key(Qt::Key_Return);
        QTRY_COMPARE(view->property("currentIndex").toInt(), 0);
        // Neither Next nor Back may have opened or left a page, so the depth is still that of the
        // one page.
        QCOMPARE(depth(), 2);
    }

    // Escape, Alt+Left and the mouse's back button go back on every page of
    // the wizard as its Back does, the pictures one by one; where a page has
    // no Back (the model list, the first instructions) they leave the wizard
    // as its Cancel does.
    void theBackKeysGoBackOnEveryWizardPage_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("depthAfter");
        // -1 stands for a row in which no picture is checked afterwards.
        QTest::addColumn<int>("pictureAfter");
        const QList<std::tuple<const char*, int, int>> table{
            {"camera models", 1, -1},   {"first instructions", 1, -1}, {"first instructions, second picture", 2, 0},
            {"manual pictures", 2, -1}, {"wizard list", 2, -1},        {"wizard form", 2, -1},
        };
        for (const char* how : {"Escape", "Alt+Left", "back button"}) {
            for (const auto& row : table) {
                QTest::addRow("%s, %s", std::get<0>(row), how)
                    << QString::fromLatin1(std::get<0>(row)) << QString::fromLatin1(how) << std::get<1>(row)
                    << std::get<2>(row);
            }
        }
    }

    void theBackKeysGoBackOnEveryWizardPage()
    {
        QFETCH(QString, page);
        QFETCH(QString, how);
        QFETCH(int, depthAfter);
        QFETCH(int, pictureAfter);
        AppManager* manager = m_main.manager();
        // Where each case starts: the model list and the first instructions lie at depth 2 and are
        // left for 1, while a later page lies at 3 and goes back to 2.
        int depthBefore = 2;
        if (page == QLatin1String("camera models")) {
            manager->addCameraWizard();
        } else if (page.startsWith(QLatin1String("first instructions"))) {
            AddCameraInstruction* first = instruction(AddCameraInstruction::PT_Swipe);
            first->update_hasPrevious(false);
            emit manager->showAddCameraInstruction(first, nullptr);
        } else {
            // A later page of the wizard, above the one before it.
            emit manager->showAddCameraInstruction(instruction(AddCameraInstruction::PT_List), nullptr);
            waitForPage(2);
            // The two named pages get their own type, and the form is what remains.
            const auto type = page
                == QLatin1String("manual pictures")                  ? AddCameraInstruction::PT_Swipe
                                                                     : page
                                     == QLatin1String("wizard list") ? AddCameraInstruction::PT_List
                                                                     : AddCameraInstruction::PT_Fields;
            emit manager->showAddCameraInstruction(instruction(type), nullptr);
            depthBefore = 3;
        }
        waitForPage(depthBefore);
        if (page.endsWith(QLatin1String("second picture"))) {
            // The page opens on its Next button, so Enter moves to the second picture, from where
            // going back has a step to take inside the page.
            key(Qt::Key_Return);
            QTRY_COMPARE(findItem(currentPage(), QStringLiteral("view"))->property("currentIndex").toInt(), 1);
        }
        QTRY_VERIFY(tabStopOf(focused()));
        if (how == QLatin1String("Escape"))
            key(Qt::Key_Escape);
        else if (how == QLatin1String("Alt+Left"))
            key(Qt::Key_Left, Qt::AltModifier);
        else
            QTest::mouseClick(m_main.window, Qt::BackButton, Qt::NoModifier,
                              QPoint(m_main.window->width() / 2, m_main.window->height() / 2));
        QTRY_COMPARE(depth(), depthAfter);
        // Going back by a picture leaves the depth at 2, so the check above holds at once and the
        // retry here does the waiting.
        if (pictureAfter >= 0)
            QTRY_COMPARE(findItem(currentPage(), QStringLiteral("view"))->property("currentIndex").toInt(),
                                  pictureAfter);
    }

    // Deleting a stored camera asks with the focus on No: Enter keeps it.
    void aDeleteQuestionOpensOnItsSafeAnswer_data()
    {
        QTest::addColumn<QSize>("size");
        for (const QSize& size : windowSizes())
            QTest::addRow("%s", sizeName(size).constData()) << size;
    }

    void aDeleteQuestionOpensOnItsSafeAnswer()
    {
        QFETCH(QSize, size);
        m_main.window->resize(size);
        QTRY_COMPARE(m_main.window->size(), size);
        // One of the cameras that initTestCase() stored. The answer is No, so the list stays
        // complete for the tests that follow.
        AbstractCamera* camera = CameraListModel::instance()->cameraAt(0);
        m_main.manager()->deleteCamera(camera);
        QObject* dialog = openedDialog();
        QVERIFY(dialog);
        // Enter would confirm whichever button has the focus, so the test must see it on the No
        // button before it presses the key.
        QTRY_COMPARE(focused() ? focused()->objectName() : QString(), QStringLiteral("rejectButton"));
        QVERIFY(checkStop(focused()).isEmpty());
        key(Qt::Key_Return);
        QTRY_VERIFY(m_main.openPages("QQuickDialog").isEmpty());
        // Searched by its pointer, which proves that this very camera is still in the list.
        QVERIFY(CameraListModel::instance()->indexOfCamera(camera) >= 0);
    }

    // Quitting while files download asks first and names how many, whether
    // by Ctrl+Q or by closing the window as the desktop's close button does;
    // the window stays until the user says Yes.
    void quittingWhileDownloadingAsksFirst_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QSize>("size");
        for (const QSize& size : windowSizes()) {
            // Three ways, two keys and two sizes make 12 rows.
            for (const char* way : { "Ctrl+Q", "window closed", "close event" }) {
                QTest::addRow("%s, Enter keeps the window at %s", way, sizeName(size).constData())
                    << way << QList<int>{ Qt::Key_Return } << size;
                QTest::addRow("%s, Escape keeps the window at %s", way, sizeName(size).constData())
                    << way << QList<int>{ Qt::Key_Escape } << size;
            }
        }
    }

    void quittingWhileDownloadingAsksFirst()
    {
        QFETCH(QString, way);
        QFETCH(QList<int>, keys);
        QFETCH(QSize, size);
        m_main.window->resize(size);
        QTRY_COMPARE(m_main.window->size(), size);
        // Two downloads give the number that the question has to name, "2 files".
        queueDownload(QStringLiteral("GOPR0001.MP4"));
        queueDownload(QStringLiteral("GOPR0002.MP4"));
        QSignalSpy confirmed(m_main.manager(), &AppManager::quitConfirmed);
        // Whether the window let itself be closed.
        auto quit = [&]() {
            if (way == QLatin1String("Ctrl+Q")) {
                key(Qt::Key_Q, Qt::ControlModifier);
                // A key press returns no answer, so for this way the window's visibility tells
                // whether it closed.
                return !m_main.window->isVisible();
            }
            if (way == QLatin1String("window closed"))
                return m_main.window->close();
            // A new close event counts as accepted until a handler ignores it, so a window that
            // refuses has to do so explicitly.
            QCloseEvent close;
            QCoreApplication::sendEvent(m_main.window, &close);
            return close.isAccepted();
        };
        QVERIFY(!quit());
        QObject* dialog = openedDialog();
        QVERIFY(dialog);
        QVERIFY(m_main.window->isVisible());
        QCOMPARE(dialogContent(dialog)->property("text").toString(),
                 QStringLiteral("2 files are still being downloaded.\n\nQuitting cancels them. Quit anyway?"));
        QTRY_COMPARE(focused() ? focused()->objectName() : QString(), QStringLiteral("rejectButton"));
        // A second try asks no second question.
        QVERIFY(!quit());
        // The first question is still open and must remain the only one.
        QCOMPARE(m_main.openPages("QQuickDialog").size(), 1);
        for (int k : keys)
            key(k);
        QTRY_VERIFY(m_main.openPages("QQuickDialog").isEmpty());
        // Either key answers No, so nothing may have confirmed the quitting, and the window has to
        // be there still.
        QCOMPARE(confirmed.count(), 0);
        QVERIFY(m_main.window->isVisible());
    }

    // Record becomes disabled or hidden as the camera records, Stop takes
    // its place; the focus goes with them, back and forth.
    void theFocusGoesToTheControlThatUndoesTheAction_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("camera controls") << "camera controls";
        QTest::newRow("live preview") << "live preview";
    }

    void theFocusGoesToTheControlThatUndoesTheAction()
    {
        QFETCH(QString, what);
        m_camera->update_connectionState(AbstractCamera::CS_Connected);
        m_camera->update_recordingState(AbstractCamera::RS_Idle);
        openers().value(what)();
        waitForPage(2);
        closeDialogs();
        const bool form = what == QLatin1String("camera controls");
        // Looks the button up afresh each time, as either may be replaced or shown when the state
        // changes. The form's buttons are found by their caption, those of the preview by object
        // name.
        auto control = [&](const QString& caption) -> QQuickItem* {
            if (!form)
                return findItem(currentPage(), caption == QLatin1String("Record") ? "recordButton" : "stopButton");
            return findByText(currentPage(), caption);
        };
        QQuickItem* record = control(QStringLiteral("Record"));
        QVERIFY(record);
        record->forceActiveFocus(Qt::TabFocusReason);
        m_camera->calls.clear();
        key(Qt::Key_Space);
        QTRY_VERIFY(m_camera->calls.contains(QStringLiteral("record")));
        // The test plays the camera's part: the key only makes the call, and the new state is
        // reported by hand after that.
        m_camera->update_recordingState(AbstractCamera::RS_Video);
        QTRY_COMPARE(tabStopOf(focused()), control(QStringLiteral("Stop")));
        QVERIFY(checkStop(focused()).isEmpty());
        // Sent to wherever the focus has moved, so a "stop" call also proves that the focused
        // button works at once.
        key(Qt::Key_Space);
        QTRY_VERIFY(m_camera->calls.contains(QStringLiteral("stop")));
        m_camera->update_recordingState(AbstractCamera::RS_Idle);
        QTRY_COMPARE(tabStopOf(focused()), control(QStringLiteral("Record")));
    }
};

// Supplies the main function that creates the application object and runs the slots above. The
// include that follows brings in the moc code, which a Q_OBJECT class defined in a source file
// needs there.
QTEST_MAIN(TestKeyboardWalk)
#include "tst_keyboardwalk.moc"
