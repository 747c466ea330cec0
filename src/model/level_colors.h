#pragma once
// The colours of the contour levels, RGB from 0 to 1, per map (primary,
// secondary) and level. The screen, the level dialogs' swatches and the
// toolbar's level icons show these; the shipped POV-Ray header declares the
// same as Map{m}Level{l}Color (a test compares the two).

namespace vyr {

inline constexpr float kLevelColors[2][3][3] = {
    {{0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}},  // primary: green, blue, red
    {{1.0f, 1.0f, 0.0f},
     {0.0f, 1.0f, 1.0f},
     {1.0f, 0.0f, 1.0f}},  // secondary: yellow, cyan, magenta
};

}  // namespace vyr
