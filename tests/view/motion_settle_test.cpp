#include "view/motion_settle.h"

#include <gtest/gtest.h>

namespace vyr {
namespace {

TEST(MotionSettle, EveryMotionEventProlongsTheMotionUntilTheSettleTimePasses) {
    MotionSettle motion;
    EXPECT_FALSE(motion.Moving(0));
    EXPECT_EQ(motion.SettlesIn(0), 0);
    // Events at 1000, 1050 and 1100 ms: moving until 1100 + the settle time.
    struct Step {
        std::int64_t now;
        bool event, moving;
        std::int64_t settlesIn;
    };
    const Step steps[] = {
        {1000, true, true, kMotionSettleMs},
        {1050, true, true, kMotionSettleMs},
        {1100, true, true, kMotionSettleMs},
        {1100 + kMotionSettleMs - 1, false, true, 1},
        {1100 + kMotionSettleMs, false, false, 0},
        {1100 + kMotionSettleMs - 1, false, false, 0},  // over is over
        {5000, true, true, kMotionSettleMs},
        {5000 + 10 * kMotionSettleMs, false, false, 0},
    };
    for (const Step& s : steps) {
        if (s.event) motion.Moved(s.now);
        EXPECT_EQ(motion.Moving(s.now), s.moving) << s.now;
        EXPECT_EQ(motion.SettlesIn(s.now), s.settlesIn) << s.now;
    }
    static_assert(kMotionSettleMs <= 150, "the rest picture is back within 150 ms");
}

}  // namespace
}  // namespace vyr
