#pragma once
// Whether the view counts as moving. Every motion event (drag, wheel, key,
// spin, scroll gesture) starts or prolongs the motion. Where the input says
// that it has ended (the button released after a drag, a key released, the
// spin stopped, the gesture's end phase) the motion is over at once; otherwise (a wheel, a held
// button that stopped moving) once the settle time has passed without an event. A spin turns the
// view on every timer tick while it goes: it never settles, it only ends. Times are the caller's
// clock in milliseconds, so that the rule runs the same on a window's timer and on a test's fake
// clock.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vyr {

// The full picture is due this long after the motion stops: the settle time
// plus one rest frame.
inline constexpr double kRestPictureMs = 150.0;
// The settle time before the first rest frame has been timed.
inline constexpr std::int64_t kMotionSettleMs = 80;
// The settle time's bounds. At least the gap between the events of one
// motion: key repeat (25 to 30 a second, 33 to 40 ms) and the spin timer
// (33 ms) with a few milliseconds of a late event loop to spare, so that a
// held key or a spin is not broken by rest frames. At most long enough to
// bridge the notches of a wheel turned ten times a second, and short enough
// that on a small map the full picture is back well within kRestPictureMs.
inline constexpr std::int64_t kMinMotionSettleMs = 50;
inline constexpr std::int64_t kMaxMotionSettleMs = 100;

// The inputs whose end the window sees, as bits: while one of them is still
// going the end of another does not end the motion (a key released during
// a spin). A wheel has no end; a scroll gesture (a touchpad on a platform
// that reports scroll phases) has.
enum MotionSource : unsigned {
    kMotionWheel = 0,
    kMotionDrag = 1,
    kMotionKey = 2,
    kMotionSpin = 4,
    kMotionScroll = 8,
};

class MotionSettle {
  public:
    // A motion event of `source` at `now`.
    void Moved(std::int64_t now, MotionSource source = kMotionWheel) {
        m_bMoving = true;
        m_lastMotion = now;
        m_going |= source;
    }
    // The input of `source` has ended: the motion is over at once unless
    // another input with an end is still going. Nothing for an input that
    // was not going.
    void Ended(MotionSource source) {
        if ((m_going & source) == 0) return;
        m_going &= ~static_cast<unsigned>(source);
        if (m_going == 0) m_bMoving = false;
    }
    // Whether the view still moves at `now`; once the settle time has passed
    // since the last motion event the motion is over (and stays over).
    bool Moving(std::int64_t now) {
        const bool spins = (m_going & kMotionSpin) != 0;
        if (m_bMoving && !spins && now - m_lastMotion >= m_settleMs) m_bMoving = false;
        if (!m_bMoving) m_going = 0;
        return m_bMoving;
    }
    // Milliseconds from `now` until the motion settles; 0 when it is over.
    // A spin past its settle time: look again one settle time later.
    std::int64_t SettlesIn(std::int64_t now) {
        if (!Moving(now)) return 0;
        const std::int64_t left = m_lastMotion + m_settleMs - now;
        return left > 0 ? left : m_settleMs;
    }
    // A rest frame took `ms`: the next settle time is what remains of
    // kRestPictureMs after one such frame, within the bounds.
    void RestFrameTook(double ms) {
        const double left = std::isfinite(ms) ? kRestPictureMs - ms : 0.0;
        m_settleMs = static_cast<std::int64_t>(
            std::floor(std::clamp(left, static_cast<double>(kMinMotionSettleMs),
                                  static_cast<double>(kMaxMotionSettleMs))));
    }
    std::int64_t SettleMs() const { return m_settleMs; }

  private:
    bool m_bMoving = false;
    std::int64_t m_lastMotion = 0;
    std::int64_t m_settleMs = kMotionSettleMs;
    unsigned m_going = 0;  // MotionSource bits of the inputs still going
};

}  // namespace vyr
