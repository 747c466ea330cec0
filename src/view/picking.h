#pragma once
// Picking without OpenGL: window points unprojected through the matrices and
// viewport of the last repaint (as gluUnProject does), the 3D pick along the
// line of sight and the 2D pick on the plane of the primary map's 2D slice.
namespace vyr {

class CDensityScene;

struct PickMatrices {
    double modelview[16];  // column-major, as glGetDoublev returns them
    double projection[16];
    int viewport[4];  // x, y, width, height
};

// The scene point at window point (winX, winY) and window depth winZ (0 near
// plane, 1 far plane). False when the matrices cannot be inverted.
bool UnProject(double winX, double winY, double winZ, const PickMatrices& m, double out[3]);

// Number of window depths the 3D pick samples: 0, 0.001, ... while <= 1,
// stepped in single precision.
int PickDepthCount();
// The depth of sample i.
float PickDepth(int i);

// Index of the first value strictly greater than every earlier one and than
// -1000, i.e. the nearest of equal maxima; -1 when no value exceeds -1000.
int ChooseMaximum(const float* values, int count);

// 3D picking at window point (x, wy), wy counted from the bottom: the sample of
// the highest primary-map density along the line of sight. False when no
// sample lies above -1000 (the line misses the grid): *out is then unchanged.
bool Pick3D(const CDensityScene& scene, const PickMatrices& m, double x, double wy, float out[3]);

// Where the line through a (near) and b (far) meets the plane z = z0. False
// when the line runs parallel to the plane or b lies on it.
bool IntersectPlaneZ(const double a[3], const double b[3], double z0, double out[3]);

// 2D picking: the line of sight meets the plane of the primary map's 2D slice.
// False when it does not (parallel) or no primary map is loaded.
bool Pick2D(const CDensityScene& scene, const PickMatrices& m, double x, double wy, float out[3]);

}  // namespace vyr
