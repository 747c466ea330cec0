// The tracing passes over a map's grid. A per-point mask of "below level L"
// bits lets a whole row of cells be tested against all three levels eight
// cells at a time (and a whole row of cells be skipped when its grid rows lie
// on one side of every level); only crossed cells reach the marching squares.
#include <algorithm>
#include <bit>
#include <cstring>
#include <initializer_list>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

constexpr std::uint64_t kOnes = 0x0101010101010101;

// Calls f(p, m0, m1, m2, m3) for every p in 0 .. n - 1 at which the four
// corner masks r0[p] .. r3[p] disagree at one of the levels `levels` (level
// bits, repeated in every byte), in ascending p.
template <class F>
inline void ForEachCrossed(const std::uint8_t* r0, const std::uint8_t* r1, const std::uint8_t* r2,
                           const std::uint8_t* r3, int n, std::uint64_t levels, F&& f) {
    for (int base = 0; base < n; base += 8) {
        const std::uint64_t a = Load8(r0 + base), b = Load8(r1 + base);
        const std::uint64_t c = Load8(r2 + base), d = Load8(r3 + base);
        std::uint64_t x = ((a | b | c | d) ^ (a & b & c & d)) & levels;
        if (n - base < 8) x &= (std::uint64_t{1} << (8 * (n - base))) - 1;
        while (x != 0) {
            const int p = base + std::countr_zero(x) / 8;
            f(p, r0[p], r1[p], r2[p], r3[p]);
            x &= ~(std::uint64_t{0xff} << (8 * (p - base)));
        }
    }
}

// The crossed cells (x) and the saddles (s) among eight cells, as the level
// bits of each byte: a cell is crossed at a level where its corners disagree,
// and a saddle where diagonal corners agree and neighbours do not.
struct CellWord {
    std::uint64_t x, s;
};
inline CellWord Cells(std::uint64_t a, std::uint64_t b, std::uint64_t c, std::uint64_t d,
                      int left) {
    std::uint64_t x = (a | b | c | d) ^ (a & b & c & d);
    if (left < 8) x &= (std::uint64_t{1} << (8 * left)) - 1;
    return {x, ~(a ^ c) & ~(b ^ d) & (a ^ b) & x};
}

// Segments at level l among the eight cells: one per crossed cell, two per saddle.
inline std::uint64_t LevelLanes(CellWord w, int l) {
    return ((w.x >> l) & kOnes) + ((w.s >> l) & kOnes);
}
inline std::uint32_t LaneSum(std::uint64_t lanes) {
    return static_cast<std::uint32_t>((lanes * kOnes) >> 56);
}

// Adds the segments of a row of n cells with corner masks r0..r3, per level.
inline void CountRow(const std::uint8_t* r0, const std::uint8_t* r1, const std::uint8_t* r2,
                     const std::uint8_t* r3, int n, std::uint32_t acc[3]) {
    for (int base = 0; base < n; base += 8) {
        const CellWord w =
            Cells(Load8(r0 + base), Load8(r1 + base), Load8(r2 + base), Load8(r3 + base), n - base);
        for (int l = 0; l < 3; ++l) acc[l] += LaneSum(LevelLanes(w, l));
    }
}

// Per-slice counts of direction 2, where the eight cells of a word belong to
// eight slices: byte lanes add up column after column and are emptied into
// the slices' counters before a byte could overflow (2 per column).
struct LaneCounter {
    static constexpr int kWords = (MAXGRID + 7) / 8;
    std::uint64_t lane[kWords][3] = {};
    int columns = 0;

    void Add(const std::uint8_t* r0, const std::uint8_t* r1, const std::uint8_t* r2,
             const std::uint8_t* r3, int n, std::uint32_t (*count)[3]) {
        for (int w = 0, base = 0; base < n; ++w, base += 8) {
            const CellWord cw = Cells(Load8(r0 + base), Load8(r1 + base), Load8(r2 + base),
                                      Load8(r3 + base), n - base);
            for (int l = 0; l < 3; ++l) lane[w][l] += LevelLanes(cw, l);
        }
        if (++columns == 127) Flush(n, count);
    }
    void Flush(int n, std::uint32_t (*count)[3]) {
        for (int k = 0; k < n; ++k)
            for (int l = 0; l < 3; ++l)
                count[k][l] += static_cast<std::uint32_t>((lane[k / 8][l] >> (8 * (k % 8))) & 0xff);
        for (auto& w : lane) w[0] = w[1] = w[2] = 0;
        columns = 0;
    }
};

// Writes the segments of one crossed cell: levels flagged in `levels`, in
// level order, each to its list at its cursor.
template <int kPhase>
struct CellWriter {
    const MapPlan& plan;
    ContourSegment* const* dest;  // per level

    // The corner masks m0..m3 give each level's case index: bit L of mask n
    // is corner n below level L, as TraceCell's own comparisons would find.
    void Write(int m0, int m1, int m2, int m3, float a, float b, float slice, const float g[4],
               std::uint32_t cursor[3]) const {
        const PlanePoint c[4] = {{a, b}, {a + 1, b}, {a + 1, b + 1}, {a, b + 1}};
        const double d[4] = {g[0], g[1], g[2], g[3]};
        const int levels = (m0 | m1 | m2 | m3) ^ (m0 & m1 & m2 & m3);
        for (int l = 0; l < 3; ++l) {
            if (!(levels >> l & 1) || dest[l] == nullptr) continue;
            const int index =
                (m0 >> l & 1) | (m1 >> l & 1) << 1 | (m2 >> l & 1) << 2 | (m3 >> l & 1) << 3;
            // The case table's segments, written out: the first always, the
            // second only for the two saddles (rare, so the branch is cheap).
            const double level = plan.level[l];
            auto segment = [&](int s) {
                ContourSegment& out = dest[l][cursor[l]++];
                const int e0 = ms::kSegmentEdges[index][s][0], e1 = ms::kSegmentEdges[index][s][1];
                ToCart(ms::EdgePointCore(level, c[e0], c[(e0 + 1) & 3], d[e0], d[(e0 + 1) & 3]),
                       slice, out.p0);
                ToCart(ms::EdgePointCore(level, c[e1], c[(e1 + 1) & 3], d[e1], d[(e1 + 1) & 3]),
                       slice, out.p1);
            };
            segment(0);
            if (ms::kSegmentCount[index] == 2) segment(1);
        }
    }
    void ToCart(PlanePoint p, float slice, float out[3]) const {
        float grid[3];
        PlaneToGrid(kPhase, slice, p.u, p.v, grid);
        GridToCart(grid, *plan.map, out);
    }
};

inline std::uint8_t MaskOf(float v, const float level[3]) {
    const int nan = v != v;
    return static_cast<std::uint8_t>(((v < level[0]) | nan) | ((v < level[1]) | nan) << 1 |
                                     ((v < level[2]) | nan) << 2);
}

// The masks of one grid row of n values, and their OR and AND.
void MaskOneRow(const float* g, int n, const float level[3], std::uint8_t* out, std::uint8_t& any,
                std::uint8_t& all) {
    int k = 0;
    std::uint8_t orBits = 0, andBits = 7;
#if defined(__SSE2__)
    const __m128 l0 = _mm_set1_ps(level[0]), l1 = _mm_set1_ps(level[1]), l2 = _mm_set1_ps(level[2]);
    const __m128i b1 = _mm_set1_epi32(1), b2 = _mm_set1_epi32(2), b4 = _mm_set1_epi32(4);
    __m128i vor = _mm_setzero_si128(), vand = _mm_set1_epi8(7);
    for (; k + 16 <= n; k += 16) {
        __m128i q[4];
        for (int h = 0; h < 4; ++h) {
            const __m128 v = _mm_loadu_ps(g + k + 4 * h);
            const __m128 nan = _mm_cmpunord_ps(v, v);
            const __m128i m0 = _mm_castps_si128(_mm_or_ps(_mm_cmplt_ps(v, l0), nan));
            const __m128i m1 = _mm_castps_si128(_mm_or_ps(_mm_cmplt_ps(v, l1), nan));
            const __m128i m2 = _mm_castps_si128(_mm_or_ps(_mm_cmplt_ps(v, l2), nan));
            q[h] = _mm_or_si128(_mm_or_si128(_mm_and_si128(m0, b1), _mm_and_si128(m1, b2)),
                                _mm_and_si128(m2, b4));
        }
        const __m128i w =
            _mm_packus_epi16(_mm_packs_epi32(q[0], q[1]), _mm_packs_epi32(q[2], q[3]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), w);
        vor = _mm_or_si128(vor, w);
        vand = _mm_and_si128(vand, w);
    }
    alignas(16) std::uint8_t o[16], a[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(o), vor);
    _mm_store_si128(reinterpret_cast<__m128i*>(a), vand);
    for (int b = 0; b < 16; ++b) orBits |= o[b], andBits &= a[b];
#endif
    for (; k < n; ++k) {
        out[k] = MaskOf(g[k], level);
        orBits |= out[k];
        andBits &= out[k];
    }
    any = orBits;
    all = andBits;
}

// True when the masks of the given rows agree everywhere at each of the
// levels `levels` (level bits): then no cell between them is crossed there.
inline bool Uniform(const MapPlan& p, int levels, std::initializer_list<std::size_t> rows) {
    int any = 0, all = 7;
    for (std::size_t r : rows) any |= p.rowAny[r], all &= p.rowAll[r];
    return ((any ^ all) & levels) == 0;
}

inline std::size_t Row(const MapPlan& p, int i, int j) {
    return static_cast<std::size_t>(i) * p.ny + j;
}

// The cell rows [r0, r1) of a chunk and its direction-0 slices [r0, s1): the
// last chunk also takes the last slice i = nx - 1, which starts no cell row.
struct ChunkRange {
    int r0, r1, s1;
};
ChunkRange RangeOf(const MapPlan& p, int chunk) {
    const int r0 = chunk * kRowsPerTask;
    const int r1 = std::max(r0, std::min(p.nx - 1, r0 + kRowsPerTask));
    return {r0, r1, chunk == p.Chunks() - 1 ? p.nx : r1};
}

using MaskRowPtr = const std::uint8_t*;

// Walks one chunk in memory order and calls, for every row of cells whose
// grid rows do not all lie on one side of every level of `levels`, with the mask rows
// r0..r3 of the corners c0..c3 and the number of cells n:
//   row0(i, j, r0..r3, n)  direction 0, slice i, cells (j, k), k = 0 .. n - 1, c0 at (u, v) = (k,
//   j); row1(i, j, r0..r3, n)  direction 1, slice j, cells (i, k), c0 at (u, v) = (i, k); row2(i,
//   j, r0..r3, n)  direction 2, cells (i, j) of the slices k = 0 .. n - 1, c0 at (u, v) = (i, j).
// Each slice meets its rows of cells in the tracer's loop order.
template <class F0, class F1, class F2>
void ScanChunk(const MapPlan& p, int chunk, int levels, F0&& row0, F1&& row1, F2&& row2) {
    const ChunkRange r = RangeOf(p, chunk);
    for (int i = r.r0; i < r.s1; ++i) {
        const bool cellRow = i < r.r1;
        for (int j = 0; j < p.ny; ++j) {
            const MaskRowPtr a = p.MaskRow(i, j);
            if (j + 1 < p.ny && !Uniform(p, levels, {Row(p, i, j), Row(p, i, j + 1)})) {
                const MaskRowPtr d = p.MaskRow(i, j + 1);
                row0(i, j, a, a + 1, d + 1, d, p.nz - 1);
            }
            if (!cellRow) continue;
            const MaskRowPtr b = p.MaskRow(i + 1, j);
            if (!Uniform(p, levels, {Row(p, i, j), Row(p, i + 1, j)}))
                row1(i, j, a, b, b + 1, a + 1, p.nz - 1);
            if (j + 1 < p.ny &&
                !Uniform(p, levels,
                         {Row(p, i, j), Row(p, i + 1, j), Row(p, i + 1, j + 1), Row(p, i, j + 1)}))
                row2(i, j, a, b, p.MaskRow(i + 1, j + 1), p.MaskRow(i, j + 1), p.nz);
        }
    }
}

// The 2D map: cells (i, j) of the plane k = height, in (i, j) order, each as a
// row of one cell.
template <class F>
void Scan2DMap(const MapPlan& p, F&& cell) {
    const int k = p.height;
    for (int i = 0; i + 1 < p.nx; ++i)
        for (int j = 0; j + 1 < p.ny; ++j)
            cell(i, j, p.MaskRow(i, j) + k, p.MaskRow(i + 1, j) + k, p.MaskRow(i + 1, j + 1) + k,
                 p.MaskRow(i, j + 1) + k);
}

}  // namespace

void BuildMaskPlanes(MapPlan& p, int i0, int i1) {
    for (int i = i0; i < i1; ++i) {
        for (int j = 0; j < p.ny; ++j) {
            const std::size_t r = Row(p, i, j);
            MaskOneRow(p.map->m_fGrid[i][j], p.nz, p.level, p.mask.data() + r * kMaskStride,
                       p.rowAny[r], p.rowAll[r]);
        }
    }
}

void CountTask(MapPlan& p, const ScanTask& t) {
    if (t.twoD) {
        Scan2DMap(p, [&](int, int, MaskRowPtr r0, MaskRowPtr r1, MaskRowPtr r2, MaskRowPtr r3) {
            CountRow(r0, r1, r2, r3, 1, p.count2D);
        });
        return;
    }
    // Only the levels written are counted right: rows crossed at no other are skipped.
    LaneCounter lanes;
    std::uint32_t(*count2)[3] = p.count2[t.chunk];
    ScanChunk(
        p, t.chunk, p.redo3D,
        [&](int i, int, MaskRowPtr r0, MaskRowPtr r1, MaskRowPtr r2, MaskRowPtr r3, int n) {
            CountRow(r0, r1, r2, r3, n, p.count0[i]);
        },
        [&](int, int j, MaskRowPtr r0, MaskRowPtr r1, MaskRowPtr r2, MaskRowPtr r3, int n) {
            CountRow(r0, r1, r2, r3, n, p.count1[t.chunk][j]);
        },
        [&](int, int, MaskRowPtr r0, MaskRowPtr r1, MaskRowPtr r2, MaskRowPtr r3, int n) {
            lanes.Add(r0, r1, r2, r3, n, count2);
        });
    lanes.Flush(p.nz, count2);
}

void EmitTask(const MapPlan& p, const ScanTask& t) {
    const auto& g = p.map->m_fGrid;
    // The crossings of the lists this pass writes (the others keep their content).
    auto written = [](ContourSegment* const* dest) {
        int bits = 0;
        for (int l = 0; l < 3; ++l) bits |= (dest[l] != nullptr) << l;
        return bits;
    };
    if (t.twoD) {
        const std::uint64_t levels2D = kOnes * written(p.dest2D);
        const CellWriter<kPhase2DMap> writer{p, p.dest2D};
        const int k = p.height;
        const float slice = static_cast<float>(k);
        std::uint32_t cursor[3] = {0, 0, 0};
        Scan2DMap(p, [&](int i, int j, MaskRowPtr r0, MaskRowPtr r1, MaskRowPtr r2, MaskRowPtr r3) {
            ForEachCrossed(r0, r1, r2, r3, 1, levels2D, [&](int, int m0, int m1, int m2, int m3) {
                const float v[4] = {g[i][j][k], g[i + 1][j][k], g[i + 1][j + 1][k], g[i][j + 1][k]};
                writer.Write(m0, m1, m2, m3, float(i), float(j), slice, v, cursor);
            });
        });
        return;
    }
    const int bits3D = written(p.dest3D);
    const std::uint64_t levels3D = kOnes * bits3D;
    const ChunkRange r = RangeOf(p, t.chunk);
    const CellWriter<0> w0{p, p.dest3D};
    const CellWriter<1> w1{p, p.dest3D};
    const CellWriter<2> w2{p, p.dest3D};
    std::uint32_t cursor0[kRowsPerTask + 1][3], cursor1[MAXGRID][3], cursor2[MAXGRID][3];
    std::memcpy(cursor0, p.offset0[r.r0], sizeof(cursor0[0]) * (r.s1 - r.r0));
    std::memcpy(cursor1, p.offset1[t.chunk], sizeof(cursor1[0]) * p.ny);
    std::memcpy(cursor2, p.offset2[t.chunk], sizeof(cursor2[0]) * p.nz);
    ScanChunk(
        p, t.chunk, bits3D,
        [&](int i, int j, MaskRowPtr r0, MaskRowPtr r1, MaskRowPtr r2, MaskRowPtr r3, int n) {
            ForEachCrossed(r0, r1, r2, r3, n, levels3D, [&](int k, int m0, int m1, int m2, int m3) {
                const float v[4] = {g[i][j][k], g[i][j][k + 1], g[i][j + 1][k + 1], g[i][j + 1][k]};
                w0.Write(m0, m1, m2, m3, float(k), float(j), float(i), v, cursor0[i - r.r0]);
            });
        },
        [&](int i, int j, MaskRowPtr r0, MaskRowPtr r1, MaskRowPtr r2, MaskRowPtr r3, int n) {
            ForEachCrossed(r0, r1, r2, r3, n, levels3D, [&](int k, int m0, int m1, int m2, int m3) {
                const float v[4] = {g[i][j][k], g[i + 1][j][k], g[i + 1][j][k + 1], g[i][j][k + 1]};
                w1.Write(m0, m1, m2, m3, float(i), float(k), float(j), v, cursor1[j]);
            });
        },
        [&](int i, int j, MaskRowPtr r0, MaskRowPtr r1, MaskRowPtr r2, MaskRowPtr r3, int n) {
            ForEachCrossed(r0, r1, r2, r3, n, levels3D, [&](int k, int m0, int m1, int m2, int m3) {
                const float v[4] = {g[i][j][k], g[i + 1][j][k], g[i + 1][j + 1][k], g[i][j + 1][k]};
                w2.Write(m0, m1, m2, m3, float(i), float(j), float(k), v, cursor2[k]);
            });
        });
}

}  // namespace vyr
