/*
 * Input handlers that each change one ViewState. A left-button press records the point and picks
 * either a zoom drag or a rotation. Each pointer move then either scales m_fZoom or turns the step
 * since the last point into a trackball increment in m_qSpin. ApplySpin folds that increment into
 * m_qRotation, and the timer keeps reapplying it while animation is on. Keys shift the translation
 * along axes read from the inverse of the current rotation.
 */
#include "view/interaction.h"

#include "model/geometry.h"
#include "view/trackball.h"

namespace vyr::interaction {

void NormalizePoint(const ViewState& v, int x, int y, float* nx, float* ny) {
    const float w = static_cast<float>(v.m_iWidth), h = static_cast<float>(v.m_iHeight);
    *nx = (2.0f * static_cast<float>(x) - w) / w;
    *ny = (h - 2.0f * static_cast<float>(y)) / h;
}

void LButtonDown(ViewState& v, int x, int y, bool shift) {
    v.m_iLastX = x;
    v.m_iLastY = y;
    v.m_bMoved = false;
    v.m_bRotating = true;
    v.m_bZoomDrag = shift;
}

void LButtonUp(ViewState& v) {
    v.m_bRotating = false;
    v.m_bZoomDrag = false;
}

bool MouseMove(ViewState& v, int x, int y) {
    if (v.m_bZoomDrag) {
        const float dy = static_cast<float>(v.m_iLastY - y) / static_cast<float>(v.m_iHeight);
        // Upward motion enlarges: with height 300, a move 30 pixels up gives dy = 0.1 and zoom
        // times 1.1.
        v.m_fZoom = (dy + 1.0f) * v.m_fZoom;
        v.m_iLastY = y;
        v.m_iLastX = x;
        // During a zoom drag ApplySpin does nothing, so this move never turns the scene.
        ApplySpin(v);
        return true;
    }
    if (!v.m_bRotating) return false;
    float x1, y1, x2, y2;
    NormalizePoint(v, v.m_iLastX, v.m_iLastY, &x1, &y1);
    NormalizePoint(v, x, y, &x2, &y2);
    // The increment is replaced, not accumulated: it holds only the step from the previous point,
    // and the timer repeats it.
    v.m_qSpin = DragRotation(x1, y1, x2, y2);
    v.m_iLastX = x;
    v.m_iLastY = y;
    v.m_bMoved = true;
    ApplySpin(v);
    return true;
}

bool MouseWheel(ViewState& v, int delta) {
    const bool zoomDrag = v.m_bZoomDrag, rotating = v.m_bRotating;
    v.m_bRotating = false;
    // Setting the zoom-drag flag stops the ApplySpin below from turning the scene, so a wheel step
    // only zooms; both flags are restored afterwards.
    v.m_bZoomDrag = true;
    v.m_fZoom *= delta > 0 ? kWheelIn : kWheelOut;
    // With animation on, the timer repaints instead.
    const bool repaint = !v.m_bAnimation;
    if (repaint) ApplySpin(v);
    v.m_bZoomDrag = zoomDrag;
    v.m_bRotating = rotating;
    return repaint;
}

bool TimerTick(ViewState& v) {
    if (!v.m_bAnimation) return false;
    ApplySpin(v);
    return true;
}

bool Spins(const ViewState& v) {
    return v.m_bAnimation && v.m_bMoved && !v.m_bZoomDrag;
}

bool KeyDown(ViewState& v, ViewKey key) {
    if (key == ViewKey::kOther) return false;
    float m[16];
    RotationMatrix(m, v.m_qRotation);
    float r[9];
    // Copies the rotation's 3 x 3 part (m[4k + c] to r[3k + c]); the rows of its inverse become
    // the x, y and z step directions.
    for (int k = 0; k < 3; ++k)
        for (int c = 0; c < 3; ++c) r[3 * k + c] = m[4 * k + c];
    float inv[9];
    Invert3x3(r, inv);
    const float* ux = &inv[0];
    const float* uy = &inv[3];
    const float* uz = &inv[6];
    const float* dir = nullptr;
    float sign = 1.0f;
    switch (key) {
        case ViewKey::kHome:
            v.m_fTransX = v.m_fTransY = v.m_fTransZ = 0.0f;
            return true;
        case ViewKey::kLeft:
            dir = ux, sign = -1.0f;
            break;
        case ViewKey::kRight:
            dir = ux;
            break;
        case ViewKey::kUp:
            dir = uy;
            break;
        case ViewKey::kDown:
            dir = uy, sign = -1.0f;
            break;
        case ViewKey::kA:
            dir = uz;
            break;
        case ViewKey::kZ:
            dir = uz, sign = -1.0f;
            break;
        case ViewKey::kOther:
            return false;
    }
    // Each press moves kKeyStep (0.5) along the chosen axis, negated for Left, Down and Z.
    v.m_fTransX += sign * kKeyStep * dir[0];
    v.m_fTransY += sign * kKeyStep * dir[1];
    v.m_fTransZ += sign * kKeyStep * dir[2];
    return true;
}

void ApplySpin(ViewState& v) {
    // Rotates only after a real drag move and never during a zoom, so a click without motion
    // leaves the rotation unchanged.
    if (!v.m_bZoomDrag && v.m_bMoved) v.m_qRotation = ComposeRotations(v.m_qSpin, v.m_qRotation);
}

}  // namespace vyr::interaction
