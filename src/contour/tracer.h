#pragma once
// Marching-squares tracing of both maps at their three levels into the store.
#include <memory>
#include <string>

#include "contour/contour_store.h"

namespace vyr {

class CDensityScene;
class TraceWorkspace;

// The slicing directions: the grid axis held constant (0 = i, 1 = j, 2 = k).
enum SliceDirection { kSliceI = 0, kSliceJ = 1, kSliceK = 2 };

// Traces the contour store with its own scratch space and worker threads, kept
// between rebuilds so that a rebuild allocates nothing once the first one has
// sized everything. The store comes out the same whatever the thread count.
// How much of the store a build retraces: every list, or (after a change of
// levels, their visibility or a 2D map alone) only the lists that change, when
// the store's last build allows it (built from the same grids, no overflow,
// the same ceiling); otherwise every list. Either way the store comes out the
// same as after a build of every list.
enum class BuildScope { kAll, kChangedLevels };

class ContourBuilder {
  public:
    // threads counts the calling thread too; 1 traces on the caller alone.
    explicit ContourBuilder(int threads);
    ~ContourBuilder();
    ContourBuilder(const ContourBuilder&) = delete;
    ContourBuilder& operator=(const ContourBuilder&) = delete;

    int Threads() const;
    // Refills the contour store from both maps: per map the three slicing
    // directions (only when a level is visible) and the 2D-map slice, every
    // list or only the changed ones (`scope`). A level list grows past
    // MAXCONTOURLINES as needed; only a list that would reach the store's
    // ceiling stops there, and the first such overflow is reported. The result
    // is kept in the store, whose generation advances; each list written
    // takes the new generation as its revision.
    BuildResult Build(CDensityScene& scene, BuildScope scope = BuildScope::kAll);

  private:
    std::unique_ptr<TraceWorkspace> m_workspace;
};

// Build with the store's own builder (TraceThreadCount threads, made on first use).
BuildResult BuildContours(CDensityScene& scene, BuildScope scope = BuildScope::kAll);

// Rebuilds the store when the scene says it needs it and clears its flags:
// every list after a map change (m_bContoursDirty), the changed lists after a
// level change alone (m_bLevelsDirty). Returns true when it rebuilt.
bool UpdateContours(CDensityScene& scene);

// Marks the scene after a change of a map's levels, their visibility or its 2D
// map (not of its grid), as the window's level controls make one: the next
// update retraces only the lists the change touches.
void MarkLevelsChanged(CDensityScene& scene);

// What to show for a build: its overflow message, "" when it did not overflow.
std::string OverflowText(const BuildResult& built);

// The overflow message of a slicing direction (the 2D-map slice uses kSliceK).
const char* OverflowMessage(int direction);

// In-plane point.
struct PlanePoint {
    float u, v;
};

// Marching squares on one cell with corners c[0..3] and values d[0..3].
// Returns the number of segments (0, 1 or 2), written to seg[n][0..1].
int TraceCell(const PlanePoint c[4], const double d[4], double level, PlanePoint seg[2][2]);
// Where the density crosses the level on the edge from A (value dA) to B (dB).
PlanePoint EdgePoint(double level, PlanePoint A, PlanePoint B, double dA, double dB);

}  // namespace vyr
