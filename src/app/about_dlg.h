#pragma once
// The About box: program picture, version, a line about the program and the
// request to cite it, and OK.
#include <QDialog>

namespace vyr {

constexpr const char* kAboutLine = "Electron-density map viewer for crystallographers";
constexpr const char* kCiteRequest =
    "If Vyr has been useful in your work, please cite its publication.";

class CAboutDlg : public QDialog {
    Q_OBJECT

  public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};

}  // namespace vyr
