// Opening maps into the primary or secondary model.
#include <QFile>

#include "app/ui_seams.h"
#include "app/vyr_view.h"
#include "model/map_readers.h"

namespace vyr {

namespace {

constexpr const char* kOpenFilter =
    "Asci FOU Files (*.fou)|*.fou|GSAS GRD Files (*.grd)|*.grd|All Files (*.*)|*.*||";

}  // namespace

bool CVyrView::OpenMap(const QString& path, int m) {
    const std::string file = QFile::encodeName(path).toStdString();
    const ReadResult result = ReadMapFile(*this, file, m);
    if (!result.ok) {
        ShowMessage(window(), QString::fromStdString(result.error));
    } else {
        // One message per issue of the read: the unknown element symbols with
        // their atom counts, a bond list cut at its capacity.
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
