/*
 * Checks menu entries and the list that creates and holds them. Each entry owns a submenu list,
 * and each list turns the property changes of its entries into dataChanged. Ownership decides what
 * clear() destroys, so the last test mixes an entry made by the list with one that has another
 * parent.
 */
#include "qmlmodels/menuinfoitemlist.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

class TestMenuInfoItem : public QObject
{
    Q_OBJECT

private slots:
    void newEntryHasAnEmptySubMenu()
    {
        MenuInfoItem entry;
        QVERIFY(entry.subMenus());
        QCOMPARE(entry.subMenus()->count(), 0);
        QCOMPARE(entry.subMenus()->parent(), &entry);
        QVERIFY(!entry.visible());
        QCOMPARE(entry.menuItemType(), MenuInfoItem::MT_Icon);
        QVERIFY(!entry.update_widthScale(1.0));
        QVERIFY(entry.update_widthScale(1.5));
        // Triggering an entry that nobody listens to must be harmless.
        entry.trigger();
    }

    void addMenuEntrySetsOnlyWhatDiffers()
    {
        MenuInfoItemList menu;
        QAbstractItemModelTester tester(&menu, QAbstractItemModelTester::FailureReportingMode::QtTest);
        MenuInfoItem *reload = menu.addMenuEntry("Reload", "\uf021", true, MenuInfoItem::MT_Button);
        MenuInfoItem *hidden = menu.addMenuEntry({}, {}, false);
        QCOMPARE(menu.count(), 2);
        QCOMPARE(menu.get(0), reload);
        QCOMPARE(reload->parent(), &menu);
        QCOMPARE(reload->title(), QString("Reload"));
        QCOMPARE(reload->menuItemType(), MenuInfoItem::MT_Button);
        QCOMPARE(menu.data(menu.index(1), menu.roleForName("visible")).toBool(), false);

        QSignalSpy triggered(hidden, &MenuInfoItem::triggered);
        QSignalSpy changed(&menu, &QAbstractItemModel::dataChanged);
        // Triggering is an event and no property change, so the single dataChanged below comes
        // from the highlight.
        hidden->trigger();
        QVERIFY(hidden->update_highlighted(true));
        QCOMPARE(triggered.count(), 1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(2).value<QVector<int>>(),
                 QVector<int>{menu.roleForName("highlighted")});
    }

    void clearDeletesOnlyOwnEntries()
    {
        QObject owner;
        MenuInfoItemList menu;
        QPointer<MenuInfoItem> own = menu.addMenuEntry("Own", {}, true);
        // The entry already has a parent, so appending it must not make the list its owner.
        QPointer<MenuInfoItem> foreign = new MenuInfoItem(&owner);
        menu.append(foreign.data());
        menu.clear();
        // Entries released with deleteLater live on until their event is delivered. No event loop
        // runs here, so the test delivers these events itself before it looks at the pointers.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!own);
        QVERIFY(foreign);
    }
};

QTEST_MAIN(TestMenuInfoItem)
#include "tst_menuinfoitem.moc"
