// The contour "display lists" of the scene as vertex buffers: one buffer of
// GL_LINES vertices per map, kind and level, replayed on every frame. A newer
// generation of the store uploads only the shown lists whose revision the
// buffer does not hold yet (a level change rewrites few lists; hiding a level
// keeps its buffer for when it is shown again). The store's segments are
// already pairs of points, so each level list uploads as it lies. While the
// view moves, every second slice of each direction is drawn from the same
// buffers (every second at least, coarser when a moving frame takes too long).
#include "contour/tracer.h"
#include "model/geometry.h"
#include "model/scene.h"
#include "render/gl_api.h"
#include "render/scene_renderer.h"
#include "view/picture_options.h"

namespace vyr {

namespace {

constexpr int k3D = 0;  // "list 2": the 3D contours, visible levels only
constexpr int k2D = 1;  // "list 3": the 2D maps with their frames

// The vertex ranges of every stride-th slice (0, stride, 2 stride, ...) in
// each direction of a 3D list; slices without segments are left out.
void MovingRanges(const ContourSet& set, int level, int stride, std::vector<int>* first,
                  std::vector<int>* count) {
    first->clear();
    count->clear();
    const std::vector<std::uint32_t>& starts = set.m_sliceStart[level];
    if (starts.empty()) return;
    std::size_t slice = 0;
    for (int dir = 0; dir < 3; ++dir) {
        for (int at = 0; at < set.m_iSlices[dir]; ++at, ++slice) {
            const std::uint32_t n = starts[slice + 1] - starts[slice];
            if (at % stride != 0 || n == 0) continue;
            first->push_back(static_cast<int>(2 * starts[slice]));
            count->push_back(static_cast<int>(2 * n));
        }
    }
}

}  // namespace

std::string SceneRenderer::RebuildContours() {
    const BuildResult built = BuildContours(m_scene);
    // After an overflow the lists keep what fitted; that part is still shown.
    CompileContourLists();
    return OverflowText(built);
}

void SceneRenderer::CompileContourLists() {
    if (!m_bBuffersMade) {
        glGenBuffers(12, &m_buffers[0][0][0]);
        m_bBuffersMade = true;
    }
    const ContourStore& store = m_scene.m_Contours;
    m_uploadedGeneration = store.m_generation;
    for (int m = 0; m < 2; ++m) {
        const DensityMap& map = m_scene.m_Model[m].m_Map;
        const bool shown2D = map.m_b2DMapShown != 0;
        for (int level = 0; level < 3; ++level) {
            UploadList(k3D, m, level, store.m_contours3D[m], map.m_bLevelVisible[level] != 0);
            UploadList(k2D, m, level, store.m_contours2D[m], shown2D);
        }
        m_bFrameShown[m] = shown2D;
        if (!shown2D) continue;
        // The frame spans the whole grid in the plane of the slice.
        const float h = static_cast<float>(map.m_i2DMapHeight);
        const float nx = static_cast<float>(map.m_iNx - 1), ny = static_cast<float>(map.m_iNy - 1);
        const float corners[4][3] = {{0, 0, h}, {nx, 0, h}, {nx, ny, h}, {0, ny, h}};
        for (int c = 0; c < 4; ++c) GridToCart(corners[c], map, m_frame[m][c]);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    MakeMovingRanges();
}

void SceneRenderer::UploadList(int list, int m, int level, const ContourSet& set, bool shown) {
    BufferState& state = m_bufferState[list][m][level];
    const std::uint32_t n = set.m_iNcontourlines[level];
    m_vertexCount[list][m][level] = shown ? 2 * n : 0;
    if (!shown || state.revision == set.m_revision[level]) return;
    const std::size_t bytes = std::size_t{n} * sizeof(ContourSegment);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffers[list][m][level]);
    // Storage the list fits is rewritten in place, which costs less than
    // allocating anew; a list needing at most half of it gets storage of its
    // own size instead, as the store's lists give back a surplus.
    if (bytes <= state.bytes && bytes > state.bytes / 2) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), set.m_segments[level]);
    } else {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), set.m_segments[level],
                     GL_STATIC_DRAW);
        state.bytes = bytes;
    }
    state.revision = set.m_revision[level];
    ++m_iListUploads;
}

void SceneRenderer::MakeMovingRanges() {
    for (int m = 0; m < 2; ++m)
        for (int level = 0; level < 3; ++level) {
            // A list uploaded empty (a hidden level) has nothing to draw either way.
            const ContourSet& set = m_scene.m_Contours.m_contours3D[m];
            if (m_vertexCount[k3D][m][level] == 0) {
                m_movingFirst[m][level].clear();
                m_movingCount[m][level].clear();
                continue;
            }
            MovingRanges(set, level, m_iMovingStride, &m_movingFirst[m][level],
                         &m_movingCount[m][level]);
        }
}

void SceneRenderer::SetMovingStride(int stride) {
    if (stride == m_iMovingStride) return;
    m_iMovingStride = stride;
    if (m_bBuffersMade) MakeMovingRanges();
}

unsigned long long SceneRenderer::UploadedSegments() const {
    unsigned long long total = 0;
    for (const auto& list : m_vertexCount)
        for (const auto& map : list)
            for (unsigned int count : map) total += count / 2;
    return total;
}

void SceneRenderer::DrawLevelBuffer(int list, int m, int level) {
    const unsigned int vertices = m_vertexCount[list][m][level];
    if (vertices == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, m_buffers[list][m][level]);
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    const std::vector<int>& first = m_movingFirst[m][level];
    if (m_bMoving && list == k3D && !first.empty()) {
        glMultiDrawArrays(GL_LINES, first.data(), m_movingCount[m][level].data(),
                          static_cast<GLsizei>(first.size()));
        return;
    }
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices));
}

void SceneRenderer::Draw3DContours() {
    if (!m_bBuffersMade) return;
    glEnableClientState(GL_VERTEX_ARRAY);
    for (int m = 0; m < 2; ++m)
        for (int level = 0; level < 3; ++level) {
            // The colour is set whether or not the level is shown.
            glColor3fv(m_scene.m_Contours.m_contours3D[m].m_levelColor[level]);
            DrawLevelBuffer(k3D, m, level);
        }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void SceneRenderer::Draw2DMaps() {
    if (!m_bBuffersMade) return;
    for (int m = 0; m < 2; ++m) {
        if (!m_bFrameShown[m]) continue;
        if ((m_uHidden & kHide2D) == 0) {
            glEnableClientState(GL_VERTEX_ARRAY);
            for (int level = 0; level < 3; ++level) {
                glColor3fv(m_scene.m_Contours.m_contours3D[m].m_levelColor[level]);
                DrawLevelBuffer(k2D, m, level);
            }
            glBindBuffer(GL_ARRAY_BUFFER, 0);
            glDisableClientState(GL_VERTEX_ARRAY);
        }
        if ((m_uHidden & kHideFrame) != 0) continue;
        glColor3f(0.7f, 0.7f, 0.7f);
        glLineWidth(2.0f * m_fLineScale);
        glBegin(GL_LINE_LOOP);
        for (int c = 0; c < 4; ++c) glVertex3fv(m_frame[m][c]);
        glEnd();
        glLineWidth(m_fLineScale);
    }
}

}  // namespace vyr
