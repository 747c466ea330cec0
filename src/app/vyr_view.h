#pragma once
// The view: the one object that holds the scene (its CDensityScene base), the
// camera and interaction state (its ViewState base), the two level-control
// dialog objects, and the OpenGL widget that shows them. Drawing is delegated
// to a SceneRenderer bound to the widget's context.
#include <QElapsedTimer>
#include <QOpenGLWidget>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "command_line/map_sources.h"
#include "model/scene.h"
#include "reading/read_result.h"
#include "view/motion_settle.h"
#include "view/view_state.h"

namespace vyr {

class CCmdUI;
class CLevelControlDlg;
struct FirstPictureTiming;
class CPeakTableDlg;
class SceneRenderer;

// Context error codes and their texts.
enum ContextError {
    kNoError = 0,
    kUnableToGetDC = 1,
    kChoosePixelFormatFailed = 2,
    kSelectPixelFormatFailed = 3,
    kCreateContextFailed = 4,
    kMakeCurrentFailed = 5,
    kDeleteContextFailed = 6,
    kSwapBuffersFailed = 7,
};
const char* ContextErrorText(int code);

class CVyrView : public QOpenGLWidget, public CDensityScene, public ViewState {
    Q_OBJECT

  public:
    // Reads the element table (see StartupError) and sets the surface format of
    // the stereo mode, which is fixed for the life of the view.
    explicit CVyrView(int stereoMode, QWidget* parent = nullptr);
    ~CVyrView() override;

    // Why the view cannot be used (the element table could not be read), "" if it can.
    const std::string& StartupError() const { return m_strStartupError; }
    // The stereo mode asked for; m_iStereoMode is what is drawn (0 once the
    // granted format lacks what the mode needs).
    int RequestedStereoMode() const { return m_iRequestedStereoMode; }
    // View > Stereo: whether this view's context can draw a mode, and
    // switching to it (an unavailable mode changes nothing).
    bool StereoModeAvailable(int mode) const;
    void SetStereoMode(int mode);

    // Reads a map into model m (0 primary, 1 secondary) with the reader its
    // name selects, shows the failure or the read's warnings, and repaints.
    // Anything but a regular file is refused before it is opened (a FIFO
    // would block the window). A failed read leaves the model as it was; a
    // successful one refreshes the map's open level dialog.
    // `file` is the name as the file system's bytes.
    bool OpenMap(const std::string& file, int m);
    bool OpenMap(const QString& path, int m);
    // Reads the maps into models first, first + 1 (at most up to the
    // secondary) as OpenMap does, an .fcf with its coefficients. A file whose
    // read failed is not read again for its next map, and a warning of a
    // file's earlier map is not repeated. Returns which maps were read.
    std::vector<bool> OpenMaps(const std::vector<cli::MapSource>& sources, int first);

    // The size message, in physical pixels: viewport, stencil pattern, extent
    // factors; nothing for a zero size. Makes the widget's context current.
    void OnSize(int cx, int cy);
    // Shows a context error text (ReportContextError).
    void ReportContextError(int code);

    // --timing: the first paint records its stages in `timing` (which must
    // outlive the view), and the first picture on the screen prints them.
    void TimeFirstPicture(FirstPictureTiming* timing);

    // The renderer of the widget's context (created with the context).
    SceneRenderer* Renderer() { return m_renderer.get(); }
    // Matrices and viewport of the last repaint (the right eye's in stereo):
    // what glGet would return after it. Column-major.
    const double* LastModelView() const { return m_lastModelView; }
    const double* LastProjection() const { return m_lastProjection; }
    const int* LastViewport() const { return m_lastViewport; }

    // Commands. The frame routes every menu item and toolbar button here.
    void OnOpenPrimary();
    void OnOpenSecondary();
    // File > Open Refinement...: an .fcf, then its primary and secondary maps.
    void OnOpenRefinement();
    void OnSavePeakList();
    void OnAddPeak();
    void OnClearPeaks();
    void OnAnimation();
    void OnUpdateAddPeak(CCmdUI* cmdUI);
    void OnUpdatePeakList(CCmdUI* cmdUI);  // Clear Peaks and Save Peak List
    void OnUpdateAnimation(CCmdUI* cmdUI);

    // Level dialogs, preferences and exports; defined in view_levels.cpp,
    // view_prefs.cpp and view_exports.cpp.
    void OnLevelControlPrimary();
    void OnLevelControlSecondary();
    void OnUpdateLevelPrimary(CCmdUI* cmdUI);
    void OnUpdateLevelSecondary(CCmdUI* cmdUI);
    void OnSaveBmp();
    void OnBackgroundColor();
    void OnGeneralSetup();
    void OnSavePovray();
    // The peak search; defined in view_found_peaks.cpp.
    void OnFindPeaks();  // shows the peak table
    void OnSnapCursor();
    void OnUpdateFindPeaks(CCmdUI* cmdUI);
    void OnUpdateSnapCursor(CCmdUI* cmdUI);
    // The peak table, made on first use; a child of the frame.
    CPeakTableDlg* PeakTable() const { return m_pPeakTableDlg; }
    // Reading the map: sigma levels, labels, legend, centring, and the
    // readout after a pick; defined in view_reading.cpp.
    void OnLevelsBySigma();
    void OnAtomLabels();
    void OnLegend();
    void OnCentreOnMap();
    void OnCentreOnCursor();
    void OnUpdateLevelsBySigma(CCmdUI* cmdUI);
    void OnUpdateCentreOnCursor(CCmdUI* cmdUI);

    // The level-control dialog objects, made by CreateLevelDialogs in the
    // constructor and deleted by DestroyLevelDialogs in the destructor.
    CLevelControlDlg* m_pLevelDlgPrimary = nullptr;
    CLevelControlDlg* m_pLevelDlgSecondary = nullptr;

  public slots:
    // Posted (queued) by the level dialogs: map 0 primary, 1 secondary.
    void OnLevelDlgChange(int map);
    void OnLevelDlgClose(int map);

  signals:
    // The state behind some command's enabling or check mark may have changed.
    void commandStateChanged();
    // A text for the status bar (the readout of the last pick).
    void statusMessage(const QString& text);

  protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;  // OnDraw

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

  private:
    void CreateLevelDialogs();
    void DestroyLevelDialogs();

    void OnTimer();
    // A drag, wheel, key or spin step moved the view: repaint as moving, and
    // have the rest picture drawn once the motion settles or its input ends.
    void OnMotion(MotionSource source);
    // The same without the repaint (a wheel step under animation, which the
    // next tick shows).
    void NoteMotion(MotionSource source);
    // The input of `source` ended (button or key released, spin stopped):
    // the rest picture at once unless another input still moves the view.
    void OnMotionEnded(MotionSource source);
    void OnMotionSettleCheck();
    void OnDestroy();
    void OnRButtonDown(int x, int y);
    void ShowReadout();
    void RefreshOpenLevelDialogs();
    void OnOpen(int m);
    bool CheckGrantedFormat();
    void QueueMessage(const QString& text);
    void ShowQueuedMessages();
    void RecordLastMatrices();
    // The first paint's contours and upload, timed ahead of its draw.
    void TimeFirstPaint();
    int PhysicalX(double x) const;
    int PhysicalY(double y) const;

    std::string m_strStartupError;
    int m_iRequestedStereoMode = 0;
    int m_iStencilBits = 0;  // of the widget's framebuffer, found by initializeGL
    std::unique_ptr<SceneRenderer> m_renderer;
    QTimer m_timer;
    MotionSettle m_motion;
    QTimer m_motionTimer;  // single shot: when the motion may have settled
    QElapsedTimer m_clock;
    QStringList m_pendingMessages;
    bool m_bShowingMessages = false;
    double m_lastModelView[16] = {};
    double m_lastProjection[16] = {};
    int m_lastViewport[4] = {0, 0, 300, 300};
    CPeakTableDlg* m_pPeakTableDlg = nullptr;
    FirstPictureTiming* m_pTiming = nullptr;
};

}  // namespace vyr
