#pragma once
// Camera and interaction state of the view: everything the drawing of one
// frame needs besides the scene. Plain data, usable without a context.

namespace vyr {

// Rotation as a unit quaternion, vector part first. Identity (0, 0, 0, 1).
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
};

struct ViewState {
    float m_fTransY = 0, m_fTransX = 0, m_fTransZ = 0;
    int m_iStereoMode =
        0;  // 0 mono, 1 quad-buffer, 2 row-, 3 column-interlaced, 4 .. 6 see stereo_modes.h
    float m_fAspectY = 1.0f, m_fAspectX = 1.0f;
    bool m_bZoomDrag = false;
    bool m_bAnimation = false;
    bool m_bRotating = false;
    bool m_bMoved = false;
    Quaternion m_qRotation;
    Quaternion m_qSpin;
    int m_iLastX = 0, m_iLastY = 0;
    int m_iWidth = 300, m_iHeight = 300;
    float m_fZoom = 1.0f;
    bool m_bAtomLabels = false;  // each atom's label beside it (View > Atom Labels)
    bool m_bLegend = false;      // the legend box in the top left corner (View > Legend)
};

}  // namespace vyr
