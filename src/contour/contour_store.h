#pragma once
// The contour line store: unconnected straight segments per map, kind and level.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/capacities.h"
#include "model/zeroed_block.h"

namespace vyr {

struct ContourSegment {
    float p0[3];  // Cartesian, first edge crossing
    float p1[3];  // Cartesian, second edge crossing
};
static_assert(sizeof(ContourSegment) == 24);

// Largest number of segments a level list may grow to.
constexpr std::uint32_t kContourCeiling = 16'000'000;
// A list that must grow is enlarged to a multiple of this many segments.
constexpr std::uint32_t kContourGrowthStep = 1u << 20;

// The contours of one map of one kind (3D or 2D map), three level lists.
// A list starts with MAXCONTOURLINES slots and may grow, up to the store's
// ceiling, when a rebuild needs more.
struct ContourSet {
    std::uint32_t m_iNcontourlines[3] = {};
    ContourSegment* m_segments[3] = {};
    std::uint32_t m_iCapacity[3] = {};
    float m_levelColor[3][3] = {};
    ZeroedBlock<ContourSegment> m_grown[3];  // owns a list's slots once it has grown
    ContourSegment* m_initial[3] = {};       // the list's MAXCONTOURLINES slots in the store
    // Where each slice's segments start in a 3D level list: the slices of
    // direction 0 (m_iSlices[0] of them), then 1, then 2, and the list's end
    // last. Empty for a list traced cell by cell near the ceiling.
    std::int32_t m_iSlices[3] = {};
    std::vector<std::uint32_t> m_sliceStart[3];
    // The store's generation when each list was last written (0: never): a
    // buffer holding that revision holds the list as it is.
    std::uint64_t m_revision[3] = {};
};

// Makes room for `count` segments in level list `level` of a set; its old
// content is not kept (a rebuild overwrites it). A list grows in steps of
// kContourGrowthStep. A grown list that needs at most half of what it holds
// gives the surplus back: it returns to its initial slots when they suffice,
// else moves to a smaller block. Returns false, leaving the list as it was,
// when the memory for growing cannot be had.
bool ReserveSegments(ContourSet& set, int level, std::uint32_t count);

// What a rebuild of the store reports.
struct BuildResult {
    bool overflow = false;
    std::string message;  // the overflow message of the direction, when overflow
};

class ContourBuilder;  // the tracer with its scratch space and worker threads

// What a map's lists were last traced from: a level change retraces only the
// lists whose inputs differ.
struct TracedInputs {
    bool active = false;   // loaded, with a grid
    bool trace3D = false;  // a level was visible: the three directions were traced
    int nx = 0, ny = 0, nz = 0;
    int height = 0;  // the 2D-map slice
    float level[3] = {};
};

struct ContourStore {
    ContourSet m_contours3D[2];                  // [map]: every slice of the three directions
    ContourSet m_contours2D[2];                  // [map]: the single 2D-map slice
    std::uint32_t m_iCeiling = kContourCeiling;  // lowered by tests
    ZeroedBlock<ContourSegment> m_initial;       // 12 x MAXCONTOURLINES slots
    // Counts the rebuilds: a renderer holding another number has buffers of
    // an older content (0: never built).
    std::uint64_t m_generation = 0;
    BuildResult m_lastBuild;                    // what the last rebuild reported
    TracedInputs m_traced[2];                   // [map]: what the last rebuild traced from
    std::uint32_t m_tracedCeiling = 0;          // the ceiling of the last rebuild
    std::unique_ptr<ContourBuilder> m_builder;  // made by the first BuildContours

    ContourStore();
    ~ContourStore();
    ContourStore(const ContourStore&) = delete;
    ContourStore& operator=(const ContourStore&) = delete;
};

}  // namespace vyr
