#pragma once
// Queries of the current OpenGL context's state, for callers that must not
// include an OpenGL header themselves.

namespace vyr {

// Stencil bits of the bound framebuffer.
int CurrentStencilBits();

// The current modelview and projection matrices (column-major) and viewport.
void ReadCurrentMatrices(double modelView[16], double projection[16], int viewport[4]);

}  // namespace vyr
