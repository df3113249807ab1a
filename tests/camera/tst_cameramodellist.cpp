/*
 * Qt Test suite for the catalogue of camera models, its sorted view and the static lookup for
 * stored cameras. One shared table is created in initTestCase() and read by every test, so the
 * tests that build further lists or switch on the older generation also check that the table still
 * holds its eight rows. Functions ending in _data feed rows to the test of the same name, which
 * runs once per row.
 */
#include "camera/cameramodellist.h"
#include "camera/sortedcameramodellist.h"

#include <QAbstractItemModelTester>
#include <QtTest>

class TestCameraModelList : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void holdsTheOfferedModels();
    void findsModelsByNumber_data();
    void findsModelsByNumber();
    void laterListsShareTheRows();
    void servesRoles();
    void sortedViewOrdersAndSearches();
    void wizardListOffersTheOlderGeneration();
    void storedCamerasKnowTheirModel_data();
    void storedCamerasKnowTheirModel();

private:
    QObject m_owner;
    CameraModelList* m_table = nullptr;
};

void TestCameraModelList::initTestCase()
{
    m_table = CameraModelList::instance(&m_owner);
    new QAbstractItemModelTester(m_table, QAbstractItemModelTester::FailureReportingMode::QtTest, this);
}

void TestCameraModelList::holdsTheOfferedModels()
{
    struct Row {
        QString name;
        int modelId;
        QString icon;
    };
    const QString hero5 = ":/images/cameras/icon_hero5.png";
    const QString session = ":/images/cameras/icon_herosession.png";
    // Order matters here, since the position in this list is the expected row. Model numbers are
    // not in row order: number 18 sits at row 5, between 6 and 15.
    const QList<Row> expected {{"GoPro Hero 4", 2, ":/images/cameras/icon_hero4.png"}, {"GoPro Hero 4 Session", 3, session},
                               {"GoPro Hero 5", 4, hero5}, {"GoPro Hero 5 Session", 5, session}, {"GoPro Hero 6", 6, hero5},
                               {"GoPro Hero 7", 18, hero5}, {"GoPro Hero+", 15, ":/images/cameras/icon_heroplus.png"},
                               {"GoPro HERO (2018)", 16, hero5}};
    QCOMPARE(m_table->count(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(m_table->at(i)->name(), expected.at(i).name);
        QCOMPARE(int(m_table->at(i)->modelId()), expected.at(i).modelId);
        QCOMPARE(m_table->at(i)->iconPath(), expected.at(i).icon);
        QCOMPARE(m_table->at(i)->cameraBrand(), CameraModel::CB_GoProHero4Type);
        // Rows are children of the shared table, which therefore decides how long they live.
        QCOMPARE(m_table->at(i)->parent(), m_table);
    }
    // A later call returns the existing table whatever parent is passed, and adds no rows to it.
    QCOMPARE(CameraModelList::instance(nullptr), m_table);
    QCOMPARE(m_table->count(), expected.size());
}

void TestCameraModelList::findsModelsByNumber_data()
{
    QTest::addColumn<int>("modelId");
    QTest::addColumn<int>("index");
    QTest::newRow("Hero 7") << int(CameraModel::GoPro_Hero_7) << 5;
    QTest::newRow("Hero 4") << int(CameraModel::GoPro_Hero_4) << 0;
    QTest::newRow("Hero 2018") << int(CameraModel::GoPro_Hero2018) << 7;
    // Numbers without a row in the table must give index -1 and, in the test below, a null item.
    for (int id : {-1, 0, 1, 7, 8, 13, 14, 17})
        QTest::addRow("not offered: %d", id) << id << -1;
}

void TestCameraModelList::findsModelsByNumber()
{
    QFETCH(int, modelId);
    QFETCH(int, index);
    // The cast lets the test pass numbers such as -1 that the lookup must turn down without
    // failing.
    const auto id = CameraModel::ModelId(modelId);
    QCOMPARE(m_table->getIndexOfModelType(id), index);
    CameraModel* row = m_table->getItemForModelType(id);
    QCOMPARE(row, index < 0 ? nullptr : m_table->at(index));
}

void TestCameraModelList::laterListsShareTheRows()
{
    auto* list = new CameraModelList;
    QCOMPARE(list->items(), m_table->items());
    // Guards against a second list freeing rows it merely shares: the pointer would become null if
    // deleting that list destroyed them.
    QPointer<CameraModel> first = m_table->at(0);
    delete list;
    QVERIFY(first);
    QCOMPARE(m_table->count(), 8);
}

void TestCameraModelList::servesRoles()
{
    const QModelIndex row = m_table->index(1, 0);
    QCOMPARE(m_table->data(row, Qt::DisplayRole).toString(), QString("GoPro Hero 4 Session"));
    QCOMPARE(m_table->data(row, 261).toString(), QString(":/images/cameras/icon_herosession.png"));
    // Role numbers are pinned because the test reads data by number; 261 above is the icon path,
    // and these names are what QML delegates bind to.
    QCOMPARE(m_table->roleNames().value(258), QByteArray("name"));
    QCOMPARE(m_table->roleNames().value(259), QByteArray("modelId"));
    QCOMPARE(m_table->roleNames().value(260), QByteArray("cameraBrand"));
    // Row 8 is one past the last of eight, so index() gives an invalid index and data() must
    // answer with an invalid QVariant.
    QCOMPARE(m_table->data(m_table->index(8, 0), Qt::DisplayRole), QVariant());
}

void TestCameraModelList::sortedViewOrdersAndSearches()
{
    SortedCameraModelList view;
    new QAbstractItemModelTester(&view, QAbstractItemModelTester::FailureReportingMode::QtTest, &view);
    view.setSourceModel(m_table);
    QStringList sorted = view.getNames();
    QCOMPARE(sorted.size(), 8);
    QStringList expected = sorted;
    // Sorts a copy of the view's own names, so the check covers order alone; the size check above
    // covers completeness.
    std::sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; });
    QCOMPARE(sorted, expected);
    QVERIFY(view.set_searchPattern("session"));
    QCOMPARE(view.getNames(), QStringList({"GoPro Hero 4 Session", "GoPro Hero 5 Session"}));
    // The search pattern stays in force when the direction changes, so the same two names come
    // back reversed.
    QVERIFY(view.set_sortAscending(false));
    QCOMPARE(view.getNames(), QStringList({"GoPro Hero 5 Session", "GoPro Hero 4 Session"}));
    QCOMPARE(view.get(0)->modelId(), CameraModel::GoPro_Hero_5Session);
    // Two rows pass the filter, so position 2 is already out of range and yields null, even though
    // the source has eight rows.
    QCOMPARE(view.get(2), nullptr);
}

void TestCameraModelList::wizardListOffersTheOlderGeneration()
{
    CameraModelList offered;
    QSignalSpy changed(&offered, &CameraModelList::withOlderGenerationChanged);
    QVERIFY(offered.set_withOlderGeneration(true));
    // Setting the same value again returns false and emits nothing, which is why the spy holds a
    // single signal.
    QVERIFY(!offered.set_withOlderGeneration(true));
    QCOMPARE(changed.size(), 1);
    // Eight default rows plus Hero 2 and Hero 3 make ten.
    QCOMPARE(offered.count(), 10);
    for (CameraModel::ModelId id : {CameraModel::GoPro_Hero_2, CameraModel::GoPro_Hero_3}) {
        CameraModel* row = offered.getItemForModelType(id);
        QVERIFY(row);
        QCOMPARE(row->cameraBrand(), CameraModel::CB_GoProOldType);
        // The switch belongs to one list: the shared table must not gain the older models.
        QCOMPARE(m_table->getItemForModelType(id), nullptr);
    }
    QCOMPARE(m_table->count(), 8);
    QVERIFY(offered.set_withOlderGeneration(false));
    QCOMPARE(offered.count(), 8);
    QCOMPARE(offered.getIndexOfModelType(CameraModel::GoPro_Hero_3), -1);
}

void TestCameraModelList::storedCamerasKnowTheirModel_data()
{
    QTest::addColumn<int>("modelId");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("brand");
    QTest::newRow("HD Hero 2") << int(CameraModel::GoPro_Hero_2) << "GoPro HD Hero 2" << int(CameraModel::CB_GoProOldType);
    QTest::newRow("Hero 3") << int(CameraModel::GoPro_Hero_3) << "GoPro Hero 3 / 3+" << int(CameraModel::CB_GoProOldType);
    QTest::newRow("Hero 7") << int(CameraModel::GoPro_Hero_7) << "GoPro Hero 7" << int(CameraModel::CB_GoProHero4Type);
    // An empty name marks a number for which no model is expected; its brand of 0 is never
    // compared, as the test returns before that.
    QTest::newRow("no such model") << 7 << QString() << 0;
}

void TestCameraModelList::storedCamerasKnowTheirModel()
{
    QFETCH(int, modelId);
    QFETCH(QString, name);
    const CameraModel* row = CameraModelList::knownModel(CameraModel::ModelId(modelId));
    // Presence is checked in both directions: a named row must be found and an unnamed one must
    // give null. The early return then keeps the null pointer from being used.
    QCOMPARE(row != nullptr, !name.isEmpty());
    if (!row)
        return;
    QCOMPARE(row->name(), name);
    QTEST(int(row->cameraBrand()), "brand");
    // Icon paths starting with ":/" point into Qt resources, so this passes only if the images are
    // built into the test program.
    QVERIFY(QFile::exists(row->iconPath()));
    // Knowing a model is not offering it.
    QCOMPARE(m_table->count(), 8);
}

// Generates main() for the test class. The .moc include that follows is needed because a Q_OBJECT
// class is declared in a .cpp file.
QTEST_MAIN(TestCameraModelList)
#include "tst_cameramodellist.moc"
