// The view's side of the level-control dialogs: the two dialog objects, the
// menu commands that open them, their enabling, and the handling of the
// dialogs' posted change and close requests.
#include "app/cmd_ui.h"
#include "app/level_control_dlg.h"
#include "app/level_dialog_values.h"
#include "app/vyr_view.h"
#include "contour/tracer.h"

namespace vyr {

void CVyrView::CreateLevelDialogs() {
    CLevelControlDlg** dialogs[2] = {&m_pLevelDlgPrimary, &m_pLevelDlgSecondary};
    for (int m = 0; m < 2; ++m) {
        // Owned by the main window (the view's own window when it has none).
        auto* dialog =
            new CLevelControlDlg(window(), this, m, m_Contours.m_contours3D[m].m_levelColor);
        // Posted: handled after the dialog's own handler has returned, in order.
        connect(dialog, &CLevelControlDlg::LevelDlgChange, this, &CVyrView::OnLevelDlgChange,
                Qt::QueuedConnection);
        connect(dialog, &CLevelControlDlg::LevelDlgClose, this, &CVyrView::OnLevelDlgClose,
                Qt::QueuedConnection);
        *dialogs[m] = dialog;
    }
}

void CVyrView::DestroyLevelDialogs() {
    delete m_pLevelDlgPrimary;
    delete m_pLevelDlgSecondary;
    m_pLevelDlgPrimary = nullptr;
    m_pLevelDlgSecondary = nullptr;
}

void CVyrView::OnLevelControlPrimary() {
    OpenLevelDialog(*m_pLevelDlgPrimary, m_Model[0].m_Map);
}

void CVyrView::OnLevelControlSecondary() {
    OpenLevelDialog(*m_pLevelDlgSecondary, m_Model[1].m_Map);
}

void CVyrView::OnUpdateLevelPrimary(CCmdUI* cmdUI) {
    cmdUI->Enable(m_Model[0].m_bLoaded == 1);
}

void CVyrView::OnUpdateLevelSecondary(CCmdUI* cmdUI) {
    cmdUI->Enable(m_Model[1].m_bLoaded == 1);
}

void CVyrView::OnLevelDlgChange(int map) {
    if (map != 0 && map != 1) return;
    ApplyLevelDialog(map == 0 ? *m_pLevelDlgPrimary : *m_pLevelDlgSecondary, m_Model[map].m_Map);
    MarkLevelsChanged(*this);
    update();
}

void CVyrView::OnLevelDlgClose(int map) {
    if (map != 0 && map != 1) return;
    (map == 0 ? m_pLevelDlgPrimary : m_pLevelDlgSecondary)->DestroyWindow();
}

}  // namespace vyr
