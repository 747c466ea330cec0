/*
 * Each call reads the current context directly through glGet. Nothing is cached, so the result
 * always reflects whichever context and matrix mode are current at the call.
 */
#include "render/gl_state.h"

#include "render/gl_api.h"

namespace vyr {

int CurrentStencilBits() {
    GLint bits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &bits);
    return bits;
}

void ReadCurrentMatrices(double modelView[16], double projection[16], int viewport[4]) {
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
}

}  // namespace vyr
