/*
 * Checks a list of labelled values and the sorted, searchable view on top of it. Rows are shared
 * objects: one row can stand in several lists or several times in one, and it reports its own
 * changes and its end to them. The view takes its rows from a source list and must follow later
 * changes without being told. A model tester watches most of the models while they change.
 */
#include "qmlmodels/keyvalueitemlist.h"
#include "qmlmodels/sortedkeyvalueitemlist.h"
#include "qmlownership.h"

#include <QAbstractItemModelTester>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {
// Reads the labels through the view, so the result reflects its sorting and its filter.
QStringList shownLabels(const SortedKeyValueItemList &view)
{
    QStringList labels;
    for (int row = 0; row < view.rowCount(); ++row)
        labels.append(view.get(row)->label());
    return labels;
}
} // namespace

class TestKeyValueItemList : public QObject
{
    Q_OBJECT

private slots:
    void rowsAreNumberedInCreationOrder()
    {
        KeyValueItem first("a", 1);
        KeyValueItem second("b", 2);
        // The number comes from a counter shared by the rows, so the two must be created directly
        // one after the other.
        QCOMPARE(second.insertionOrder(), first.insertionOrder() + 1);
    }

    void valueComparesByVariantEquality()
    {
        KeyValueItem item("Five", 5);
        QSignalSpy values(&item, &KeyValueItem::valueChanged);
        // QVariant converts between types when it compares, so the text 5 equals the number 5 and
        // the stored integer stays.
        QVERIFY(!item.update_value(QString("5")));
        QVERIFY(item.update_value(6));
        QCOMPARE(values.count(), 1);
        QVERIFY(item.set_checked(true));
        QVERIFY(!item.set_checked(true));
    }

    void findsRowsByValueAndServesLabelsForDisplay()
    {
        KeyValueItemList list;
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(list.getIndexOfValue(1), -1);
        QVERIFY(!list.getItemForValue(1));
        list.append(new KeyValueItem("one", 1));
        list.append(new KeyValueItem("two", 2));
        list.append(new KeyValueItem("also two", 2));
        // Two rows have the value 2; the first one wins.
        QCOMPARE(list.getIndexOfValue(2), 1);
        // The lookup converts too: the text 2 finds the row with the integer 2.
        QCOMPARE(list.getItemForValue("2"), list.at(1));
        QCOMPARE(list.data(list.index(0), Qt::DisplayRole).toString(), QString("one"));
        QCOMPARE(list.data(list.index(2), 259).toInt(), 2);
        QVERIFY(!list.data(list.index(3), Qt::DisplayRole).isValid());
        // The display role is answered by data() but left out of the role names, so QML does not
        // see it as a named role.
        QVERIFY(!list.roleNames().contains(Qt::DisplayRole));
    }

    void viewSortsByNameIgnoringCase_data()
    {
        QTest::addColumn<int>("sortType");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QStringList>("expected");
        // A comparison by character code would put both capitals first: Banana, Zebra, apple,
        // cherry.
        QTest::newRow("name") << int(SortedKeyValueItemList::ST_Name) << true
                              << QStringList{"apple", "Banana", "cherry", "Zebra"};
        QTest::newRow("name descending") << int(SortedKeyValueItemList::ST_Name) << false
                                         << QStringList{"Zebra", "cherry", "Banana", "apple"};
        // The order is numeric: -1, 2, 3, 10. Compared as text, 10 would come before 2.
        QTest::newRow("value") << int(SortedKeyValueItemList::ST_Value) << true
                               << QStringList{"Zebra", "apple", "cherry", "Banana"};
        QTest::newRow("creation order") << int(SortedKeyValueItemList::ST_Order) << true
                                        << QStringList{"cherry", "Banana", "Zebra", "apple"};
    }

    void viewSortsByNameIgnoringCase()
    {
        QFETCH(int, sortType);
        QFETCH(bool, ascending);
        QFETCH(QStringList, expected);
        KeyValueItemList list;
        // The order of these four lines is the creation order that the last data row expects.
        auto *cherry = new KeyValueItem("cherry", 3);
        auto *banana = new KeyValueItem("Banana", 10);
        auto *zebra = new KeyValueItem("Zebra", -1);
        auto *apple = new KeyValueItem("apple", 2);
        // Listed in another order than created.
        for (KeyValueItem *item : {apple, zebra, banana, cherry})
            list.append(item);
        SortedKeyValueItemList view;
        QAbstractItemModelTester tester(&view, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // A view without a source is empty.
        QCOMPARE(view.rowCount(), 0);
        view.setSourceModel(&list);
        view.set_sortType(SortedKeyValueItemList::SortType(sortType));
        view.set_sortAscending(ascending);
        QCOMPARE(shownLabels(view), expected);
    }

    void rowsTakenByQmlStayOwnedByCpp_data()
    {
        QTest::addColumn<QString>("take");
        QTest::newRow("view get") << "view.get(0)";
        QTest::newRow("getItemForValue") << "rows.getItemForValue(7)";
    }

    void rowsTakenByQmlStayOwnedByCpp()
    {
        QFETCH(QString, take);
        QQmlEngine engine;
        KeyValueItemList list;
        SortedKeyValueItemList view;
        view.setSourceModel(&list);
        // Owns the row in place of the list, so the test can take the row out and delete it by
        // hand.
        QObject owner;
        auto *row = new KeyValueItem("seven", 7, &owner);
        list.append(row);
        engine.rootContext()->setContextProperty("rows", &list);
        engine.rootContext()->setContextProperty("view", &view);
        // An object returned to QML by a call may pass to JavaScript ownership, and the garbage
        // collector would then delete a row that the list still holds. Both ways of taking a row
        // have to prevent that.
        QVERIFY(TestSupport::survivesQmlCollection(engine, take, row));
        list.remove(0);
        delete row;
    }

    // A row tells every list that holds it of its changes; a row that ends
    // leaves all its rows in every list, and a list that ends first hears of
    // the row no more.
    void rowsTellTheirListsThemselves()
    {
        KeyValueItemList twice;
        auto *row = new KeyValueItem("Wide", 1);
        auto *other = new KeyValueItem("Narrow", 2);
        // Held by pointer so that this list can end before the row does.
        auto once = std::make_unique<KeyValueItemList>();
        twice.append(row);
        twice.append(other);
        twice.append(row);
        once->append(row);
        QSignalSpy changedTwice(&twice, &QAbstractItemModel::dataChanged);
        QSignalSpy changedOnce(once.get(), &QAbstractItemModel::dataChanged);
        row->set_checked(true);
        QCOMPARE(changedOnce.count(), 1);
        // The row stands at 0 and 2, yet one change gives a single dataChanged, starting at row 0
        // and naming only the changed role.
        QCOMPARE(changedTwice.count(), 1);
        QCOMPARE(changedTwice.at(0).at(0).toModelIndex().row(), 0);
        QCOMPARE(changedTwice.at(0).at(2).value<QVector<int>>(), QVector<int>{ twice.roleForName("checked") });

        // From here on the row must no longer reach the ended list; the label update below would
        // otherwise touch freed memory.
        once.reset();
        row->update_label("Wider");
        QCOMPARE(changedTwice.count(), 2);
        QCOMPARE(twice.data(twice.index(0), Qt::DisplayRole).toString(), QString("Wider"));

        {
            KeyValueItem *gone = new KeyValueItem("Gone", 3);
            twice.append(gone);
            twice.append(gone);
            QCOMPARE(twice.count(), 5);
            // Deleting the row takes out both of its places, so the count falls from five to three
            // and the other rows keep their positions.
            delete gone;
        }
        QCOMPARE(twice.count(), 3);
        QCOMPARE(twice.at(1), other);
    }

    void viewSearchesLabelsAndValues()
    {
        KeyValueItemList list;
        list.append(new KeyValueItem("Wifi name", "ssid"));
        list.append(new KeyValueItem("Password", "secret"));
        list.append(new KeyValueItem("Channel", "WIFI-6"));
        SortedKeyValueItemList view;
        QAbstractItemModelTester tester(&view, QAbstractItemModelTester::FailureReportingMode::QtTest);
        view.setSourceModel(&list);
        QVERIFY(view.set_searchPattern("WIFI"));
        // The search ignores case and looks in both parts: one row matches by its label, Channel
        // by its value WIFI-6.
        QCOMPARE(shownLabels(view), (QStringList{"Channel", "Wifi name"}));
        // Two rows are shown, so 5 and -1 are out of range and give null.
        QVERIFY(!view.get(5));
        QVERIFY(!view.get(-1));
        // A changed label is filtered again at once, and the row appears in its sorted place.
        list.at(1)->update_label("wifi password");
        QCOMPARE(shownLabels(view), (QStringList{"Channel", "Wifi name", "wifi password"}));
        view.set_searchPattern(QString());
        QCOMPARE(view.rowCount(), 3);
    }
};

QTEST_MAIN(TestKeyValueItemList)
#include "tst_keyvalueitemlist.moc"
