// Opening maps into the primary or secondary model.
#include <sys/stat.h>

#include <QFile>

#include "app/dialog_hooks.h"
#include "app/level_control_dlg.h"
#include "app/level_defaults.h"
#include "app/level_dialog_values.h"
#include "app/vyr_view.h"
#include "model/sigma_levels.h"
#include "reading/map_readers.h"

namespace vyr {

namespace {

constexpr const char* kOpenFilter =
    "Asci FOU Files (*.fou)|*.fou|GSAS GRD Files (*.grd)|*.grd|"
    "CCP4/MRC Maps (*.ccp4 *.map *.mrc)|*.ccp4;*.map;*.mrc|"
    "SHELXL Refinement (*.fcf)|*.fcf|All Files (*.*)|*.*||";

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
    if (ExistsButIsNotRegular(file)) {
        ShowMessage(window(), QFile::decodeName(file.c_str()) + " is not a regular file");
        return false;
    }
    const ReadResult result = ReadMapFile(*this, file, m);
    if (!result.ok) {
        ShowMessage(window(), QString::fromStdString(result.error));
    } else {
        if (DefaultLevelsBySigma()) SetSigmaLevels(m_Model[m].m_Map);
        // A dialog left open shows the new map, so that its next change does
        // not carry the old map's range, levels and height into the new one.
        CLevelControlDlg* dialog = m == 0 ? m_pLevelDlgPrimary : m_pLevelDlgSecondary;
        if (dialog->HasWindow()) RefreshLevelDialog(*dialog, m_Model[m].m_Map);
        // One message per issue of the read: the unknown element symbols with
        // their atom counts, a bond list cut at its capacity, values that
        // were not numbers.
        for (const std::string& warning : result.warnings)
            ShowMessage(window(), QString::fromStdString(warning));
    }
    update();
    emit commandStateChanged();
    return result.ok;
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

void CVyrView::OnOpenPrimary() {
    OnOpen(0);
}
void CVyrView::OnOpenSecondary() {
    OnOpen(1);
}

}  // namespace vyr
