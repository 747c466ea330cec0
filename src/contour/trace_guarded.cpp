// One level list traced cell by cell, in the tracer's loop order, with the
// capacity guard before every cell. Used only for a list whose total comes
// within two segments of the ceiling: where exactly the guard stops depends
// on the cells themselves (a cell that yields nothing still meets the guard,
// and a saddle's two segments are never split).
#include "contour/marching_squares.h"
#include "contour/trace_workspace.h"
#include "model/geometry.h"

namespace vyr {

namespace {

struct GuardedWriter {
    const MapPlan& plan;
    double level;
    std::uint64_t limit;
    ContourSegment* out;
    GuardedTrace result;

    // One cell with c0 at in-plane (a, b) and corner values g; false once the
    // guard has stopped the list.
    bool Cell(int phase, int slice, int a, int b, float g0, float g1, float g2, float g3) {
        if (std::uint64_t{result.count} + 2 >= limit) {
            result.stoppedPhase = phase;
            return false;
        }
        const float fa = static_cast<float>(a), fb = static_cast<float>(b);
        const PlanePoint c[4] = {{fa, fb}, {fa + 1, fb}, {fa + 1, fb + 1}, {fa, fb + 1}};
        const double d[4] = {g0, g1, g2, g3};
        PlanePoint seg[2][2];
        const int n = ms::TraceCellCore(c, d, level, seg);
        for (int s = 0; s < n; ++s) {
            ContourSegment& dst = out[result.count++];
            float grid[3];
            PlaneToGrid(phase, static_cast<float>(slice), seg[s][0].u, seg[s][0].v, grid);
            GridToCart(grid, *plan.map, dst.p0);
            PlaneToGrid(phase, static_cast<float>(slice), seg[s][1].u, seg[s][1].v, grid);
            GridToCart(grid, *plan.map, dst.p1);
        }
        return true;
    }

    bool Phase(int phase) {
        const auto& g = plan.map->m_fGrid;
        const int nx = plan.nx, ny = plan.ny, nz = plan.nz;
        switch (phase) {
            case 0:
                for (int i = 0; i < nx; ++i)
                    for (int j = 0; j + 1 < ny; ++j)
                        for (int k = 0; k + 1 < nz; ++k)
                            if (!Cell(0, i, k, j, g[i][j][k], g[i][j][k + 1], g[i][j + 1][k + 1],
                                      g[i][j + 1][k]))
                                return false;
                return true;
            case 1:
                for (int j = 0; j < ny; ++j)
                    for (int i = 0; i + 1 < nx; ++i)
                        for (int k = 0; k + 1 < nz; ++k)
                            if (!Cell(1, j, i, k, g[i][j][k], g[i + 1][j][k], g[i + 1][j][k + 1],
                                      g[i][j][k + 1]))
                                return false;
                return true;
            default: {
                const int k0 = phase == kPhase2DMap ? plan.height : 0;
                const int k1 = phase == kPhase2DMap ? plan.height + 1 : nz;
                for (int k = k0; k < k1; ++k)
                    for (int i = 0; i + 1 < nx; ++i)
                        for (int j = 0; j + 1 < ny; ++j)
                            if (!Cell(phase, k, i, j, g[i][j][k], g[i + 1][j][k],
                                      g[i + 1][j + 1][k], g[i][j + 1][k]))
                                return false;
                return true;
            }
        }
    }
};

}  // namespace

GuardedTrace TraceListGuarded(const MapPlan& plan, bool twoD, int level, std::uint64_t limit,
                              ContourSegment* out) {
    GuardedWriter w{plan, plan.level[level], limit, out, {}};
    if (twoD) {
        w.Phase(kPhase2DMap);
    } else {
        for (int phase = 0; phase < 3 && w.Phase(phase); ++phase) {
        }
    }
    return w.result;
}

}  // namespace vyr
