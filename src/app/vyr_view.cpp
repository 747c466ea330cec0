#include "app/vyr_view.h"

#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <cstdio>

#include "app/dialog_hooks.h"
#include "app/first_picture_timing.h"
#include "contour/tracer.h"
#include "model/data_files.h"
#include "render/gl_state.h"
#include "render/scene_renderer.h"
#include "structure/element_table.h"

namespace vyr {

namespace {

constexpr int kTimerMs = 33;

const char* const kContextErrors[] = {
    "No Error",
    "Unable to get a DC",
    "ChoosePixelFormat failed",
    "SelectPixelFormatFailed",
    "wglCreateContext failed",
    "wglMakeCurrent failed",
    "wglDelateContext failed",
    "SwapBuffers failed",
};

// Double-buffered RGB with depth 16 at least; one stencil bit for the
// interlaced modes, stereo buffers for quad-buffer stereo.
QSurfaceFormat FormatForStereoMode(int mode) {
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    if (format.depthBufferSize() < 16) format.setDepthBufferSize(16);
    if ((mode == 2 || mode == 3) && format.stencilBufferSize() < 1) format.setStencilBufferSize(1);
    format.setStereo(mode == 1);
    return format;
}

}  // namespace

const char* ContextErrorText(int code) {
    if (code < 0 || code >= static_cast<int>(std::size(kContextErrors))) return "";
    return kContextErrors[code];
}

CVyrView::CVyrView(int stereoMode, QWidget* parent) : QOpenGLWidget(parent) {
    const std::string table = FindDataFile("atompar2.txt");
    const ReadResult read = ReadElementTable(*this, table);
    if (!read.ok) m_strStartupError = read.error.empty() ? table + ": cannot be read" : read.error;
    // The table's own problems (rows cut at the capacity, misnumbered rows,
    // no rows) are shown once the window runs.
    for (const std::string& warning : read.warnings) QueueMessage(QString::fromStdString(warning));
    m_iRequestedStereoMode = stereoMode;
    m_iStereoMode = stereoMode;
    CreateLevelDialogs();
    m_fBackground[0] = m_fBackground[1] = m_fBackground[2] = 0.0f;

    setFormat(FormatForStereoMode(stereoMode));
    // Keep the framebuffer between repaints: the default behaviour discards
    // its attachments before every paint, and with them the stencil pattern
    // that the last resize drew. Every paint clears colour and depth itself.
    setUpdateBehavior(QOpenGLWidget::PartialUpdate);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(1, 1);
    connect(&m_timer, &QTimer::timeout, this, &CVyrView::OnTimer);
    m_motionTimer.setSingleShot(true);
    connect(&m_motionTimer, &QTimer::timeout, this, &CVyrView::OnMotionSettleCheck);
    m_clock.start();
}

CVyrView::~CVyrView() {
    OnDestroy();
    // The base class destroys the context after this object is gone.
    if (QOpenGLContext* ctx = context()) disconnect(ctx, nullptr, this, nullptr);
    DestroyLevelDialogs();
}

void CVyrView::ReportContextError(int code) {
    QueueMessage(ContextErrorText(code));
}

void CVyrView::initializeGL() {
    QOpenGLContext* ctx = context();
    if (ctx == nullptr || !ctx->isValid()) {
        ReportContextError(kCreateContextFailed);
        return;
    }
    if (QOpenGLContext::currentContext() != ctx) {
        ReportContextError(kMakeCurrentFailed);
        return;
    }
    // The widget draws into its framebuffer object: "the back buffer" is its
    // colour attachment, and the stencil pattern lives in its depth-stencil buffer.
    m_renderer = std::make_unique<SceneRenderer>(*this);
    m_renderer->SetFramebufferTarget(true);
    m_renderer->InitGLState(*this);
    connect(ctx, &QOpenGLContext::aboutToBeDestroyed, this, &CVyrView::OnDestroy,
            Qt::DirectConnection);
    m_timer.start(kTimerMs);
}

// The widget's framebuffer object has no quad-buffer stereo, and the
// interlaced modes need a stencil bit. Where the mode's need is not met, say
// so once and draw in mono. Needs the framebuffer bound.
bool CVyrView::CheckGrantedFormat() {
    bool granted = true;
    if (m_iStereoMode == 1) {
        granted = false;  // a framebuffer object has a single colour buffer
    } else if (m_iStereoMode == 2 || m_iStereoMode == 3) {
        granted = CurrentStencilBits() >= 1;
    }
    if (!granted) {
        ReportContextError(kChoosePixelFormatFailed);
        m_iStereoMode = 0;
    }
    return granted;
}

void CVyrView::resizeGL(int w, int h) {
    if (!m_renderer) return;
    m_iStencilBits = CurrentStencilBits();  // the framebuffer is bound here
    if (m_iStereoMode != 0 && m_iStereoMode == m_iRequestedStereoMode) CheckGrantedFormat();
    OnSize(PhysicalX(w), PhysicalY(h));
}

void CVyrView::OnSize(int cx, int cy) {
    if (!m_renderer || cx <= 0 || cy <= 0) return;
    makeCurrent();
    m_renderer->OnSize(*this, cx, cy);
}

void CVyrView::TimeFirstPicture(FirstPictureTiming* timing) {
    m_pTiming = timing;
    connect(this, &QOpenGLWidget::frameSwapped, this, [this] {
        if (m_pTiming == nullptr || !m_pTiming->painted || m_pTiming->printed) return;
        m_pTiming->swapped = FirstPictureTiming::Clock::now();
        m_pTiming->printed = true;
        std::fprintf(stderr, "%s\n", FirstPictureJson(*m_pTiming).c_str());
        std::fflush(stderr);
    });
}

// The same steps as the renderer's own at the start of the paint; the draw
// then finds the contours traced and uploaded.
void CVyrView::TimeFirstPaint() {
    using Clock = FirstPictureTiming::Clock;
    m_pTiming->paintStart = Clock::now();
    if (m_bMapLoaded != 0) {
        const bool rebuilt = UpdateContours(*this);
        m_pTiming->contoursEnd = Clock::now();
        m_renderer->UploadContours(rebuilt);
    } else {
        m_pTiming->contoursEnd = m_pTiming->paintStart;
    }
    m_pTiming->uploadEnd = Clock::now();
}

void CVyrView::paintGL() {
    if (!m_renderer) return;
    const bool timed = m_pTiming != nullptr && !m_pTiming->painted;
    if (timed) TimeFirstPaint();
    const DrawResult result = m_renderer->OnDraw(*this);
    if (timed) {
        m_pTiming->drawEnd = FirstPictureTiming::Clock::now();
        m_pTiming->painted = true;
    }
    if (result.drawn && !m_renderer->Moving()) m_motion.RestFrameTook(result.ms);
    RecordLastMatrices();
    for (const std::string& error : result.errors) QueueMessage(QString::fromStdString(error));
    if (!result.overflow.empty()) QueueMessage(QString::fromStdString(result.overflow));
}

void CVyrView::RecordLastMatrices() {
    ReadCurrentMatrices(m_lastModelView, m_lastProjection, m_lastViewport);
}

void CVyrView::OnDestroy() {
    if (!m_renderer) return;
    m_timer.stop();
    m_motionTimer.stop();
    if (context() != nullptr) {
        makeCurrent();
        m_renderer->ReleaseGL();
        doneCurrent();
    }
    m_renderer.reset();
}

// Messages found while painting are shown after the paint, each once while
// it is still pending, so that a message box never opens inside a repaint.
void CVyrView::QueueMessage(const QString& text) {
    if (text.isEmpty() || m_pendingMessages.contains(text)) return;
    m_pendingMessages << text;
    if (!m_bShowingMessages)
        QMetaObject::invokeMethod(this, &CVyrView::ShowQueuedMessages, Qt::QueuedConnection);
}

void CVyrView::ShowQueuedMessages() {
    if (m_bShowingMessages) return;
    m_bShowingMessages = true;
    while (!m_pendingMessages.isEmpty()) {
        const QString text = m_pendingMessages.first();
        ShowMessage(window(), text);
        m_pendingMessages.removeFirst();
    }
    m_bShowingMessages = false;
}

int CVyrView::PhysicalX(double x) const {
    return static_cast<int>(x * devicePixelRatioF() + 0.5);
}
int CVyrView::PhysicalY(double y) const {
    return static_cast<int>(y * devicePixelRatioF() + 0.5);
}

}  // namespace vyr
