/*
 * Exercises a list model of QObject pointers through direct C++ calls, the generic item-model
 * interface and QML expressions. Small item classes supply the properties that become roles, and
 * helpers fill a list, read back its order and flush pending deletions. Where a list is filled
 * first, the signal spies are attached afterwards, so that their counts cover the operation under
 * test and not the setup. Many cases also attach a model tester, which checks row notifications as
 * they happen. Ownership runs through the later cases: an item without a parent is adopted and
 * later deleted by the list, while an item with a parent stays with that parent.
 */
#include "qmlmodels/keyvalueitemlist.h"
#include "qmlmodels/objectlistmodel.h"
#include "qmlownership.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QSignalSpy>
#include <QtTest>

// An item with a notifying property, a property without NOTIFY, and a
// property name that a role may not carry.
class Probe : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(int plain MEMBER m_plain)

public:
    explicit Probe(const QString &name = {}, QObject *parent = nullptr)
        : QObject(parent), m_name(name) {}
    QString name() const { return m_name; }
    void setName(const QString &name)
    {
        // Setting the current name again emits nothing, so a test that waits for a change signal
        // has to pick a new name each time.
        if (name == m_name)
            return;
        m_name = name;
        emit nameChanged();
    }

signals:
    void nameChanged();

private:
    QString m_name;
    // Reached through the property system; a write to it emits no signal, so a list has no way to
    // hear of it.
    int m_plain = 0;
};

// The property id is refused as a role name because QML reserves that word. The property after is
// declared behind it to show whether the refused one still uses up a role number.
class RefusedProbe : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int id MEMBER m_id)
    Q_PROPERTY(int after MEMBER m_after)
    int m_id = 0;
    int m_after = 0;
};

using ProbeList = ObjectListModel<Probe>;

namespace {
// Reads the order by iterating over the items themselves, so a comparison does not depend on roles
// or data().
QStringList names(const ProbeList &list)
{
    QStringList result;
    for (Probe *item : list)
        result.append(item->name());
    return result;
}

// Appends one new item per name. With the default null parent the list adopts the items; a parent
// given here would remain responsible for them.
void fill(ProbeList &list, const QStringList &names, QObject *parent = nullptr)
{
    for (const QString &name : names)
        list.append(new Probe(name, parent));
}

// deleteLater() posts an event that is normally handled once control is back in the event loop. A
// test function does not return there between its steps, so the pending deletions are sent by
// hand; the null receiver means those of every object in this thread.
void runDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

// Qt Test runs each private slot as a case of its own, and a slot ending in _data supplies the
// rows for the slot of the same name without that ending. The class has no members, so the cases
// share no list.
class TestObjectListModel : public QObject
{
    Q_OBJECT

private slots:
    void rolesFollowTheItemProperties()
    {
        KeyValueItemList list;
        const QHash<int, QByteArray> roles = list.roleNames();
        // Numbering starts at 256, the value of Qt::UserRole, with the object itself. The
        // properties follow in meta-object order, which puts the inherited objectName at 257
        // before the item's own properties.
        QCOMPARE(roles, (QHash<int, QByteArray>{{256, "qtObject"}, {257, "objectName"},
                                                {258, "label"}, {259, "value"},
                                                {260, "checked"}, {261, "insertionOrder"}}));
        QCOMPARE(list.roleForName("qtObject"), 256);
        QCOMPARE(list.roleForName("label"), 258);
        QCOMPARE(list.roleForName("nothing"), -1);
    }

    void refusedPropertyNameGetsNoRole()
    {
        // Announced ahead of the construction so that the warning is expected whenever it comes.
        // Qt Test also fails the case if an announced message does not arrive.
        QTest::ignoreMessage(QtWarningMsg,
                             "Can't have \"id\" as a role name in ObjectListModel<RefusedProbe>");
        ObjectListModel<RefusedProbe> list;
        QCOMPARE(list.roleForName("id"), -1);
        // 256 is the object and 257 is objectName. The refused id would have been 258 and still
        // uses up that number, so after gets 259.
        QCOMPARE(list.roleForName("after"), 259);
    }

    void insertionsNotifyOneRowAndCountLags()
    {
        ProbeList list;
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
        QSignalSpy counted(&list, &ObjectListModelBase::countChanged);
        QList<int> countsSeenInHandler;
        // The connection is direct, so the lambda reads count() in the middle of each insertion
        // and not after it.
        connect(&list, &QAbstractItemModel::rowsInserted, this,
                [&] { countsSeenInHandler << list.count(); });

        list.append(new Probe("b"));
        list.prepend(new Probe("a"));
        // The list is a, b at this point, so 2 equals its size and the insertion acts as an
        // append. The next one, at 1, shifts b and c down by one.
        list.insert(2, new Probe("c"));
        list.insert(1, new Probe("ab"));

        QCOMPARE(names(list), (QStringList{"a", "ab", "b", "c"}));
        QCOMPARE(inserted.count(), 4);
        // rowsInserted carries the parent, the first row and the last row. Arguments 1 and 2 of
        // the fourth record therefore describe the single row 1.
        QCOMPARE(inserted.at(3).at(1).toInt(), 1);
        QCOMPARE(inserted.at(3).at(2).toInt(), 1);
        QCOMPARE(counted.count(), 4);
        // During rowsInserted count() still has the value from before the insertion: 0 for the
        // first item, 3 for the fourth. A handler that needs the new number must not take it from
        // count() at that moment.
        QCOMPARE(countsSeenInHandler, (QList<int>{0, 1, 2, 3}));
        QCOMPARE(list.size(), 4);
        QCOMPARE(list.get(1), list.at(1));
        QCOMPARE(list.indexOf(list.at(2)), 2);
        QVERIFY(list.contains(list.at(3)));
    }

    void nullAndForeignObjectsAreIgnored()
    {
        ProbeList list;
        fill(list, {"a"});
        QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&list, &QAbstractItemModel::rowsRemoved);
        // A plain QObject is not a Probe. The calls below accept any QObject pointer, so the type
        // can be checked only at run time.
        QObject foreign;
        list.append(static_cast<QObject *>(nullptr));
        list.append(&foreign);
        list.prepend(&foreign);
        list.insert(0, &foreign);
        list.remove(&foreign);
        // This item has the right type but was not added. Its parent is the list merely so that it
        // is freed together with it.
        list.remove(new Probe("not listed", &list));
        // The list holds one row, so 3 lies past the end and the call changes nothing.
        list.remove(3);
        QVERIFY(!list.contains(&foreign));
        QCOMPARE(list.indexOf(&foreign), -1);
        QCOMPARE(inserted.count(), 0);
        QCOMPARE(removed.count(), 0);
        QCOMPARE(list.count(), 1);
    }

    void clearOnEmptyListIsSilent()
    {
        ProbeList list;
        QSignalSpy removed(&list, &QAbstractItemModel::rowsRemoved);
        QSignalSpy counted(&list, &ObjectListModelBase::countChanged);
        // An empty list has no first and last row to announce, so clear() must not start a
        // removal. The count stays 0, so countChanged is silent as well.
        list.clear();
        QCOMPARE(removed.count(), 0);
        QCOMPARE(counted.count(), 0);
    }

    void listDeletesOnlyTheItemsItAdopted()
    {
        QObject owner;
        ProbeList list;
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // A QPointer becomes null when its object is destroyed, which lets the checks below tell
        // deletion from mere removal.
        QPointer<Probe> adopted = new Probe("adopted");
        QPointer<Probe> foreign = new Probe("foreign", &owner);
        QPointer<Probe> clearedAdopted = new Probe("cleared");
        list.append(adopted.data());
        list.append(foreign.data());
        list.append(clearedAdopted.data());
        // Appending makes the list the parent of a parentless item and leaves an existing parent
        // alone. That parent decides later who deletes the item.
        QCOMPARE(adopted->parent(), &list);
        QCOMPARE(foreign->parent(), &owner);

        QSignalSpy removed(&list, &QAbstractItemModel::rowsRemoved);
        // Covers both ways out. The rows are adopted, foreign, cleared: the first leaves alone and
        // the other two leave as one range, which makes two notifications in total.
        list.remove(adopted.data());
        list.clear();
        QCOMPARE(removed.count(), 2);
        QCOMPARE(list.rowCount(), 0);
        QVERIFY(adopted); // deferred
        runDeferredDeletes();
        QVERIFY(!adopted);
        QVERIFY(!clearedAdopted);
        QVERIFY(foreign);
        QCOMPARE(foreign->parent(), &owner);
    }

    void itemDeletedByItsOwnerLeavesTheList()
    {
        ProbeList list(nullptr, {}, "name");
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto *owner = new QObject;
        fill(list, {"a"});
        list.append(new Probe("owned elsewhere", owner));
        fill(list, {"c"});
        QSignalSpy removed(&list, &QAbstractItemModel::rowsRemoved);
        QSignalSpy counted(&list, &ObjectListModelBase::countChanged);
        // The item dies as a child of its owner, without any call to the list, which has to drop
        // row 1 by itself. When a QObject reports its destruction the derived part is already
        // gone, so the name can no longer be read at that point.
        delete owner;
        QCOMPARE(names(list), (QStringList{"a", "c"}));
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.at(0).at(1).toInt(), 1);
        QCOMPARE(counted.count(), 1);
        // The lookup by name has to forget the destroyed item too; an entry left behind would hand
        // out a dangling pointer.
        QVERIFY(!list.get(QString("owned elsewhere")));
    }

    void moveIsOneRowMove_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("expected");
        // The target is the item's row after the move, so 0 to 2 turns a, b, c into b, c, a. Qt's
        // own beginMoveRows counts differently and would take 3 as the destination of this move.
        QTest::newRow("front to back") << 0 << 2 << QStringList{"b", "c", "a"};
        QTest::newRow("back to front") << 2 << 0 << QStringList{"c", "a", "b"};
        QTest::newRow("one step back") << 0 << 1 << QStringList{"b", "a", "c"};
        QTest::newRow("same place") << 1 << 1 << QStringList{"a", "b", "c"};
    }

    void moveIsOneRowMove()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, expected);
        QObject owner;
        ProbeList list;
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QStringList order{"a", "b", "c"};
        // The item to be moved belongs to another owner and the rest are adopted. The parent check
        // after the move can then show that moving does not adopt it.
        for (int i = 0; i < order.count(); ++i)
            list.append(new Probe(order.at(i), i == from ? &owner : nullptr));
        Probe *moved = list.at(from);
        QObject *parentBefore = moved->parent();
        QSignalSpy moves(&list, &QAbstractItemModel::rowsMoved);
        QSignalSpy removed(&list, &QAbstractItemModel::rowsRemoved);
        QSignalSpy counted(&list, &ObjectListModelBase::countChanged);

        list.move(from, to);

        QCOMPARE(names(list), expected);
        // A move to the same place is no move for Qt's model interface, so nothing may be
        // announced for it.
        QCOMPARE(moves.count(), from == to ? 0 : 1);
        QCOMPARE(removed.count(), 0);
        QCOMPARE(counted.count(), 0);
        QCOMPARE(moved->parent(), parentBefore);
        // A rename after the move shows that the item is still connected exactly once and that its
        // signal leads to the new row. A second connection would make the count 2.
        QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
        moved->setName("renamed");
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex().row(), to);
    }

    void badIndexesFromQmlAreIgnoredWithWarning_data()
    {
        QTest::addColumn<int>("filled");
        QTest::addColumn<QString>("call");
        // With two rows, get and move accept 0 and 1, while insert also accepts 2. The bad values
        // are thus the nearest ones outside: 2 or -1, and 3 for insert.
        QTest::newRow("get past end") << 2 << "get(2)";
        QTest::newRow("get negative") << 2 << "get(-1)";
        QTest::newRow("getFirst empty") << 0 << "getFirst()";
        QTest::newRow("getLast empty") << 0 << "getLast()";
        QTest::newRow("insert past end") << 2 << "insert(3, new Probe)";
        QTest::newRow("move past end") << 2 << "move(0, 2)";
        QTest::newRow("move negative") << 2 << "move(-1, 0)";
    }

    void badIndexesFromQmlAreIgnoredWithWarning()
    {
        QFETCH(int, filled);
        QFETCH(QString, call);
        ProbeList list;
        // mid(0, 0) leaves no names and mid(0, 2) leaves both, so the row's number chooses between
        // an empty list and a, b.
        fill(list, QStringList{"a", "b"}.mid(0, filled));
        QSignalSpy changes(&list, &QAbstractItemModel::layoutChanged);
        QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
        QSignalSpy moved(&list, &QAbstractItemModel::rowsMoved);
        // The text before the bracket selects the branch below and goes into the expected warning:
        // "insert(3, new Probe)" gives "insert".
        const QString name = call.left(call.indexOf('('));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("ObjectListModel<Probe>::" + name + ".*ignored"));
        // Stays null in the insert and move branches, which return nothing, so the check for null
        // has weight for the three getters.
        QObject *result = nullptr;
        // For "get(-1)", mid(4) leaves "-1)" and chopped(1) leaves "-1", which becomes the index.
        if (name == "get")
            result = list.get(call.mid(4).chopped(1).toInt());
        else if (name == "getFirst")
            result = list.getFirst();
        else if (name == "getLast")
            result = list.getLast();
        else if (name == "insert")
            list.insert(3, new Probe("x", &list));
        else if (call == "move(0, 2)")
            list.move(0, 2);
        else
            list.move(-1, 0);
        QVERIFY(!result);
        QCOMPARE(inserted.count() + moved.count() + changes.count(), 0);
        QCOMPARE(list.rowCount(), filled);
    }

    void notifyingPropertyRefreshesItsRow()
    {
        ProbeList list;
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        fill(list, {"a", "b"});
        QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
        const int nameRole = list.roleForName("name");
        const int plainRole = list.roleForName("plain");

        // setData writes through the property, and the item's own NOTIFY signal does the
        // reporting. That is why one dataChanged arrives, and not a second one from setData
        // itself.
        QVERIFY(list.setData(list.index(1), "renamed", nameRole));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex(), list.index(1));
        QCOMPARE(changed.at(0).at(1).toModelIndex(), list.index(1));
        // The signal names just the role that changed, so a view can leave the other roles of the
        // row alone.
        QCOMPARE(changed.at(0).at(2).value<QVector<int>>(), QVector<int>{nameRole});
        QCOMPARE(list.data(list.index(1), nameRole).toString(), QString("renamed"));

        // The write succeeds, but the property has no NOTIFY signal, so no dataChanged follows and
        // the count stays at 1.
        QVERIFY(list.setData(list.index(0), 7, plainRole));
        QCOMPARE(list.data(list.index(0), plainRole).toInt(), 7);
        QCOMPARE(changed.count(), 1);

        // The object role cannot be written and 999 is no role of this list, so both calls return
        // false. Reading row 5 of a two-row list gives an invalid QVariant.
        QVERIFY(!list.setData(list.index(0), 1, ProbeList::ObjectRole));
        QVERIFY(!list.setData(list.index(0), 1, 999));
        QVERIFY(!list.data(list.index(5), nameRole).isValid());
        QCOMPARE(list.data(list.index(0), ProbeList::ObjectRole).value<QObject *>(), list.at(0));

        // The pointer can still be used after remove() because the deletion of an adopted item is
        // deferred. The rename then shows that the list has stopped listening to it.
        Probe *removed = list.at(0);
        list.remove(0);
        removed->setName("gone");
        QCOMPARE(changed.count(), 1);
    }

    // After every kind of change, a renamed item reports its own row, and
    // indexOf agrees with the list's order.
    void changedItemFindsItsRowAfterEveryChange()
    {
        // The name is both the displayed value and the lookup key, so each rename must also update
        // the lookup by string.
        ProbeList list(nullptr, "name", "name");
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        fill(list, {"a", "b", "c", "d", "e"});
        // Item c, remembered by pointer because its row changes in the steps below.
        Probe *shared = list.at(2);
        // Adds an apostrophe to each name, so every call produces new names and setName does not
        // return early. A failed check returns from the lambda alone: the case is marked as
        // failed, but the later steps still run.
        auto checkRows = [&list](const char *step) {
            QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
            for (int row = 0; row < list.count(); ++row) {
                Probe *item = list.at(row);
                QCOMPARE(list.indexOf(item), row);
                item->setName(item->name() + "'");
                QVERIFY2(changed.count() == 1, step);
                // takeFirst empties the spy again, so the next row also starts from a count of 0.
                QVERIFY2(changed.takeFirst().at(0).toModelIndex() == list.index(row), step);
                QVERIFY2(list.get(item->name()) == item, step);
            }
        };
        checkRows("appended");
        list.move(0, 4);
        checkRows("moved down");
        list.move(3, 1);
        checkRows("moved up");
        list.insert(1, new Probe("inserted"));
        list.prepend(new Probe("first"));
        checkRows("inserted");
        list.insertItems(3, {new Probe("x"), new Probe("y")});
        checkRows("inserted several");
        list.remove(2);
        list.remove(list.count() - 1);
        checkRows("removed");
        // Destroys a listed item without telling the list first. What remains is b, x, y, e, c, d,
        // leaving out the apostrophes.
        delete list.at(0);
        checkRows("destroyed");
        // Item c has travelled from row 2 to row 4 by now, so a stale stored position would be
        // noticed.
        const int before = list.indexOf(shared);
        QVERIFY(before >= 0);
        list.remove(shared);
        QCOMPARE(list.indexOf(shared), -1);
        // The removed item is destroyed only here, before the rows are checked, because its late
        // destruction must not disturb the list a second time.
        runDeferredDeletes();
        checkRows("removed by item");
        // The apostrophes are added at the end, so x is still found by its first letter, while b,
        // y, e and d stay.
        list.removeWhere([](const Probe* item) { return item->name().startsWith('x'); });
        checkRows("removed where");
        list.clear();
        QCOMPARE(list.indexOf(nullptr), -1);
        // The cleared items are still waiting for deletion while new ones come in, so nothing
        // remembered about the old rows may mix with the new.
        fill(list, {"p", "q"});
        checkRows("refilled");
    }

    // Runs of neighbouring rows go in one notification each, the last run
    // first, so that each notification's rows are still where they were.
    void removeWhereTakesRunsFromTheEnd()
    {
        ProbeList list;
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        fill(list, {"x1", "a", "x2", "x3", "b", "x4"});
        QPointer<Probe> gone = list.at(0);
        QSignalSpy removed(&list, &QAbstractItemModel::rowsRemoved);
        QSignalSpy counted(&list, &ObjectListModelBase::countChanged);
        list.removeWhere([](const Probe* item) { return item->name().startsWith('x'); });
        QCOMPARE(names(list), (QStringList{"a", "b"}));
        QCOMPARE(removed.count(), 3);
        // The matches are at rows 0, 2, 3 and 5. Taken from the end they form 5 to 5, 2 to 3 and 0
        // to 0, and these are also the row numbers of the original list, because a removal shifts
        // only the rows behind it.
        const QList<QPair<int, int>> runs{{5, 5}, {2, 3}, {0, 0}};
        for (int i = 0; i < runs.count(); ++i) {
            QCOMPARE(removed.at(i).at(1).toInt(), runs.at(i).first);
            QCOMPARE(removed.at(i).at(2).toInt(), runs.at(i).second);
        }
        // The count is reported once for the whole call, going from 6 to 2, and not once per run.
        QCOMPARE(counted.count(), 1);
        // Item b moved from row 4 to row 1, so its position must have been brought up to date.
        QCOMPARE(list.indexOf(list.at(1)), 1);
        runDeferredDeletes();
        QVERIFY(gone.isNull());
        list.removeWhere([](const Probe*) { return false; });
        QCOMPARE(removed.count(), 3);
        QCOMPARE(counted.count(), 1);
    }

    void itemListedTwiceReportsItsFirstRow()
    {
        ProbeList list;
        QObject owner;
        // Owned elsewhere, so taking out one of its two rows cannot delete it while the other row
        // still points to it.
        Probe *twice = new Probe("twice", &owner);
        fill(list, {"a"});
        list.append(twice);
        list.append(new Probe("b"));
        list.append(twice);
        QCOMPARE(list.indexOf(twice), 1);
        // The rows are a, twice, b, twice. Without row 1 they are a, b, twice, so the first row of
        // the item becomes 2.
        list.remove(1);
        QCOMPARE(list.indexOf(twice), 2);
        list.remove(2);
        QCOMPARE(list.indexOf(twice), -1);
    }

    void displayAndUidRoles()
    {
        ProbeList list(nullptr, "name", "name");
        fill(list, {"a", "b"});
        // Naming a display property adds Qt::DisplayRole, which returns the same value as that
        // property's own role.
        QCOMPARE(list.roleNames().value(Qt::DisplayRole), QByteArray("display"));
        QCOMPARE(list.data(list.index(1), Qt::DisplayRole).toString(), QString("b"));
        QCOMPARE(list.get(QString("b")), list.at(1));

        QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
        list.at(1)->setName("c");
        // One rename reports both roles, because a view that shows only the display role would
        // otherwise not refresh.
        QCOMPARE(changed.at(0).at(2).value<QVector<int>>(),
                 (QVector<int>{list.roleForName("name"), Qt::DisplayRole}));
        // The lookup follows the current value: b is forgotten when the item becomes c, and c is
        // forgotten when the row is removed.
        QVERIFY(!list.get(QString("b")));
        QCOMPARE(list.get(QString("c")), list.at(1));
        list.remove(1);
        QVERIFY(!list.get(QString("c")));
    }

    void qmlUsesTheListThroughItsOperations()
    {
        QQmlEngine engine;
        ProbeList list;
        fill(list, {"a", "b", "c"});
        // Setting a context property leaves the object with its C++ owner, so a list on the stack
        // can be used here.
        engine.rootContext()->setContextProperty("probes", &list);
        // A script error would otherwise show just as an unexpected value in a comparison, so its
        // text is printed as well.
        auto evaluate = [&](const QString &js) {
            QQmlExpression expression(engine.rootContext(), nullptr, js);
            const QVariant result = expression.evaluate();
            if (expression.hasError())
                qWarning() << expression.error();
            return result;
        };
        QCOMPARE(evaluate("probes.count").toInt(), 3);
        QCOMPARE(evaluate("probes.get(1).name").toString(), QString("b"));
        QCOMPARE(evaluate("probes.getLast().name").toString(), QString("c"));
        QCOMPARE(evaluate("probes.indexOf(probes.getFirst())").toInt(), 0);
        QCOMPARE(evaluate("probes.toVarArray().length").toInt(), 3);
        QCOMPARE(evaluate("probes.roleForName('qtObject')").toInt(), 256);
        // The move turns a, b, c into c, a, b, and the removal of row 1 then takes out a.
        evaluate("probes.move(2, 0); probes.remove(1)");
        QCOMPARE(names(list), (QStringList{"c", "b"}));
        // Puts the same item in twice, giving c, b, c and a count of 3.
        evaluate("probes.append(probes.get(0))");
        QCOMPARE(list.count(), 3);
        QCOMPARE(evaluate("probes.isEmpty()").toBool(), false);
        evaluate("probes.clear()");
        QCOMPARE(evaluate("probes.count").toInt(), 0);
    }

    void itemsTakenByQmlStayOwnedByCpp_data()
    {
        QTest::addColumn<QString>("take");
        // The list holds a single item, so the three expressions hand the same object to QML.
        QTest::newRow("get") << "probes.get(0)";
        QTest::newRow("getFirst") << "probes.getFirst()";
        QTest::newRow("getLast") << "probes.getLast()";
    }

    void itemsTakenByQmlStayOwnedByCpp()
    {
        QFETCH(QString, take);
        QQmlEngine engine;
        ProbeList list;
        QObject owner;
        auto *item = new Probe("kept", &owner);
        list.append(item);
        engine.rootContext()->setContextProperty("probes", &list);
        // QML can take over an object that an invokable method returns and delete it at garbage
        // collection. Here the item must outlive the collection and still be in row 0.
        QVERIFY(TestSupport::survivesQmlCollection(engine, take, item));
        QCOMPARE(list.at(0), item);
        // The item belongs to another owner, so removing its row does not delete it and the test
        // can do so itself. Taking the row out first keeps the list from having to react to the
        // destruction.
        list.remove(0);
        delete item;
    }
};

QTEST_MAIN(TestObjectListModel)
#include "tst_objectlistmodel.moc"
