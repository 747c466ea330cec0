/*
 * Carries out each repaint for one context. OnDraw times DrawFrame, which clears and chooses draw
 * buffers and stencil per stereo mode, then calls RenderEye for each eye. RenderEye sets the
 * projection and modelview, brings the contour buffers up to the store's generation, draws every
 * part, then the overlays. Messages gathered along the way (a pending text error, the overflow)
 * are moved into the DrawResult and cleared, so each is reported once. ReleaseGL resets the buffer
 * bookkeeping, so the next upload starts as a first one.
 */
#include "render/scene_renderer.h"

#include <chrono>

#include "contour/tracer.h"
#include "model/elapsed.h"
#include "model/scene.h"
#include "render/gl_api.h"
#include "render/gl_errors.h"
#include "view/camera.h"
#include "view/picture_options.h"
#include "view/stereo_modes.h"
#include "view/trackball.h"

namespace vyr {

namespace {

// glGetError returns only one flag per call, so a repaint records at most one error per check.
void AddGLError(DrawResult& result, const char* location) {
    std::string text = CheckGLErrorText(location);
    if (!text.empty()) result.errors.push_back(std::move(text));
}

}  // namespace

SceneRenderer::SceneRenderer(CDensityScene& scene) : m_scene(scene) {}

SceneRenderer::~SceneRenderer() {
    for (GLUquadric* q : {m_cursorQuadric, m_peakQuadric, m_foundPeakQuadric, m_atomQuadric})
        if (q != nullptr) gluDeleteQuadric(q);
}

void SceneRenderer::ReleaseGL() {
    // 12 is the 2 x 2 x 3 names held contiguously in m_buffers.
    if (m_bBuffersMade) glDeleteBuffers(12, &m_buffers[0][0][0]);
    m_bBuffersMade = false;
    // With m_bBuffersMade false and every revision reset to 0, the next UploadContours counts as a
    // first upload, and every shown list is uploaded again.
    for (auto& list : m_vertexCount)
        for (auto& map : list)
            for (unsigned int& count : map) count = 0;
    for (auto& list : m_bufferState)
        for (auto& map : list)
            for (BufferState& state : map) state = BufferState{};
    m_bFrameShown[0] = m_bFrameShown[1] = false;
}

bool SceneRenderer::FollowMotion(MotionSettle& motion, std::int64_t now) {
    const bool moving = motion.Moving(now);
    // Returns true only when the flag actually changes.
    if (moving == m_bMoving) return false;
    m_bMoving = moving;
    return true;
}

void SceneRenderer::InitGLState(ViewState& view) {
    InitGLStateKeepRotation();
    view.m_qRotation = DragRotation(0.0f, 0.0f, 0.0f, 0.0f);
}

void SceneRenderer::InitGLStateKeepRotation() {
    ApplyBackground();
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    // Set while the modelview is the identity: a directional light fixed to
    // the viewer, from the upper right front.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // w = 0 makes the light directional; it is set under an identity modelview, so it stays fixed
    // to the viewer.
    const GLfloat position[4] = {1.0f, 1.0f, 1.0f, 0.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    glShadeModel(GL_SMOOTH);
}

void SceneRenderer::ApplyBackground() {
    const float* c = m_scene.m_fBackground;
    glClearColor(c[0], c[1], c[2], 0.0f);
}

bool SceneRenderer::OnSize(ViewState& view, int cx, int cy) {
    // A zero or negative size leaves both the viewport and the view untouched.
    if (cx <= 0 || cy <= 0) return false;
    ResizeViewport(view, cx, cy);
    ComputeAspect(cx, cy, &view.m_fAspectX, &view.m_fAspectY);
    return true;
}

bool SceneRenderer::ResizeViewport(ViewState& view, int cx, int cy) {
    glViewport(0, 0, cx, cy);
    // Mode 2 gets the row pattern and mode 3 the column pattern, redrawn at each size because the
    // mask clears the stencil.
    if (view.m_iStereoMode == 2) MaskRows(cx, cy);
    if (view.m_iStereoMode == 3) MaskColumns(cx, cy);
    view.m_iWidth = cx;
    view.m_iHeight = cy;
    return true;
}

void SceneRenderer::SelectBackBuffer() {
    glDrawBuffer(m_bFramebufferObject ? GL_COLOR_ATTACHMENT0 : GL_BACK);
}

DrawResult SceneRenderer::OnDraw(const ViewState& view) {
    const auto start = std::chrono::steady_clock::now();
    DrawResult result = DrawFrame(view);
    result.ms = MsSince(start);
    // Only moving repaints that drew change the stride.
    if (m_bMoving && result.drawn) SetMovingStride(NextMovingStride(m_iMovingStride, result.ms));
    return result;
}

DrawResult SceneRenderer::DrawFrame(const ViewState& view) {
    DrawResult result;
    // Reports any error left over from before the repaint under its own location, so the final
    // check covers this repaint only.
    AddGLError(result, "OnDraw - begining");
    // SideBySideMatricesAt then gives null unless this repaint marks it again.
    m_bSideBySideDrawn = false;
    glEnable(GL_DEPTH_TEST);
    const char* location = nullptr;
    switch (view.m_iStereoMode) {
        case 0:
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            RenderEye(view, kEyeMono);
            location = "OnDraw - NoStero";
            break;
        case 1:
            // A framebuffer object has no left and right buffers: both eyes
            // then land in its one colour buffer (the caller draws mono there).
            glDrawBuffer(m_bFramebufferObject ? GL_COLOR_ATTACHMENT0 : GL_BACK_LEFT);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            RenderEye(view, kEyeLeft);
            glDrawBuffer(m_bFramebufferObject ? GL_COLOR_ATTACHMENT0 : GL_BACK_RIGHT);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            RenderEye(view, kEyeRight);
            location = "OnDraw - SteroHW";
            break;
        case 2:
        case 3:
            // The stencil is not cleared here, so the pattern drawn at resize is reused by every
            // frame.
            glEnable(GL_STENCIL_TEST);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glStencilFunc(GL_NOTEQUAL, 1, 1);  // left eye where the stencil is not 1
            RenderEye(view, kEyeLeft);
            glStencilFunc(GL_EQUAL, 1, 1);  // right eye on the pattern
            RenderEye(view, kEyeRight);
            location = "OnDraw - SteroInterlaced";
            break;
        case kStereoAnaglyph:
            DrawAnaglyph(view);
            location = "OnDraw - SteroAnaglyph";
            break;
        case kStereoCrossEyed:
        case kStereoWallEyed:
            DrawSideBySide(view);
            location = "OnDraw - SteroSideBySide";
            break;
        default:
            // An unknown mode returns with drawn false and no glFinish, and the pending messages
            // wait for a later repaint.
            return result;
    }
    glFinish();
    // The string is cleared after the move, because a moved-from string is left in an unspecified
    // state.
    if (!m_pendingTextError.empty()) result.errors.push_back(std::move(m_pendingTextError));
    m_pendingTextError.clear();
    AddGLError(result, location);
    result.drawn = true;
    // The swap hands over the overflow and leaves the pending one empty, since the result's string
    // starts empty.
    result.overflow.swap(m_pendingOverflow);
    return result;
}

void SceneRenderer::RenderEye(const ViewState& view, int eye) {
    SetProjection(view, eye);
    SetModelView(view);
    RenderScene();
    // The overlays run after the scene with this eye's matrices still current, which label
    // placement needs.
    DrawOverlays(view);
}

void SceneRenderer::SetProjection(const ViewState& view, int eye) {
    const Projection p =
        ProjectionFor(m_scene.m_iProjectionMode, eye, view.m_fAspectX, view.m_fAspectY);
    // An invalid projection leaves the previous projection matrix in place.
    if (!p.valid) return;
    const ProjectionBounds& b = p.bounds;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (p.perspective)
        glFrustum(b.left, b.right, b.bottom, b.top, b.nearDist, b.farDist);
    else
        glOrtho(b.left, b.right, b.bottom, b.top, b.nearDist, b.farDist);
    glTranslatef(b.translate[0], b.translate[1], b.translate[2]);
}

void SceneRenderer::SetModelView(const ViewState& view) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    float rotation[16];
    RotationMatrix(rotation, view.m_qRotation);
    // The modelview is R·T·S, so each vertex is first zoomed, then translated, then rotated about
    // the eye.
    glMultMatrixf(rotation);
    if (ZoomNeedsNormalize(view))
        glEnable(GL_NORMALIZE);
    else
        glDisable(GL_NORMALIZE);
    glTranslatef(view.m_fTransX, view.m_fTransY, view.m_fTransZ);
    glScalef(view.m_fZoom, view.m_fZoom, view.m_fZoom);
}

bool SceneRenderer::RenderScene() {
    // Push and pop keep the drawing's modelview changes out of the overlays.
    glPushMatrix();
    Render();
    glPopMatrix();
    return true;
}

void SceneRenderer::Render() {
    if (m_scene.m_bMapLoaded == 0) return;
    UploadContours(UpdateContours(m_scene));
    DrawAll();
}

void SceneRenderer::UploadContours(bool rebuilt) {
    const ContourStore& store = m_scene.m_Contours;
    const bool first = !m_bBuffersMade;
    // The first call always compiles; later calls compile only when the store's generation has
    // changed.
    if (!first && m_uploadedGeneration == store.m_generation) return;
    CompileContourLists();
    // A context that only catches up with an up-to-date store (a new window
    // context) has nothing new to report.
    const bool report = rebuilt || !first || m_bReportStoredOverflow;
    if (report && store.m_lastBuild.overflow) m_pendingOverflow = OverflowText(store.m_lastBuild);
}

void SceneRenderer::DrawAll() {
    glLineWidth(m_fLineScale);
    glEnable(GL_LIGHTING);
    DrawCursor();
    DrawPeaks();
    DrawFoundPeaks();
    glDisable(GL_LIGHTING);
    if (m_scene.m_bMoleculeVisible != 0) {
        if ((m_uHidden & kHideBonds) == 0) DrawBonds();
        glEnable(GL_LIGHTING);
        if ((m_uHidden & kHideAtoms) == 0) DrawAtoms();
        glDisable(GL_LIGHTING);
    }
    if (m_scene.m_bUnitCellVisible != 0 && (m_uHidden & kHideCell) == 0) DrawUnitCell();
    // The contours unshaded, in their level colours.
    if ((m_uHidden & kHideContours) == 0) Draw3DContours();
    Draw2DMaps();
}

}  // namespace vyr
