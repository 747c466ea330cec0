// Changing the stereo mode while the view runs (View > Stereo).
#include "app/vyr_view.h"
#include "render/scene_renderer.h"
#include "view/stereo_modes.h"

namespace vyr {

bool CVyrView::StereoModeAvailable(int mode) const {
    // The widget draws into a framebuffer object: one colour buffer, so no
    // quad-buffer stereo; the interlaced modes need its stencil bits.
    if (mode == kStereoQuadBuffer) return false;
    if (mode == kStereoRows || mode == kStereoColumns) return m_iStencilBits >= 1;
    return mode >= 0 && mode < kStereoModeCount;
}

void CVyrView::SetStereoMode(int mode) {
    if (!StereoModeAvailable(mode) || mode == m_iStereoMode) return;
    m_iStereoMode = mode;
    // The size message draws the stencil pattern of an interlaced mode.
    const int w = PhysicalX(width()), h = PhysicalY(height());
    if (m_renderer && w > 0 && h > 0) {
        makeCurrent();
        m_renderer->OnSize(*this, w, h);
    }
    update();
    emit commandStateChanged();
}

}  // namespace vyr
