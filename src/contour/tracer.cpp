// BuildContours: traces both maps into the store in three passes spread over
// the tracer's threads. (1) A mask of "below level L" bits per grid point.
// (2) The segments per slice and level are counted from the masks alone.
// (3) With every slice's place in its list known, the lists are sized once and
// each slice's segments are written straight to their final slots, so the
// store's order (direction 0, 1, 2, each slice in loop order) comes out
// whatever thread traced which slice.
#include "contour/tracer.h"

#include <algorithm>
#include <cstring>

#include "contour/marching_squares.h"
#include "contour/trace_workspace.h"
#include "model/scene.h"

namespace vyr {

namespace {

constexpr int kMaskPlanesPerTask = 8;

void PlanMap(MapPlan& p, const MapModel& model) {
    const DensityMap& map = model.m_Map;
    p.map = &map;
    p.nx = std::clamp(map.m_iNx, 0, MAXGRID);
    p.ny = std::clamp(map.m_iNy, 0, MAXGRID);
    p.nz = std::clamp(map.m_iNz, 0, MAXGRID);
    p.active = model.m_bLoaded != 0 && p.nx > 0 && p.ny > 0 && p.nz > 0;
    p.trace3D =
        p.active && (map.m_bLevelVisible[0] || map.m_bLevelVisible[1] || map.m_bLevelVisible[2]);
    // The 2D-map height is a grid index: keep it inside the grid.
    p.height = p.active ? std::clamp(map.m_i2DMapHeight, 0, p.nz - 1) : 0;
    std::copy(map.m_fLevel, map.m_fLevel + 3, p.level);
    p.redo3D = p.redo2D = 7;
    std::memset(p.count0, 0, sizeof p.count0);
    std::memset(p.count1, 0, sizeof p.count1);
    std::memset(p.count2, 0, sizeof p.count2);
    std::memset(p.count2D, 0, sizeof p.count2D);
    std::memset(p.dest3D, 0, sizeof p.dest3D);
    std::memset(p.dest2D, 0, sizeof p.dest2D);
    if (p.active) {
        const std::size_t rows = static_cast<std::size_t>(p.nx) * p.ny;
        p.mask.resize(rows * kMaskStride);
        p.rowAny.resize(rows);
        p.rowAll.resize(rows);
    }
}

void MakeTasks(TraceWorkspace& ws) {
    ws.tasks.clear();
    for (int m = 0; m < 2; ++m) {
        const MapPlan& p = ws.plan[m];
        const auto map = static_cast<std::uint8_t>(m);
        if (p.Trace3D())
            for (int c = 0; c < p.Chunks(); ++c)
                ws.tasks.push_back({map, 0, static_cast<std::uint8_t>(c)});
        if (p.Trace2D()) ws.tasks.push_back({map, 1, 0});
    }
}

void BuildMasks(TraceWorkspace& ws) {
    struct Chunk {
        int m, i0, i1;
    };
    Chunk chunks[2 * (MAXGRID / kMaskPlanesPerTask + 1)];
    int n = 0;
    for (int m = 0; m < 2; ++m) {
        if (!ws.plan[m].Trace3D() && !ws.plan[m].Trace2D()) continue;
        for (int i = 0; i < ws.plan[m].nx; i += kMaskPlanesPerTask)
            chunks[n++] = {m, i, std::min(ws.plan[m].nx, i + kMaskPlanesPerTask)};
    }
    ws.pool.Run(n,
                [&](int t) { BuildMaskPlanes(ws.plan[chunks[t].m], chunks[t].i0, chunks[t].i1); });
}

// The start of every slice in a 3D level list and the list's end (a slice's
// first block is its chunk 0's).
void RecordSliceStarts(const MapPlan& p, ContourSet& set, int l, std::uint64_t total) {
    std::vector<std::uint32_t>& starts = set.m_sliceStart[l];
    starts.clear();
    starts.reserve(3 * MAXGRID + 1);
    for (int i = 0; i < p.nx; ++i) starts.push_back(p.offset0[i][l]);
    for (int j = 0; j < p.ny; ++j) starts.push_back(p.offset1[0][j][l]);
    for (int k = 0; k < p.nz; ++k) starts.push_back(p.offset2[0][k][l]);
    starts.push_back(static_cast<std::uint32_t>(total));
}

// Places every block of segments in its list (offsets): direction 0 slice by
// slice, then direction 1 and direction 2, each slice by slice and within a
// slice chunk by chunk. Returns the list totals.
void LayOut(MapPlan& p, std::uint64_t total3D[3], std::uint64_t total2D[3]) {
    const int chunks = p.Chunks();
    for (int l = 0; l < 3; ++l) {
        std::uint64_t running = 0;
        auto place = [&](std::uint32_t& offset, std::uint32_t count) {
            offset = static_cast<std::uint32_t>(running);
            running += count;
        };
        for (int i = 0; i < p.nx; ++i) place(p.offset0[i][l], p.count0[i][l]);
        for (int j = 0; j < p.ny; ++j)
            for (int c = 0; c < chunks; ++c) place(p.offset1[c][j][l], p.count1[c][j][l]);
        for (int k = 0; k < p.nz; ++k)
            for (int c = 0; c < chunks; ++c) place(p.offset2[c][k][l], p.count2[c][k][l]);
        total3D[l] = running;
        total2D[l] = p.count2D[l];
    }
}

// A list that ends at least three short of the ceiling never meets the guard
// (each cell starts at a count <= total). Such a list is sized and filled by
// the parallel pass; any other is traced cell by cell afterwards.
struct ListJob {
    ContourSet* set;
    int m, level;
    bool twoD;
    std::uint64_t total;
    std::uint64_t limit;
};

bool PrepareFastList(ContourSet& set, int level, std::uint64_t total, std::uint64_t ceiling) {
    if (total + 3 > ceiling) return false;
    return ReserveSegments(set, level, static_cast<std::uint32_t>(total));
}

// Sizes a list for guarded tracing; when the memory for it cannot be had, the
// guard works against the capacity the list already has.
std::uint64_t PrepareGuardedList(ContourSet& set, int level, std::uint64_t total,
                                 std::uint64_t ceiling) {
    const std::uint64_t keep = std::min(total, ceiling > 0 ? ceiling - 1 : 0);
    if (ReserveSegments(set, level, static_cast<std::uint32_t>(keep))) return ceiling;
    return std::min<std::uint64_t>(ceiling, std::uint64_t{set.m_iCapacity[level]} + 1);
}

bool SameLevel(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;  // bit for bit: NaN as NaN
}

// What a plan traces, as the store records it.
TracedInputs InputsOf(const MapPlan& p) {
    TracedInputs t;
    t.active = p.active;
    t.trace3D = p.trace3D;
    t.nx = p.nx, t.ny = p.ny, t.nz = p.nz;
    t.height = p.height;
    std::copy(p.level, p.level + 3, t.level);
    return t;
}

// Whether the store's lists of a map were traced from the same grid shape as
// the plan's, so that only lists with other inputs need tracing.
bool SameGrid(const TracedInputs& t, const MapPlan& p) {
    return t.active == p.active && t.nx == p.nx && t.ny == p.ny && t.nz == p.nz;
}

// The lists of a map whose inputs differ from what the store traced them
// from: a 3D list when the three directions are switched on or off or, while
// traced, its level moved; a 2D list when its level or the height moved.
void ChooseChangedLists(MapPlan& p, const TracedInputs& t) {
    p.redo3D = p.redo2D = 0;
    if (!p.active) return;
    for (int l = 0; l < 3; ++l) {
        const bool moved = !SameLevel(p.level[l], t.level[l]);
        if (p.trace3D != t.trace3D || (p.trace3D && moved)) p.redo3D |= 1 << l;
        if (moved || p.height != t.height) p.redo2D |= 1 << l;
    }
}

// Whether a build of the changed lists alone gives the store a build of
// every list would: the lists kept were traced from the same grids, none of
// them overflowed and the ceiling is the same.
bool OnlyChangedLists(const ContourStore& store, const MapPlan plan[2]) {
    if (store.m_generation == 0 || store.m_lastBuild.overflow) return false;
    if (store.m_tracedCeiling != store.m_iCeiling) return false;
    return SameGrid(store.m_traced[0], plan[0]) && SameGrid(store.m_traced[1], plan[1]);
}

}  // namespace

const char* OverflowMessage(int direction) {
    switch (direction) {
        case 0:
            return "iNcontourlines[i]+2)>MAXCONTOURLINES !!";
        case 1:
            return "g_iNcontourlines[i]+2)>MAXCONTOURLINES !!";
        default:
            return "m_iNcontourlines[i]+2)>MAXCONTOURLINES !!";
    }
}

std::string OverflowText(const BuildResult& built) {
    if (!built.overflow) return {};
    return built.message.empty() ? std::string("contour store overflow") : built.message;
}

int TraceCell(const PlanePoint c[4], const double d[4], double level, PlanePoint seg[2][2]) {
    return ms::TraceCellCore(c, d, level, seg);
}

PlanePoint EdgePoint(double level, PlanePoint A, PlanePoint B, double dA, double dB) {
    return ms::EdgePointCore(level, A, B, dA, dB);
}

ContourBuilder::ContourBuilder(int threads)
    : m_workspace(std::make_unique<TraceWorkspace>(std::max(1, threads))) {}

ContourBuilder::~ContourBuilder() = default;

int ContourBuilder::Threads() const {
    return m_workspace->pool.Threads();
}

BuildResult BuildContours(CDensityScene& scene, BuildScope scope) {
    ContourStore& store = scene.m_Contours;
    if (!store.m_builder) store.m_builder = std::make_unique<ContourBuilder>(TraceThreadCount());
    return store.m_builder->Build(scene, scope);
}

bool UpdateContours(CDensityScene& scene) {
    if (scene.m_bContoursDirty == 0 && scene.m_bLevelsDirty == 0) return false;
    BuildContours(scene,
                  scene.m_bContoursDirty != 0 ? BuildScope::kAll : BuildScope::kChangedLevels);
    scene.m_bContoursDirty = 0;
    scene.m_bLevelsDirty = 0;
    return true;
}

void MarkLevelsChanged(CDensityScene& scene) {
    scene.m_bLevelsDirty = 1;
}

BuildResult ContourBuilder::Build(CDensityScene& scene, BuildScope scope) {
    ContourStore& store = scene.m_Contours;
    TraceWorkspace& ws = *m_workspace;
    for (int m = 0; m < 2; ++m) PlanMap(ws.plan[m], scene.m_Model[m]);
    const bool changedOnly =
        scope == BuildScope::kChangedLevels && OnlyChangedLists(store, ws.plan);
    const std::uint64_t generation = store.m_generation + 1;
    for (int m = 0; m < 2; ++m) {
        MapPlan& p = ws.plan[m];
        if (changedOnly) ChooseChangedLists(p, store.m_traced[m]);
        ContourSet& set3D = store.m_contours3D[m];
        ContourSet& set2D = store.m_contours2D[m];
        for (int l = 0; l < 3; ++l) {
            if (p.redo3D >> l & 1) {
                set3D.m_iNcontourlines[l] = 0;
                set3D.m_sliceStart[l].clear();
                set3D.m_revision[l] = generation;
            }
            if (p.redo2D >> l & 1) {
                set2D.m_iNcontourlines[l] = 0;
                set2D.m_revision[l] = generation;
            }
        }
    }
    MakeTasks(ws);
    BuildMasks(ws);
    ws.pool.Run(static_cast<int>(ws.tasks.size()),
                [&](int t) { CountTask(ws.plan[ws.tasks[t].map], ws.tasks[t]); });

    const std::uint64_t ceiling = store.m_iCeiling;
    std::vector<ListJob> guarded;
    std::uint64_t fastTotal[2][2][3] = {};  // [map][2D][level]
    for (int m = 0; m < 2; ++m) {
        MapPlan& p = ws.plan[m];
        if (!p.active) continue;
        std::uint64_t totals[2][3];
        LayOut(p, totals[0], totals[1]);
        const int slices[3] = {p.nx, p.ny, p.nz};
        std::copy(slices, slices + 3, store.m_contours3D[m].m_iSlices);
        for (int twoD = 0; twoD < 2; ++twoD) {
            if (!twoD && !p.trace3D) continue;
            ContourSet& set = twoD ? store.m_contours2D[m] : store.m_contours3D[m];
            const int redo = twoD ? p.redo2D : p.redo3D;
            for (int l = 0; l < 3; ++l) {
                if (!(redo >> l & 1)) continue;
                const std::uint64_t total = totals[twoD][l];
                if (PrepareFastList(set, l, total, ceiling)) {
                    (twoD ? p.dest2D : p.dest3D)[l] = set.m_segments[l];
                    fastTotal[m][twoD][l] = total;
                    if (!twoD) RecordSliceStarts(p, set, l, total);
                } else {
                    guarded.push_back({&set, m, l, twoD != 0, total, 0});
                    guarded.back().limit = PrepareGuardedList(set, l, total, ceiling);
                }
            }
        }
    }
    ws.pool.Run(static_cast<int>(ws.tasks.size()),
                [&](int t) { EmitTask(ws.plan[ws.tasks[t].map], ws.tasks[t]); });
    for (int m = 0; m < 2; ++m) {
        for (int l = 0; l < 3; ++l) {
            if (ws.plan[m].redo3D >> l & 1)
                store.m_contours3D[m].m_iNcontourlines[l] =
                    static_cast<std::uint32_t>(fastTotal[m][0][l]);
            if (ws.plan[m].redo2D >> l & 1)
                store.m_contours2D[m].m_iNcontourlines[l] =
                    static_cast<std::uint32_t>(fastTotal[m][1][l]);
        }
    }

    // The guarded lists, one thread each; the first stop in tracing order (map,
    // then direction 0, 1, 2, then the 2D map) names the overflow.
    std::vector<GuardedTrace> traced(guarded.size());
    ws.pool.Run(static_cast<int>(guarded.size()), [&](int t) {
        const ListJob& job = guarded[t];
        traced[t] = TraceListGuarded(ws.plan[job.m], job.twoD, job.level, job.limit,
                                     job.set->m_segments[job.level]);
    });
    BuildResult result;
    int first = 2 * kPhases;
    for (std::size_t t = 0; t < guarded.size(); ++t) {
        guarded[t].set->m_iNcontourlines[guarded[t].level] = traced[t].count;
        if (traced[t].stoppedPhase >= 0)
            first = std::min(first, guarded[t].m * kPhases + traced[t].stoppedPhase);
    }
    if (first < 2 * kPhases) {
        result.overflow = true;
        result.message = OverflowMessage(std::min(first % kPhases, 2));
    }
    store.m_generation = generation;
    store.m_lastBuild = result;
    for (int m = 0; m < 2; ++m) store.m_traced[m] = InputsOf(ws.plan[m]);
    store.m_tracedCeiling = store.m_iCeiling;
    return result;
}

}  // namespace vyr
