#include "view/motion_settle.h"

#include <gtest/gtest.h>

#include <limits>

namespace vyr {
namespace {

// One step on the fake clock: an event (or none), then what the rule says.
struct Step {
    std::int64_t now;
    enum { kNone, kMove, kEnd } what;
    MotionSource source;
    bool moving;
    std::int64_t settlesIn;
};

void Play(MotionSettle& motion, std::initializer_list<Step> steps) {
    for (const Step& s : steps) {
        if (s.what == Step::kMove) motion.Moved(s.now, s.source);
        if (s.what == Step::kEnd) motion.Ended(s.source);
        EXPECT_EQ(motion.Moving(s.now), s.moving) << s.now;
        EXPECT_EQ(motion.SettlesIn(s.now), s.settlesIn) << s.now;
    }
}

TEST(MotionSettle, AMotionWithoutAnEndSettlesAfterTheSettleTime) {
    MotionSettle motion;
    EXPECT_FALSE(motion.Moving(0));
    EXPECT_EQ(motion.SettlesIn(0), 0);
    EXPECT_EQ(motion.SettleMs(), kMotionSettleMs);
    const std::int64_t t = kMotionSettleMs;
    // Wheel notches at 1000, 1050 and 1100 ms: moving until 1100 + the settle time.
    Play(motion, {
                     {1000, Step::kMove, kMotionWheel, true, t},
                     {1050, Step::kMove, kMotionWheel, true, t},
                     {1100, Step::kMove, kMotionWheel, true, t},
                     {1100 + t - 1, Step::kNone, kMotionWheel, true, 1},
                     {1100 + t, Step::kNone, kMotionWheel, false, 0},
                     {1100 + t - 1, Step::kNone, kMotionWheel, false, 0},  // over is over
                     // A held button that stopped moving settles the same way.
                     {5000, Step::kMove, kMotionDrag, true, t},
                     {5000 + t, Step::kNone, kMotionWheel, false, 0},
                 });
}

TEST(MotionSettle, TheEndOfTheInputEndsTheMotionAtOnceUnlessAnotherIsStillGoing) {
    MotionSettle motion;
    const std::int64_t t = kMotionSettleMs;
    Play(motion, {
                     // A drag released: over at once, without the settle time.
                     {1000, Step::kMove, kMotionDrag, true, t},
                     {1010, Step::kMove, kMotionDrag, true, t},
                     {1011, Step::kEnd, kMotionDrag, false, 0},
                     // A key released during a spin: the spin goes on, and
                     // ends the motion when it stops.
                     {2000, Step::kMove, kMotionSpin, true, t},
                     {2010, Step::kMove, kMotionKey, true, t},
                     {2020, Step::kEnd, kMotionKey, true, t - 10},
                     {2033, Step::kMove, kMotionSpin, true, t},
                     // A spin never settles (a late tick does not break it).
                     {2033 + t, Step::kNone, kMotionWheel, true, t},
                     {2033 + 3 * t, Step::kNone, kMotionWheel, true, t},
                     {2040 + 3 * t, Step::kEnd, kMotionSpin, false, 0},
                     // The end of an input that was not going (a click without
                     // a drag, a key released after a wheel) ends nothing.
                     {3000, Step::kMove, kMotionWheel, true, t},
                     {3001, Step::kEnd, kMotionDrag, true, t - 1},
                     {3000 + t, Step::kNone, kMotionWheel, false, 0},
                     // A key whose release never came (the focus went) is
                     // forgotten when its motion settles: a later drag's
                     // release ends at once.
                     {4000, Step::kMove, kMotionKey, true, t},
                     {4000 + t, Step::kNone, kMotionWheel, false, 0},
                     {5000, Step::kMove, kMotionDrag, true, t},
                     {5001, Step::kEnd, kMotionDrag, false, 0},
                     // A scroll gesture ends with its end phase; one whose end
                     // never came settles like a wheel.
                     {6000, Step::kMove, kMotionScroll, true, t},
                     {6016, Step::kMove, kMotionScroll, true, t},
                     {6020, Step::kEnd, kMotionScroll, false, 0},
                     {7000, Step::kMove, kMotionScroll, true, t},
                     {7000 + t, Step::kNone, kMotionWheel, false, 0},
                 });
}

TEST(MotionSettle, TheSettleTimeLeavesRoomForOneRestFrameWithinItsBounds) {
    struct Case {
        double restMs;
        std::int64_t settleMs;
    };
    // 150 ms for settle + rest frame, the settle time from 50 to 100 ms.
    const Case cases[] = {
        {0.0, 100},
        {49.0, 100},
        {70.0, 80},
        {99.5, 50},
        {90.4, 59},
        {132.0, 50},
        {900.0, 50},
        {std::numeric_limits<double>::quiet_NaN(), 50},
        {std::numeric_limits<double>::infinity(), 50},
        {-1e300, 100},
    };
    for (const Case& c : cases) {
        MotionSettle motion;
        motion.RestFrameTook(c.restMs);
        EXPECT_EQ(motion.SettleMs(), c.settleMs) << c.restMs;
        motion.Moved(1000);
        EXPECT_TRUE(motion.Moving(1000 + c.settleMs - 1)) << c.restMs;
        EXPECT_FALSE(motion.Moving(1000 + c.settleMs)) << c.restMs;
    }
    static_assert(kMinMotionSettleMs > 40, "bridges key repeat and the 33 ms spin timer");
    static_assert(kMaxMotionSettleMs <= kRestPictureMs, "the settle time alone keeps in time");
}

}  // namespace
}  // namespace vyr
