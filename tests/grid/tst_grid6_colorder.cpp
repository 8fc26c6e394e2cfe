// The remembered column order: what is saved, loading a damaged store, restoring the order.
#include "grid/ColOrderStore.h"
#include "grid/ListGrid.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using tempix::ListGrid;

namespace {

// Column i is named "C" followed by i, so creation order and column number coincide and an
// identity order reads {0, 1, ..., n-1}.
void AddColumns(ListGrid& g, int n) {
    for (int i = 0; i < n; ++i)
        g.AddColumn(QStringLiteral("C%1").arg(i), 1000);
}

} // namespace

class TestColOrder : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void saveWritesOneKeyPerPosition();
    void loadGivesTheSavedOrderBack();
    void damagedStore_data();
    void damagedStore();
    void restoreWritesAndLoadsTheCreationOrder();
    void gridsKeepSeparateOrders();

private:
    // Holds the INI files for the whole run; it must outlive every test because the settings path
    // is pointed at it only once, in initTestCase.
    QTemporaryDir m_settingsDir;
};

void TestColOrder::initTestCase() {
    QVERIFY(m_settingsDir.isValid());
    // From here on, every user-scope INI store, the column-order store included, is written under
    // the temporary folder, which is where saveWritesOneKeyPerPosition expects to find
    // "tempix/Tempix timbratura.ini".
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
}

void TestColOrder::init() {
    // Emptied before each test so an order saved by one test, such as "Primo" or "Anno", cannot
    // change what a later load returns.
    tempix::OpenColOrderStore()->clear();
}

void TestColOrder::saveWritesOneKeyPerPosition() {
    ListGrid g;
    AddColumns(g, 3);
    g.SetColOrder({2, 0, 1});
    // Each position becomes one key holding the column shown there: {2, 0, 1} is stored as "0"=2,
    // "1"=0, "2"=1.
    g.ColOrderSave("Riepilogo");
    // The program's own store, under its title, one group per grid.
    QVERIFY(QFile::exists(m_settingsDir.filePath("tempix/Tempix timbratura.ini")));
    QSettings store(QSettings::IniFormat, QSettings::UserScope, "tempix", "Tempix timbratura");
    store.beginGroup("Riepilogo");
    QCOMPARE(store.childKeys().size(), 3);
    QCOMPARE(store.value("0").toString(), QStringLiteral("2"));
    QCOMPARE(store.value("1").toString(), QStringLiteral("0"));
    QCOMPARE(store.value("2").toString(), QStringLiteral("1"));
}

void TestColOrder::loadGivesTheSavedOrderBack() {
    {
        ListGrid g;
        AddColumns(g, 4);
        g.SetColOrder({3, 1, 0, 2});
        g.ColOrderSave("Ricerca");
    }
    ListGrid fresh;
    AddColumns(fresh, 4);
    fresh.ColOrderLoad("Ricerca");
    QCOMPARE(fresh.ColOrder(), (std::vector<int>{3, 1, 0, 2}));
    fresh.ColOrderLoad("MaiSalvata"); // nothing stored: every position shows its own column
    QCOMPARE(fresh.ColOrder(), (std::vector<int>{0, 1, 2, 3}));
}

void TestColOrder::damagedStore_data() {
    QTest::addColumn<QStringList>("values"); // position i -> value, "-" = key missing
    QTest::addColumn<std::vector<int>>("order");
    // Every expected order is a full permutation of 0..2 whatever the damage, so a grid never
    // shows a column twice or loses one.
    QTest::newRow("all missing") << QStringList{"-", "-", "-"} << std::vector<int>{0, 1, 2};
    QTest::newRow("some missing") << QStringList{"2", "-", "-"} << std::vector<int>{2, 1, 0};
    QTest::newRow("not a number") << QStringList{"abc", "0", "1"} << std::vector<int>{2, 0, 1};
    QTest::newRow("out of range") << QStringList{"7", "-1", "0"} << std::vector<int>{1, 2, 0};
    QTest::newRow("repeated") << QStringList{"1", "1", "1"} << std::vector<int>{1, 0, 2};
    // Spaces around a number do not make it invalid: " 2 " is read as column 2.
    QTest::newRow("blanks around a number") << QStringList{" 2 ", "1", "0"} << std::vector<int>{2, 1, 0};
    QTest::newRow("valid") << QStringList{"1", "2", "0"} << std::vector<int>{1, 2, 0};
}

void TestColOrder::damagedStore() {
    QFETCH(QStringList, values);
    QFETCH(std::vector<int>, order);
    {
        auto store = tempix::OpenColOrderStore();
        store->beginGroup("Mese");
        for (int i = 0; i < values.size(); ++i)
            if (values[i] != "-")
                store->setValue(QString::number(i), values[i]);
        store->endGroup();
        // Flushed to disk and the store closed at the end of the block, so the separate store
        // opened for the check reads these values.
        store->sync();
    }
    // The order is checked twice, straight from the store and through a grid's load, and both must
    // give the same result.
    QCOMPARE(tempix::ReadColOrder(*tempix::OpenColOrderStore(), "Mese", 3), order);
    ListGrid g;
    AddColumns(g, 3);
    g.ColOrderLoad("Mese");
    QCOMPARE(g.ColOrder(), order);
}

void TestColOrder::restoreWritesAndLoadsTheCreationOrder() {
    ListGrid g;
    AddColumns(g, 3);
    g.SetColOrder({1, 2, 0});
    g.ColOrderSave("Anno");
    // Restoring resets the grid to creation order and also overwrites the saved group, as the
    // store read that follows shows.
    g.ColOrderRestore("Anno");
    QCOMPARE(g.ColOrder(), (std::vector<int>{0, 1, 2}));
    QCOMPARE(tempix::ReadColOrder(*tempix::OpenColOrderStore(), "Anno", 3), (std::vector<int>{0, 1, 2}));
}

void TestColOrder::gridsKeepSeparateOrders() {
    ListGrid a;
    AddColumns(a, 2);
    a.SetColOrder({1, 0});
    a.ColOrderSave("Primo");
    ListGrid b;
    AddColumns(b, 2);
    // b keeps its default order {0, 1}, so "Secondo" holds the identity and "Primo" the swap;
    // loading each into the other grid shows the groups stay apart.
    b.ColOrderSave("Secondo");
    b.ColOrderLoad("Primo");
    QCOMPARE(b.ColOrder(), (std::vector<int>{1, 0}));
    a.ColOrderLoad("Secondo");
    QCOMPARE(a.ColOrder(), (std::vector<int>{0, 1}));
}

QTEST_MAIN(TestColOrder)
#include "tst_grid6_colorder.moc"
