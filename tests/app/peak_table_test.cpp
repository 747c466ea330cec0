// The peak search in the window: the peak table found through Edit > Find
// Peaks..., its rows acting on the cursor, the view and the peak list, the
// SHELX peak file, and snapping a picked cursor to the fitted maximum.
#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QtTest>

#include "app/commands.h"
#include "app/main_frame.h"
#include "app/peak_table_dlg.h"
#include "app/vyr_view.h"
#include "app_support.h"
#include "model/geometry.h"
#include "model/sigma_levels.h"
#include "structure/atom_labels.h"
#include "structure/peak_search.h"
#include "view/camera.h"
#include "view/trackball.h"

using namespace vyr;

namespace {

const char* const kDensity = "lidocaine_menthol_rho_64x60x68.fou";
const char* const kOmit = "lidocaine_menthol_omit_O7_N32_64x60x68.fou";

QString Text(QTableWidget* table, int row, int column) {
    const QTableWidgetItem* item = table->item(row, column);
    return item == nullptr ? QString() : item->text();
}

}  // namespace

class PeakTableTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void findPeaksListsWhatTheSearchFinds();
    void rowsMoveTheCursorAndCentreTheView();
    void addedRowsAreSavedAsShelxPeaks();
    void snapMovesAPickToTheFittedMaximum();

  private:
    // Opens the table through its menu item and runs a search.
    CPeakTableDlg* Search(int map, double sigmas);

    testing::AppSandbox* sandbox = nullptr;
    CMainFrame* frame = nullptr;
    CVyrView* view = nullptr;
};

void PeakTableTest::init() {
    sandbox = new testing::AppSandbox;
    frame = new CMainFrame(0);
    view = frame->View();
}

void PeakTableTest::cleanup() {
    delete frame;
    delete sandbox;
}

CPeakTableDlg* PeakTableTest::Search(int map, double sigmas) {
    frame->UpdateCommandUI();
    frame->Action(ID_FIND_PEAKS)->trigger();
    CPeakTableDlg* table = view->PeakTable();
    if (table == nullptr) return nullptr;
    table->MapChoice()->setCurrentIndex(map);
    table->Threshold()->setValue(sigmas);
    QTest::mouseClick(table->SearchButton(), Qt::LeftButton);
    return table;
}

void PeakTableTest::findPeaksListsWhatTheSearchFinds() {
    QVERIFY(!frame->Action(ID_FIND_PEAKS)->isEnabled());  // no map yet
    QVERIFY(view->OpenMap(sandbox->Example(kDensity), 0));
    QVERIFY(view->OpenMap(sandbox->Example(kOmit), 1));
    frame->UpdateCommandUI();
    QVERIFY(frame->Action(ID_FIND_PEAKS)->isEnabled());
    frame->Action(ID_FIND_PEAKS)->trigger();
    CPeakTableDlg* dialog = view->PeakTable();
    QVERIFY(dialog != nullptr);
    QVERIFY(dialog->isVisible() && !dialog->isModal());
    QCOMPARE(dialog->Threshold()->value(), 3.0);
    QCOMPARE(dialog->MapChoice()->currentIndex(), 0);
    QCOMPARE(dialog->Table()->rowCount(), 0);  // nothing until Search

    // The primary map at the default 3 sigma: exactly the core search's list.
    QTest::mouseClick(dialog->SearchButton(), Qt::LeftButton);
    const MapModel& primary = view->m_Model[0];
    const std::vector<FoundPeak> expected = FindPeaks(primary, DefaultPeakSearch(primary.m_Map));
    QVERIFY(expected.size() > 20);
    QTableWidget* table = dialog->Table();
    QCOMPARE(table->rowCount(), static_cast<int>(expected.size()));
    QCOMPARE(table->columnCount(), static_cast<int>(kPeakColumns));
    const FoundPeak& first = expected[0];
    QCOMPARE(Text(table, 0, kColNumber), QString("1"));
    for (int a = 0; a < 3; ++a) {
        QCOMPARE(Text(table, 0, kColFracX + a), QString::number(first.frac[a], 'f', 5));
        QCOMPARE(Text(table, 0, kColCartX + a), QString::number(first.cart[a], 'f', 3));
    }
    QCOMPARE(Text(table, 0, kColHeight), QString::number(first.height, 'g', 4));
    QCOMPARE(Text(table, 0, kColSigma), QString::number(first.sigma, 'f', 2));
    QVERIFY(first.nearestAtom >= 0);
    QCOMPARE(Text(table, 0, kColNearest),
             QString::fromStdString(AtomLabel(primary.m_Structure.m_Atom[first.nearestAtom])));
    QCOMPARE(Text(table, 0, kColDistance), QString::number(first.nearestDistance, 'f', 3));
    const int last = table->rowCount() - 1;
    QCOMPARE(Text(table, last, kColNumber), QString::number(expected.back().number));
    // The scene draws what the table lists.
    QCOMPARE(view->m_FoundPeaks.size(), expected.size());
    QCOMPARE(view->m_FoundPeaks[0].cart[1], first.cart[1]);

    // A higher threshold lists fewer; the secondary (omit) map lists its own,
    // with the minima its difference density has.
    QVERIFY(Search(0, 5.0) == dialog);
    PeakSearchSettings strict = DefaultPeakSearch(primary.m_Map);
    strict.threshold = MeanPlusSigmas(primary.m_Map, 5.0);
    QCOMPARE(table->rowCount(), static_cast<int>(FindPeaks(primary, strict).size()));
    QVERIFY(table->rowCount() < static_cast<int>(expected.size()));
    Search(1, 3.0);
    const MapModel& omit = view->m_Model[1];
    const std::vector<FoundPeak> omitPeaks = FindPeaks(omit, DefaultPeakSearch(omit.m_Map));
    QCOMPARE(table->rowCount(), static_cast<int>(omitPeaks.size()));
    QCOMPARE(Text(table, 0, kColFracZ), QString::number(omitPeaks[0].frac[2], 'f', 5));
    QCOMPARE(view->m_FoundPeaks.size(), omitPeaks.size());

    // The peaks stay while their map does: another map's read, or a failed
    // read of theirs, keeps them; once their map is replaced they go.
    QVERIFY(view->OpenMap(sandbox->Example(kDensity), 0));
    QVERIFY(!view->OpenMap(sandbox->Example("no_such_map.fou"), 1));
    QCOMPARE(table->rowCount(), static_cast<int>(omitPeaks.size()));
    QCOMPARE(view->m_FoundPeaks.size(), omitPeaks.size());
    QVERIFY(view->OpenMap(sandbox->Example(kDensity), 1));
    QCOMPARE(table->rowCount(), 0);
    QVERIFY(view->m_FoundPeaks.empty());
}

void PeakTableTest::rowsMoveTheCursorAndCentreTheView() {
    QVERIFY(view->OpenMap(sandbox->Example(kDensity), 0));
    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame));
    CPeakTableDlg* dialog = Search(0, 3.0);
    QVERIFY(dialog != nullptr);
    const std::vector<FoundPeak>& peaks = dialog->Peaks();
    QVERIFY(peaks.size() > 3);
    QVERIFY(!frame->Action(ID_ADD_PEAK)->isEnabled());

    // Selecting a row: the cursor on its peak, its readout in the status bar.
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QTableWidget* table = dialog->Table();
    table->setCurrentCell(2, kColHeight);
    QCOMPARE(view->m_bCursorShown, 1);
    for (int a = 0; a < 3; ++a) QCOMPARE(view->m_fCursor[a], peaks[2].cart[a]);
    const QString readout = frame->statusBar()->currentMessage();
    QVERIFY2(readout.startsWith("Peak 3  x " + QString::number(peaks[2].frac[0], 'f', 5)),
             qPrintable(readout));
    QVERIFY2(readout.contains("nearest "), qPrintable(readout));
    QVERIFY(frame->Action(ID_ADD_PEAK)->isEnabled());  // as after a right click
    QCOMPARE(view->m_fTransX, 0.0f);                   // not centred by a single click

    // Double-clicking: the view turns about the peak, whatever the rotation.
    view->m_fZoom = 1.7f;
    const QRect cell = table->visualItemRect(table->item(4, kColNumber));
    // A double click comes after the press of a first click.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    for (int a = 0; a < 3; ++a) QCOMPARE(view->m_fCursor[a], peaks[4].cart[a]);
    QCOMPARE(view->m_fTransX, -1.7f * peaks[4].cart[0]);
    float axis[3] = {0.3f, -0.8f, 0.5f};
    for (float angle : {0.0f, 0.7f, 2.1f}) {
        view->m_qRotation = RotationFromAxis(axis, angle);
        float m[16];
        ModelViewMatrix(*view, m);
        const float* p = peaks[4].cart;
        for (int r = 0; r < 3; ++r)
            QVERIFY(std::fabs(m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r]) < 1e-4f);
    }
}

void PeakTableTest::addedRowsAreSavedAsShelxPeaks() {
    QVERIFY(view->OpenMap(sandbox->Example(kDensity), 0));
    CPeakTableDlg* dialog = Search(0, 3.0);
    QVERIFY(dialog != nullptr);
    const std::vector<FoundPeak> peaks = dialog->Peaks();
    QTableWidget* table = dialog->Table();
    QVERIFY(!dialog->AddButton()->isEnabled());  // nothing selected

    // Rows 3 and 1 selected: added in table order.
    table->selectRow(3);
    table->selectionModel()->select(table->model()->index(1, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QVERIFY(dialog->AddButton()->isEnabled());
    QTest::mouseClick(dialog->AddButton(), Qt::LeftButton);
    QCOMPARE(view->m_Peaks.m_iNatoms, 2);
    for (int a = 0; a < 3; ++a) {
        QCOMPARE(view->m_Peaks.m_Atom[0].fCart[a], peaks[1].cart[a]);
        QCOMPARE(view->m_Peaks.m_Atom[1].fCart[a], peaks[3].cart[a]);
    }
    QVERIFY(frame->Action(ID_SAVE_PEAKS)->isEnabled());

    // Saved under a .res name: SHELX Q peaks at the found positions and heights.
    const QString target = sandbox->dir.filePath("found.res");
    sandbox->answers << target;
    frame->Action(ID_SAVE_PEAKS)->trigger();
    QVERIFY(sandbox->messages.isEmpty());
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    QCOMPARE(lines.size(), 3);  // two peaks and the end after the last LF
    for (int n = 0; n < 2; ++n) {
        const QByteArray& line = lines[n];
        const FoundPeak& p = peaks[n == 0 ? 1 : 3];
        QCOMPARE(line.left(6), QByteArray(n == 0 ? "Q1   1" : "Q2   1"));
        for (int a = 0; a < 3; ++a)
            QCOMPARE(line.mid(6 + 10 * a, 10).trimmed(), QByteArray::number(p.frac[a], 'f', 5));
        QCOMPARE(line.mid(36, 18), QByteArray("   11.00000   0.05"));
        // The file's height is fitted again at the position; it agrees with
        // the table's to well within 1 %.
        const double height = FittedValueAt(view->m_Model[0].m_Map, p.cart);
        QCOMPARE(line.mid(54).trimmed(), QByteArray::number(height, 'f', 2));
        QVERIFY(std::fabs(height - p.height) < 0.01 * p.height);
    }
}

void PeakTableTest::snapMovesAPickToTheFittedMaximum() {
    // 10 - |d - c|^2 around c = (3.3, 2.8, 3.2): the quadric fit is exact.
    const double c[3] = {3.3, 2.8, 3.2};
    const QString path = sandbox->WriteMap("quadric.fou", 7, [&](int i, int j, int k) {
        const double d[3] = {i - c[0], j - c[1], k - c[2]};
        return static_cast<float>(10 - d[0] * d[0] - d[1] * d[1] - d[2] * d[2]);
    });
    QVERIFY(view->OpenMap(path, 0));
    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame));
    QAction* snap = frame->Action(ID_SNAP_CURSOR);
    frame->UpdateCommandUI();
    QVERIFY(!snap->isEnabled());  // no cursor yet

    // Grid point (3, 3, 3) at the rotation centre: the middle of the view
    // looks along z through it, and the 3D pick lands in its grid cell.
    view->m_fTransX = view->m_fTransY = view->m_fTransZ = -3.0f * view->m_fZoom;
    view->update();
    QTRY_VERIFY(view->LastModelView()[12] == view->m_fTransX);
    QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, view->rect().center());
    QCOMPARE(view->m_bCursorShown, 1);
    float grid[3];
    CartToGrid(view->m_fCursor, view->m_Model[0].m_Map, grid);
    for (int a = 0; a < 3; ++a) QCOMPARE(qRound(grid[a]), 3);
    QVERIFY(snap->isEnabled());

    snap->trigger();
    CartToGrid(view->m_fCursor, view->m_Model[0].m_Map, grid);
    for (int a = 0; a < 3; ++a)
        QVERIFY2(std::fabs(grid[a] - c[a]) < 1e-3, qPrintable(QString::number(grid[a])));
    const QString readout = frame->statusBar()->currentMessage();
    QVERIFY2(readout.startsWith("Cursor  x ") && readout.contains("density 10 ("),
             qPrintable(readout));
}

QTEST_MAIN(PeakTableTest)
#include "peak_table_test.moc"
