/*
 * Drives the application's main window through its page stack and checks how the stack, the footer
 * and header menus and the dialogs answer to manager signals, clicks and keys. One window is
 * opened for the whole run and shared by the tests, so cleanup() takes the stack back to one page
 * and accepts open dialogs before the next test begins. The helpers search the live item tree at
 * each call, since pages come and go. Pushing and closing take time, so the tests poll for the
 * expected depth and often wait for the stack's busy property to clear before they act.
 */
#include "testcamera.h"
#include "quickpagetest.h"
#include "urlrecorder.h"

#include "qmlmodels/genericfield.h"
#include "qmlmodels/genericfieldlist.h"
#include "qmlmodels/menuinfoitem.h"
#include "qmlmodels/menuinfoitemlist.h"
#include "settings/globalsettings.h"

#include <QDesktopServices>
#include <QPointer>
#include <QSignalSpy>

using namespace QuickPageTest;

// The main page's stack, its footer menu and the form page it pushes.
class TestMainPage : public QObject
{
    Q_OBJECT

    MainWindow m_main;
    // Collects the addresses that the page opens. The list is kept between tests, so a test clears
    // it before it counts.
    UrlRecorder m_urls;

    // The helpers below use the result without a null check, so the window must be open before any
    // of them is called.
    QObject* stack() const
    {
        return m_main.window->findChild<QObject*>(QStringLiteral("stackView"));
    }

    // The main page counts too: 1 means nothing is pushed, and the first pushed page makes it 2.
    int depth() const
    {
        return stack()->property("depth").toInt();
    }

    QQuickItem* currentPage() const
    {
        return stack()->property("currentItem").value<QQuickItem*>();
    }

    // The index counts only the buttons on show, collected afresh at each call: once the first
    // entry is hidden, index 0 gives what was the second button. Too high an index gives null,
    // which lets a test wait for three buttons by polling footerButton(2).
    QQuickItem* footerButton(int index)
    {
        QQuickItem* footer = findItem(m_main.window->contentItem(), QStringLiteral("mainFooter"));
        QList<QQuickItem*> buttons;
        collectButtons(footer, buttons);
        return index < buttons.size() ? buttons.at(index) : nullptr;
    }

    // Goes depth first in child order and does not look inside a button it has taken, so a
    // button's inner parts are never counted as further buttons. A null root leaves the list as it
    // is.
    static void collectButtons(QQuickItem* root, QList<QQuickItem*>& buttons)
    {
        if (!root)
            return;
        const auto children = root->childItems();
        for (QQuickItem* child : children) {
            // The check goes by class name because QQuickAbstractButton is a private Qt class.
            // isVisible() is also false for a button whose parent is hidden.
            if (child->inherits("QQuickAbstractButton") && child->isVisible())
                buttons.append(child);
            else
                collectButtons(child, buttons);
        }
    }

    // Only emits the request, so the caller must wait for the depth to grow. The three rows serve
    // the search test: "WIFI" fits "Wifi name" by its label and "Password" by its section, while
    // "Frame rate" fits by neither.
    GenericFieldList* pushFormPage(bool cancelable, MenuInfoItemList* topMenus = nullptr)
    {
        auto* fields = new GenericFieldList(this);
        fields->append(new GenericField(QStringLiteral("Wifi name"), GenericField::FT_Generic, nullptr));
        fields->append(new GenericField(QStringLiteral("Frame rate"), GenericField::FT_Generic, nullptr));
        auto* section = new GenericField(QStringLiteral("Password"), GenericField::FT_Generic, nullptr);
        section->update_section(QStringLiteral("WIFI settings"));
        fields->append(section);
        emit m_main.manager()->showFieldEditPage(QStringLiteral("Camera settings"), fields, nullptr, topMenus,
                                                 cancelable, false, QSize(-1, -1));
        return fields;
    }

    // The number that a close request uses to name its page. It must be read while the page still
    // exists.
    static int windowId(QQuickItem* page)
    {
        return page->property("uniqueWindowId").toInt();
    }

    // Gives -1 when the page has no list, so that a missing list cannot pass for an empty one,
    // which gives 0.
    int shownRows()
    {
        QQuickItem* list = findItem(currentPage(), QStringLiteral("fieldList"));
        return list ? list->property("count").toInt() : -1;
    }

private slots:
    // A failed check here makes Qt Test skip the test functions, so none of them runs without a
    // window.
    void initTestCase()
    {
        m_urls.install();
        QVERIFY(m_main.open());
    }

    // Runs after each test, a failed one too. The pages go first and the stack comes to rest;
    // dialogs still open are then accepted, and the wait at the end keeps them from covering the
    // next test's clicks.
    void cleanup()
    {
        emit m_main.manager()->requestAllSubViewsClose();
        QTRY_COMPARE(depth(), 1);
        QTRY_VERIFY(!stack()->property("busy").toBool());
        const QList<QObject*> dialogs = m_main.openPages("QQuickDialog");
        for (QObject* dialog : dialogs)
            QMetaObject::invokeMethod(dialog, "accept");
        QTRY_VERIFY(m_main.openPages("QQuickDialog").isEmpty());
    }

    // The engine goes while the application object and this class's members still exist. The
    // window must not be used after this.
    void cleanupTestCase()
    {
        delete m_main.engine;
    }

    // A camera lost while its pages are open: they close with the connection,
    // and the message the camera sends after it stays on top of the main page.
    void aLostCameraIsToldAfterItsPagesClose()
    {
        TestCamera camera("Helmet", CameraModel::GoPro_Hero_4, nullptr, TestCamera::Driver::GoProHero4);
        camera.update_connectionState(AbstractCamera::CS_Connected);
        m_main.manager()->registerCamera(&camera);
        emit m_main.manager()->showMainCameraPage(&camera);
        QTRY_COMPARE(depth(), 2);
        QTRY_VERIFY(!stack()->property("busy").toBool());
        emit camera.showFieldEditPage("Camera controls", new GenericFieldList(&camera), nullptr, nullptr, false, false,
                                      QSize(-1, -1));
        QTRY_COMPARE(depth(), 3);
        QTRY_VERIFY(!stack()->property("busy").toBool());

        // No wait stands between the loss and the message, so the message is sent while the pages
        // may still be closing. Waiting for depth 1 in between would leave that overlap untested.
        camera.update_connectionState(AbstractCamera::CS_Disconnected);
        emit camera.showMessageDialog("Error", "The connection to the camera \"Helmet\" was lost.");
        QTRY_COMPARE(depth(), 1);
        QTRY_VERIFY(!stack()->property("busy").toBool());
        QObject* dialog = m_main.onlyDialog();
        QVERIFY(dialog);
        QVERIFY(waitUntilOpened(dialog));
        // It is not enough that the dialog opens. The pause gives a late page closing the time to
        // take it down, and then opened is read again.
        QTest::qWait(100);
        QVERIFY(dialog->property("opened").toBool());
        QVERIFY(dialog->property("message").toString().contains("Helmet"));
        camera.disconnect();
    }

    // With nothing pushed, neither a request that names no page (-1) nor the request to close all
    // may remove the main page.
    void closingTheOnlyPageKeepsTheCameraList()
    {
        emit m_main.manager()->requestCurrentSubViewClose(-1);
        emit m_main.manager()->requestAllSubViewsClose();
        QCOMPARE(depth(), 1);
        QCOMPARE(currentPage()->objectName(), QStringLiteral("mainPage"));
    }

    void formPageIsPushedAndAnsweredByTheBackAction_data()
    {
        QTest::addColumn<bool>("cancelable");
        QTest::newRow("cancelable") << true;
        QTest::newRow("not cancelable") << false;
    }

    // handleClose answers the field list but does not take the page away: a cancelable form
    // reports cancel and no save, the other one save and no cancel, and the depth is still 2. The
    // page leaves only on the close request that follows.
    void formPageIsPushedAndAnsweredByTheBackAction()
    {
        QFETCH(bool, cancelable);
        GenericFieldList* fields = pushFormPage(cancelable);
        QSignalSpy saves(fields, &GenericFieldList::save);
        QSignalSpy cancels(fields, &GenericFieldList::cancel);
        QTRY_COMPARE(depth(), 2);
        QQuickItem* page = currentPage();
        QCOMPARE(page->property("pageTitle").toString(), QStringLiteral("Camera settings"));
        QTRY_COMPARE(shownRows(), 3);

        QVariant answer;
        // A QML function without type annotations returns a QVariant, so the return argument has
        // to be one as well.
        QMetaObject::invokeMethod(page, "handleClose", Q_RETURN_ARG(QVariant, answer));
        QVERIFY(answer.toBool());
        QCOMPARE(cancels.count() > 0, cancelable);
        QCOMPARE(saves.count() > 0, !cancelable);
        QCOMPARE(depth(), 2);

        emit m_main.manager()->requestCurrentSubViewClose(windowId(page));
        QTRY_COMPARE(depth(), 1);
    }

    void formPageSearchFiltersByLabelAndSection()
    {
        GenericFieldList* fields = pushFormPage(true);
        QTRY_COMPARE(depth(), 2);
        QTRY_COMPARE(shownRows(), 3);

        emit fields->toggleSearchField();
        QQuickItem* search = findItem(currentPage(), QStringLiteral("searchField"));
        QVERIFY(search);
        // The keys go to the window, not to the field, so they reach the search text only if the
        // field has the focus.
        QVERIFY(search->hasActiveFocus());
        typeText(m_main.window, QStringLiteral("WIFI"));
        // The capitals also find "Wifi name", so case is ignored: 3 rows become 2, and closing the
        // search brings back 3.
        QTRY_COMPARE(shownRows(), 2);

        emit fields->toggleSearchField();
        QTRY_COMPARE(shownRows(), 3);

        // The end of editing detaches the list from the page, which stays on the stack with no
        // fields and 0 rows.
        emit fields->editingFinished();
        QCOMPARE(currentPage()->property("fields").value<QObject*>(), nullptr);
        QCOMPARE(shownRows(), 0);
    }

    void pagesClosePageSignalPopsThem()
    {
        pushFormPage(true);
        QTRY_COMPARE(depth(), 2);
        QQuickItem* page = currentPage();
        QVERIFY(page->property("isRegisteredOnStack").toBool());
        QMetaObject::invokeMethod(page, "closePage");
        QTRY_COMPARE(depth(), 1);
    }

    // A close request names its page: a page below the top closes and the
    // one above stays as it was; a page not open, or no page, closes nothing.
    void aCloseRequestClosesTheNamedPage()
    {
        pushFormPage(true);
        QTRY_COMPARE(depth(), 2);
        // A QPointer turns null when its object is deleted, so the test can tell a destroyed page
        // from one merely taken off the stack.
        QPointer<QQuickItem> lower = currentPage();
        GenericFieldList* upperFields = pushFormPage(true);
        QTRY_COMPARE(depth(), 3);
        QTRY_VERIFY(!stack()->property("busy").toBool());
        QPointer<QQuickItem> upper = currentPage();
        QTRY_COMPARE(shownRows(), 3);
        const int lowerId = windowId(lower);
        // Closing the lower page must not end the editing on the upper one.
        QSignalSpy upperEnded(upperFields, &GenericFieldList::editingFinished);

        emit m_main.manager()->requestCurrentSubViewClose(lowerId);
        QTRY_COMPARE(depth(), 2);
        QCOMPARE(currentPage(), upper.data());
        QTRY_VERIFY(!lower);
        QVERIFY(upper->isVisible());
        QCOMPARE(upper->property("fields").value<GenericFieldList*>(), upperFields);
        QCOMPARE(shownRows(), 3);
        QVERIFY(upperEnded.isEmpty());

        // Three ids that fit no open page: the one just closed, -1, and one far above the newest
        // page's.
        for (int absent : {lowerId, -1, windowId(upper) + 100}) {
            emit m_main.manager()->requestCurrentSubViewClose(absent);
            QCOMPARE(depth(), 2);
        }
        QCOMPARE(currentPage(), upper.data());

        emit m_main.manager()->requestCurrentSubViewClose(windowId(upper));
        QTRY_COMPARE(depth(), 1);
        QTRY_VERIFY(!upper);
    }

    // A page's own close signal closes that page, also from below the top.
    void aPageClosingItselfFromBelowLeavesTheTop()
    {
        pushFormPage(true);
        QTRY_COMPARE(depth(), 2);
        QPointer<QQuickItem> lower = currentPage();
        pushFormPage(true);
        QTRY_COMPARE(depth(), 3);
        QPointer<QQuickItem> upper = currentPage();
        QMetaObject::invokeMethod(lower, "closePage");
        QTRY_COMPARE(depth(), 2);
        QCOMPARE(currentPage(), upper.data());
        QTRY_VERIFY(!lower);
    }

    void backKeyDoesNotPopTheFirstPushedPage()
    {
        pushFormPage(false);
        QTRY_COMPARE(depth(), 2);
        QTest::keyClick(m_main.window, Qt::Key_Back);
        QCOMPARE(depth(), 2);
    }

    // Only the step is checked, because earlier tests on the same window have used up ids: if the
    // first page has 7, the next must have 8.
    void uniqueWindowIdsGrow()
    {
        pushFormPage(true);
        QTRY_COMPARE(depth(), 2);
        const int first = currentPage()->property("uniqueWindowId").toInt();
        pushFormPage(true);
        QTRY_COMPARE(depth(), 3);
        QCOMPARE(currentPage()->property("uniqueWindowId").toInt(), first + 1);
    }

    void headerMenuEntriesTriggerAndOpenTheirSubMenus()
    {
        MenuInfoItemList menus(nullptr);
        MenuInfoItem* checkedEntry = menus.addMenuEntry(QStringLiteral("Loop"), QStringLiteral("L"), true);
        checkedEntry->update_checked(true);
        MenuInfoItem* parentEntry = menus.addMenuEntry(QStringLiteral("More"), QStringLiteral("M"), true);
        parentEntry->subMenus()->addMenuEntry(QStringLiteral("Shown"), QString(), true);
        parentEntry->subMenus()->addMenuEntry(QStringLiteral("Hidden"), QString(), false);
        MenuInfoItem* textEntry = menus.addMenuEntry(QStringLiteral("Close"), QString(), true, MenuInfoItem::MT_Button);
        QSignalSpy checkedTriggers(checkedEntry, &MenuInfoItem::triggered);
        QSignalSpy parentTriggers(parentEntry, &MenuInfoItem::triggered);
        QSignalSpy textTriggers(textEntry, &MenuInfoItem::triggered);

        pushFormPage(true, &menus);
        QTRY_COMPARE(depth(), 2);
        QTRY_VERIFY(!stack()->property("busy").toBool());
        QList<QQuickItem*> buttons;
        collectButtons(itemProperty(currentPage(), "header"), buttons);
        QCOMPARE(buttons.size(), 3);
        QCOMPARE(buttons.at(2)->property("text").toString(), QStringLiteral("Close"));

        click(buttons.at(0));
        QCOMPARE(checkedTriggers.count(), 1);
        // The entry was set checked before the page opened and nothing here changes it, so the
        // button must still show it after the click.
        QVERIFY(buttons.at(0)->property("checked").toBool());

        click(buttons.at(2));
        QCOMPARE(textTriggers.count(), 1);

        click(buttons.at(1));
        QCOMPARE(parentTriggers.count(), 1);
        QObject* subMenu = buttons.at(1)->findChild<QObject*>(QStringLiteral("subMenu"));
        QVERIFY(waitUntilOpened(subMenu));
        // Both entries count, the one added with false as well.
        QCOMPARE(subMenu->property("count").toInt(), 2);
        QMetaObject::invokeMethod(subMenu, "close");
        // The menu list lives on this function's stack, so its page has to be gone before the
        // function returns. cleanup() would close it too late.
        emit m_main.manager()->requestCurrentSubViewClose(windowId(currentPage()));
        QTRY_COMPARE(depth(), 1);
    }

    void footerMenuOpensTheWebsiteAndTheInfoDialog()
    {
        QTRY_VERIFY(footerButton(2));
        m_urls.urls.clear();
        click(footerButton(1));
        QCOMPARE(m_urls.urls.size(), 1);
        // The expected address comes from the settings, so a new product address needs no change
        // here.
        QCOMPARE(m_urls.urls.constFirst(), QUrl(GlobalSettings::instance()->productUrl(), QUrl::TolerantMode));

        click(footerButton(2));
        QObject* dialog = m_main.onlyDialog();
        QVERIFY(dialog);
        auto* fields = dialog->property("fields").value<GenericFieldList*>();
        QVERIFY(fields);
        QCOMPARE(fields->count(), 4);
        QSignalSpy finished(fields, &GenericFieldList::editingFinished);
        // Escape is sent only once the dialog is fully open, since during its opening the key
        // could be lost.
        QTRY_VERIFY(dialog->property("opened").toBool());
        // Escape closes it as its OK does.
        QTest::keyClick(m_main.window, Qt::Key_Escape);
        QTRY_COMPARE(finished.count(), 1);
    }

    void footerMenuHidesInvisibleEntriesWithoutAGap()
    {
        MenuInfoItemList* menus = m_main.manager()->topMenus();
        auto* entry = qobject_cast<MenuInfoItem*>(menus->get(0));
        QTRY_VERIFY(footerButton(2));
        // Looks the button up at each call, because the same index means another button once an
        // entry is hidden.
        auto sceneX = [this](int index) { return footerButton(index)->mapToScene(QPointF(0, 0)).x(); };
        const qreal first = sceneX(0);
        const qreal second = sceneX(1);
        entry->update_visible(false);
        // The row must close up, but not simply slide left by a whole button. With buttons at 100
        // and 150, a centred row of three without spacing would move the remaining first one to
        // 125, between the two bounds. The distance between neighbours stays the same.
        QTRY_VERIFY(sceneX(0) < second);
        QVERIFY(sceneX(0) > first);
        QCOMPARE(footerButton(0)->width(), 50.0);
        QCOMPARE(sceneX(1) - sceneX(0), second - first);
        entry->update_visible(true);
        entry->update_widthScale(2);
        QTRY_COMPARE(footerButton(0)->width(), 100.0);
        // The menu belongs to the manager and outlives this test, and cleanup() does not reset it,
        // so visibility and width are put back here.
        entry->update_widthScale(1);
    }
};

QTEST_MAIN(TestMainPage)
#include "tst_mainpage.moc"
