// What a level change costs before its picture is shown, headless (EGL,
// Mesa) at 1024 x 768 on the 150^3 real-structure map (structure_map.h): the
// scene marked as the window's Level Control marks it, then the contour
// rebuild, the upload into the renderer's buffers and one repaint, each
// timed on its own. The reported time is the sum, the counters its parts.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "contour/tracer.h"
#include "model/scene.h"
#include "render/egl_context.h"
#include "render/gl_api.h"
#include "render/scene_renderer.h"
#include "structure_map.h"
#include "view/camera.h"
#include "view/centring.h"

namespace vyr {
namespace {

constexpr int kWidth = 1024, kHeight = 768;

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "level_change_bench: %s\n", what.c_str());
    std::exit(1);
}

// The structure map in view, traced, uploaded and drawn once.
struct Viewer {
    EglContext context;
    std::unique_ptr<CDensityScene> scene;
    std::unique_ptr<SceneRenderer> renderer;
    ViewState view;

    Viewer() {
        scene = bench::MakeStructureScene(VYR_EXAMPLES_DIR);
        float corners[8][3];
        if (!MapBoxCorners(scene->m_Model[0].m_Map, corners)) Fail("no map box");
        CentreOnBox(view, corners, scene->m_iProjectionMode, 1.0f);
        const std::string error = context.Open(kWidth, kHeight);
        if (!error.empty()) Fail(error);
        renderer = std::make_unique<SceneRenderer>(*scene);
        renderer->SetFramebufferTarget(true);
        renderer->InitGLState(view);
        renderer->OnSize(view, kWidth, kHeight);
        const DrawResult first = renderer->OnDraw(view);
        if (!first.errors.empty()) Fail(first.errors[0]);
        if (!first.overflow.empty()) Fail(first.overflow);
    }
    ~Viewer() { renderer->ReleaseGL(); }
};

Viewer& Shared() {
    static Viewer viewer;
    return viewer;
}

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// One iteration per change: `change` alters the scene's levels, then the
// scene is marked as the window marks it (unless `mark` is false) and the new
// picture is made.
template <class Change>
void MeasureChange(benchmark::State& state, Change&& change, bool mark = true) {
    Viewer& v = Shared();
    double rebuild = 0, upload = 0, draw = 0;
    unsigned long long segments = 0;
    for (auto _ : state) {
        change(v.scene->m_Model[0].m_Map);
        if (mark) MarkLevelsChanged(*v.scene);
        const auto t0 = Clock::now();
        const bool rebuilt = UpdateContours(*v.scene);
        const auto t1 = Clock::now();
        v.renderer->UploadContours(rebuilt);
        glFinish();
        const auto t2 = Clock::now();
        const DrawResult r = v.renderer->OnDraw(v.view);
        const auto t3 = Clock::now();
        if (!r.errors.empty()) state.SkipWithError(r.errors[0].c_str());
        rebuild += Ms(t0, t1);
        upload += Ms(t1, t2);
        draw += Ms(t2, t3);
        segments += v.renderer->UploadedSegments();
        state.SetIterationTime(Ms(t0, t3) / 1000.0);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["rebuild_ms"] = rebuild / n;
    state.counters["upload_ms"] = upload / n;
    state.counters["draw_ms"] = draw / n;
    state.counters["segments"] = static_cast<double>(segments) / n;
}

// Level `level` (0: the lowest, about 790,000 segments) moved by 2 % of the
// map's range and back, alternately, as a click on the level's scroll bar.
void BM_LevelChangeStructure150(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const DensityMap& map = Shared().scene->m_Model[0].m_Map;
    const float base = map.m_fLevel[level];
    const float step = 0.02f * (map.m_fMax - map.m_fMin);
    bool up = false;
    MeasureChange(state, [&](DensityMap& m) {
        up = !up;
        m.m_fLevel[level] = up ? base + step : base;
    });
    Shared().scene->m_Model[0].m_Map.m_fLevel[level] = base;
}

// Level `level` hidden and shown again, alternately (its check box).
void BM_LevelToggleStructure150(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    MeasureChange(state, [&](DensityMap& m) { m.m_bLevelVisible[level] ^= 1; });
    Shared().scene->m_Model[0].m_Map.m_bLevelVisible[level] = 1;
}

// The same repaint with nothing changed: the floor under the figures above.
void BM_RestFrameStructure150(benchmark::State& state) {
    MeasureChange(
        state, [](DensityMap&) {}, false);
}

BENCHMARK(BM_RestFrameStructure150)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK(BM_LevelChangeStructure150)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(2.0);
BENCHMARK(BM_LevelToggleStructure150)
    ->Arg(0)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(2.0);

}  // namespace
}  // namespace vyr
