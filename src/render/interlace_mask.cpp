// The stencil patterns of the interlaced stereo modes: stencil 1 on every
// second pixel row or column, drawn once per resize and used by every frame.
#include "render/gl_api.h"
#include "render/scene_renderer.h"

namespace vyr {

void SceneRenderer::BeginMask(int width, int height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit per pixel; each line runs through the centres of its pixel row
    // (column), so that every rasteriser puts it in that row and no other.
    // (A line on the pixel boundary, as at row 0, may land in the row below.)
    gluOrtho2D(0.0, width, 0.0, height);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    SelectBackBuffer();
    glEnable(GL_STENCIL_TEST);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
    glDisable(GL_DEPTH_TEST);
    glStencilFunc(GL_ALWAYS, 1, 1);
    glColor4f(1.0f, 1.0f, 1.0f, 0.0f);
}

void SceneRenderer::EndMask() {
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glFlush();
}

void SceneRenderer::MaskRows(int width, int height) {
    BeginMask(width, height);
    for (int i = 0; i < height; i += 2) {
        glLineWidth(1.0f);
        glBegin(GL_LINES);
        glVertex2f(0.0f, i + 0.5f);
        glVertex2f(static_cast<float>(width), i + 0.5f);
        glEnd();
    }
    EndMask();
}

void SceneRenderer::MaskColumns(int width, int height) {
    BeginMask(width, height);
    for (int i = 0; i < width; i += 2) {
        glLineWidth(1.0f);
        glBegin(GL_LINES);
        glVertex2f(i + 0.5f, 0.0f);
        glVertex2f(i + 0.5f, static_cast<float>(height));
        glEnd();
    }
    EndMask();
}

}  // namespace vyr
