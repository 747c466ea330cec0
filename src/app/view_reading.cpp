// The commands that help read the map: levels by sigma, atom labels, the
// legend, centring on the map or the cursor, and the readout after a pick.
#include "app/cmd_ui.h"
#include "app/level_control_dlg.h"
#include "app/level_dialog_values.h"
#include "app/vyr_view.h"
#include "contour/tracer.h"
#include "model/log.h"
#include "model/sigma_levels.h"
#include "structure/point_readout.h"
#include "view/centring.h"

namespace vyr {

void CVyrView::OnLevelsBySigma() {
    for (int m = 0; m < 2; ++m)
        if (m_Model[m].m_bLoaded == 1) SetSigmaLevels(m_Model[m].m_Map);
    MarkLevelsChanged(*this);
    RefreshOpenLevelDialogs();
    update();
}

void CVyrView::OnUpdateLevelsBySigma(CCmdUI* cmdUI) {
    cmdUI->Enable(m_Model[0].m_bLoaded == 1 || m_Model[1].m_bLoaded == 1);
}

// An open level dialog shows the map's new levels, so that its next change
// does not carry the old ones back.
void CVyrView::RefreshOpenLevelDialogs() {
    CLevelControlDlg* dialogs[2] = {m_pLevelDlgPrimary, m_pLevelDlgSecondary};
    for (int m = 0; m < 2; ++m)
        if (dialogs[m]->HasWindow()) RefreshLevelDialog(*dialogs[m], m_Model[m].m_Map);
}

void CVyrView::OnAtomLabels() {
    m_bAtomLabels = !m_bAtomLabels;
    update();
}

void CVyrView::OnLegend() {
    m_bLegend = !m_bLegend;
    update();
}

void CVyrView::OnCentreOnMap() {
    float corners[8][3];
    if (m_Model[0].m_bLoaded != 1 || !MapBoxCorners(m_Model[0].m_Map, corners)) return;
    CentreOnBox(*this, corners, m_iProjectionMode);
    update();
}

void CVyrView::OnCentreOnCursor() {
    if (!m_bCursorShown) return;
    CentreOnPoint(*this, m_fCursor);
    update();
}

void CVyrView::OnUpdateCentreOnCursor(CCmdUI* cmdUI) {
    cmdUI->Enable(m_bCursorShown != 0);
}

void CVyrView::ShowReadout() {
    const std::string text = FormatReadout(ReadPoint(*this, m_fCursor));
    WriteLog((text + "\n").c_str());
    emit statusMessage(QString::fromStdString(text));
}

}  // namespace vyr
