/*
 * Checks a sorted and filtered view over a list of form fields. Before each case init() creates
 * six fields, a form that holds them and a view on that form; a case then changes the view's
 * settings or one field and compares the labels shown. A model tester watches the view from before
 * its source is attached, so the notifications behind each change are checked too.
 */
#include "qmlmodels/genericfieldlist.h"
#include "qmlmodels/sortedgenericfieldlist.h"

#include <QAbstractItemModelTester>
#include <QtTest>

namespace {
QStringList shownLabels(const SortedGenericFieldList &view)
{
    QStringList labels;
    for (int row = 0; row < view.rowCount(); ++row)
        labels.append(view.get(row)->label());
    return labels;
}

GenericField *field(const QString &label, const QString &section = {})
{
    auto *result = new GenericField(label, GenericField::FT_Generic);
    result->update_section(section);
    return result;
}
} // namespace

class TestSortedGenericFieldList : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The sections matter to the search: "Password" can be found by "wifi" through its section
        // alone. "Éclair" and "eagle" differ in accent and case to test the name order.
        m_created = {field("Name"), field("Wifi name", "Network"), field("Password", "WIFI login"),
                     field("Éclair"), field("eagle"), field("Fig")};
        m_form.reset(new GenericFieldList);
        // Appended in another order than created.
        for (int i = m_created.count() - 1; i >= 0; --i)
            m_form->append(m_created.at(i));
        m_view.reset(new SortedGenericFieldList);
        m_tester.reset(new QAbstractItemModelTester(
            m_view.data(), QAbstractItemModelTester::FailureReportingMode::QtTest));
        m_view->setSourceModel(m_form.data());
    }

    void sortsByCreationOrderOrLocaleAwareName_data()
    {
        QTest::addColumn<int>("sortType");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QStringList>("expected");
        // The form holds the fields in reverse, so a view that merely passed on the source's order
        // would show Fig first and fail here.
        QTest::newRow("creation order")
            << int(SortedGenericFieldList::ST_Order) << true
            << QStringList{"Name", "Wifi name", "Password", "Éclair", "eagle", "Fig"};
        QTest::newRow("reverse creation order")
            << int(SortedGenericFieldList::ST_Order) << false
            << QStringList{"Fig", "eagle", "Éclair", "Password", "Wifi name", "Name"};
        // A comparison by character code would put eagle behind Wifi name and Éclair last of all.
        // The locale's order places both before Fig.
        QTest::newRow("name")
            << int(SortedGenericFieldList::ST_Name) << true
            << QStringList{"eagle", "Éclair", "Fig", "Name", "Password", "Wifi name"};
    }

    void sortsByCreationOrderOrLocaleAwareName()
    {
        QFETCH(int, sortType);
        QFETCH(bool, ascending);
        QFETCH(QStringList, expected);
        m_view->set_sortType(SortedGenericFieldList::SortType(sortType));
        m_view->set_sortAscending(ascending);
        QCOMPARE(shownLabels(*m_view), expected);
    }

    void searchMatchesLabelAndSectionIgnoringCase()
    {
        QVERIFY(m_view->set_searchPattern("WIFI"));
        // "Wifi name" matches by its label and "Password" by its section "WIFI login".
        QCOMPARE(shownLabels(*m_view), (QStringList{"Wifi name", "Password"}));
        QVERIFY(m_view->set_searchPattern("network"));
        QCOMPARE(shownLabels(*m_view), QStringList{"Wifi name"});
        // An empty pattern excludes nothing, so the six fields return.
        m_view->set_searchPattern(QString());
        QCOMPARE(m_view->rowCount(), m_created.count());
    }

    void invisibleFieldsLeaveTheViewAndComeBackInPlace()
    {
        // The change is made on the field itself, and the view must follow without being told. The
        // form keeps the field, so its count does not change.
        m_created.at(1)->update_visible(false);
        QCOMPARE(shownLabels(*m_view), (QStringList{"Name", "Password", "Éclair", "eagle", "Fig"}));
        QCOMPARE(m_form->count(), m_created.count());
        m_created.at(1)->update_visible(true);
        // Back in row 1, since the view follows creation order when no sort type is set.
        QCOMPARE(shownLabels(*m_view).at(1), QString("Wifi name"));
    }

    void getOutsideTheViewIsNull()
    {
        QVERIFY(!m_view->get(-1));
        QVERIFY(!m_view->get(m_view->rowCount()));
        QCOMPARE(m_view->get(0), m_created.first());
    }

private:
    QList<GenericField *> m_created;
    // Members are destroyed in reverse order, so the tester goes before the view it watches, and
    // the view before the form it reads.
    QScopedPointer<GenericFieldList> m_form;
    QScopedPointer<SortedGenericFieldList> m_view;
    QScopedPointer<QAbstractItemModelTester> m_tester;
};

int main(int argc, char **argv)
{
    // Names sort by the user's locale; pin one so that the order of accented
    // names is known.
    qputenv("LC_ALL", "en_US.UTF-8");
    // On Unix the application object takes the locale from the environment when it is built, so
    // the variable above has to be set first. That is why main() is written out here and not
    // generated by QTEST_MAIN.
    QCoreApplication app(argc, argv);
    TestSortedGenericFieldList test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sortedgenericfieldlist.moc"
