/*
 * Opens the application's main window once and sends it key and mouse events, then reads the
 * results from the QML stack view, the focused item and signal spies. The helpers find the current
 * page, walk the Tab chain, and push pages or wait for dialogs. After each case cleanup closes
 * dialogs and pages and restores the window size, so a case starts at stack depth 1. Cameras in
 * the list are not removed, and the window is closed for good at the end, so the order of the
 * cases matters.
 */
#include "quickpagetest.h"

#include "testcamera.h"
#include "camera/cameralistmodel.h"
#include "main/desktopwindow.h"
#include "qmlmodels/genericfield.h"
#include "qmlmodels/genericfieldlist.h"
#include "qmlmodels/questionobject.h"

#include <QSignalSpy>

using namespace QuickPageTest;

// The window on the desktop, driven with real key and mouse events: its size
// for the screen, Tab in reading order with a visible focus, Enter and Space
// on the focused control, the desktop's back keys and the quit shortcut.
class TestDesktopWindow : public QObject
{
    Q_OBJECT

    MainWindow m_main;

    // Looked up by object name on each call. The accessors below dereference the result, so the
    // window must be open and contain the stack.
    QObject* stack() const { return m_main.window->findChild<QObject*>(QStringLiteral("stackView")); }
    int depth() const { return stack()->property("depth").toInt(); }
    QQuickItem* currentPage() const { return stack()->property("currentItem").value<QQuickItem*>(); }
    QQuickItem* focused() const { return m_main.window->activeFocusItem(); }

    void tab() { QTest::keyClick(m_main.window, Qt::Key_Tab); }

    // Starts the Tab chain from the top of the current page.
    void focusPage()
    {
        // A page gives its first control the focus once its transition has
        // ended, a turn of the event loop later; the walk starts before that
        // control, from the page itself.
        QTRY_VERIFY(!stack()->property("busy").toBool());
        QCoreApplication::processEvents();
        // Dropping the focus of a nested item can hand it to an enclosing focus scope that still
        // lies within the page. The loop therefore climbs outwards, at most ten levels, until the
        // focus has left the page.
        for (int i = 0; i < 10 && focused() && currentPage()->isAncestorOf(focused()); ++i)
            focused()->setFocus(false);
        currentPage()->forceActiveFocus();
        QVERIFY(currentPage()->hasActiveFocus());
    }

    // The window's focus ring on Quick Controls, the same ring of their own
    // on the items we draw.
    static bool showsFocus(QQuickItem* item)
    {
        if (!item)
            return false;
        // An item with a ring of its own is judged by that ring alone; the window's ring is not
        // consulted.
        if (QQuickItem* ring = findItem(item, QStringLiteral("focusRing")))
            return ring->isVisible();
        QQuickItem* ring = findItem(item, QStringLiteral("windowFocusRing"));
        // The window has one ring that moves to the focused control. Finding it somewhere below
        // the item is not enough, as it could belong to a child, so the item must be its direct
        // parent.
        return ring && ring->parentItem() == item;
    }

    // The items Tab visits from the page's top, once round.
    QList<QQuickItem*> tabChain(int most)
    {
        // The walk ends when the focus is lost, when an item comes up a second time, or after the
        // given number of steps. With controls A, B and C, the fourth Tab returns to A and the
        // chain stays at three. The limit must exceed the expected length, or surplus controls go
        // unnoticed.
        QList<QQuickItem*> chain;
        for (int i = 0; i < most; ++i) {
            tab();
            QQuickItem* item = focused();
            if (!item || chain.contains(item))
                break;
            chain.append(item);
        }
        return chain;
    }

    // A text other than the two key names means the mouse's back button, clicked in the middle of
    // the window.
    void sendBack(const QString& how)
    {
        if (how == QLatin1String("Escape")) {
            QTest::keyClick(m_main.window, Qt::Key_Escape);
        } else if (how == QLatin1String("Alt+Left")) {
            QTest::keyClick(m_main.window, Qt::Key_Left, Qt::AltModifier);
        } else {
            const QPoint middle(m_main.window->width() / 2, m_main.window->height() / 2);
            QTest::mouseClick(m_main.window, Qt::BackButton, Qt::NoModifier, middle);
        }
    }

    // Opens the page by the manager's signal, as application code would, and returns the list so
    // that a case can watch its save and cancel signals. The list belongs to the test object and
    // so outlives the page.
    GenericFieldList* pushFormPage(bool cancelable)
    {
        auto* fields = new GenericFieldList(this);
        fields->append(new GenericField(QStringLiteral("Wifi name"), GenericField::FT_Generic, nullptr));
        emit m_main.manager()->showFieldEditPage(QStringLiteral("Camera settings"), fields, nullptr, nullptr,
                                                 cancelable, false, QSize(-1, -1));
        return fields;
    }

    void pushPlainPage()
    {
        // Functions declared in QML appear to the meta-object system with QVariant arguments and
        // result, so plain types would not match here.
        QVariant page;
        QMetaObject::invokeMethod(m_main.appPage(), "pushPage", Q_RETURN_ARG(QVariant, page),
                                  Q_ARG(QVariant, QStringLiteral("qrc:/qml/AbstractPage.qml")),
                                  Q_ARG(QVariant, QVariantMap()));
    }

    QObject* openedDialog()
    {
        QObject* dialog = nullptr;
        // The dialog is fetched anew on each poll and has to report opened, which a popup does
        // only after its enter transition. Null means that this did not happen in time.
        if (!QTest::qWaitFor([&]() { return (dialog = m_main.onlyDialog()) && dialog->property("opened").toBool(); }, TestTime::ms(3000)))
            return nullptr;
        return dialog;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_main.open());
        // From here on createCamera() yields TestCamera objects; the cast in the function grid
        // case relies on it.
        TestCamera::installAsEveryDriver();
    }

    // Dialogs go before pages, and the last wait lets the closing transition end, so that the next
    // case doesn't send its keys into a moving stack. The resize undoes the smallest window of the
    // function grid case.
    void cleanup()
    {
        for (QObject* dialog : m_main.openPages("QQuickDialog"))
            QMetaObject::invokeMethod(dialog, "close");
        QTRY_VERIFY(m_main.openPages("QQuickDialog").isEmpty());
        emit m_main.manager()->requestAllSubViewsClose();
        QTRY_COMPARE(depth(), 1);
        QTRY_VERIFY(!stack()->property("busy").toBool());
        m_main.window->resize(400, 800);
    }

    void cleanupTestCase()
    {
        // The QML objects go first, while the field lists owned by this test object still exist.
        delete m_main.engine;
    }

    void opensAtASizeThatFitsTheScreen_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("expected");
        // The expected rectangles leave out the frame, while the centring includes it. On the
        // laptop x is (1366 - 1024) / 2 = 171, and y is the panel's 27 plus the title bar.
        const QMargins frame = DesktopWindow::assumedFrame;
        // A 1366x768 laptop below a 27 px panel: the height gives way, the title bar included.
        QTest::newRow("laptop") << QRect(0, 27, 1366, 741) << QRect(171, 27 + frame.top(), 1024, 741 - frame.top() - frame.bottom());
        // The 44 is the frame's top and bottom together: (1050 - 768 - 44) / 2 = 119 pixels stay
        // free above the title bar.
        QTest::newRow("full HD") << QRect(0, 0, 1920, 1050) << QRect(448, 0 + (1050 - 768 - 44) / 2 + frame.top(), 1024, 768);
        // The screen's own origin has to be added, so x is 1920 + 448 = 2368. The outer height is
        // 768 + 44 = 812, which leaves 134 above.
        QTest::newRow("second screen") << QRect(1920, 0, 1920, 1080) << QRect(1920 + 448, (1080 - 812) / 2 + frame.top(), 1024, 768);
        // The 400x560 minimum is larger than this screen. The window then starts at the top left
        // corner, where its title bar stays within reach, and runs over the other edges.
        QTest::newRow("tiny screen keeps the minimum") << QRect(0, 0, 320, 480) << QRect(frame.left(), frame.top(), 400, 560);
    }

    void opensAtASizeThatFitsTheScreen()
    {
        QFETCH(QRect, available);
        QFETCH(QRect, expected);
        const QRect geometry = DesktopWindow::initialGeometry(available, DesktopWindow::assumedFrame, DesktopWindow::minimumSize);
        QCOMPARE(geometry, expected);
        // The tiny screen is left out, because there the window cannot fit with its frame.
        if (available.width() >= 1366) {
            QVERIFY(available.contains(geometry.marginsAdded(DesktopWindow::assumedFrame)));
        }
    }

    void minimumFitsALaptopWithItsTitleBar()
    {
        const QSize outer = DesktopWindow::minimumSize.grownBy(DesktopWindow::assumedFrame);
        // 768 - 27 = 741 pixels remain below the panel, and the minimum height plus title bar and
        // border has to stay within them.
        QVERIFY(outer.width() <= 1366 && outer.height() <= 768 - 27);
    }

    void windowCarriesTheApplicationIcon()
    {
        DesktopWindow::setApplicationIcon();
        QVERIFY(!m_main.window->icon().isNull());
        // An icon can be non-null and still have no image to draw, so a pixmap is requested too.
        QVERIFY(!m_main.window->icon().pixmap(64, 64).isNull());
    }

    void tabReachesTheCameraListInReadingOrder()
    {
        // These two cameras stay in the list, and the Enter and Space case later starts from the
        // first tile.
        for (const char* name : { "Alpha", "Beta" })
            CameraListModel::instance()->addCamera(
                AbstractCamera::createCamera(QString::fromLatin1(name), CameraModel::GoPro_Hero_5, nullptr));
        QQuickItem* grid = findItem(m_main.window->contentItem(), QStringLiteral("camerasListView"));
        QTRY_COMPARE(grid->property("count").toInt(), 2);
        QList<QQuickItem*> tiles;
        for (int i = 0; i < 2; ++i) {
            QQuickItem* tile = nullptr;
            // itemAtIndex gives null until the view has created the delegate, so the call is
            // repeated until there is a tile.
            QTRY_VERIFY(QMetaObject::invokeMethod(grid, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, tile), Q_ARG(int, i)) && tile);
            tiles.append(tile);
        }
        QQuickItem* footer = findItem(m_main.window->contentItem(), QStringLiteral("mainFooter"));

        focusPage();
        const QList<QQuickItem*> chain = tabChain(20);
        // At least two entries must follow the three known ones, or the footer loop below would
        // check next to nothing.
        QVERIFY(chain.size() >= 5);
        QCOMPARE(chain.at(0)->objectName(), QStringLiteral("btnAddNewCamera"));
        QCOMPARE(chain.at(1), tiles.at(0));
        QCOMPARE(chain.at(2), tiles.at(1));
        for (int i = 3; i < chain.size(); ++i)
            QVERIFY2(footer->isAncestorOf(chain.at(i)), qPrintable(QString::number(i)));
        // The add button, two tiles and one entry for each top menu: with 4 menus the chain has 7
        // items. A control that is skipped or visited in addition changes the sum.
        QCOMPARE(chain.size(), 3 + AppManager::instance()->topMenus()->count());
        for (QQuickItem* item : chain) {
            // Quick Controls show a visual focus only when it came from the keyboard, so the
            // reason has to be given.
            item->forceActiveFocus(Qt::TabFocusReason);
            QVERIFY2(showsFocus(item), item->metaObject()->className());
        }
    }

    void enterAndSpacePressTheFocusedControl_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }

    void enterAndSpacePressTheFocusedControl()
    {
        QFETCH(int, key);
        // A button of our own drawing: "Add camera" opens the model list.
        // Shift+Tab from the first tile goes back to it.
        QQuickItem* grid = findItem(m_main.window->contentItem(), QStringLiteral("camerasListView"));
        QQuickItem* tile = nullptr;
        QVERIFY(QMetaObject::invokeMethod(grid, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, tile), Q_ARG(int, 0)) && tile);
        tile->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_main.window, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(focused()->objectName(), QStringLiteral("btnAddNewCamera"));
        QTest::keyClick(m_main.window, Qt::Key(key));
        QTRY_COMPARE(depth(), 2);
        QTRY_VERIFY(!stack()->property("busy").toBool());
        // The model list is closed again so that the dialog opens over the main page.
        emit m_main.manager()->requestAllSubViewsClose();
        QTRY_COMPARE(depth(), 1);

        // A Quick Controls button: the question dialog's Yes.
        QuestionObject question(QStringLiteral("Delete"), QStringLiteral("Delete the camera?"));
        QSignalSpy answers(&question, &QuestionObject::finished);
        emit m_main.manager()->showQuestionDialog(&question);
        QObject* dialog = openedDialog();
        QVERIFY(dialog);
        QQuickItem* accept = nullptr;
        // Tab is pressed until the Yes button has the focus, six times at most. accept falls back
        // to null on other controls, so it is set after the loop only if the button was reached.
        for (int i = 0; i < 6 && !(accept && accept == focused()); ++i) {
            tab();
            accept = focused() && focused()->objectName() == QLatin1String("acceptButton") ? focused() : nullptr;
        }
        QVERIFY(accept);
        QVERIFY(showsFocus(accept));
        QTest::keyClick(m_main.window, Qt::Key(key));
        // Exactly one answer: a key that pressed the button twice would count 2.
        QTRY_COMPARE(answers.count(), 1);
        QCOMPARE(answers.at(0).at(0).value<QuestionObject::Result>(), QuestionObject::R_Ok);
    }

    void tabWalksTheModelListAndTheWizardButtons()
    {
        AppManager::instance()->addCameraWizard();
        QTRY_COMPARE(depth(), 2);
        QTRY_VERIFY(!stack()->property("busy").toBool());
        QQuickItem* list = findItem(currentPage(), QStringLiteral("listView"));
        QVERIFY(list);
        const int models = list->property("count").toInt();
        QVERIFY(models > 3);
        focusPage();
        // The limit leaves room for more than the expected models + 1 items, so a surplus stop
        // makes the chain too long instead of being cut off.
        const QList<QQuickItem*> chain = tabChain(models + 5);
        QCOMPARE(chain.size(), models + 1);
        for (int i = 0; i < models; ++i) {
            QVERIFY2(chain.at(i)->objectName().startsWith(QLatin1String("modelButton_")), qPrintable(chain.at(i)->objectName()));
            QQuickItem* row = nullptr;
            QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, i));
            // The name shows only that this is some model button; comparing with the row at index
            // i proves the order.
            QCOMPARE(chain.at(i), row);
        }
        QCOMPARE(chain.last()->objectName(), QStringLiteral("btnCancel"));
    }

    void everyTileOfTheFunctionGridIsReachedInTheSmallestWindow()
    {
        m_main.window->resize(DesktopWindow::minimumSize);
        auto* camera = AbstractCamera::createCamera(QStringLiteral("Grid"), CameraModel::GoPro_Hero_5, this);
        // The cast is valid only because initTestCase installed TestCamera as the driver.
        static_cast<TestCamera*>(camera)->setCapabilities(true);
        emit m_main.manager()->showMainCameraPage(camera);
        QTRY_COMPARE(depth(), 2);
        QTRY_VERIFY(!stack()->property("busy").toBool());
        QQuickItem* grid = findItem(currentPage(), QStringLiteral("itemsListView"));
        QVERIFY(grid);
        const int tiles = grid->property("count").toInt();
        QCOMPARE(tiles, 8);
        // The tiles must overflow the grid, otherwise the visibility check below would pass
        // without any scrolling.
        QTRY_VERIFY(grid->property("contentHeight").toReal() > grid->height());

        // The scroll bar shows that there is more below.
        QQuickItem* bar = nullptr;
        const auto children = grid->childItems();
        for (QQuickItem* child : children) {
            // The scroll bar's C++ class is private to Qt, so it is recognised by its class name
            // among the grid's direct children.
            if (child->inherits("QQuickScrollBar"))
                bar = child;
        }
        QVERIFY(bar);
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->property("policy").toInt(), 2);  // ScrollBar.AlwaysOn

        focusPage();
        for (int i = 0; i < tiles; ++i) {
            tab();
            QCOMPARE(focused()->objectName(), QStringLiteral("functionTile_%1").arg(i));
            QVERIFY(showsFocus(focused()));
            // In the grid's own coordinates the visible part runs from 0 to its height, so this
            // shows whether the grid scrolled to the focused tile. Half a pixel is allowed for
            // rounding: in a grid 300 high, a tile ending at 300.4 passes and one ending at 301
            // does not.
            const QRectF shown = focused()->mapRectToItem(grid, QRectF(0, 0, focused()->width(), focused()->height()));
            QVERIFY2(shown.top() >= -0.5 && shown.bottom() <= grid->height() + 0.5,
                     qPrintable(QStringLiteral("tile %1 at %2..%3 of %4").arg(i).arg(shown.top()).arg(shown.bottom()).arg(grid->height())));
        }
        tab();
        QCOMPARE(focused()->objectName(), QStringLiteral("btnDisconnect"));
        // Deletion is deferred because the page still on the stack was opened with this camera.
        camera->deleteLater();
    }

    void backKeysCloseTheTopPage_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Escape") << QStringLiteral("Escape");
        QTest::newRow("Alt+Left") << QStringLiteral("Alt+Left");
        QTest::newRow("mouse back button") << QStringLiteral("back button");
    }

    void backKeysCloseTheTopPage()
    {
        QFETCH(QString, how);
        // The depth goes from 1 to 2 with the form and to 3 with the plain page. The first back
        // returns to 2, and the second must leave it there.
        pushFormPage(true);
        QTRY_COMPARE(depth(), 2);
        pushPlainPage();
        QTRY_COMPARE(depth(), 3);
        QTRY_VERIFY(!stack()->property("busy").toBool());
        sendBack(how);
        QTRY_COMPARE(depth(), 2);
        QTRY_VERIFY(!stack()->property("busy").toBool());
        // As the phone's back key: the first pushed page stays.
        sendBack(how);
        // Nothing is expected to happen, so there is no condition to wait for; a fixed pause gives
        // a wrong pop time to show.
        QTest::qWait(50);
        QCOMPARE(depth(), 2);
    }

    void backKeysAnswerAFormPageAsItsCloseDoes_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("cancelable");
        QTest::newRow("Escape, cancelable") << QStringLiteral("Escape") << true;
        QTest::newRow("Alt+Left, not cancelable") << QStringLiteral("Alt+Left") << false;
        QTest::newRow("back button, cancelable") << QStringLiteral("back button") << true;
    }

    void backKeysAnswerAFormPageAsItsCloseDoes()
    {
        QFETCH(QString, how);
        QFETCH(bool, cancelable);
        // This first form only lies underneath. Back does not close the first pushed page, so the
        // form under test has to be the second.
        pushFormPage(true);
        QTRY_COMPARE(depth(), 2);
        GenericFieldList* fields = pushFormPage(cancelable);
        QTRY_COMPARE(depth(), 3);
        QTRY_VERIFY(!stack()->property("busy").toBool());
        QSignalSpy saves(fields, &GenericFieldList::save);
        QSignalSpy cancels(fields, &GenericFieldList::cancel);
        sendBack(how);
        // Counted without waiting, since the handlers run while the event is being sent. A
        // cancelable form reports cancel and no save; one that is not cancelable reports save and
        // no cancel.
        QCOMPARE(cancels.count(), cancelable ? 1 : 0);
        QCOMPARE(saves.count(), cancelable ? 0 : 1);
    }

    void backKeysCloseTheDialogOnTopFirst_data()
    {
        backKeysCloseTheTopPage_data();
    }

    void backKeysCloseTheDialogOnTopFirst()
    {
        QFETCH(QString, how);
        pushFormPage(true);
        pushPlainPage();
        QTRY_COMPARE(depth(), 3);
        QTRY_VERIFY(!stack()->property("busy").toBool());
        // The list lives on the stack, so the dialog must be closed before the case returns; the
        // wait for an empty dialog list ensures that.
        GenericFieldList fields;
        QSignalSpy cancels(&fields, &GenericFieldList::cancel);
        emit m_main.manager()->showFieldEditDialog(QStringLiteral("Options"), &fields, true, true, QSize(-1, -1));
        QVERIFY(openedDialog());
        sendBack(how);
        QTRY_COMPARE(cancels.count(), 1);
        QTRY_VERIFY(m_main.openPages("QQuickDialog").isEmpty());
        // One back event closes just the dialog, and both pages beneath it remain.
        QCOMPARE(depth(), 3);
    }

    // Last: the window closes, which would end the application.
    void ctrlQClosesTheWindow()
    {
        QVERIFY(m_main.window->isVisible());
        QTest::keyClick(m_main.window, Qt::Key_Q, Qt::ControlModifier);
        QTRY_VERIFY(!m_main.window->isVisible());
    }
};

QTEST_MAIN(TestDesktopWindow)
#include "tst_desktopwindow.moc"
