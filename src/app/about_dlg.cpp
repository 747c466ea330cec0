/*
 * Builds the About box as a grid: the program picture spans rows 0 to 2 of column 0, and the
 * version, the about line and the citation request fill those rows of column 1. Below them, an OK
 * row spans both columns, and OK accepts the dialog.
 */
#include "app/about_dlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "app/commands.h"
#include "app/toolbar_icons.h"
#include "model/program_version.h"

namespace vyr {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("About Vyr");
    auto* layout = new QGridLayout(this);
    auto* picture = new QLabel(this);
    picture->setObjectName("picture");
    picture->setPixmap(ProgramPicture(32));
    layout->addWidget(picture, 0, 0, 3, 1, Qt::AlignTop);
    auto* version = new QLabel(kVersionText, this);
    version->setObjectName("version");
    layout->addWidget(version, 0, 1);
    auto* line = new QLabel(kAboutLine, this);
    line->setObjectName("line");
    layout->addWidget(line, 1, 1);
    auto* cite = new QLabel(kCiteRequest, this);
    cite->setObjectName("cite");
    // Wrapping lets the long citation request break over lines instead of widening the dialog.
    cite->setWordWrap(true);
    layout->addWidget(cite, 2, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText("OK");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons, 3, 0, 1, 2);
}

}  // namespace vyr
