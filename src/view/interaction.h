#pragma once
// Mouse, keyboard, wheel and timer handling of the view on its ViewState:
// the arithmetic of the handlers without any window. Each returns whether the
// view must be repainted.
#include "view/view_state.h"

namespace vyr::interaction {

// The keys that move the scene; every other key is kOther.
enum class ViewKey { kHome, kLeft, kRight, kUp, kDown, kA, kZ, kOther };

constexpr float kKeyStep = 0.5f;   // eye-space units per key press
constexpr float kWheelIn = 1.1f;   // zoom factor of a wheel step away from the user
constexpr float kWheelOut = 0.9f;  // of any other wheel step

// Window point (client pixels, y from the top) normalised to -1 .. 1 over the
// stored viewport size, y upward.
void NormalizePoint(const ViewState& v, int x, int y, float* nx, float* ny);

// Left button pressed at (x, y); Shift held decides a zoom drag.
void LButtonDown(ViewState& v, int x, int y, bool shift);
void LButtonUp(ViewState& v);
// Pointer moved to (x, y): zooms in a zoom drag, rotates in a rotating drag.
bool MouseMove(ViewState& v, int x, int y);
// One wheel message. True when it repaints at once (animation off).
bool MouseWheel(ViewState& v, int delta);
// One timer tick: continues the last rotation increment while animation is on.
bool TimerTick(ViewState& v);
// Whether the next timer tick turns the scene: animation on, a rotation
// increment kept from a drag, and no zoom drag going on.
bool Spins(const ViewState& v);
// Moves the scene along the screen axes (through the inverse rotation), or
// back to the origin on Home. kOther changes nothing and returns false.
bool KeyDown(ViewState& v, ViewKey key);
// Composes the last increment into the rotation unless zooming or unmoved.
void ApplySpin(ViewState& v);

}  // namespace vyr::interaction
