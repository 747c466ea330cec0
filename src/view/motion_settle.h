#pragma once
// Whether the view counts as moving: every motion event (drag, wheel, key,
// spin) starts or prolongs the motion, and it is over once kMotionSettleMs
// have passed without one. Times are the caller's clock in milliseconds, so
// that the rule runs the same on a window's timer and on a test's fake clock.
#include <cstdint>

namespace vyr {

// Short enough that the rest picture (one full frame more) is back within
// 150 ms of the last event, long enough to bridge the gaps between the
// events of one drag, key repeat (30 a second) and the spin timer (33 ms).
inline constexpr std::int64_t kMotionSettleMs = 80;

class MotionSettle {
  public:
    // A motion event at `now`.
    void Moved(std::int64_t now) {
        m_bMoving = true;
        m_lastMotion = now;
    }
    // Whether the view still moves at `now`; once the settle time has passed
    // since the last motion event the motion is over (and stays over).
    bool Moving(std::int64_t now) {
        if (m_bMoving && now - m_lastMotion >= kMotionSettleMs) m_bMoving = false;
        return m_bMoving;
    }
    // Milliseconds from `now` until the motion is over; 0 when it is.
    std::int64_t SettlesIn(std::int64_t now) {
        return Moving(now) ? m_lastMotion + kMotionSettleMs - now : 0;
    }

  private:
    bool m_bMoving = false;
    std::int64_t m_lastMotion = 0;
};

}  // namespace vyr
