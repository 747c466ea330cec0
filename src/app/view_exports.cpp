// The view's export commands: the POV-Ray scene and the bitmap of any size.
#include <QFile>

#include "app/dialog_hooks.h"
#include "app/export_offscreen.h"
#include "app/save_image_dlg.h"
#include "app/vyr_view.h"
#include "export/pov_writer.h"

namespace vyr {

namespace {

constexpr int kDefaultImageWidth = 640;
constexpr int kDefaultImageHeight = 480;

}  // namespace

void CVyrView::OnSavePovray() {
    FileDialogSpec spec;
    spec.save = true;
    spec.initialName = QStringLiteral("Vyr.pov");
    spec.filter = QStringLiteral("POV-ray input file (*.pov)|*.pov|All Files (*.*)|*.*| |");
    spec.defaultSuffix = QStringLiteral("pov");
    const QString path = ChooseFile(this, spec);
    if (path.isEmpty()) return;

    float modelview[16];
    for (int i = 0; i < 16; ++i) modelview[i] = static_cast<float>(LastModelView()[i]);
    // An empty header path: the header is looked up beside the executable
    // (then in the installed share folder), and a missing one is named.
    const Result written =
        WritePovScene(*this, modelview, std::string(), QFile::encodeName(path).toStdString());
    if (!written.ok) ShowMessage(this, QString::fromStdString(written.error));
}

void CVyrView::OnSaveBmp() {
    CSaveImageDlg dialog(this);
    dialog.m_iImageWidth = kDefaultImageWidth;
    dialog.m_iImageHeight = kDefaultImageHeight;
    dialog.SetViewShape(width(), height());
    if (dialog.exec() != QDialog::Accepted) return;

    FileDialogSpec spec;
    spec.save = true;
    spec.initialName = QStringLiteral("Vyrimage.bmp");
    // The picture's format follows the name's ending: ".png" for PNG, else BMP.
    spec.filter =
        QStringLiteral("Bitmap Files (*.bmp)|*.bmp|PNG Files (*.png)|*.png|All Files (*.*)|*.*| |");
    spec.defaultSuffix = QStringLiteral("bmp");
    const QString path = ChooseFile(this, spec);
    if (path.isEmpty()) return;

    // Drawn in a context of its own with a copy of the view state: the
    // window's context, viewport, extent factors and stereo mode stay as
    // they are, and the window goes on drawing its own buffers. Lines and
    // markers keep their look against the window's size in pixels.
    const OffscreenResult saved = ExportPicture(
        *this, *this, dialog.m_iImageWidth, dialog.m_iImageHeight,
        WindowPictureOptions(m_iWidth, m_iHeight), QFile::encodeName(path).toStdString());
    update();
    if (!saved.error.empty()) ShowMessage(this, QString::fromStdString(saved.error));
    if (!saved.messages.empty()) ShowMessage(this, QString::fromStdString(saved.messages));
}

}  // namespace vyr
