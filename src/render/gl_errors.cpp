/*
 * Turns one pending OpenGL error flag into a located message, or returns an empty string when no
 * flag is set.
 */
#include "render/gl_errors.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>

namespace vyr {

std::string CheckGLErrorText(const char* location) {
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) return {};
    const GLubyte* description = gluErrorString(error);
    char buffer[256];
    // snprintf truncates the message to fit the 256-byte buffer, so a long location is cut off at
    // the end.
    std::snprintf(buffer, sizeof buffer, "OpenGl Error: %s\n Error location: %s",
                  description ? reinterpret_cast<const char*>(description) : "unknown", location);
    return buffer;
}

}  // namespace vyr
