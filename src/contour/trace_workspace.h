#pragma once
// Scratch space and worker threads of the contour tracer, owned by a
// ContourBuilder.
#include <cstdint>
#include <vector>

#include "contour/contour_store.h"
#include "contour/trace_pool.h"
#include "model/capacities.h"
#include "model/map_model.h"

namespace vyr {

// The slicing directions 0, 1, 2, and the 2D map, which is sliced like 2.
constexpr int kPhase2DMap = 3;
constexpr int kPhases = 4;

// Bytes per (i, j) row of the level-mask grid: room for MAXGRID values plus
// the 8-byte reads that run past the last one.
constexpr int kMaskStride = 168;

// The grid is traced in chunks of cell rows i = c * kRowsPerTask ..: a task
// walks the grid rows of its chunk once, in memory order, and handles the
// cells of all three directions there. A slice of direction 0 (i constant)
// lies in one chunk; a slice of direction 1 or 2 gets its cells from every
// chunk, each chunk's in a block of its own, the blocks in i order.
constexpr int kRowsPerTask = 4;
constexpr int kMaxChunks = (MAXGRID - 1 + kRowsPerTask - 1) / kRowsPerTask;

// What the tracer knows about one map during a rebuild.
struct MapPlan {
    const DensityMap* map = nullptr;
    int nx = 0, ny = 0, nz = 0;
    bool active = false;   // loaded: at least the 2D map is traced
    bool trace3D = false;  // a level is visible: the three directions are traced
    int height = 0;        // the 2D-map slice, limited to 0 .. nz - 1
    float level[3] = {};
    // The level lists this build writes, as level bits: of the three
    // directions (while trace3D) and of the 2D map. Lists not written keep
    // their content.
    std::uint8_t redo3D = 7, redo2D = 7;
    // Bit L of mask[(i * ny + j) * kMaskStride + k] is set when g[i][j][k] is
    // below level L (a value that is not a number is below every level).
    std::vector<std::uint8_t> mask;
    // Per (i, j) row: the OR and the AND of its masks. Where they agree over
    // all rows of a row of cells, no cell of it is crossed.
    std::vector<std::uint8_t> rowAny, rowAll;
    // Segments per level and where they start in the level's list: direction 0
    // per slice i, directions 1 and 2 per chunk and slice, the 2D map.
    std::uint32_t count0[MAXGRID][3] = {}, offset0[MAXGRID][3] = {};
    std::uint32_t count1[kMaxChunks][MAXGRID][3] = {}, offset1[kMaxChunks][MAXGRID][3] = {};
    std::uint32_t count2[kMaxChunks][MAXGRID][3] = {}, offset2[kMaxChunks][MAXGRID][3] = {};
    std::uint32_t count2D[3] = {};
    // Lists written by the parallel pass per level; null for a list that is
    // traced one cell at a time because it comes near the ceiling.
    ContourSegment* dest3D[3] = {};
    ContourSegment* dest2D[3] = {};

    const std::uint8_t* MaskRow(int i, int j) const {
        return mask.data() + (static_cast<std::size_t>(i) * ny + j) * kMaskStride;
    }
    // Chunks of the 3D tracing; one even without cell rows (nx = 1), for the
    // single slice of direction 0.
    int Chunks() const { return nx > 1 ? (nx - 1 + kRowsPerTask - 1) / kRowsPerTask : 1; }
    bool Trace3D() const { return trace3D && redo3D != 0; }
    bool Trace2D() const { return active && redo2D != 0; }
};

// A piece of work: one chunk of a map's 3D tracing, or its whole 2D map.
struct ScanTask {
    std::uint8_t map, twoD, chunk;
};

class TraceWorkspace {
  public:
    explicit TraceWorkspace(int threads) : pool(threads) {}

    TracePool pool;
    MapPlan plan[2];
    std::vector<ScanTask> tasks;
};

// In-plane axes per phase: {slice axis, u axis, v axis} as grid axes. Direction
// 0 has u along k and v along j; direction 1 u along i, v along k; direction 2
// and the 2D map u along i, v along j.
inline constexpr int kPhaseAxes[kPhases][3] = {{0, 2, 1}, {1, 0, 2}, {2, 0, 1}, {2, 0, 1}};

inline void PlaneToGrid(int phase, float slice, float u, float v, float grid[3]) {
    grid[kPhaseAxes[phase][0]] = slice;
    grid[kPhaseAxes[phase][1]] = u;
    grid[kPhaseAxes[phase][2]] = v;
}

// The tracing passes (slice_scan.cpp). Each touches only its own slices.
void BuildMaskPlanes(MapPlan& plan, int i0, int i1);
void CountTask(MapPlan& plan, const ScanTask& task);
void EmitTask(const MapPlan& plan, const ScanTask& task);

// Level `level` of the 3D set (phases 0 to 2) or of the 2D set (phase 3) of a
// map traced cell by cell in loop order, with the capacity guard: before each
// cell, a count + 2 >= limit stops the list. `out` must hold
// min(total, limit - 1) segments.
struct GuardedTrace {
    std::uint32_t count = 0;
    int stoppedPhase = -1;  // phase whose cell met the guard, -1 when none did
};
GuardedTrace TraceListGuarded(const MapPlan& plan, bool twoD, int level, std::uint64_t limit,
                              ContourSegment* out);

}  // namespace vyr
