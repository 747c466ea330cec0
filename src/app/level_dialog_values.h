#pragma once
// Opening a map's level-control dialog from the map's current values.
namespace vyr {

class CLevelControlDlg;
struct DensityMap;

// Copies the map's range, levels, visibility and 2D-map settings into the
// dialog's members; creates the window if there is none (which shows them);
// sets the height control's range to 0 ... nz - 1. A window already open is
// neither refreshed nor raised: only the members change.
void OpenLevelDialog(CLevelControlDlg& dialog, const DensityMap& map);

// Shows a newly read map in a dialog whose window is open: members, controls
// and the height control's range all come from the map.
void RefreshLevelDialog(CLevelControlDlg& dialog, const DensityMap& map);

// The view's side of a change request: the dialog's members into the map
// (the range is not copied back).
void ApplyLevelDialog(const CLevelControlDlg& dialog, DensityMap& map);

}  // namespace vyr
