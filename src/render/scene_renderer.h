#pragma once
// Draws the scene into one OpenGL context (a window's or an off-screen one):
// the GL resources of that context, the repaint of every stereo mode and the
// scene drawing. Every operation needs this renderer's context current.
// Messages (OpenGL errors, a contour-store overflow) are returned, never
// shown: the caller decides how to show them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "render/text_raster.h"
#include "view/motion_settle.h"
#include "view/moving_stride.h"
#include "view/picking.h"
#include "view/view_state.h"

typedef struct GLUquadric GLUquadric;

namespace vyr {

class CDensityScene;
struct ContourSet;

// Found peaks (the peak search's result): maxima pink, minima violet, apart
// from the picked peaks' yellow, the cursor's orange and every level colour.
inline constexpr float kFoundMaximumColor[3] = {1.0f, 0.5f, 0.75f};
inline constexpr float kFoundMinimumColor[3] = {0.55f, 0.3f, 1.0f};
inline constexpr double kFoundPeakRadius = 0.15;

// Messages of one repaint.
struct DrawResult {
    std::vector<std::string> errors;  // CheckGLError texts, in the order found
    std::string overflow;             // the contour store's overflow message, "" if none
    bool drawn = false;               // false for an unknown stereo mode: nothing drawn, no swap
    double ms = 0;                    // the repaint's time, up to its glFinish
};

class SceneRenderer {
  public:
    explicit SceneRenderer(CDensityScene& scene);
    ~SceneRenderer();  // frees the quadrics; call ReleaseGL first while the context is current
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Deletes the vertex buffers of this context. Needs the context current.
    void ReleaseGL();

    // The matrices and viewport with which the last side-by-side picture drew
    // the half that holds window column x (GL pixels); null when the last
    // picture was not side by side.
    const PickMatrices* SideBySideMatricesAt(int x) const;

    // Picture exports: a factor on every line width, the slices and stacks
    // of every sphere (8 by default), the parts left out (HiddenPart bits).
    void SetLineScale(float scale) { m_fLineScale = scale; }
    void SetSphereSlices(int slices) { m_iSphereSlices = slices; }
    void SetHiddenParts(unsigned hidden) { m_uHidden = hidden; }
    // While the view moves (drag, wheel, keys, spin) the contours are drawn
    // with fewer primitives; at rest, in full.
    void SetMoving(bool moving) { m_bMoving = moving; }
    bool Moving() const { return m_bMoving; }
    // Sets the moving flag from `motion` at `now` (milliseconds). Returns
    // true when the flag changed: the picture is then due for a repaint.
    bool FollowMotion(MotionSettle& motion, std::int64_t now);
    // The moving picture draws every stride-th slice of each direction;
    // each moving frame sets the stride of the next from its own time
    // (NextMovingStride). Starts at kMinMovingStride.
    void SetMovingStride(int stride);
    int MovingStride() const { return m_iMovingStride; }

    // Where "the back buffer" is: the default framebuffer (GL_BACK, GL_BACK_LEFT,
    // GL_BACK_RIGHT) or a framebuffer object (colour attachment 0; quad-buffer
    // stereo is then not available and the caller draws mono). Default: false.
    void SetFramebufferTarget(bool framebufferObject) { m_bFramebufferObject = framebufferObject; }

    // The initial OpenGL state: clear colour = background, clear depth 1,
    // depth test, light 0 at (1, 1, 1, 0), colour material, smooth shading;
    // then the rotation reset to the identity.
    void InitGLState(ViewState& view);
    // The same without touching the rotation (the off-screen picture).
    void InitGLStateKeepRotation();
    // Clear colour from the scene's current background colour.
    void ApplyBackground();

    // The size message: nothing for a size of 0 or less; else ResizeViewport,
    // then the extent factors. Returns false when nothing was done.
    bool OnSize(ViewState& view, int cx, int cy);
    // Viewport, the stencil pattern of the interlaced modes, the stored size.
    bool ResizeViewport(ViewState& view, int cx, int cy);

    // One repaint, every stereo mode, up to and including glFinish and the
    // error check. No buffer swap: the caller swaps. A moving repaint's time
    // sets the moving stride of the next; a rest repaint's time lets the
    // window choose its settle time (MotionSettle::RestFrameTook).
    DrawResult OnDraw(const ViewState& view);

    // The steps of a repaint.
    void SetProjection(const ViewState& view, int eye);
    void SetModelView(const ViewState& view);
    bool RenderScene();

    // Scene drawing: the store rebuilt when the scene needs it, uploaded when
    // this context holds another generation of it, then everything.
    void Render();
    // The upload step of Render: the store into this context's buffers when
    // they hold another generation (`rebuilt`: the store was just traced).
    void UploadContours(bool rebuilt);
    // BuildContours, then CompileContourLists. Returns the overflow message,
    // "" if none; after an overflow the lists keep, and show, what fitted.
    std::string RebuildContours();
    // Brings this context's vertex buffers up to the contour store: each shown
    // list whose revision its buffer does not hold yet is uploaded; hidden
    // lists draw nothing and keep their buffers.
    void CompileContourLists();
    // A picture's renderer: the overflow of the store's last build is reported
    // with the first upload too, not only after a rebuild or a newer store.
    void SetReportStoredOverflow(bool report) { m_bReportStoredOverflow = report; }
    void DrawAll();
    void DrawCursor();
    void DrawPeaks();
    void DrawFoundPeaks();
    void DrawBonds();
    void DrawAtoms();
    void SetAtomColor(const char symbol[2]);
    void DrawUnitCell();
    // The two contour lists: 3D contours ("list 2"), then 2D maps with frames ("list 3").
    void Draw3DContours();
    void Draw2DMaps();

    // Text over the picture of one eye, with that eye's matrices current:
    // atom labels (view.m_bAtomLabels, while the molecule is visible) and
    // the legend (view.m_bLegend). Nothing before a map is read.
    void DrawOverlays(const ViewState& view);
    void DrawAtomLabels();
    void DrawLegend(int width, int height);

    // Segments uploaded by the last compile (3D and 2D, both maps, drawn levels).
    unsigned long long UploadedSegments() const;
    // Level lists copied into buffers since this renderer was made.
    unsigned long long ListUploads() const { return m_iListUploads; }

    // The stencil patterns of the interlaced modes: stencil 1 on pixel rows
    // (columns) 0, 2, 4, ... counted from the bottom (left).
    void MaskRows(int width, int height);
    void MaskColumns(int width, int height);

  private:
    void SetSphereMaterial();
    PickMatrices m_sideBySide[2] = {};  // of each half, left then right
    bool m_bSideBySideDrawn = false;
    DrawResult DrawFrame(const ViewState& view);  // OnDraw without the stride's timing
    void SelectBackBuffer();
    void RenderEye(const ViewState& view, int eye);
    // Both eyes of the anaglyph and of the side-by-side modes.
    void DrawAnaglyph(const ViewState& view);
    void DrawSideBySide(const ViewState& view);
    // Draws a text bitmap with its bottom left corner at window pixel (x, y).
    void DrawText(const TextBitmap& text, int x, int y, const float color[3]);
    void DrawLevelBuffer(int list, int m, int level);
    // Brings the buffer of one level list up to the store's list when it is shown.
    void UploadList(int list, int m, int level, const ContourSet& set, bool shown);
    void BeginMask(int width, int height);
    // The moving picture's vertex ranges at the current stride, from the store's slice starts.
    void MakeMovingRanges();
    void EndMask();

    CDensityScene& m_scene;
    bool m_bFramebufferObject = false;
    float m_fLineScale = 1.0f;
    int m_iSphereSlices = 8;
    unsigned m_uHidden = 0;
    bool m_bMoving = false;
    int m_iMovingStride = kMinMovingStride;
    int m_iOverlayX = 0;    // left edge of the eye's viewport in a side-by-side mode
    int m_iTextShiftX = 0;  // added to the x of window-placed text (the legend)
    std::string m_pendingOverflow;
    TextRaster m_text;
    std::string m_textError;         // why the font could not be opened, once tried
    std::string m_pendingTextError;  // m_textError, when this repaint wanted text

    // Vertex buffers: [list][map][level], list 0 = 3D contours, 1 = 2D maps.
    unsigned int m_buffers[2][2][3] = {};
    unsigned int m_vertexCount[2][2][3] = {};  // vertices drawn (2 per segment)
    // What each buffer holds: the store list's revision (0: nothing yet) and
    // the bytes of its storage.
    struct BufferState {
        std::uint64_t revision = 0;
        std::size_t bytes = 0;
    };
    BufferState m_bufferState[2][2][3];
    unsigned long long m_iListUploads = 0;
    // The 3D lists while moving: every stride-th slice of each direction, as
    // (first vertex, vertex count) ranges of the same buffers; empty for a
    // list without slice starts, which is then drawn whole.
    std::vector<int> m_movingFirst[2][3];
    std::vector<int> m_movingCount[2][3];
    bool m_bFrameShown[2] = {false, false};
    float m_frame[2][4][3] = {};  // 2D-map frame corners per map
    bool m_bBuffersMade = false;
    std::uint64_t m_uploadedGeneration = 0;  // the store's generation in the buffers
    bool m_bReportStoredOverflow = false;

    GLUquadric* m_cursorQuadric = nullptr;
    GLUquadric* m_peakQuadric = nullptr;
    GLUquadric* m_foundPeakQuadric = nullptr;
    GLUquadric* m_atomQuadric = nullptr;
};

}  // namespace vyr
