/*
 * Searches one of the view's two maps and keeps the result in m_peaks. The table shows it, and a
 * copy goes to the view's m_FoundPeaks for drawing. Table rows index m_peaks directly, so
 * FillTable must follow every change to it. Selecting a row moves the view's cursor, a
 * double-click also recentres the rotation, and the add button passes the selected peaks to
 * AddPeakAt. Row actions end in Refresh, which repaints the view and signals the frame to update
 * its commands.
 */
#include "app/peak_table_dlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/peak_readout.h"
#include "app/vyr_view.h"
#include "model/sigma_levels.h"
#include "structure/atom_labels.h"
#include "structure/peak_list.h"

namespace vyr {

namespace {

// The value the threshold spin box starts at, in sigmas.
constexpr double kDefaultSigmas = 3.0;

// Cells can be selected but not edited, and their numbers are right-aligned.
QTableWidgetItem* Cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

}  // namespace

// The dialog is modeless and keeps a reference to the view, so the view must outlive it.
CPeakTableDlg::CPeakTableDlg(CVyrView& view, QWidget* parent) : QDialog(parent), m_view(view) {
    setWindowTitle("Find Peaks");
    setModal(false);

    m_pMap = new QComboBox(this);
    m_pMap->addItems({"Primary map", "Secondary map"});
    m_pThreshold = new QDoubleSpinBox(this);
    m_pThreshold->setRange(0.0, 100.0);
    m_pThreshold->setDecimals(2);
    m_pThreshold->setSingleStep(0.5);
    m_pThreshold->setValue(kDefaultSigmas);
    m_pThreshold->setSuffix(" σ");
    m_pSearch = new QPushButton("Search", this);
    m_pSearch->setDefault(true);
    auto* controls = new QHBoxLayout;
    controls->addWidget(new QLabel("Map:", this));
    controls->addWidget(m_pMap);
    controls->addWidget(new QLabel("Threshold:", this));
    controls->addWidget(m_pThreshold);
    controls->addWidget(m_pSearch);
    controls->addStretch(1);

    // The column count comes from PeakColumn, and the header labels must follow that enum's order.
    m_pTable = new QTableWidget(0, kPeakColumns, this);
    m_pTable->setHorizontalHeaderLabels({"No.", "x", "y", "z", "X (Å)", "Y (Å)", "Z (Å)", "Height",
                                         "Height (σ)", "Nearest atom", "Distance (Å)"});
    m_pTable->verticalHeader()->hide();
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);

    m_pSummary = new QLabel(this);
    m_pAdd = new QPushButton("Add to Peak List", this);
    m_pAdd->setEnabled(false);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->addButton(m_pAdd, QDialogButtonBox::ActionRole);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(m_pTable, 1);
    layout->addWidget(m_pSummary);
    layout->addWidget(buttons);
    resize(760, 420);

    connect(m_pSearch, &QPushButton::clicked, this, &CPeakTableDlg::OnSearch);
    connect(m_pAdd, &QPushButton::clicked, this, &CPeakTableDlg::OnAddToPeakList);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    // currentCellChanged passes the new row first, and the lambda takes only that. The selection
    // signal below enables Add only while rows are selected.
    connect(m_pTable, &QTableWidget::currentCellChanged, this,
            [this](int row) { OnRowSelected(row); });
    connect(m_pTable, &QTableWidget::cellDoubleClicked, this,
            [this](int row) { OnRowActivated(row); });
    connect(m_pTable, &QTableWidget::itemSelectionChanged, this,
            [this] { m_pAdd->setEnabled(m_pTable->selectionModel()->hasSelection()); });
}

void CPeakTableDlg::OnSearch() {
    // Index 1 picks the secondary model and any other index the primary.
    m_searchedMap = m_pMap->currentIndex() == 1 ? 1 : 0;
    const MapModel& model = m_view.m_Model[m_searchedMap];
    m_peaks.clear();
    // Only m_bLoaded == 1 counts as loaded. Otherwise the peaks stay empty, and the table and the
    // drawn peaks are emptied too.
    if (model.m_bLoaded == 1) {
        PeakSearchSettings settings = DefaultPeakSearch(model.m_Map);
        settings.threshold = MeanPlusSigmas(model.m_Map, m_pThreshold->value());
        m_peaks = FindPeaks(model, settings);
        // Peaks flagged as minima are counted and the rest reported as maxima: 10 peaks with 3
        // minima read "7 maxima, 3 minima".
        const auto minima = std::count_if(m_peaks.begin(), m_peaks.end(),
                                          [](const FoundPeak& p) { return p.minimum; });
        m_pSummary->setText(QString("%1 maxima, %2 minima  (mean %3, σ %4)")
                                .arg(static_cast<long long>(m_peaks.size()) - minima)
                                .arg(minima)
                                .arg(model.m_Map.m_dMean, 0, 'g', 4)
                                .arg(model.m_Map.m_dSigma, 0, 'g', 4));
    } else {
        m_pSummary->setText("No map loaded");
    }
    // The view's copy is replaced even when it is empty, so peaks from an earlier search are never
    // drawn over another map.
    m_view.m_FoundPeaks = m_peaks;
    FillTable();
    m_view.update();
}

void CPeakTableDlg::ForgetMap(int m) {
    // This acts only if the replaced map is the one last searched and there is a result to drop.
    if (m != m_searchedMap || m_peaks.empty()) return;
    m_peaks.clear();
    m_view.m_FoundPeaks.clear();
    m_pSummary->setText("The map was replaced: search again");
    FillTable();
}

// Atom names come from the searched map's structure, which the nearest-atom indices refer to.
// Signals are blocked while the table is rebuilt, so clearing it fires no currentCellChanged that
// would move the cursor. For the same reason Add is disabled at the end, since
// itemSelectionChanged stays silent.
void CPeakTableDlg::FillTable() {
    const AtomList& atoms = m_view.m_Model[m_searchedMap].m_Structure;
    const QSignalBlocker blocker(m_pTable);
    m_pTable->clearContents();
    m_pTable->setRowCount(static_cast<int>(m_peaks.size()));
    for (int row = 0; row < static_cast<int>(m_peaks.size()); ++row) {
        const FoundPeak& p = m_peaks[static_cast<std::size_t>(row)];
        m_pTable->setItem(row, kColNumber, Cell(QString::number(p.number)));
        for (int a = 0; a < 3; ++a) {
            m_pTable->setItem(row, kColFracX + a, Cell(QString::number(p.frac[a], 'f', 5)));
            m_pTable->setItem(row, kColCartX + a, Cell(QString::number(p.cart[a], 'f', 3)));
        }
        m_pTable->setItem(row, kColHeight, Cell(QString::number(p.height, 'g', 4)));
        m_pTable->setItem(row, kColSigma, Cell(QString::number(p.sigma, 'f', 2)));
        // A negative or out-of-range atom index leaves both the name cell and the distance cell
        // blank.
        const bool hasAtom = p.nearestAtom >= 0 && p.nearestAtom < atoms.m_iNatoms;
        m_pTable->setItem(
            row, kColNearest,
            Cell(hasAtom ? QString::fromStdString(AtomLabel(atoms.m_Atom[p.nearestAtom])) : ""));
        m_pTable->setItem(row, kColDistance,
                          Cell(hasAtom ? QString::number(p.nearestDistance, 'f', 3) : ""));
    }
    m_pTable->resizeColumnsToContents();
    m_pAdd->setEnabled(false);
}

void CPeakTableDlg::OnRowSelected(int row) {
    // Row −1 comes when the current cell is cleared; it and any row past m_peaks are ignored.
    if (row < 0 || row >= static_cast<int>(m_peaks.size())) return;
    const FoundPeak& peak = m_peaks[static_cast<std::size_t>(row)];
    std::copy_n(peak.cart, 3, m_view.m_fCursor);
    m_view.m_bCursorShown = 1;
    ShowStatusLine(&m_view, PeakReadout(peak, m_view.m_Model[m_searchedMap].m_Structure));
    Refresh();
}

void CPeakTableDlg::OnRowActivated(int row) {
    if (row < 0 || row >= static_cast<int>(m_peaks.size())) return;
    OnRowSelected(row);
    // The rotation turns about the point the model-view maps to the origin:
    // zoom * p + translation = 0.
    const float* p = m_peaks[static_cast<std::size_t>(row)].cart;
    // For example, zoom 2 and a peak at (1, −3, 0.5) give a translation of (−2, 6, −1).
    m_view.m_fTransX = -m_view.m_fZoom * p[0];
    m_view.m_fTransY = -m_view.m_fZoom * p[1];
    m_view.m_fTransZ = -m_view.m_fZoom * p[2];
    Refresh();
}

void CPeakTableDlg::OnAddToPeakList() {
    QList<int> rows;
    // selectedRows comes in selection order, so the rows are sorted to add the peaks in table
    // order.
    for (const QModelIndex& index : m_pTable->selectionModel()->selectedRows()) rows << index.row();
    std::sort(rows.begin(), rows.end());
    for (int row : rows) {
        if (row < 0 || row >= static_cast<int>(m_peaks.size())) continue;
        // The first failed add ends the loop, so once the list is full the later rows are not
        // added.
        if (!AddPeakAt(m_view, m_peaks[static_cast<std::size_t>(row)].cart)) break;  // full
    }
    Refresh();
}

// commandStateChanged is connected to the frame's UpdateCommandUI, so an added peak can enable
// Clear Peaks, for example.
void CPeakTableDlg::Refresh() {
    m_view.update();
    emit m_view.commandStateChanged();
}

}  // namespace vyr
