#pragma once
// Status-bar lines for a found peak and for the 3D cursor on a map.
#include <QString>

#include "model/map_model.h"
#include "structure/peak_search.h"

class QWidget;

namespace vyr {

// "Peak 3  x 0.12345 y 0.23456 z 0.34567  height 1.234 (5.67 σ)  nearest C12 1.234 Å";
// the nearest-atom part only when the model has atoms.
QString PeakReadout(const FoundPeak& peak, const AtomList& atoms);
// "Cursor  x … y … z …  density 1.234 (5.67 σ)": fractional position and the
// fitted value of `map` at the Cartesian point.
QString CursorReadout(const DensityMap& map, const float cart[3]);
// Shows the line in the status bar of the main window holding `widget`.
void ShowStatusLine(QWidget* widget, const QString& text);

}  // namespace vyr
