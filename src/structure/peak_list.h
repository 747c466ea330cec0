#pragma once
// The peak commands on the scene's peak list.

namespace vyr {

class CDensityScene;

// True while a picked cursor is shown and the list has room for it.
bool CanAddPeak(const CDensityScene& scene);
// Appends the cursor position as a new peak and hides the cursor. A full list
// (MAXATOMS peaks) refuses: nothing changes and the result is false.
bool AddPeak(CDensityScene& scene);
// Appends a peak at the Cartesian point `cart`; the cursor is left alone. A
// full list refuses as AddPeak does.
bool AddPeakAt(CDensityScene& scene, const float cart[3]);
// Empties the list; the records stay, the count alone says what is valid.
void ClearPeaks(CDensityScene& scene);
// True while the list holds a peak ("Clear peak list", "Save peak list").
bool HasPeaks(const CDensityScene& scene);

}  // namespace vyr
