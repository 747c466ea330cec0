#pragma once
// View > Stereo: one radio item per stereo mode; a mode the view's context
// cannot draw is greyed.
class QMainWindow;
class QMenu;

namespace vyr {

class CVyrView;

// Adds the submenu "Stereo" to the end of the frame's "&View" menu (made if
// missing) and returns it. Its items follow the view's mode when shown.
QMenu* AddStereoMenu(QMainWindow* frame, CVyrView* view);

}  // namespace vyr
