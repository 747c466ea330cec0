#pragma once
// The pictures of the toolbar buttons (16 x 15) and of the About box, drawn
// with QPainter.
#include <QIcon>
#include <QPixmap>

namespace vyr {

constexpr int kButtonWidth = 16;
constexpr int kButtonHeight = 15;

// The button picture of a command; a null icon for a command without a button.
QIcon ButtonIcon(int commandId);
// The program's picture: contour rings of a density peak (About box, window icon).
QPixmap ProgramPicture(int size);

}  // namespace vyr
