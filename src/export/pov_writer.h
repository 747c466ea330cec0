#pragma once
// POV-Ray scene export: a copy of the user's header followed by the scene's
// objects as one union, transformed by the view's modelview matrix.
#include <string>

#include "export/pov_header.h"
#include "export/text_out.h"
#include "model/result.h"

namespace vyr {

class CDensityScene;

// File name of the header, looked up among the program's data folders.
inline constexpr const char* kPovHeaderName = "Vyr_POVray_head.def";

// Writes the POV-Ray file `outPath`: the header `headerPath` (an empty path
// means kPovHeaderName from the data folders) up to its "//END OF FILE" line,
// then the generated part. `modelview` holds the 16 floats of the OpenGL
// modelview matrix in OpenGL's column order. The header is opened before the
// output is created, and the output replaces `outPath` only when complete: on
// any failure an existing file stays as it was and no file is left behind.
// A scene with a position or matrix entry that is not finite is refused.
Result WritePovScene(const CDensityScene& scene, const float modelview[16],
                     const std::string& headerPath, const std::string& outPath);

// The header WritePovScene copies: `headerPath`, or kPovHeaderName from the
// data folders when it is empty.
std::string PovHeaderPath(const std::string& headerPath);
// That header can be opened for reading; fails with the cause, naming the
// data folders searched when the header is the program's own.
Result CheckPovHeader(const std::string& headerPath);

// Why the scene cannot be written without a number that is not finite (the
// first such object: "atom 3", "peak 1", ...), or "" when it can.
std::string NonFinitePovObject(const CDensityScene& scene, const float modelview[16]);

// The generated part: the two unions, the steps below, the matrix and the
// closing lines.
void WritePovBody(const CDensityScene& scene, const float modelview[16], TextOut& out);

void WritePovPeaks(const CDensityScene& scene, TextOut& out);
void WritePovBonds(const CDensityScene& scene, TextOut& out);
void WritePovAtoms(const CDensityScene& scene, TextOut& out);
void WritePovUnitCell(const CDensityScene& scene, TextOut& out);
void WritePovContours(const CDensityScene& scene, TextOut& out);
void WritePov2DMaps(const CDensityScene& scene, TextOut& out);
void WritePovMatrix(const float modelview[16], TextOut& out);
// One cylinder line from p0 to p1 with the named radius; nothing when the two
// points are 0.001 or less apart.
void WritePovCylinder(const float p0[3], const float p1[3], const char* radius, TextOut& out);

}  // namespace vyr
