// Text over the scene: atom labels and the legend, drawn in window pixels.
#include <algorithm>
#include <cmath>

#include "model/scene.h"
#include "render/gl_api.h"
#include "render/scene_renderer.h"
#include "structure/atom_labels.h"
#include "view/legend.h"

namespace vyr {

namespace {

constexpr int kTextPixels = 14;   // font size of labels and legend
constexpr int kLabelGap = 8;      // from an atom's centre to its label, pixels
constexpr int kLegendMargin = 8;  // from the window's corner to the legend box
constexpr int kLegendPadding = 6;
constexpr int kSwatchSide = 12;
constexpr int kSwatchGap = 6;  // between a swatch and its text
constexpr float kFrameGrey = 0.7f;

// White text on a dark background, black on a light one.
void TextColorFor(const float background[3], float color[3]) {
    const float luminance =
        0.299f * background[0] + 0.587f * background[1] + 0.114f * background[2];
    const float v = luminance > 0.5f ? 0.0f : 1.0f;
    color[0] = color[1] = color[2] = v;
}

}  // namespace

void SceneRenderer::DrawOverlays(const ViewState& view) {
    if (m_scene.m_bMapLoaded == 0) return;
    const bool labels = view.m_bAtomLabels && m_scene.m_bMoleculeVisible != 0;
    if (!labels && !view.m_bLegend) return;
    if (!m_text.IsOpen() && m_textError.empty()) {
        m_textError = m_text.Open(DefaultFontFile(), kTextPixels);
        if (!m_textError.empty()) m_textError = "cannot draw text: " + m_textError;
    }
    if (!m_text.IsOpen()) {
        m_pendingTextError = m_textError;
        return;
    }
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    if (labels) DrawAtomLabels();
    if (view.m_bLegend) {
        // The legend is placed in window pixels: shifted into a side-by-side half.
        m_iTextShiftX = m_iOverlayX;
        DrawLegend(view.m_iWidth, view.m_iHeight);
        m_iTextShiftX = 0;
    }
    glPopClientAttrib();
    glPopAttrib();
}

void SceneRenderer::DrawAtomLabels() {
    GLdouble model[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    float color[3];
    TextColorFor(m_scene.m_fBackground, color);
    const AtomList& atoms = m_scene.m_Model[0].m_Structure;
    for (int a = 0; a < atoms.m_iNatoms; ++a) {
        const float* c = atoms.m_Atom[a].fCart;
        GLdouble wx = 0, wy = 0, wz = 0;
        if (gluProject(c[0], c[1], c[2], model, projection, viewport, &wx, &wy, &wz) != GL_TRUE)
            continue;
        if (!(wz >= 0 && wz <= 1)) continue;  // in front of the near or behind the far plane
        const TextBitmap text = m_text.Render(AtomLabel(atoms.m_Atom[a]));
        DrawText(text, static_cast<int>(std::lround(wx)) + kLabelGap,
                 static_cast<int>(std::lround(wy)) - text.height / 2, color);
    }
}

void SceneRenderer::DrawLegend(int width, int height) {
    const std::vector<LegendMap> entries = LegendEntries(m_scene);
    if (entries.empty()) return;
    struct Line {
        TextBitmap text;
        const float* swatch;  // nullptr: a file-name line
    };
    std::vector<Line> lines;
    for (const LegendMap& map : entries) {
        lines.push_back({m_text.Render(map.name), nullptr});
        for (const LegendLevel& level : map.levels)
            lines.push_back({m_text.Render(level.text), level.color});
    }
    const int lineHeight = m_text.LineHeight();
    int boxWidth = 0;
    for (const Line& line : lines) {
        const int indent = line.swatch != nullptr ? kSwatchSide + kSwatchGap : 0;
        boxWidth = std::max(boxWidth, indent + line.text.width);
    }
    boxWidth += 2 * kLegendPadding;
    const int boxHeight = static_cast<int>(lines.size()) * lineHeight + 2 * kLegendPadding;
    const int left = kLegendMargin, top = height - kLegendMargin;
    const int bottom = top - boxHeight, right = left + boxWidth;

    // Window pixels: one unit per pixel, origin at the bottom left.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    // The box: the background colour under a grey frame, so contours do not
    // run through the text.
    glColor3fv(m_scene.m_fBackground);
    glRecti(left, bottom, right, top);
    glColor3f(kFrameGrey, kFrameGrey, kFrameGrey);
    glBegin(GL_LINE_LOOP);
    glVertex2f(left + 0.5f, bottom + 0.5f);
    glVertex2f(right - 0.5f, bottom + 0.5f);
    glVertex2f(right - 0.5f, top - 0.5f);
    glVertex2f(left + 0.5f, top - 0.5f);
    glEnd();

    float textColor[3];
    TextColorFor(m_scene.m_fBackground, textColor);
    int y = top - kLegendPadding;
    for (const Line& line : lines) {
        y -= lineHeight;
        int x = left + kLegendPadding;
        if (line.swatch != nullptr) {
            // The level's colour exactly as its contours are drawn.
            const int swatchBottom = y + (lineHeight - kSwatchSide) / 2;
            glColor3fv(line.swatch);
            glRecti(x, swatchBottom, x + kSwatchSide, swatchBottom + kSwatchSide);
            x += kSwatchSide + kSwatchGap;
        }
        DrawText(line.text, x, y, textColor);
    }

    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void SceneRenderer::DrawText(const TextBitmap& text, int x, int y, const float color[3]) {
    if (text.width <= 0 || text.height <= 0) return;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(text.width) * text.height * 4);
    const auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    for (std::size_t p = 0; p < text.coverage.size(); ++p) {
        rgba[4 * p] = byte(color[0]);
        rgba[4 * p + 1] = byte(color[1]);
        rgba[4 * p + 2] = byte(color[2]);
        rgba[4 * p + 3] = text.coverage[p];
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glWindowPos2i(x + m_iTextShiftX, y);
    glDrawPixels(text.width, text.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glDisable(GL_BLEND);
}

}  // namespace vyr
