#pragma once
// The program's version: CMake's project version, passed in as VYR_VERSION.

namespace vyr {

inline constexpr const char kVersion[] = VYR_VERSION;
// The version line of the About box.
inline constexpr const char kVersionText[] = "Vyr Version " VYR_VERSION;

}  // namespace vyr
