// Frame and contour-upload times of the scene drawing, headless (EGL, Mesa),
// at 1024 x 768: an example map, two example maps, a synthetic 150^3 map of
// about 1.2 million segments and a 150^3 map of a real structure's atoms
// (structure_map.h), against the bare draw of the same segments from a single
// vertex buffer; at rest and as drawn while the view moves.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "contour/tracer.h"
#include "model/scene.h"
#include "reading/map_readers.h"
#include "render/egl_context.h"
#include "render/gl_api.h"
#include "render/scene_renderer.h"
#include "structure/element_table.h"
#include "structure_map.h"
#include "view/camera.h"
#include "view/centring.h"
#include "view/trackball.h"

namespace vyr {
namespace {

constexpr int kWidth = 1024, kHeight = 768;

struct Bench {
    EglContext context;
    std::unique_ptr<CDensityScene> scene;
    std::unique_ptr<SceneRenderer> renderer;
    ViewState view;
    unsigned long long segments = 0;
};

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "frame_bench: %s\n", what.c_str());
    std::exit(1);
}

void StartRenderer(Bench& b) {
    const std::string error = b.context.Open(kWidth, kHeight);
    if (!error.empty()) Fail(error);
    b.renderer = std::make_unique<SceneRenderer>(*b.scene);
    b.renderer->SetFramebufferTarget(true);
    b.renderer->InitGLState(b.view);
    b.renderer->OnSize(b.view, kWidth, kHeight);
    const DrawResult first = b.renderer->OnDraw(b.view);  // traces and uploads
    if (!first.errors.empty()) Fail(first.errors[0]);
    if (!first.overflow.empty()) Fail(first.overflow);
    b.segments = b.renderer->UploadedSegments();
}

// The scenes measured; one context is open at a time.
std::unique_ptr<Bench> g_bench[4];

// Returns the cached scene `which` if its context is still open, else null
// after closing every other one.
Bench* Cached(int which) {
    if (g_bench[which] && g_bench[which]->context.IsOpen()) return g_bench[which].get();
    for (auto& other : g_bench)
        if (other && other->context.IsOpen()) {
            if (other->renderer) other->renderer->ReleaseGL();
            other->context.Close();
        }
    return nullptr;
}

// The example maps, read as the program reads them (default levels).
Bench& Example(int maps) {
    if (Bench* cached = Cached(maps)) return *cached;
    std::unique_ptr<Bench>& b = g_bench[maps];
    b = std::make_unique<Bench>();
    b->scene = std::make_unique<CDensityScene>();
    ReadDefaultElementTable(*b->scene);
    const char* files[2] = {"lidocaine_menthol_rho_64x60x68.fou",
                            "lidocaine_menthol_omit_O7_N32_64x60x68.fou"};
    for (int m = 0; m < maps; ++m) {
        const ReadResult r =
            ReadMapFile(*b->scene, std::string(VYR_EXAMPLES_DIR) + "/" + files[m], m);
        if (!r.ok) Fail(r.error);
    }
    StartRenderer(*b);
    return *b;
}

// 150^3 points of a triply periodic field on a 0.08 grid centred on the
// origin; the levels -1, 0, 1 cut three nested surfaces.
Bench& Synthetic() {
    if (Bench* cached = Cached(0)) return *cached;
    std::unique_ptr<Bench>& b = g_bench[0];
    b = std::make_unique<Bench>();
    b->scene = std::make_unique<CDensityScene>();
    CDensityScene& scene = *b->scene;
    DensityMap& map = scene.m_Model[0].m_Map;
    map.m_iNx = map.m_iNy = map.m_iNz = MAXGRID;
    for (auto& axis : map.m_fAxis) {
        axis[0] = -0.08f * (MAXGRID - 1) / 2;
        axis[1] = 0.08f;
    }
    const double k = 2 * M_PI / 53.0;  // period in grid steps: about 1.2 million segments
    for (int i = 0; i < MAXGRID; ++i)
        for (int j = 0; j < MAXGRID; ++j)
            for (int l = 0; l < MAXGRID; ++l)
                map.m_fGrid[i][j][l] =
                    static_cast<float>(std::sin(k * i) + std::sin(k * j) + std::sin(k * l));
    map.m_fMin = -3;
    map.m_fMax = 3;
    const float levels[3] = {-1.0f, 0.0f, 1.0f};
    for (int L = 0; L < 3; ++L) {
        map.m_fLevel[L] = levels[L];
        map.m_bLevelVisible[L] = 1;
    }
    map.m_b2DMapShown = 1;
    map.m_i2DMapHeight = 0;
    scene.m_Model[0].m_bLoaded = 1;
    scene.m_bMapLoaded = 1;
    scene.m_bContoursDirty = 1;
    const int unitCorner[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                  {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    for (int c = 0; c < 8; ++c)
        for (int a = 0; a < 3; ++a) scene.m_fCellCorner[c][a] = unitCorner[c][a] ? 6.0f : -6.0f;
    StartRenderer(*b);
    return *b;
}

// The 150^3 map of a real structure, the whole box in view.
Bench& Structure() {
    if (Bench* cached = Cached(3)) return *cached;
    std::unique_ptr<Bench>& b = g_bench[3];
    b = std::make_unique<Bench>();
    b->scene = bench::MakeStructureScene(VYR_EXAMPLES_DIR);
    float corners[8][3];
    if (!MapBoxCorners(b->scene->m_Model[0].m_Map, corners)) Fail("no map box");
    CentreOnBox(b->view, corners, b->scene->m_iProjectionMode, 1.0f);
    StartRenderer(*b);
    return *b;
}

// One repaint per iteration, turning a little each time as the animation does;
// `moving`: drawn as while the view moves.
void Frames(benchmark::State& state, Bench& b, bool moving = false) {
    const Quaternion spin = DragRotation(0.0f, 0.0f, 0.01f, 0.005f);
    b.renderer->SetMoving(moving);
    for (auto _ : state) {
        b.view.m_qRotation = ComposeRotations(spin, b.view.m_qRotation);
        const DrawResult r = b.renderer->OnDraw(b.view);
        if (!r.errors.empty()) state.SkipWithError(r.errors[0].c_str());
    }
    b.renderer->SetMoving(false);
    state.counters["segments"] = static_cast<double>(b.segments);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Uploading the contour store into the vertex buffers (after a level change).
void Upload(benchmark::State& state, Bench& b) {
    for (auto _ : state) {
        b.renderer->CompileContourLists();
        glFinish();
    }
    state.counters["segments"] = static_cast<double>(b.renderer->UploadedSegments());
}

// Tracing and uploading together: what a level change costs before the next frame.
void Rebuild(benchmark::State& state, Bench& b) {
    for (auto _ : state) {
        const std::string overflow = b.renderer->RebuildContours();
        glFinish();
        if (!overflow.empty()) state.SkipWithError(overflow.c_str());
    }
}

// The reference: the same 3D and 2D segments from one vertex buffer, one draw
// call, same clear and matrices, nothing else.
class BareBuffer {
  public:
    explicit BareBuffer(const ContourStore& store) {
        for (const ContourSet* sets : {store.m_contours3D, store.m_contours2D})
            for (int m = 0; m < 2; ++m)
                for (int L = 0; L < 3; ++L) m_total += sets[m].m_iNcontourlines[L];
        glGenBuffers(1, &m_buffer);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
        glBufferData(GL_ARRAY_BUFFER, m_total * sizeof(ContourSegment), nullptr, GL_STATIC_DRAW);
        std::size_t offset = 0;
        for (const ContourSet* sets : {store.m_contours3D, store.m_contours2D})
            for (int m = 0; m < 2; ++m)
                for (int L = 0; L < 3; ++L) {
                    const std::size_t bytes = sets[m].m_iNcontourlines[L] * sizeof(ContourSegment);
                    if (bytes == 0) continue;
                    glBufferSubData(GL_ARRAY_BUFFER, offset, bytes, sets[m].m_segments[L]);
                    offset += bytes;
                }
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    ~BareBuffer() { glDeleteBuffers(1, &m_buffer); }

    void Draw(SceneRenderer& renderer, const ViewState& view) const {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        renderer.SetProjection(view, kEyeMono);
        renderer.SetModelView(view);
        glDisable(GL_LIGHTING);
        glColor3f(0.0f, 1.0f, 0.0f);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, nullptr);
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(2 * m_total));
        glDisableClientState(GL_VERTEX_ARRAY);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glFinish();
    }
    std::size_t Segments() const { return m_total; }

  private:
    GLuint m_buffer = 0;
    std::size_t m_total = 0;
};

void BareDraw(benchmark::State& state, Bench& b) {
    const BareBuffer bare(b.scene->m_Contours);
    const Quaternion spin = DragRotation(0.0f, 0.0f, 0.01f, 0.005f);
    for (auto _ : state) {
        b.view.m_qRotation = ComposeRotations(spin, b.view.m_qRotation);
        bare.Draw(*b.renderer, b.view);
    }
    state.counters["segments"] = static_cast<double>(bare.Segments());
}

// Frame and bare draw alternately, so that both see the same machine load:
// the time reported is the frame's, the counter `ratio` frame over bare.
void FrameOverBare(benchmark::State& state, Bench& b) {
    const BareBuffer bare(b.scene->m_Contours);
    const Quaternion spin = DragRotation(0.0f, 0.0f, 0.01f, 0.005f);
    double frameSeconds = 0, bareSeconds = 0;
    for (auto _ : state) {
        b.view.m_qRotation = ComposeRotations(spin, b.view.m_qRotation);
        const auto t0 = std::chrono::steady_clock::now();
        b.renderer->OnDraw(b.view);
        const auto t1 = std::chrono::steady_clock::now();
        bare.Draw(*b.renderer, b.view);
        const auto t2 = std::chrono::steady_clock::now();
        const double frame = std::chrono::duration<double>(t1 - t0).count();
        frameSeconds += frame;
        bareSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(frame);
    }
    state.counters["bare_ms"] = 1000.0 * bareSeconds / static_cast<double>(state.iterations());
    state.counters["ratio"] = bareSeconds > 0 ? frameSeconds / bareSeconds : 0.0;
}

void BM_FrameExample(benchmark::State& s) {
    Frames(s, Example(1));
}
// The example with every contour hidden: atoms, bonds and cell alone.
void BM_FrameExampleNoContours(benchmark::State& s) {
    Bench& b = Example(1);
    DensityMap& map = b.scene->m_Model[0].m_Map;
    const DensityMap saved = map;
    for (auto& visible : map.m_bLevelVisible) visible = 0;
    map.m_b2DMapShown = 0;
    b.renderer->CompileContourLists();
    Frames(s, b);
    for (int L = 0; L < 3; ++L) map.m_bLevelVisible[L] = saved.m_bLevelVisible[L];
    map.m_b2DMapShown = saved.m_b2DMapShown;
    b.renderer->CompileContourLists();
}
void BM_BareDrawExample(benchmark::State& s) {
    BareDraw(s, Example(1));
}
void BM_UploadExample(benchmark::State& s) {
    Upload(s, Example(1));
}
void BM_FrameTwoExamples(benchmark::State& s) {
    Frames(s, Example(2));
}
void BM_FrameTwoExamplesMoving(benchmark::State& s) {
    Frames(s, Example(2), true);
}
void BM_FrameStructure150(benchmark::State& s) {
    Frames(s, Structure());
}
void BM_FrameStructure150Moving(benchmark::State& s) {
    Frames(s, Structure(), true);
}
void BM_FrameOverBareStructure150(benchmark::State& s) {
    FrameOverBare(s, Structure());
}
void BM_RebuildStructure150(benchmark::State& s) {
    Rebuild(s, Structure());
}
void BM_Frame150(benchmark::State& s) {
    Frames(s, Synthetic());
}
void BM_BareDraw150(benchmark::State& s) {
    BareDraw(s, Synthetic());
}
void BM_FrameOverBareExample(benchmark::State& s) {
    FrameOverBare(s, Example(1));
}
void BM_FrameOverBare150(benchmark::State& s) {
    FrameOverBare(s, Synthetic());
}
void BM_Upload150(benchmark::State& s) {
    Upload(s, Synthetic());
}
void BM_Rebuild150(benchmark::State& s) {
    Rebuild(s, Synthetic());
}

BENCHMARK(BM_FrameExample)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_FrameExampleNoContours)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_BareDrawExample)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_FrameOverBareExample)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);
BENCHMARK(BM_UploadExample)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_FrameTwoExamples)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_FrameTwoExamplesMoving)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_FrameStructure150)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->MinTime(3.0);
BENCHMARK(BM_FrameStructure150Moving)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->MinTime(3.0);
BENCHMARK(BM_FrameOverBareStructure150)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(6.0);
BENCHMARK(BM_RebuildStructure150)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_Frame150)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->MinTime(3.0);
BENCHMARK(BM_BareDraw150)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->MinTime(3.0);
BENCHMARK(BM_FrameOverBare150)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(6.0);
BENCHMARK(BM_Upload150)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_Rebuild150)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
}  // namespace vyr
