// The stereo modes that need no special hardware: anaglyph through colour
// masks, and the two side-by-side modes through half-width viewports.
#include "render/gl_api.h"
#include "render/gl_state.h"
#include "render/scene_renderer.h"
#include "view/camera.h"
#include "view/stereo_modes.h"

namespace vyr {

void SceneRenderer::DrawAnaglyph(const ViewState& view) {
    // Each eye clears and depth-tests only its own channels.
    glColorMask(GL_TRUE, GL_FALSE, GL_FALSE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    RenderEye(view, kEyeLeft);
    glColorMask(GL_FALSE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    RenderEye(view, kEyeRight);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void SceneRenderer::DrawSideBySide(const ViewState& view) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_bSideBySideDrawn = true;
    for (int eye : {kEyeLeft, kEyeRight}) {
        const EyeViewport v =
            SideBySideViewport(view.m_iStereoMode, eye, view.m_iWidth, view.m_iHeight);
        ViewState half = view;
        // Each half is a window of its own shape.
        if (!ComputeAspect(v.width, v.height, &half.m_fAspectX, &half.m_fAspectY)) continue;
        half.m_iWidth = v.width;
        glViewport(v.x, v.y, v.width, v.height);
        // Wide lines reach past the viewport: the scissor keeps each eye in its half.
        glEnable(GL_SCISSOR_TEST);
        glScissor(v.x, v.y, v.width, v.height);
        m_iOverlayX = v.x;
        RenderEye(half, eye);
        PickMatrices& m = m_sideBySide[v.x == 0 ? 0 : 1];
        ReadCurrentMatrices(m.modelview, m.projection, m.viewport);
    }
    m_iOverlayX = 0;
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, view.m_iWidth, view.m_iHeight);
}

const PickMatrices* SceneRenderer::SideBySideMatricesAt(int x) const {
    if (!m_bSideBySideDrawn) return nullptr;
    const PickMatrices& right = m_sideBySide[1];
    return &m_sideBySide[x >= right.viewport[0] ? 1 : 0];
}

}  // namespace vyr
