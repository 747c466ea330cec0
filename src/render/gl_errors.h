#pragma once
#include <string>

namespace vyr {

// Reads one OpenGL error flag. Returns "" when none is set, else the text
// "OpenGl Error: <GLU description>\n Error location: <location>" (at most 255 characters).
std::string CheckGLErrorText(const char* location);

}  // namespace vyr
