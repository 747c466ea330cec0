// Opening maps into the primary or secondary model.
#include <sys/stat.h>

#include <QFile>
#include <algorithm>

#include "app/dialog_hooks.h"
#include "app/level_control_dlg.h"
#include "app/level_defaults.h"
#include "app/level_dialog_values.h"
#include "app/peak_table_dlg.h"
#include "app/refinement_maps_dlg.h"
#include "app/vyr_view.h"
#include "model/sigma_levels.h"
#include "reading/map_readers.h"

namespace vyr {

namespace {

constexpr const char* kOpenFilter =
    "Asci FOU Files (*.fou)|*.fou|GSAS GRD Files (*.grd)|*.grd|"
    "CCP4/MRC Maps (*.ccp4 *.map *.mrc)|*.ccp4;*.map;*.mrc|"
    "SHELXL Refinement (*.fcf)|*.fcf|All Files (*.*)|*.*||";
constexpr const char* kRefinementFilter = "SHELXL refinement (*.fcf)|*.fcf|All Files (*.*)|*.*||";

// A name that exists but is no regular file (FIFO, device, folder); a missing
// file is left to the reader, which names it.
bool ExistsButIsNotRegular(const std::string& file) {
    struct stat st;
    return stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

}  // namespace

bool CVyrView::OpenMap(const QString& path, int m) {
    return OpenMap(QFile::encodeName(path).toStdString(), m);
}

bool CVyrView::OpenMap(const std::string& file, int m) {
    return OpenMaps({{file, std::nullopt}}, m)[0];
}

std::vector<bool> CVyrView::OpenMaps(const std::vector<cli::MapSource>& sources, int first) {
    std::vector<bool> read(sources.size(), false);
    std::vector<std::string> failed, shown;
    for (std::size_t n = 0; n < sources.size() && first + n < 2; ++n) {
        const cli::MapSource& source = sources[n];
        const int m = first + static_cast<int>(n);
        // A file that failed once says why once: its next map is not tried.
        if (std::find(failed.begin(), failed.end(), source.path) != failed.end()) continue;
        if (ExistsButIsNotRegular(source.path)) {
            ShowMessage(window(),
                        QFile::decodeName(source.path.c_str()) + " is not a regular file");
            failed.push_back(source.path);
            continue;
        }
        const ReadResult result = cli::ReadMapSource(*this, source, m);
        read[n] = result.ok;
        if (!result.ok) {
            ShowMessage(window(), QString::fromStdString(result.error));
            failed.push_back(source.path);
            continue;
        }
        if (DefaultLevelsBySigma()) SetSigmaLevels(m_Model[m].m_Map);
        if (m_pPeakTableDlg != nullptr) m_pPeakTableDlg->ForgetMap(m);
        // A dialog left open shows the new map, so that its next change does
        // not carry the old map's range, levels and height into the new one.
        CLevelControlDlg* dialog = m == 0 ? m_pLevelDlgPrimary : m_pLevelDlgSecondary;
        if (dialog->HasWindow()) RefreshLevelDialog(*dialog, m_Model[m].m_Map);
        // One message per issue of the read: the unknown element symbols with
        // their atom counts, a bond list cut at its capacity, values that
        // were not numbers; the second map of one .fcf repeats none.
        for (const std::string& warning : result.warnings) {
            if (std::find(shown.begin(), shown.end(), warning) != shown.end()) continue;
            ShowMessage(window(), QString::fromStdString(warning));
            shown.push_back(warning);
        }
    }
    update();
    emit commandStateChanged();
    return read;
}

void CVyrView::OnOpen(int m) {
    FileDialogSpec spec;
    spec.save = false;
    spec.initialName = "Untitled";
    spec.filter = kOpenFilter;
    const QString path = ChooseFile(window(), spec);
    if (!path.isEmpty()) OpenMap(path, m);
    update();
}

void CVyrView::OnOpenRefinement() {
    FileDialogSpec spec;
    spec.save = false;
    spec.initialName = "Untitled";
    spec.filter = kRefinementFilter;
    const QString path = ChooseFile(window(), spec);
    if (path.isEmpty()) return;
    CRefinementMapsDlg dialog(window());
    if (dialog.exec() != QDialog::Accepted) return;
    const std::string file = QFile::encodeName(path).toStdString();
    std::vector<cli::MapSource> sources = {{file, dialog.m_primary}};
    if (dialog.m_secondary) sources.push_back({file, *dialog.m_secondary});
    OpenMaps(sources, 0);
}

void CVyrView::OnOpenPrimary() {
    OnOpen(0);
}
void CVyrView::OnOpenSecondary() {
    OnOpen(1);
}

}  // namespace vyr
