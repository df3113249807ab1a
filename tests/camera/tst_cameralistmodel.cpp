/*
 * Qt Test suite for the camera list model and the sorted view on top of it. Each test starts with
 * an empty list made in init(), fills it with TestCamera objects through add(), and checks rows,
 * signals and object lifetimes. The catalogue of models and the in-memory credential store are set
 * up once and shared by all tests, so cleanup() has to empty the list and flush pending deletions
 * before the next test begins.
 */
#include "camera/cameralistmodel.h"
#include "camera/cameramodellist.h"
#include "camera/credentialstore.h"
#include "camera/sortedcameralistmodel.h"
#include "testcamera.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QSignalSpy>
#include <QtTest>

using Driver = TestCamera::Driver;

class TestCameraListModel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void servesColumnsAndHeaders();
    void refreshesARowOnStateChange();
    void answersMembershipAndNames();
    void removeDeletesOnlyParentlessCameras();
    void goesWithTheCamerasItOwns();
    void dropsACameraDestroyedElsewhere();
    void sortedViewOrdersByLocaleAndSearches();

private:
    // Without a parent the camera becomes a child of the list, as goesWithTheCamerasItOwns()
    // checks; with one it stays with that parent. Rows follow the order of the calls, so the
    // second camera added is row 1.
    TestCamera* add(const QString& name, QObject* parent = nullptr)
    {
        auto* camera = new TestCamera(name, CameraModel::GoPro_Hero_5, parent, Driver::GoProHero5);
        m_list->addCamera(camera);
        return camera;
    }

    QObject m_owner;
    InMemoryCredentialStore m_secrets;
    CameraListModel* m_list = nullptr;
};

void TestCameraListModel::initTestCase()
{
    CameraModelList::instance(&m_owner);
    // The store is handed over by address, so m_secrets is a member that outlives every test
    // function rather than a local here.
    CredentialStore::setInstance(&m_secrets);
}

void TestCameraListModel::init()
{
    m_list = new CameraListModel(&m_owner);
    // The tester watches the list's signals and reports broken model rules as test failures. As a
    // child of the list it is destroyed with it.
    new QAbstractItemModelTester(m_list, QAbstractItemModelTester::FailureReportingMode::QtTest, m_list);
}

void TestCameraListModel::cleanup()
{
    for (AbstractCamera* camera : m_list->cameras())
        m_list->removeCamera(camera);
    // Removal only schedules deletion of a camera the list owns, and no event loop runs between
    // tests, so the pending deletions are carried out by hand here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete m_list;
}

void TestCameraListModel::servesColumnsAndHeaders()
{
    add("Garage");
    auto* old = new TestCamera("Attic", CameraModel::GoPro_Hero_3, nullptr, Driver::GoProHero3);
    m_list->addCamera(old);
    QCOMPARE(m_list->rowCount(), 2);
    QCOMPARE(m_list->columnCount(), 3);
    QCOMPARE(m_list->data(m_list->index(0, 0), Qt::DisplayRole).toString(), QString("Garage"));
    QCOMPARE(m_list->data(m_list->index(0, 1), Qt::DisplayRole).toString(), QString("GoPro Hero 5"));
    // Hero 3 is not among the models the catalogue offers by default, and the model column is
    // expected to be empty for it.
    QCOMPARE(m_list->data(m_list->index(1, 1), Qt::DisplayRole).toString(), QString());
    QCOMPARE(m_list->data(m_list->index(0, 2), Qt::DisplayRole).toString(), QString("Disconnected"));
    QCOMPARE(m_list->data(m_list->index(0, 2), Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    // Only the status column carries a colour; the name column returns an invalid QVariant for the
    // same role.
    QCOMPARE(m_list->data(m_list->index(0, 0), Qt::ForegroundRole), QVariant());
    QCOMPARE(m_list->data(m_list->index(0, 0), Qt::DecorationRole), QVariant());
    QCOMPARE(m_list->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Model"));
    QCOMPARE(m_list->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Status"));
    QCOMPARE(m_list->headerData(1, Qt::Vertical, Qt::DisplayRole), QVariant());
    QVERIFY(!(m_list->flags(m_list->index(0, 0)) & Qt::ItemIsEditable));
}

void TestCameraListModel::refreshesARowOnStateChange()
{
    add("A");
    TestCamera* camera = add("B");
    QSignalSpy changed(m_list, &QAbstractItemModel::dataChanged);
    camera->update_connectionState(AbstractCamera::CS_Connected);
    QCOMPARE(changed.size(), 1);
    // One signal covers the whole row: camera "B" is row 1, so the range runs from (1, 0) to (1,
    // 2), and the roles name both the text and the colour.
    QCOMPARE(changed.first().at(0).toModelIndex(), m_list->index(1, 0));
    QCOMPARE(changed.first().at(1).toModelIndex(), m_list->index(1, 2));
    QCOMPARE(changed.first().at(2).value<QVector<int>>(), (QVector<int> {Qt::DisplayRole, Qt::ForegroundRole}));
    QCOMPARE(m_list->data(m_list->index(1, 2), Qt::DisplayRole).toString(), QString("Connected"));
    QCOMPARE(m_list->data(m_list->index(1, 2), Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::green));
    camera->update_name("C");
    QCOMPARE(changed.size(), 2);
}

void TestCameraListModel::answersMembershipAndNames()
{
    TestCamera* a = add("Cam");
    TestCamera* b = add("Cam (1)");
    // This camera is never added to the list, so it can live on the stack; the lookups must answer
    // false and -1 for it.
    TestCamera stranger("Stranger", CameraModel::GoPro_Hero_4, nullptr, Driver::GoProHero4);
    QVERIFY(m_list->containsCamera(b));
    QVERIFY(!m_list->containsCamera(&stranger));
    QCOMPARE(m_list->indexOfCamera(b), 1);
    QCOMPARE(m_list->indexOfCamera(&stranger), -1);
    QCOMPARE(m_list->cameras(), (QList<AbstractCamera*> {a, b}));
    // The argument is the camera to leave out: passing a leaves just "Cam (1)", while nullptr
    // leaves out nobody.
    QCOMPARE(m_list->cameraNames(a), QStringList {"Cam (1)"});
    QCOMPARE(m_list->cameraNames(nullptr), (QStringList {"Cam", "Cam (1)"}));
}

void TestCameraListModel::removeDeletesOnlyParentlessCameras()
{
    QObject parent;
    // QPointer turns null when its object is destroyed, which lets the checks below tell a living
    // camera from a deleted one.
    QPointer<TestCamera> owned = add("Owned", &parent);
    QPointer<TestCamera> free = add("Free");
    m_secrets.writeSecret(free->credentialId(), "secret");
    m_list->removeCamera(free);
    m_list->removeCamera(owned);
    QCOMPARE(m_list->rowCount(), 0);
    // The row is gone at once but the object lives until the deferred delete is processed, so its
    // credentialId() can still be read on the next line to show that the secret was erased.
    QVERIFY(free);
    QVERIFY(!m_secrets.contains(free->credentialId()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!free);
    QVERIFY(owned);
}

void TestCameraListModel::goesWithTheCamerasItOwns()
{
    QObject parent;
    QPointer<TestCamera> owned = add("Owned", &parent);
    QPointer<TestCamera> free = add("Free");
    QCOMPARE(free->parent(), m_list);
    QCOMPARE(owned->parent(), &parent);
    delete m_list;
    // cleanup() uses m_list, so the deleted list must be replaced before the test ends.
    m_list = new CameraListModel(&m_owner);
    QVERIFY(!free);
    QVERIFY(owned);
    QCOMPARE(owned->parent(), &parent);
}

void TestCameraListModel::dropsACameraDestroyedElsewhere()
{
    add("A");
    TestCamera* doomed = add("B");
    add("C");
    SortedCameraListModel view;
    view.setSourceModel(m_list);
    QSignalSpy removed(m_list, &QAbstractItemModel::rowsRemoved);
    // Deleted directly, without removeCamera(): the list has to notice the destruction itself,
    // announce one removed row and let the view follow.
    delete doomed;
    QCOMPARE(removed.size(), 1);
    QCOMPARE(m_list->rowCount(), 2);
    QCOMPARE(m_list->cameraNames(nullptr), (QStringList {"A", "C"}));
    QCOMPARE(view.getNames(), (QStringList {"A", "C"}));
}

void TestCameraListModel::sortedViewOrdersByLocaleAndSearches()
{
    for (const char* name : {"bravo", "Charlie", "Alpha", "alpha two"})
        add(name);
    SortedCameraListModel view;
    new QAbstractItemModelTester(&view, QAbstractItemModelTester::FailureReportingMode::QtTest, &view);
    view.setSourceModel(m_list);
    QStringList expected {"bravo", "Charlie", "Alpha", "alpha two"};
    // Expected order is computed with the same locale-aware comparison instead of being written
    // out, because the collation depends on the machine running the test.
    std::sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; });
    QCOMPARE(view.getNames(), expected);
    QVERIFY(view.getNames().indexOf("Alpha") < view.getNames().indexOf("bravo"));
    QCOMPARE(view.get(4), nullptr);

    add("Aardvark");
    QCOMPARE(view.getNames().first(), QString("Aardvark"));
    // Row 0 of the view is "Aardvark" at this point; renaming it must move it to the end without
    // an explicit re-sort.
    view.get(0)->update_name("zulu");
    QCOMPARE(view.getNames().last(), QString("zulu"));

    // Matching ignores case, so "ALPHA" keeps "Alpha" and "alpha two". In descending order the
    // longer name comes first, as it sorts after its own prefix.
    QVERIFY(view.set_searchPattern("ALPHA"));
    QCOMPARE(view.getNames().size(), 2);
    QVERIFY(view.set_sortAscending(false));
    QCOMPARE(view.getNames().first(), QString("alpha two"));
    // Setters return whether the value changed, so repeating the same order gives false.
    QVERIFY(!view.set_sortAscending(false));
    QVERIFY(view.set_searchPattern(QString()));
    QCOMPARE(view.getNames().size(), 5);
}

QTEST_MAIN(TestCameraListModel)
#include "tst_cameralistmodel.moc"
