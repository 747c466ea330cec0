#include "view/moving_stride.h"

#include <gtest/gtest.h>

namespace vyr {
namespace {

TEST(MovingStride, FollowsTheLastMovingFrameWithinTheBudget) {
    struct Case {
        int stride;
        double frameMs;
        int next;
    };
    // Budget 33 ms (26.4 ms to take a finer stride): at stride 2 a 34 ms
    // frame estimates 68 ms for all slices, 22.7 ms at stride 3.
    const Case cases[] = {
        {2, 10, 2}, {2, 33, 2}, {2, 34, 3},  {2, 49.5, 3}, {2, 50, 4}, {2, 500, 6}, {3, 18, 3},
        {3, 17, 2}, {6, 10, 3}, {6, 100, 6}, {0, 10, 2},   {9, 10, 2},  // a stride out of range
                                                                        // counts as 2
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextMovingStride(c.stride, c.frameMs), c.next) << c.stride << " " << c.frameMs;
}

}  // namespace
}  // namespace vyr
