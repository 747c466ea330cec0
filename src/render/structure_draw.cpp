// The structure model, picked and found peaks, 3D cursor and unit cell in immediate mode.
#include "model/scene.h"
#include "render/gl_api.h"
#include "render/scene_renderer.h"

namespace vyr {

namespace {

// Creates the quadric on first use and stores it through the caller's pointer, so each draw
// routine reuses its own quadric on every later frame. If gluNewQuadric fails, null is returned
// and the next call tries again.
GLUquadric* Quadric(GLUquadric*& quadric) {
    if (quadric == nullptr) {
        quadric = gluNewQuadric();
        if (quadric != nullptr) {
            gluQuadricDrawStyle(quadric, GLU_FILL);
            gluQuadricNormals(quadric, GLU_SMOOTH);
            gluQuadricOrientation(quadric, GLU_OUTSIDE);
        }
    }
    return quadric;
}

// Slices and stacks alike.
void Sphere(GLUquadric* quadric, const float centre[3], double radius, GLint slices) {
    // The push and pop keep this translation local to one sphere, so the spheres in a loop all
    // start from the caller's modelview. With a null quadric nothing is drawn, but the matrix
    // stack stays balanced.
    glPushMatrix();
    glTranslatef(centre[0], centre[1], centre[2]);
    if (quadric != nullptr) gluSphere(quadric, radius, slices, slices);
    glPopMatrix();
}

}  // namespace

// Gives front faces a white specular highlight with shininess 50. This state stays in force for
// everything drawn until it is changed again.
void SceneRenderer::SetSphereMaterial() {
    const GLfloat specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    const GLfloat shininess[1] = {50.0f};
    glMaterialfv(GL_FRONT, GL_SHININESS, shininess);
}

// The material and the quadric are set up even when the cursor is hidden and nothing is drawn.
void SceneRenderer::DrawCursor() {
    SetSphereMaterial();
    GLUquadric* quadric = Quadric(m_cursorQuadric);
    if (m_scene.m_bCursorShown == 0) return;
    const float x = m_scene.m_fCursor[0], y = m_scene.m_fCursor[1], z = m_scene.m_fCursor[2];
    const float half = 0.6f;
    // Lighting is turned off so the three axis lines draw in flat white. Each line spans 1.2
    // units, 0.6 on each side of the cursor.
    glDisable(GL_LIGHTING);
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_LINES);
    glVertex3f(x - half, y, z);
    glVertex3f(x + half, y, z);
    glEnd();
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_LINES);
    glVertex3f(x, y - half, z);
    glVertex3f(x, y + half, z);
    glEnd();
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_LINES);
    glVertex3f(x, y, z + half);
    glVertex3f(x, y, z - half);
    glEnd();
    // Lighting goes back on before the sphere so that the sphere is shaded with the material set
    // above.
    glEnable(GL_LIGHTING);
    glColor3f(0.9f, 0.7f, 0.2f);
    Sphere(quadric, m_scene.m_fCursor, 0.22, m_iSphereSlices);
}

void SceneRenderer::DrawPeaks() {
    SetSphereMaterial();
    GLUquadric* quadric = Quadric(m_peakQuadric);
    const AtomList& peaks = m_scene.m_Peaks;
    // Every peak is drawn in the same yellow at radius 0.2; only the first m_iNatoms records of
    // the list are read.
    for (int p = 0; p < peaks.m_iNatoms; ++p) {
        glColor3f(1.0f, 1.0f, 0.0f);
        Sphere(quadric, peaks.m_Atom[p].fCart, 0.2, m_iSphereSlices);
    }
}

void SceneRenderer::DrawFoundPeaks() {
    SetSphereMaterial();
    GLUquadric* quadric = Quadric(m_foundPeakQuadric);
    for (const FoundPeak& peak : m_scene.m_FoundPeaks) {
        // The colour is chosen per peak by its kind, so minima and maxima can be told apart.
        glColor3fv(peak.minimum ? kFoundMinimumColor : kFoundMaximumColor);
        Sphere(quadric, peak.cart, kFoundPeakRadius, m_iSphereSlices);
    }
}

// Draws only the bonds of model 0, all inside one GL_LINES batch, so each bond is exactly one pair
// of vertices.
void SceneRenderer::DrawBonds() {
    const AtomList& structure = m_scene.m_Model[0].m_Structure;
    glColor3f(0.8f, 0.8f, 0.8f);
    glBegin(GL_LINES);
    for (int b = 0; b < structure.m_iNbonds; ++b) {
        const BondRecord& bond = structure.m_Bond[b];
        // Indices come from the bond search; a record outside the atom list is skipped.
        if (bond.iAtom1 < 0 || bond.iAtom2 < 0 || bond.iAtom1 >= structure.m_iNatoms ||
            bond.iAtom2 >= structure.m_iNatoms)
            continue;
        glVertex3fv(structure.m_Atom[bond.iAtom1].fCart);
        glVertex3fv(structure.m_Atom[bond.iAtom2].fCart);
    }
    glEnd();
}

// Both symbol characters must match, blank included. "C " matches carbon, but "Cl" does not and
// gets the grey fallback. Any element missing from the table is drawn in grey 0.4.
void SceneRenderer::SetAtomColor(const char symbol[2]) {
    struct ElementColour {
        char symbol[2];
        float rgb[3];
    };
    static constexpr ElementColour kColours[] = {
        {{'C', ' '}, {0.7f, 0.7f, 0.7f}}, {{'H', ' '}, {0.7f, 0.7f, 1.0f}},
        {{'N', ' '}, {0.0f, 0.0f, 0.8f}}, {{'O', ' '}, {0.8f, 0.0f, 0.0f}},
        {{'S', ' '}, {0.8f, 0.8f, 0.0f}},
    };
    for (const ElementColour& c : kColours) {
        if (symbol[0] == c.symbol[0] && symbol[1] == c.symbol[1]) {
            glColor3fv(c.rgb);
            return;
        }
    }
    glColor3f(0.4f, 0.4f, 0.4f);
}

void SceneRenderer::DrawAtoms() {
    SetSphereMaterial();
    GLUquadric* quadric = Quadric(m_atomQuadric);
    const AtomList& structure = m_scene.m_Model[0].m_Structure;
    for (int a = 0; a < structure.m_iNatoms; ++a) {
        const AtomRecord& atom = structure.m_Atom[a];
        SetAtomColor(atom.szSymbol);
        const bool hydrogen = atom.szSymbol[0] == 'H' && atom.szSymbol[1] == ' ';
        // Hydrogen is drawn at half the radius of the other atoms: 0.1 against 0.2.
        Sphere(quadric, atom.fCart, hydrogen ? 0.1 : 0.2, m_iSphereSlices);
    }
}

// The corners must be ordered so that 0..3 and 4..7 each trace one face around its edge, with
// corner c joined to corner c + 4. The line width is doubled for the cell and then set back to
// m_fLineScale.
void SceneRenderer::DrawUnitCell() {
    const float(*corner)[3] = m_scene.m_fCellCorner;
    glColor3f(0.7f, 0.7f, 0.7f);
    glLineWidth(2.0f * m_fLineScale);
    glBegin(GL_LINE_LOOP);
    for (int c = 0; c < 4; ++c) glVertex3fv(corner[c]);
    glEnd();
    glBegin(GL_LINE_LOOP);
    for (int c = 4; c < 8; ++c) glVertex3fv(corner[c]);
    glEnd();
    glBegin(GL_LINES);
    for (int c = 0; c < 4; ++c) {
        glVertex3fv(corner[c]);
        glVertex3fv(corner[c + 4]);
    }
    glEnd();
    glLineWidth(m_fLineScale);
}

}  // namespace vyr
