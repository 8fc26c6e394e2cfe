// CSV export of a grid to the desktop: the file's exact bytes, which columns and rows it holds,
// quoting, the code page, and what the user is told on success and on failure.
#include "grid/GridExport.h"
#include "grid/ListGrid.h"

#include <QTemporaryDir>
#include <QtTest>

using tempix::GridExport;
using tempix::ListGrid;

namespace {

// One message box captured instead of shown, kept in the order the export raised it.
struct Shown {
    QString text;
    QString title;
    QMessageBox::Icon icon;
};

} // namespace

class TestGridExport : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void twoColumnsOneRow();
    void headingsByColumnNumberRowsByDisplayOrder();
    void hiddenColumnsOnRequest();
    void fieldsThatWouldShiftColumnsAreQuoted_data();
    void fieldsThatWouldShiftColumnsAreQuoted();
    void writtenInWindows1252();
    void longestNameTheFolderTakes();
    void olderFileIsReplaced();
    void failuresAreReportedAndWriteNothing_data();
    void failuresAreReportedAndWriteNothing();
    void noDesktopSaysUnknownError();

private:
    QByteArray ReadExport(const QString& name) const;

    // Replaced in every init, so each test starts with an empty desktop and the folder listings
    // see only that test's files.
    std::unique_ptr<QTemporaryDir> m_desktop;
    QList<Shown> m_shown;
};

void TestGridExport::init() {
    m_desktop = std::make_unique<QTemporaryDir>();
    QVERIFY(m_desktop->isValid());
    m_shown.clear();
    const QString path = m_desktop->path();
    // The export writes into the temporary folder and its messages are recorded in m_shown;
    // cleanup clears both hooks once the test ends.
    GridExport::SetDesktopFolder([path] { return path; });
    GridExport::SetMessenger([this](const QString& text, const QString& title, QMessageBox::Icon icon) {
        m_shown.append({text, title, icon});
    });
}

void TestGridExport::cleanup() {
    GridExport::SetDesktopFolder(nullptr);
    GridExport::SetMessenger(nullptr);
}

QByteArray TestGridExport::ReadExport(const QString& name) const {
    QFile file(m_desktop->filePath(name));
    // A recognisable marker instead of empty bytes, so a missing file fails the comparison visibly
    // rather than looking like an empty export.
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

void TestGridExport::twoColumnsOneRow() {
    ListGrid g;
    g.AddColumn("Data", 1000);
    g.AddColumn("Ore", 1000);
    g.AddItem("1/2/2024\t7.12.00");
    g.ExportGrid("griglia");
    // Tabs in AddItem split the cells; in the file every field, the last included, is followed by
    // a comma, and each line ends in CR LF.
    QCOMPARE(ReadExport("griglia.csv"), QByteArray("Data,Ore,\r\n1/2/2024,7.12.00,\r\n"));
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].text, QStringLiteral("File griglia.csv was saved to your desktop."));
    QCOMPARE(m_shown[0].title, QStringLiteral("Tempix timbratura"));
    QCOMPARE(m_shown[0].icon, QMessageBox::Information);
    // An ordinary document, not a private temporary file; and no temporary file left behind.
    QVERIFY(QFileInfo(m_desktop->filePath("griglia.csv")).permissions() & QFileDevice::ReadOther);
    // Hidden files are listed too, so a dot-named temporary file left next to the export would
    // make this fail.
    QCOMPARE(QDir(m_desktop->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"griglia.csv"});
}

void TestGridExport::headingsByColumnNumberRowsByDisplayOrder() {
    ListGrid g;
    g.AddColumn("A", 1000);
    g.AddColumn("B", 1000);
    g.AddColumn("C", 1000, 4, 0, {}, {}, 4, false, 1); // shown at position 1, column number 2
    QCOMPARE(g.ColOrder(), (std::vector<int>{0, 2, 1}));
    g.AddItem("z\t1\tx");
    g.AddItem("y\t2\tw");
    // Rows come out in display order after sorting (y before z), while the headings follow column
    // number A, B, C even though C is shown second.
    g.Sort(0, 1);
    g.ExportGrid("ordine");
    QCOMPARE(ReadExport("ordine.csv"), QByteArray("A,B,C,\r\ny,2,w,\r\nz,1,x,\r\n"));
}

void TestGridExport::hiddenColumnsOnRequest() {
    ListGrid g;
    g.AddColumn("A", 1000);
    // The last argument set to false gives a column that the default export leaves out; passing
    // false to ExportGrid includes it again.
    g.AddColumn("B", 1000, 4, 0, {}, {}, 4, false, 0, false);
    g.AddColumn("C", 1000);
    g.AddItem("1\t2\t3");
    g.ExportGrid("visibili");
    QCOMPARE(ReadExport("visibili.csv"), QByteArray("A,C,\r\n1,3,\r\n"));
    g.ExportGrid("tutte", false);
    QCOMPARE(ReadExport("tutte.csv"), QByteArray("A,B,C,\r\n1,2,3,\r\n"));
}

void TestGridExport::fieldsThatWouldShiftColumnsAreQuoted_data() {
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("comma") << "a,b" << QByteArray("\"a,b\",x,\r\n");
    QTest::newRow("double quote") << "say \"hi\"" << QByteArray("\"say \"\"hi\"\"\",x,\r\n");
    QTest::newRow("line feed") << "one\ntwo" << QByteArray("\"one\ntwo\",x,\r\n");
    QTest::newRow("carriage return") << "one\rtwo" << QByteArray("\"one\rtwo\",x,\r\n");
    // Only comma, double quote, line feed and carriage return trigger quoting; a quote inside a
    // quoted field is doubled.
    QTest::newRow("semicolon and spaces stay plain") << " a; b " << QByteArray(" a; b ,x,\r\n");
    QTest::newRow("empty") << "" << QByteArray(",x,\r\n");
}

void TestGridExport::fieldsThatWouldShiftColumnsAreQuoted() {
    QFETCH(QString, cell);
    QFETCH(QByteArray, line);
    ListGrid g;
    g.AddColumn("A", 1000);
    g.AddColumn("B", 1000);
    // With no text the row starts empty, and the cells are filled one at a time.
    g.AddItem();
    g.SetCellText(0, 0, cell);
    g.SetCellText(0, 1, "x");
    g.ExportGrid("campi");
    QCOMPARE(ReadExport("campi.csv"), QByteArray("A,B,\r\n") + line);
}

void TestGridExport::writtenInWindows1252() {
    ListGrid g;
    g.AddColumn(QString::fromUtf8("Attività"), 1000);
    g.AddItem(QString::fromUtf8("5 € più → fine"));
    g.ExportGrid("codifica");
    // à, € and ù map to single bytes E0, 80 and F9; the arrow has no Windows-1252 byte and is
    // written as '?'.
    QCOMPARE(ReadExport("codifica.csv"), QByteArray("Attivit\xE0,\r\n5 \x80 pi\xF9 ? fine,\r\n"));
}

void TestGridExport::longestNameTheFolderTakes() {
    ListGrid g;
    g.AddColumn("A", 1000);
    // 251 characters plus ".csv" make 255 bytes, and the export must still succeed.
    const QString name(251, u'n'); // 255 bytes with ".csv"
    g.ExportGrid(name);
    QCOMPARE(ReadExport(name + ".csv"), QByteArray("A,\r\n"));
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].icon, QMessageBox::Information);
}

void TestGridExport::olderFileIsReplaced() {
    QFile old(m_desktop->filePath("vecchio.csv"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    // The 500 old bytes must not survive past the four new ones, so the file is replaced rather
    // than written over in place.
    old.write(QByteArray(500, 'x'));
    old.close();
    ListGrid g;
    g.AddColumn("A", 1000);
    g.ExportGrid("vecchio");
    QCOMPARE(ReadExport("vecchio.csv"), QByteArray("A,\r\n"));
}

void TestGridExport::failuresAreReportedAndWriteNothing_data() {
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    // The desktop path names a subfolder that does not exist, giving error 76; the other rows pass
    // an empty string, so the desktop is the temporary folder itself.
    QTest::newRow("desktop missing") << "mancante"
                                     << "griglia"
                                     << "Error# 76\nPath not found";
    QTest::newRow("separator in the name") << ""
                                           << "../fuori"
                                           << "Error# 52\nBad file name or number";
    QTest::newRow("name too long") << "" << QString(300, u'n') << "Error# 52\nBad file name or number";
}

void TestGridExport::failuresAreReportedAndWriteNothing() {
    QFETCH(QString, desktop);
    QFETCH(QString, name);
    QFETCH(QString, message);
    const QString folder = m_desktop->filePath(desktop);
    GridExport::SetDesktopFolder([folder] { return folder; });
    ListGrid g;
    g.AddColumn("A", 1000);
    g.ExportGrid(name);
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].text, message);
    QCOMPARE(m_shown[0].title, QStringLiteral("ListGrid.Export"));
    QCOMPARE(m_shown[0].icon, QMessageBox::Critical);
    // A failed export leaves nothing behind, not even a temporary file, and the name with "../"
    // must not have created a file in the parent folder.
    QVERIFY(QDir(m_desktop->path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    QVERIFY(!QFile::exists(m_desktop->filePath("../fuori.csv")));
}

void TestGridExport::noDesktopSaysUnknownError() {
    // An empty desktop path yields two messages: first "Unknown error" with no icon, then the
    // export's own failure.
    GridExport::SetDesktopFolder([] { return QString(); });
    ListGrid g;
    g.AddColumn("A", 1000);
    // A name no folder accepts, so nothing is written wherever the empty folder points.
    g.ExportGrid(QString(300, u'n'));
    QCOMPARE(m_shown.size(), 2);
    QCOMPARE(m_shown[0].text, QStringLiteral("Unknown error"));
    QCOMPARE(m_shown[0].title, QStringLiteral("Tempix timbratura"));
    QCOMPARE(m_shown[0].icon, QMessageBox::NoIcon);
    QCOMPARE(m_shown[1].title, QStringLiteral("ListGrid.Export"));
}

QTEST_MAIN(TestGridExport)
#include "tst_grid6_export.moc"
