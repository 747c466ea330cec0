#pragma once
// The modeless peak table: searches one map for its peaks above a threshold
// in sigma, lists them, and acts on the view: a selected row puts the 3D
// cursor on its peak, a double-clicked one also becomes the rotation centre,
// and "Add to Peak List" appends the selected rows to the peak list.
#include <QDialog>
#include <vector>

#include "structure/peak_search.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace vyr {

class CVyrView;

// The table's columns.
enum PeakColumn {
    kColNumber,
    kColFracX,
    kColFracY,
    kColFracZ,
    kColCartX,
    kColCartY,
    kColCartZ,
    kColHeight,
    kColSigma,
    kColNearest,
    kColDistance,
    kPeakColumns,
};

class CPeakTableDlg : public QDialog {
    Q_OBJECT
  public:
    explicit CPeakTableDlg(CVyrView& view, QWidget* parent);

    QComboBox* MapChoice() const { return m_pMap; }
    QDoubleSpinBox* Threshold() const { return m_pThreshold; }
    QPushButton* SearchButton() const { return m_pSearch; }
    QPushButton* AddButton() const { return m_pAdd; }
    QTableWidget* Table() const { return m_pTable; }
    const std::vector<FoundPeak>& Peaks() const { return m_peaks; }

    // Searches the chosen map, fills the table and hands the peaks to the
    // scene for drawing. An unloaded map gives an empty table.
    void OnSearch();
    // The cursor on the row's peak, its readout in the status bar.
    void OnRowSelected(int row);
    // As OnRowSelected, and the view turns about the peak.
    void OnRowActivated(int row);
    // Appends the selected rows' peaks to the peak list, in table order.
    void OnAddToPeakList();
    // Map m was replaced: if the table lists its peaks, they belong to a map
    // no longer shown, so the table, and the scene's drawn peaks, are emptied.
    void ForgetMap(int m);

  private:
    void FillTable();
    void Refresh();

    CVyrView& m_view;
    QComboBox* m_pMap = nullptr;
    QDoubleSpinBox* m_pThreshold = nullptr;
    QPushButton* m_pSearch = nullptr;
    QPushButton* m_pAdd = nullptr;
    QTableWidget* m_pTable = nullptr;
    QLabel* m_pSummary = nullptr;
    std::vector<FoundPeak> m_peaks;
    int m_searchedMap = 0;
};

}  // namespace vyr
