#pragma once
// How coarse the moving picture is: it draws every stride-th contour slice of
// each direction, every second at least. Software rendering spends most of a
// frame on the lines' pixels, so only fewer lines make a frame faster; the
// stride follows the time of the last moving frame to keep within the budget.
namespace vyr {

inline constexpr int kMinMovingStride = 2;
inline constexpr int kMaxMovingStride = 6;
inline constexpr double kMovingFrameBudgetMs = 33.0;  // about 30 frames a second

// The stride of the next moving frame after one drawn at `stride` took
// `frameMs`: the smallest stride whose estimated frame (the time scaled by
// stride / new stride) keeps within the budget, at most kMaxMovingStride. A
// finer stride is taken only with a fifth of the budget to spare, so that a
// frame time near the budget does not switch back and forth.
inline int NextMovingStride(int stride, double frameMs) {
    if (stride < kMinMovingStride || stride > kMaxMovingStride) stride = kMinMovingStride;
    const double full = frameMs * stride;  // the time of all slices, estimated
    for (int s = kMinMovingStride; s < kMaxMovingStride; ++s) {
        const double budget = s < stride ? 0.8 * kMovingFrameBudgetMs : kMovingFrameBudgetMs;
        if (full / s <= budget) return s;
    }
    return kMaxMovingStride;
}

}  // namespace vyr
