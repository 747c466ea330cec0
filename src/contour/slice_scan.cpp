// The tracing passes over a map's grid. A per-point mask of "below level L"
// bits lets a whole row of cells be tested against all three levels eight
// cells at a time; only crossed cells reach the marching-squares code.
#include <bit>
#include <cstring>

#include "contour/marching_squares.h"
#include "contour/trace_workspace.h"
#include "model/geometry.h"

namespace vyr {

namespace {

static_assert(std::endian::native == std::endian::little, "byte scan assumes little endian");

inline std::uint64_t Load8(const std::uint8_t* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

// Calls f(p, m0, m1, m2, m3) for every p in 0 .. n - 1 at which the four
// corner masks r0[p] .. r3[p] disagree at some level, in ascending p.
template <class F>
inline void ForEachCrossed(const std::uint8_t* r0, const std::uint8_t* r1, const std::uint8_t* r2,
                           const std::uint8_t* r3, int n, F&& f) {
    for (int base = 0; base < n; base += 8) {
        const std::uint64_t a = Load8(r0 + base), b = Load8(r1 + base);
        const std::uint64_t c = Load8(r2 + base), d = Load8(r3 + base);
        std::uint64_t x = (a | b | c | d) ^ (a & b & c & d);
        if (n - base < 8) x &= (std::uint64_t{1} << (8 * (n - base))) - 1;
        while (x != 0) {
            const int p = base + std::countr_zero(x) / 8;
            f(p, r0[p], r1[p], r2[p], r3[p]);
            x &= ~(std::uint64_t{0xff} << (8 * (p - base)));
        }
    }
}

// Segments of a cell at the three levels, packed 21 bits per level, indexed
// by the corner masks m0 | m1 << 3 | m2 << 6 | m3 << 9.
constexpr int kCountShift = 21;
struct PackedCounts {
    std::uint64_t v[4096];
    constexpr PackedCounts() : v() {
        for (int idx = 0; idx < 4096; ++idx) {
            std::uint64_t packed = 0;
            for (int l = 0; l < 3; ++l) {
                int index = 0;
                for (int c = 0; c < 4; ++c) index |= ((idx >> (3 * c + l)) & 1) << c;
                packed |= std::uint64_t{ms::kSegmentCount[index]} << (kCountShift * l);
            }
            v[idx] = packed;
        }
    }
};
constexpr PackedCounts kPackedCounts;

inline std::uint64_t CellCounts(int m0, int m1, int m2, int m3) {
    return kPackedCounts.v[m0 | m1 << 3 | m2 << 6 | m3 << 9];
}

void Unpack(std::uint64_t packed, std::uint32_t out[3]) {
    for (int l = 0; l < 3; ++l)
        out[l] = static_cast<std::uint32_t>((packed >> (kCountShift * l)) & ((1u << kCountShift) - 1));
}

// Writes the segments of one crossed cell: levels flagged in `levels`, in
// level order, each to its list at its cursor.
struct CellWriter {
    const MapPlan& plan;
    ContourSegment* const* dest;  // per level
    int phase;

    void Write(int levels, float a, float b, float slice, const float g[4],
               std::uint32_t cursor[3]) const {
        const PlanePoint c[4] = {{a, b}, {a + 1, b}, {a + 1, b + 1}, {a, b + 1}};
        const double d[4] = {g[0], g[1], g[2], g[3]};
        for (int l = 0; l < 3; ++l) {
            if (!(levels >> l & 1) || dest[l] == nullptr) continue;
            PlanePoint seg[2][2];
            const int n = ms::TraceCellCore(c, d, plan.level[l], seg);
            for (int s = 0; s < n; ++s) {
                ContourSegment& out = dest[l][cursor[l]++];
                ToCart(seg[s][0], slice, out.p0);
                ToCart(seg[s][1], slice, out.p1);
            }
        }
    }
    void ToCart(PlanePoint p, float slice, float out[3]) const {
        float grid[3];
        PlaneToGrid(phase, slice, p.u, p.v, grid);
        GridToCart(grid, *plan.map, out);
    }
};

inline int Levels(int m0, int m1, int m2, int m3) { return (m0 | m1 | m2 | m3) ^ (m0 & m1 & m2 & m3); }

// Direction 0: slice i, cells (j, k) with c0 at (u, v) = (k, j).
template <class F>
void ScanSliceI(const MapPlan& p, int i, F&& f) {
    for (int j = 0; j + 1 < p.ny; ++j) {
        const std::uint8_t* a = p.MaskRow(i, j);
        const std::uint8_t* b = p.MaskRow(i, j + 1);
        ForEachCrossed(a, a + 1, b + 1, b, p.nz - 1, [&](int k, int m0, int m1, int m2, int m3) {
            f(j, k, m0, m1, m2, m3);
        });
    }
}

// Direction 1: slice j, cells (i, k) with c0 at (u, v) = (i, k).
template <class F>
void ScanSliceJ(const MapPlan& p, int j, F&& f) {
    for (int i = 0; i + 1 < p.nx; ++i) {
        const std::uint8_t* a = p.MaskRow(i, j);
        const std::uint8_t* b = p.MaskRow(i + 1, j);
        ForEachCrossed(a, b, b + 1, a + 1, p.nz - 1, [&](int k, int m0, int m1, int m2, int m3) {
            f(i, k, m0, m1, m2, m3);
        });
    }
}

// Direction 2: slices k0 .. k1 - 1 at once, cells (i, j) with c0 at (u, v) =
// (i, j). Walks i, j outside and k inside (the grid's memory order); each
// slice still receives its cells in (i, j) order.
template <class F>
void ScanSlicesK(const MapPlan& p, int k0, int k1, F&& f) {
    for (int i = 0; i + 1 < p.nx; ++i) {
        for (int j = 0; j + 1 < p.ny; ++j) {
            const std::uint8_t* a = p.MaskRow(i, j) + k0;
            const std::uint8_t* b = p.MaskRow(i + 1, j) + k0;
            const std::uint8_t* c = p.MaskRow(i + 1, j + 1) + k0;
            const std::uint8_t* d = p.MaskRow(i, j + 1) + k0;
            ForEachCrossed(a, b, c, d, k1 - k0, [&](int dk, int m0, int m1, int m2, int m3) {
                f(i, j, k0 + dk, m0, m1, m2, m3);
            });
        }
    }
}

// The grid planes k0 .. k1 - 1 scanned by a direction-2 or 2D-map task.
void KRange(const MapPlan& p, const ScanTask& t, int& k0, int& k1) {
    if (t.phase == kPhase2DMap) {
        k0 = p.height;
        k1 = p.height + 1;
    } else {
        k0 = t.s0;
        k1 = t.s1;
    }
}

}  // namespace

void BuildMaskPlanes(MapPlan& p, int i0, int i1) {
    const float l0 = p.level[0], l1 = p.level[1], l2 = p.level[2];
    for (int i = i0; i < i1; ++i) {
        for (int j = 0; j < p.ny; ++j) {
            const float* g = p.map->m_fGrid[i][j];
            std::uint8_t* out = p.mask.data() + (static_cast<std::size_t>(i) * p.ny + j) * kMaskStride;
            for (int k = 0; k < p.nz; ++k) {
                const float v = g[k];
                const int nan = v != v;
                out[k] = static_cast<std::uint8_t>(((v < l0) | nan) | ((v < l1) | nan) << 1 |
                                                   ((v < l2) | nan) << 2);
            }
        }
    }
}

void CountTask(MapPlan& p, const ScanTask& t) {
    if (t.phase == 0 || t.phase == 1) {
        for (int s = t.s0; s < t.s1; ++s) {
            std::uint64_t acc = 0;
            auto add = [&](int, int, int m0, int m1, int m2, int m3) { acc += CellCounts(m0, m1, m2, m3); };
            if (t.phase == 0)
                ScanSliceI(p, s, add);
            else
                ScanSliceJ(p, s, add);
            Unpack(acc, p.count[t.phase][s]);
        }
        return;
    }
    int k0, k1;
    KRange(p, t, k0, k1);
    std::uint64_t acc[MAXGRID] = {};
    ScanSlicesK(p, k0, k1, [&](int, int, int k, int m0, int m1, int m2, int m3) {
        acc[k - k0] += CellCounts(m0, m1, m2, m3);
    });
    const int first = t.phase == kPhase2DMap ? 0 : k0;
    for (int k = k0; k < k1; ++k) Unpack(acc[k - k0], p.count[t.phase][first + k - k0]);
}

void EmitTask(const MapPlan& p, const ScanTask& t) {
    const CellWriter writer{p, p.dest[t.phase], t.phase};
    const auto& g = p.map->m_fGrid;
    if (t.phase == 0 || t.phase == 1) {
        for (int s = t.s0; s < t.s1; ++s) {
            std::uint32_t cursor[3];
            std::memcpy(cursor, p.offset[t.phase][s], sizeof cursor);
            const float slice = static_cast<float>(s);
            if (t.phase == 0) {
                const int i = s;
                ScanSliceI(p, i, [&](int j, int k, int m0, int m1, int m2, int m3) {
                    const float v[4] = {g[i][j][k], g[i][j][k + 1], g[i][j + 1][k + 1], g[i][j + 1][k]};
                    writer.Write(Levels(m0, m1, m2, m3), float(k), float(j), slice, v, cursor);
                });
            } else {
                const int j = s;
                ScanSliceJ(p, j, [&](int i, int k, int m0, int m1, int m2, int m3) {
                    const float v[4] = {g[i][j][k], g[i + 1][j][k], g[i + 1][j][k + 1], g[i][j][k + 1]};
                    writer.Write(Levels(m0, m1, m2, m3), float(i), float(k), slice, v, cursor);
                });
            }
        }
        return;
    }
    int k0, k1;
    KRange(p, t, k0, k1);
    const int first = t.phase == kPhase2DMap ? 0 : k0;
    std::uint32_t cursor[MAXGRID][3];
    for (int k = k0; k < k1; ++k)
        std::memcpy(cursor[k - k0], p.offset[t.phase][first + k - k0], sizeof cursor[0]);
    ScanSlicesK(p, k0, k1, [&](int i, int j, int k, int m0, int m1, int m2, int m3) {
        const float v[4] = {g[i][j][k], g[i + 1][j][k], g[i + 1][j + 1][k], g[i][j + 1][k]};
        writer.Write(Levels(m0, m1, m2, m3), float(i), float(j), float(k), v, cursor[k - k0]);
    });
}

}  // namespace vyr
