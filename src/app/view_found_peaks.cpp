// The view's side of the peak search: the peak table and snapping the cursor.
#include <algorithm>

#include "app/cmd_ui.h"
#include "app/peak_readout.h"
#include "app/peak_table_dlg.h"
#include "app/vyr_view.h"
#include "structure/peak_search.h"

namespace vyr {

// Opens the peak table dialog, which is made on first use and then kept and raised again, and the
// cursor snap to the primary map's nearest peak. Each command is enabled only while a map it needs
// is loaded.
void CVyrView::OnFindPeaks() {
    if (m_pPeakTableDlg == nullptr) m_pPeakTableDlg = new CPeakTableDlg(*this, window());
    m_pPeakTableDlg->show();
    m_pPeakTableDlg->raise();
    m_pPeakTableDlg->activateWindow();
}

void CVyrView::OnUpdateFindPeaks(CCmdUI* cmdUI) {
    cmdUI->Enable(m_Model[0].m_bLoaded == 1 || m_Model[1].m_bLoaded == 1);
}

void CVyrView::OnSnapCursor() {
    if (m_bCursorShown == 0 || m_Model[0].m_bLoaded != 1) return;
    float snapped[3];
    // When SnapToPeak finds nothing, the cursor stays where it was, and nothing is repainted or
    // announced.
    if (!SnapToPeak(m_Model[0].m_Map, m_fCursor, snapped)) return;
    std::copy_n(snapped, 3, m_fCursor);
    ShowStatusLine(this, CursorReadout(m_Model[0].m_Map, m_fCursor));
    update();
    emit commandStateChanged();
}

void CVyrView::OnUpdateSnapCursor(CCmdUI* cmdUI) {
    cmdUI->Enable(m_bCursorShown != 0 && m_Model[0].m_bLoaded == 1);
}

}  // namespace vyr
