// Picking with the right button, and the peak commands.
#include <QFile>
#include <cstdio>

#include "app/cmd_ui.h"
#include "app/dialog_hooks.h"
#include "app/vyr_view.h"
#include "model/log.h"
#include "render/scene_renderer.h"
#include "structure/peak_file.h"
#include "structure/peak_list.h"
#include "structure/shelx_peaks.h"
#include "view/picking.h"

namespace vyr {

namespace {

constexpr const char* kPeakFilter =
    "CRYSTALS command file (*.dat)|*.dat|SHELX Files (*.res *.ins)|*.res;*.ins|"
    "All Files (*.*)|*.*| |";

}  // namespace

void CVyrView::OnRButtonDown(int x, int y) {
    PickMatrices m;
    std::copy_n(m_lastModelView, 16, m.modelview);
    std::copy_n(m_lastProjection, 16, m.projection);
    std::copy_n(m_lastViewport, 4, m.viewport);
    // Side by side, each half has its own projection and viewport.
    if (const PickMatrices* half = m_renderer ? m_renderer->SideBySideMatricesAt(x) : nullptr)
        m = *half;
    const int wy = m.viewport[3] - y - 1;

    char line[256];
    std::snprintf(line, sizeof line, "Click postion x %d y %d\n", x, wy);
    WriteLog(line);
    double world[3] = {0, 0, 0};
    UnProject(x, wy, 0.5, m, world);
    std::snprintf(line, sizeof line, "World coords at z=0.5 x %f y %f z %f\n", world[0], world[1],
                  world[2]);
    WriteLog(line);

    float picked[3];
    bool found = false;
    if (m_iPickingMode == 0) found = Pick3D(*this, m, x, wy, picked);
    if (m_iPickingMode == 1) found = Pick2D(*this, m, x, wy, picked);
    // Nothing to pick (the line of sight misses the map or runs parallel to
    // the 2D plane): the cursor stays where it was.
    if (!found) return;
    std::copy_n(picked, 3, m_fCursor);
    m_bCursorShown = 1;
    ShowReadout();
    update();
    emit commandStateChanged();
}

void CVyrView::OnAddPeak() {
    if (!AddPeak(*this)) return;
    update();
    emit commandStateChanged();
}

void CVyrView::OnUpdateAddPeak(CCmdUI* cmdUI) {
    cmdUI->Enable(CanAddPeak(*this));
}

void CVyrView::OnClearPeaks() {
    ClearPeaks(*this);
    update();
    emit commandStateChanged();
}

void CVyrView::OnUpdatePeakList(CCmdUI* cmdUI) {
    cmdUI->Enable(HasPeaks(*this));
}

void CVyrView::OnSavePeakList() {
    if (!HasPeaks(*this)) return;
    FileDialogSpec spec;
    spec.save = true;
    spec.initialName = kPeakFileName;
    spec.filter = kPeakFilter;
    spec.defaultSuffix = "dat";
    const QString path = ChooseFile(window(), spec);
    if (path.isEmpty()) return;
    // The file's ending picks the form: SHELX for .res and .ins, else CRYSTALS.
    const Result result = SavePeakListFile(*this, QFile::encodeName(path).toStdString());
    if (!result.ok) ShowMessage(window(), QString::fromStdString(result.error));
}

}  // namespace vyr
