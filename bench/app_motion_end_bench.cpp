// The full picture after the motion ends, in the window: the 150^3
// real-structure map (structure_fou.h) in a 1024 x 768 view, centred on the
// map (View > Centre on Map), turned by a drag
// of ten moves, each shown as a moving picture, then the button released (or
// zoomed by three wheel notches); the time from the release (the last notch)
// until the rest picture is on the screen, of which the rest frame's paint
// and the window's composing of it, and the moving frames' rate.
// Needs a display: run under xvfb-run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

#include "app/main_frame.h"
#include "app/vyr_view.h"
#include "bench_folder.h"
#include "qt_benchmarks.h"
#include "render/scene_renderer.h"
#include "structure_fou.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;

// Runs the event loop until a picture drawn moving (or at rest) is on the
// screen; false after 10 s without one.
bool WaitForPicture(vyr::CVyrView* view, bool moving) {
    QEventLoop loop;
    bool seen = false;
    const QMetaObject::Connection swapped =
        QObject::connect(view, &QOpenGLWidget::frameSwapped, &loop, [&] {
            if (view->Renderer() != nullptr && view->Renderer()->Moving() == moving) {
                seen = true;
                loop.quit();
            }
        });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(swapped);
    return seen;
}

void Send(QWidget* view, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(view, &event);
}

void Wheel(QWidget* view, int delta) {
    const QPointF at(view->width() / 2.0, view->height() / 2.0);
    QWheelEvent event(at, view->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &event);
}

struct Window {
    Window() {
        static const vyr::bench::TempFolder folder("vyr_motion_end");
        const auto map = vyr::bench::WriteStructureFou(folder.path(), VYR_EXAMPLES_DIR);
        frame.View()->OpenMap(QString::fromStdString(map.string()), 0);
        frame.resize(kWidth + 200, kHeight + 200);
        frame.show();
        WaitForPicture(frame.View(), false);
        // The frame around the view takes what the view must not.
        frame.resize(frame.width() - (frame.View()->width() - kWidth),
                     frame.height() - (frame.View()->height() - kHeight));
        WaitForPicture(frame.View(), false);
        frame.View()->OnCentreOnMap();  // the whole map in the view
        WaitForPicture(frame.View(), false);
    }
    vyr::CMainFrame frame{0};
};

void BM_RestPictureAfterDragRelease(benchmark::State& state) {
    Window window;
    vyr::CVyrView* view = window.frame.View();
    const QPointF centre(view->width() / 2.0, view->height() / 2.0);
    double movingMs = 0, paintMs = 0, composeMs = 0;
    int movingFrames = 0;
    for (auto _ : state) {
        Send(view, QEvent::MouseButtonPress, centre, Qt::LeftButton);
        QElapsedTimer drag;
        drag.start();
        for (int n = 1; n <= 10; ++n) {
            Send(view, QEvent::MouseMove, centre + QPointF(4 * n, n), Qt::LeftButton);
            if (!WaitForPicture(view, true)) state.SkipWithError("no moving picture");
        }
        movingMs += static_cast<double>(drag.elapsed()), movingFrames += 10;
        QElapsedTimer end;
        end.start();
        // The window composes the view's picture into itself after the paint.
        qint64 composeAt = 0;
        const QMetaObject::Connection composing = QObject::connect(
            view, &QOpenGLWidget::aboutToCompose, [&] { composeAt = end.nsecsElapsed(); });
        Send(view, QEvent::MouseButtonRelease, centre + QPointF(40, 10), Qt::NoButton);
        if (!WaitForPicture(view, false)) state.SkipWithError("no rest picture");
        const qint64 shown = end.nsecsElapsed();
        QObject::disconnect(composing);
        state.SetIterationTime(static_cast<double>(shown) / 1e9);
        paintMs += static_cast<double>(composeAt) / 1e6;
        composeMs += static_cast<double>(shown - composeAt) / 1e6;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["rest_paint_ms"] = paintMs / runs;
    state.counters["compose_ms"] = composeMs / runs;
    state.counters["moving_fps"] = 1000.0 * movingFrames / movingMs;
    state.counters["view_w"] = view->width();
    state.counters["view_h"] = view->height();
    state.counters["segments"] = static_cast<double>(view->Renderer()->UploadedSegments());
}
BENCHMARK(BM_RestPictureAfterDragRelease)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseManualTime();

void BM_RestPictureAfterWheel(benchmark::State& state) {
    Window window;
    vyr::CVyrView* view = window.frame.View();
    int sign = 1;
    for (auto _ : state) {
        QElapsedTimer end;
        for (int n = 0; n < 3; ++n) {
            end.start();
            Wheel(view, 120 * sign);
            if (!WaitForPicture(view, true)) state.SkipWithError("no moving picture");
        }
        sign = -sign;
        if (!WaitForPicture(view, false)) state.SkipWithError("no rest picture");
        state.SetIterationTime(static_cast<double>(end.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_RestPictureAfterWheel)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    return vyr::bench::RunQtBenchmarks(argc, argv);
}
