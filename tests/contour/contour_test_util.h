#pragma once
// Helpers of the contour tests: maps set up by hand, a plain cell-by-cell
// tracer written straight from the slicing table (the oracle for the threaded
// tracer), and a segment count from crossed grid edges.
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "contour/contour_store.h"
#include "contour/tracer.h"
#include "model/geometry.h"
#include "model/scene.h"

namespace vyr::test {

// Loads model m as a FOU map of nx x ny x nz points with g[i][j][k] = value(i, j, k),
// grid point (i, j, k) at Cartesian origin + (i, j, k) * spacing, all levels
// visible and the 2D map at height 0.
inline void SetMap(CDensityScene& scene, int m, int nx, int ny, int nz,
                   const std::function<float(int, int, int)>& value, const float levels[3],
                   const float origin[3] = nullptr, const float spacing[3] = nullptr) {
    MapModel& model = scene.m_Model[m];
    DensityMap& map = model.m_Map;
    model.m_bLoaded = 1;
    map.m_iMapType = 0;
    for (int a = 0; a < 3; ++a) {
        map.m_fAxis[a][0] = origin ? origin[a] : 0.0f;
        map.m_fAxis[a][1] = spacing ? spacing[a] : 1.0f;
    }
    map.m_iNx = nx;
    map.m_iNy = ny;
    map.m_iNz = nz;
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j)
            for (int k = 0; k < nz; ++k) map.m_fGrid[i][j][k] = value(i, j, k);
    for (int l = 0; l < 3; ++l) {
        map.m_fLevel[l] = levels[l];
        map.m_bLevelVisible[l] = 1;
    }
    map.m_i2DMapHeight = 0;
    map.m_b2DMapShown = 1;
}

inline std::vector<ContourSegment> List(const ContourSet& set, int level) {
    return {set.m_segments[level], set.m_segments[level] + set.m_iNcontourlines[level]};
}

// Every list of the store as raw bytes (3D then 2D, map by map, level by
// level) with its slice starts, and the build's result.
struct StoreBytes {
    std::vector<std::vector<unsigned char>> lists;
    std::vector<std::vector<std::uint32_t>> sliceStarts;
    BuildResult built;
};

inline StoreBytes Snapshot(const ContourStore& store) {
    StoreBytes out;
    out.built = store.m_lastBuild;
    for (const ContourSet* sets : {store.m_contours3D, store.m_contours2D})
        for (int m = 0; m < 2; ++m)
            for (int l = 0; l < 3; ++l) {
                const auto* bytes = reinterpret_cast<const unsigned char*>(sets[m].m_segments[l]);
                out.lists.emplace_back(
                    bytes, bytes + sets[m].m_iNcontourlines[l] * sizeof(ContourSegment));
                out.sliceStarts.push_back(sets[m].m_sliceStart[l]);
            }
    return out;
}

inline bool SameSegment(const ContourSegment& a, const ContourSegment& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;  // bit for bit, NaN included
}

// The reference result of one level list: its segments and the direction whose
// cell met the capacity guard (-1: none).
struct RefList {
    std::vector<ContourSegment> segments;
    int stoppedDirection = -1;
};

// Cell-by-cell tracing of one level of map m, in the loop order of the slicing
// table. twoD selects the single slice k = height; otherwise directions 0, 1, 2.
inline RefList ReferenceTrace(const CDensityScene& scene, int m, int level, bool twoD, int height,
                              std::uint64_t ceiling) {
    const DensityMap& map = scene.m_Model[m].m_Map;
    const auto& g = map.m_fGrid;
    const int nx = map.m_iNx, ny = map.m_iNy, nz = map.m_iNz;
    const double lv = map.m_fLevel[level];
    RefList out;
    bool stopped = false;
    // Corner values of the cell and its c0 in the plane, then the plane -> grid mapping.
    auto cell = [&](int dir, float a, float b, float v0, float v1, float v2, float v3,
                    auto toGrid) {
        if (stopped) return;
        if (out.segments.size() + 2 >= ceiling) {
            out.stoppedDirection = dir;
            stopped = true;
            return;
        }
        const PlanePoint c[4] = {{a, b}, {a + 1, b}, {a + 1, b + 1}, {a, b + 1}};
        const double d[4] = {v0, v1, v2, v3};
        PlanePoint seg[2][2];
        const int n = TraceCell(c, d, lv, seg);
        for (int s = 0; s < n; ++s) {
            ContourSegment cs;
            float gp[3];
            toGrid(seg[s][0], gp);
            GridToCart(gp, map, cs.p0);
            toGrid(seg[s][1], gp);
            GridToCart(gp, map, cs.p1);
            out.segments.push_back(cs);
        }
    };
    if (twoD) {
        const int k = height;
        for (int i = 0; i <= nx - 2; ++i)
            for (int j = 0; j <= ny - 2; ++j)
                cell(2, float(i), float(j), g[i][j][k], g[i + 1][j][k], g[i + 1][j + 1][k],
                     g[i][j + 1][k],
                     [&](PlanePoint p, float* o) { o[0] = p.u, o[1] = p.v, o[2] = float(k); });
        return out;
    }
    for (int i = 0; i <= nx - 1; ++i)
        for (int j = 0; j <= ny - 2; ++j)
            for (int k = 0; k <= nz - 2; ++k)
                cell(0, float(k), float(j), g[i][j][k], g[i][j][k + 1], g[i][j + 1][k + 1],
                     g[i][j + 1][k],
                     [&](PlanePoint p, float* o) { o[0] = float(i), o[1] = p.v, o[2] = p.u; });
    for (int j = 0; j <= ny - 1; ++j)
        for (int i = 0; i <= nx - 2; ++i)
            for (int k = 0; k <= nz - 2; ++k)
                cell(1, float(i), float(k), g[i][j][k], g[i + 1][j][k], g[i + 1][j][k + 1],
                     g[i][j][k + 1],
                     [&](PlanePoint p, float* o) { o[0] = p.u, o[1] = float(j), o[2] = p.v; });
    for (int k = 0; k <= nz - 1; ++k)
        for (int i = 0; i <= nx - 2; ++i)
            for (int j = 0; j <= ny - 2; ++j)
                cell(2, float(i), float(j), g[i][j][k], g[i + 1][j][k], g[i + 1][j + 1][k],
                     g[i][j + 1][k],
                     [&](PlanePoint p, float* o) { o[0] = p.u, o[1] = p.v, o[2] = float(k); });
    return out;
}

// Segments of one slicing direction (0, 1, 2) counted without marching squares:
// every cell holds half as many segments as it has crossed edges, so a slice
// holds (crossed inner edges) + (crossed border edges) / 2. An edge is crossed
// when one end is below the level and the other is not.
inline std::uint64_t CountByCrossedEdges(const DensityMap& map, int dir, double level,
                                         int only = -1) {
    const int n[3] = {map.m_iNx, map.m_iNy, map.m_iNz};
    const int pu = dir == 0 ? 1 : 0, pv = dir == 2 ? 1 : 2;  // the two in-plane axes
    auto below = [&](int s, int u, int v) {
        int idx[3];
        idx[dir] = s, idx[pu] = u, idx[pv] = v;
        const double x = map.m_fGrid[idx[0]][idx[1]][idx[2]];
        return x < level || x != x;
    };
    std::uint64_t total = 0;
    for (int s = 0; s < n[dir]; ++s) {
        if (only >= 0 && s != only) continue;
        std::uint64_t inner = 0, border = 0;
        for (int u = 0; u < n[pu]; ++u)
            for (int v = 0; v < n[pv]; ++v) {
                if (u + 1 < n[pu] && n[pv] > 1 && below(s, u, v) != below(s, u + 1, v))
                    (v == 0 || v == n[pv] - 1 ? border : inner)++;
                if (v + 1 < n[pv] && n[pu] > 1 && below(s, u, v) != below(s, u, v + 1))
                    (u == 0 || u == n[pu] - 1 ? border : inner)++;
            }
        total += inner + border / 2;
    }
    return total;
}

}  // namespace vyr::test
