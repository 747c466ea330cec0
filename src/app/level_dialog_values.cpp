/*
 * Copies a map's values into its level dialog's members and copies the results back. Opening and
 * refreshing both copy in the range, statistics, levels, visibility and 2D settings, then set the
 * height control to the map's planes. Opening creates the window only if there is none; refreshing
 * reruns OnInitDialog so the controls are rewritten. Applying copies back the levels, visibility
 * and 2D settings, but never the range or the statistics.
 */
#include "app/level_dialog_values.h"

#include "app/level_control_dlg.h"
#include "app/level_updown.h"
#include "model/map_model.h"

namespace vyr {

namespace {

void CopyMapIntoDialog(CLevelControlDlg& dialog, const DensityMap& map) {
    dialog.m_fMapMin = map.m_fMin;
    dialog.m_fMapMax = map.m_fMax;
    dialog.m_dMapMean = map.m_dMean;
    dialog.m_dMapSigma = map.m_dSigma;
    for (int n = 0; n < 3; ++n) {
        dialog.m_fLayerValue[n] = map.m_fLevel[n];
        dialog.m_bLayerVisible[n] = map.m_bLevelVisible[n];
    }
    dialog.m_i2DHeight = map.m_i2DMapHeight;
    dialog.m_b2DMap = map.m_b2DMapShown;
}

}  // namespace

void OpenLevelDialog(CLevelControlDlg& dialog, const DensityMap& map) {
    CopyMapIntoDialog(dialog, map);
    if (!dialog.HasWindow()) dialog.Create();
    dialog.m_spinHeight->SetRange(0, map.m_iNz - 1);
}

void RefreshLevelDialog(CLevelControlDlg& dialog, const DensityMap& map) {
    CopyMapIntoDialog(dialog, map);
    dialog.m_spinHeight->SetRange(0, map.m_iNz - 1);
    dialog.OnInitDialog();
}

void ApplyLevelDialog(const CLevelControlDlg& dialog, DensityMap& map) {
    for (int n = 0; n < 3; ++n) {
        map.m_fLevel[n] = dialog.m_fLayerValue[n];
        map.m_bLevelVisible[n] = dialog.m_bLayerVisible[n];
    }
    map.m_b2DMapShown = dialog.m_b2DMap;
    map.m_i2DMapHeight = dialog.m_i2DHeight;
}

}  // namespace vyr
