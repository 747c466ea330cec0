/*
 * Finds local extrema of a density map and refines them by quadric fits. FindPeaks builds a Grid
 * holding each axis's candidate range and wraparound, then follows a fixed order. ScanGrid
 * collects strict local maxima at or above the threshold, and minima at or below its mirror about
 * the mean. Place refines each one and derives grid, fractional and Cartesian positions. Separate
 * drops candidates that have a stronger one of their kind nearby, and the survivors are sorted,
 * truncated and annotated. FittedValueAt and SnapToPeak reuse Grid and the fit for a single point.
 */
#include "structure/peak_search.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/geometry.h"
#include "model/sigma_levels.h"
#include "structure/atom_labels.h"
#include "structure/quadric_fit.h"

namespace vyr {

namespace {

// One grid axis: the candidate points and the neighbour rule along it.
struct Axis {
    int n = 0;
    int first = 0, last = -1;  // candidates first .. last
    int period = 0;  // GRD: n - 1 (point n - 1 repeats point 0); periodic cell map: n; FOU: 0

    // With period 0 the index is returned unchanged, so callers must keep it inside the grid. With
    // period 10, Wrap(-1) = 9 and Wrap(10) = 0, which folds a GRD's repeated last face onto point
    // 0.
    int Wrap(int i) const { return period > 0 ? ((i % period) + period) % period : i; }
};

struct Grid {
    const DensityMap& map;
    Axis axis[3];
    bool periodic = false;

    explicit Grid(const DensityMap& m)
        : map(m), periodic(m.m_iMapType == 1 || IsPeriodicCellMap(m)) {
        const int sizes[3] = {m.m_iNx, m.m_iNy, m.m_iNz};
        // A GRD cell repeats its first face as its last; a periodic cell map
        // (N points at spacing 1/N) does not.
        const bool repeatedFace = m.m_iMapType == 1;
        // There are three cases per axis. A periodic cell map takes all n points. A GRD drops its
        // last point, which repeats point 0. A non-periodic map excludes both borders, which lack
        // a full neighbourhood. Too few points leave last < first, and the grid is then Empty.
        for (int a = 0; a < 3; ++a) {
            Axis& ax = axis[a];
            ax.n = std::clamp(sizes[a], 0, MAXGRID);
            if (periodic && !repeatedFace && ax.n >= 1) {
                ax.period = ax.n;
                ax.first = 0, ax.last = ax.n - 1;
            } else if (periodic && ax.n >= 2) {
                ax.period = ax.n - 1;
                ax.first = 0, ax.last = ax.n - 2;
            } else if (!periodic && ax.n >= 3) {
                ax.first = 1, ax.last = ax.n - 2;
            }
        }
    }
    bool Empty() const {
        return axis[0].last < axis[0].first || axis[1].last < axis[1].first ||
               axis[2].last < axis[2].first;
    }
    // The 3 x 3 x 3 values around a candidate point.
    void Gather(const int idx[3], float v[3][3][3]) const {
        // Indices are wrapped here. For a non-periodic map the caller must pass an interior point
        // so that all 27 reads stay in range.
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b)
                for (int c = 0; c < 3; ++c)
                    v[a][b][c] =
                        map.m_fGrid[axis[0].Wrap(idx[0] + a - 1)][axis[1].Wrap(idx[1] + b - 1)]
                                   [axis[2].Wrap(idx[2] + c - 1)];
    }
};

// idx is the grid point where the scan found the extremum. grid, frac and cart stay zero until
// Place fills them.
struct Candidate {
    int idx[3];
    bool minimum;
    double height;
    float grid[3], frac[3], cart[3];
};

// The smallest float at or above t, and the largest at or below it, so that the
// scan compares floats only.
float FloatAtOrAbove(double t) {
    // NaN and values at or below -FLT_MAX give -infinity, so every value passes. Casting may round
    // below t, and nextafter then steps up one float. This way "v >= result" for a float v means
    // the same as "v >= t".
    if (!(t > -std::numeric_limits<float>::max())) return -std::numeric_limits<float>::infinity();
    if (t > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
    float f = static_cast<float>(t);
    if (double(f) < t) f = std::nextafter(f, std::numeric_limits<float>::infinity());
    return f;
}
float FloatAtOrBelow(double t) {
    // By symmetry, the largest float at or below t is the negation of the smallest one at or above
    // -t.
    return -FloatAtOrAbove(-t);
}

// Strict local maxima at or above `high` and (when `minima`) strict local
// minima at or below `low`, in scan order.
std::vector<Candidate> ScanGrid(const Grid& grid, double high, bool minima, double low) {
    std::vector<Candidate> found;
    if (grid.Empty()) return found;
    const float hi = FloatAtOrAbove(high);
    const float lo = minima ? FloatAtOrBelow(low) : -std::numeric_limits<float>::infinity();
    const Axis& az = grid.axis[2];
    // The z neighbours are computed once, so the innermost loop needs no modulo.
    std::vector<int> kPrev(az.n), kNext(az.n);
    for (int k = 0; k < az.n; ++k) kPrev[k] = az.Wrap(k - 1), kNext[k] = az.Wrap(k + 1);
    for (int i = grid.axis[0].first; i <= grid.axis[0].last; ++i) {
        for (int j = grid.axis[1].first; j <= grid.axis[1].last; ++j) {
            // Nine row pointers cover the 3 x 3 (i, j) neighbourhood, so the k loop reaches all 26
            // neighbours by plain indexing.
            const float* rows[9];
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b)
                    rows[3 * a + b] =
                        grid.map
                            .m_fGrid[grid.axis[0].Wrap(i + a - 1)][grid.axis[1].Wrap(j + b - 1)];
            const float* centre = rows[4];
            for (int k = az.first; k <= az.last; ++k) {
                const float v = centre[k];
                const bool above = v >= hi, below = v <= lo;
                if (!above && !below) continue;
                const int ks[3] = {kPrev[k], k, kNext[k]};
                bool isMax = above, isMin = below;
                // The comparisons are strict, so a plateau of equal values yields no candidate.
                // The loop stops as soon as neither kind is still possible.
                for (int r = 0; r < 9 && (isMax || isMin); ++r)
                    for (int c = 0; c < 3; ++c) {
                        if (r == 4 && c == 1) continue;
                        const float w = rows[r][ks[c]];
                        isMax = isMax && v > w;
                        isMin = isMin && v < w;
                    }
                if (!isMax && !isMin) continue;
                Candidate cand{};
                cand.idx[0] = i, cand.idx[1] = j, cand.idx[2] = k;
                // Both kinds need strict comparisons against the same 26 values, so at most one of
                // them can hold.
                cand.minimum = isMin;
                // The height starts as the grid value; Place may replace it with the fitted one.
                cand.height = v;
                found.push_back(cand);
            }
        }
    }
    return found;
}

// Places a candidate by the quadric fit of its neighbourhood, or at its grid
// point when the fit has no extremum of its kind inside the neighbourhood.
void Place(const Grid& grid, Candidate& cand) {
    float v[3][3][3];
    grid.Gather(cand.idx, v);
    double offset[3] = {}, value = 0;
    // A maximum looks for a fitted maximum and a minimum for a fitted minimum. The offsets are in
    // grid steps from the centre point. On success the fitted extremum value becomes the height.
    if (QuadricExtremum(FitQuadric(v), !cand.minimum, offset, &value)) {
        cand.height = value;
    } else {
        offset[0] = offset[1] = offset[2] = 0;
    }
    for (int a = 0; a < 3; ++a) {
        double g = cand.idx[a] + offset[a];
        const int p = grid.axis[a].period;
        // Periodic positions are folded back into [0, period). For example, with period 10, index
        // 0 and offset -0.3 the position becomes 9.7.
        if (p > 0 && g < 0) g += p;
        if (p > 0 && g >= p) g -= p;
        cand.grid[a] = static_cast<float>(g);
    }
    GridToCart(cand.grid, grid.map, cand.cart);
    // A periodic cell map takes its fractional position from the axis origin plus index times
    // step. A GRD divides by the period, so point `period` would be 1.0. A non-periodic map goes
    // through the Cartesian position.
    if (grid.periodic) {
        for (int a = 0; a < 3; ++a)
            cand.frac[a] = IsPeriodicCellMap(grid.map)
                               ? static_cast<float>(grid.map.m_fAxis[a][0] +
                                                    double(cand.grid[a]) * grid.map.m_fAxis[a][1])
                               : static_cast<float>(double(cand.grid[a]) / grid.axis[a].period);
    } else {
        CartToFrac(cand.cart, grid.map, cand.frac);
    }
}

// Cartesian distance; in a periodic cell to the nearest image.
double Separation(const Grid& grid, const Candidate& p, const Candidate& q) {
    // Subtracting the rounded value puts each fractional difference in [-0.5, 0.5]: 0.95 - 0.05 =
    // 0.9 becomes -0.1. The result is then carried through m_fOrtho to get a Cartesian length.
    if (!grid.periodic) return Distance(p.cart, q.cart);
    double df[3];
    for (int a = 0; a < 3; ++a) {
        df[a] = double(p.frac[a]) - q.frac[a];
        df[a] -= std::round(df[a]);
    }
    const float* m = grid.map.m_fOrtho;
    double sum = 0;
    for (int r = 0; r < 3; ++r) {
        const double c = m[3 * r] * df[0] + m[3 * r + 1] * df[1] + m[3 * r + 2] * df[2];
        sum += c * c;
    }
    return std::sqrt(sum);
}

// Grid points along axis a that two peaks closer than kPeakSeparation can lie
// apart, counting up to a step of fitted offset at each end.
int WindowRadius(const Grid& grid, int a) {
    // In a periodic map, the norm of row a of the inverse matrix bounds the fractional change
    // along a per unit of Cartesian length. Scaling by the separation and the points per cell
    // gives a count of grid steps. Otherwise the separation is divided by the axis step.
    const Axis& ax = grid.axis[a];
    double steps;
    if (grid.periodic) {
        float inv[9];
        Invert3x3(grid.map.m_fOrtho, inv);
        const double row =
            std::sqrt(double(inv[3 * a]) * inv[3 * a] + double(inv[3 * a + 1]) * inv[3 * a + 1] +
                      double(inv[3 * a + 2]) * inv[3 * a + 2]);
        steps = kPeakSeparation * row * (ax.n - 1);
    } else {
        steps = kPeakSeparation / std::fabs(double(grid.map.m_fAxis[a][1]));
    }
    // When the window is as wide as the axis, or NaN, the whole axis becomes one block. Otherwise
    // two steps are added for the fitted offsets at the ends.
    if (!(steps < ax.n)) return std::max(ax.n, 1);
    return std::max(1, static_cast<int>(std::ceil(steps)) + 2);
}

// Keeps the candidates with no stronger one of their kind closer than
// kPeakSeparation. Candidates are binned in blocks of the window radius, so
// each looks only at its own and the neighbouring blocks.
std::vector<Candidate> Separate(const Grid& grid, const std::vector<Candidate>& cands) {
    int radius[3], blocks[3];
    for (int a = 0; a < 3; ++a) {
        radius[a] = WindowRadius(grid, a);
        const int span = grid.periodic ? grid.axis[a].period : grid.axis[a].n;
        // The number of blocks along the axis, rounded up. A span of 40 points with radius 7 gives
        // 6 blocks.
        blocks[a] = std::max(1, (span + radius[a] - 1) / radius[a]);
    }
    // Candidates are binned by their grid point, not their fitted position; the two extra steps in
    // the radius cover the difference.
    auto blockOf = [&](const Candidate& c, int a) { return c.idx[a] / radius[a]; };
    auto linear = [&](const int b[3]) { return (b[0] * blocks[1] + b[1]) * blocks[2] + b[2]; };
    // Each block is a singly linked list: head holds a block's last candidate, and next chains
    // back through earlier ones.
    std::vector<int> head(static_cast<std::size_t>(blocks[0]) * blocks[1] * blocks[2], -1);
    std::vector<int> next(cands.size(), -1);
    for (int n = 0; n < static_cast<int>(cands.size()); ++n) {
        const int b[3] = {blockOf(cands[n], 0), blockOf(cands[n], 1), blockOf(cands[n], 2)};
        const int l = linear(b);
        next[n] = head[l];
        head[l] = n;
    }
    // For minima the lower height is stronger. On equal heights the earlier candidate in scan
    // order wins, so exactly one of two equal neighbours survives.
    auto stronger = [&](int p, int q) {  // p stronger than q, same kind
        const Candidate &cp = cands[p], &cq = cands[q];
        if (cp.height != cq.height)
            return cp.minimum ? cp.height < cq.height : cp.height > cq.height;
        return p < q;
    };
    // The distinct neighbouring blocks along one axis.
    auto around = [&](int a, int b, int out[3]) {
        int count = 0;
        for (int d = -1; d <= 1; ++d) {
            int c = b + d;
            if (grid.periodic) c = ((c % blocks[a]) + blocks[a]) % blocks[a];
            if (c < 0 || c >= blocks[a] || std::find(out, out + count, c) != out + count) continue;
            out[count++] = c;
        }
        return count;
    };
    std::vector<Candidate> kept;
    for (int n = 0; n < static_cast<int>(cands.size()); ++n) {
        int nb[3][3], count[3];
        for (int a = 0; a < 3; ++a) count[a] = around(a, blockOf(cands[n], a), nb[a]);
        bool dropped = false;
        for (int x = 0; x < count[0] && !dropped; ++x)
            for (int y = 0; y < count[1] && !dropped; ++y)
                for (int z = 0; z < count[2] && !dropped; ++z) {
                    const int b[3] = {nb[0][x], nb[1][y], nb[2][z]};
                    // Every candidate is compared, including ones that are themselves dropped. A
                    // dropped candidate can therefore still suppress a weaker one.
                    for (int m = head[linear(b)]; m >= 0 && !dropped; m = next[m])
                        dropped = m != n && cands[m].minimum == cands[n].minimum &&
                                  stronger(m, n) &&
                                  Separation(grid, cands[m], cands[n]) < kPeakSeparation;
                }
        if (!dropped) kept.push_back(cands[n]);
    }
    return kept;
}

}  // namespace

PeakSearchSettings DefaultPeakSearch(const DensityMap& map) {
    PeakSearchSettings s;
    // The default threshold is the mean plus 3 sigma. Minima are searched only in difference maps.
    s.threshold = MeanPlusSigmas(map, 3.0);
    s.minima = IsDifferenceMap(map);
    return s;
}

std::vector<FoundPeak> FindPeaks(const MapModel& model, const PeakSearchSettings& settings) {
    const DensityMap& map = model.m_Map;
    const Grid grid(map);
    std::vector<Candidate> cands =
        ScanGrid(grid, settings.threshold, settings.minima, 2 * map.m_dMean - settings.threshold);
    for (Candidate& c : cands) Place(grid, c);
    std::vector<Candidate> kept = Separate(grid, cands);
    // Maxima come before minima. Maxima are sorted by falling height and minima by falling
    // absolute height. The stable sort keeps scan order among ties.
    std::stable_sort(kept.begin(), kept.end(), [](const Candidate& p, const Candidate& q) {
        if (p.minimum != q.minimum) return !p.minimum;
        return p.minimum ? std::fabs(p.height) > std::fabs(q.height) : p.height > q.height;
    });
    // A negative maxPeaks means there is no limit.
    if (settings.maxPeaks >= 0 && kept.size() > static_cast<std::size_t>(settings.maxPeaks))
        kept.resize(static_cast<std::size_t>(settings.maxPeaks));

    std::vector<FoundPeak> peaks(kept.size());
    for (std::size_t n = 0; n < kept.size(); ++n) {
        const Candidate& c = kept[n];
        FoundPeak& p = peaks[n];
        // Peaks are numbered from 1 in the sorted order.
        p.number = static_cast<int>(n) + 1;
        p.minimum = c.minimum;
        std::copy_n(c.grid, 3, p.grid);
        std::copy_n(c.frac, 3, p.frac);
        std::copy_n(c.cart, 3, p.cart);
        p.height = c.height;
        // The sigma level is 0 when the map's sigma is not positive.
        p.sigma = map.m_dSigma > 0 ? (c.height - map.m_dMean) / map.m_dSigma : 0.0;
        const NearestAtom nearest = FindNearestAtom(model.m_Structure, c.cart);
        p.nearestAtom = nearest.index;
        p.nearestDistance = nearest.distance;
    }
    return peaks;
}

// Returns 0 for a non-finite point, or one outside a non-periodic grid or on a zero-period axis.
// Near the border of a non-periodic map the raw grid value is returned. Anywhere else it is the
// quadric at the offset from the nearest point, which lies in [-0.5, 0.5].
double FittedValueAt(const DensityMap& map, const float cart[3]) {
    const Grid grid(map);
    float g[3];
    CartToGrid(cart, map, g);
    int idx[3];
    double offset[3];
    bool interior = true;
    for (int a = 0; a < 3; ++a) {
        const Axis& ax = grid.axis[a];
        if (!std::isfinite(g[a])) return 0.0;
        const double nearest = std::floor(double(g[a]) + 0.5);
        offset[a] = g[a] - nearest;
        if (grid.periodic) {
            if (ax.period == 0) return 0.0;
            // fmod keeps the sign and Wrap fixes it: with period 10, -1 becomes 9 and 10 becomes
            // 0.
            idx[a] = ax.Wrap(static_cast<int>(std::fmod(nearest, ax.period)));
        } else {
            if (nearest < 0 || nearest > ax.n - 1) return 0.0;
            idx[a] = static_cast<int>(nearest);
            interior = interior && idx[a] >= 1 && idx[a] <= ax.n - 2;
        }
    }
    if (!interior) return map.m_fGrid[idx[0]][idx[1]][idx[2]];
    float v[3][3][3];
    grid.Gather(idx, v);
    return FitQuadric(v).ValueAt(offset);
}

// Moves one step uphill: it takes the highest of the 27 points around the nearest grid point, then
// refines it to the fitted maximum. Only maxima are sought. It returns false for a non-finite
// point or one outside the grid.
bool SnapToPeak(const DensityMap& map, const float cart[3], float snapped[3]) {
    const Grid grid(map);
    float g[3];
    CartToGrid(cart, map, g);
    int nearest[3];  // unwrapped: a GRD pick keeps its side of the cell
    for (int a = 0; a < 3; ++a) {
        const Axis& ax = grid.axis[a];
        if (!std::isfinite(g[a])) return false;
        const double n = std::floor(double(g[a]) + 0.5);
        // The nearest point must lie in 0 .. n - 1 even for a periodic map.
        if (n < 0 || n > ax.n - 1 || (grid.periodic && ax.period == 0)) return false;
        nearest[a] = static_cast<int>(n);
    }
    auto inside = [&](const int p[3]) {
        for (int a = 0; a < 3; ++a)
            if (!grid.periodic && (p[a] < 0 || p[a] > grid.axis[a].n - 1)) return false;
        return true;
    };
    auto value = [&](const int p[3]) {
        return map
            .m_fGrid[grid.axis[0].Wrap(p[0])][grid.axis[1].Wrap(p[1])][grid.axis[2].Wrap(p[2])];
    };
    int top[3] = {nearest[0], nearest[1], nearest[2]};
    for (int a = -1; a <= 1; ++a)
        for (int b = -1; b <= 1; ++b)
            for (int c = -1; c <= 1; ++c) {
                const int p[3] = {nearest[0] + a, nearest[1] + b, nearest[2] + c};
                // The strict comparison means an equal neighbour never displaces the current best.
                if (inside(p) && value(p) > value(top)) std::copy_n(p, 3, top);
            }
    double offset[3] = {};
    bool interior = true;
    // In a periodic map every point counts as interior, because Gather wraps.
    for (int a = 0; a < 3 && !grid.periodic; ++a)
        interior = interior && top[a] >= 1 && top[a] <= grid.axis[a].n - 2;
    if (interior) {
        float v[3][3][3];
        // Only the gathered values use wrapped indices. The placed point keeps the unwrapped top,
        // so the snapped position stays next to the pick.
        const int wrapped[3] = {grid.axis[0].Wrap(top[0]), grid.axis[1].Wrap(top[1]),
                                grid.axis[2].Wrap(top[2])};
        grid.Gather(wrapped, v);
        double fitted = 0;
        // When the fit has no maximum, the snap falls back to the best grid point itself.
        if (!QuadricExtremum(FitQuadric(v), true, offset, &fitted))
            offset[0] = offset[1] = offset[2] = 0;
    }
    float placed[3];
    for (int a = 0; a < 3; ++a) placed[a] = static_cast<float>(top[a] + offset[a]);
    GridToCart(placed, map, snapped);
    return true;
}

}  // namespace vyr
