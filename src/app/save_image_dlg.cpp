#include "app/save_image_dlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/dialog_data_exchange.h"
#include "app/ok_cancel_row.h"
#include "view/picture_options.h"

namespace vyr {

CSaveImageDlg::CSaveImageDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Save Image"));
    auto* group = new QGroupBox(QStringLiteral("Size"), this);
    m_pWidth = new QLineEdit(group);
    m_pHeight = new QLineEdit(group);
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("Width:"), group), 0, 0);
    grid->addWidget(m_pWidth, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Height:"), group), 1, 0);
    grid->addWidget(m_pHeight, 1, 1);
    m_pSameShape = new QCheckBox(QStringLiteral("Same shape as the view"), group);
    grid->addWidget(m_pSameShape, 2, 0, 1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(MakeOkCancelRow(this, &m_pOk, &m_pCancel));
    // textEdited, not textChanged: only what the user types is followed, so
    // the side set here does not set the typed one back.
    connect(m_pWidth, &QLineEdit::textEdited, this,
            [this] { FollowShape(m_pWidth, m_pHeight, true); });
    connect(m_pHeight, &QLineEdit::textEdited, this,
            [this] { FollowShape(m_pHeight, m_pWidth, false); });
    // Checking the box fits the height to the width as it stands.
    connect(m_pSameShape, &QCheckBox::toggled, this, [this](bool on) {
        if (on) FollowShape(m_pWidth, m_pHeight, true);
    });
}

void CSaveImageDlg::SetViewShape(int width, int height) {
    m_iViewWidth = width;
    m_iViewHeight = height;
}

void CSaveImageDlg::FollowShape(QLineEdit* typed, QLineEdit* other, bool typedIsWidth) {
    if (!m_pSameShape->isChecked() || m_iViewWidth <= 0 || m_iViewHeight <= 0) return;
    bool ok = false;
    const int side = typed->text().trimmed().toInt(&ok);
    if (!ok || side < 1) return;  // nothing to follow yet; OK will say why
    const double ratio =
        typedIsWidth ? double(m_iViewHeight) / m_iViewWidth : double(m_iViewWidth) / m_iViewHeight;
    // At least 1; a side above the limit is written as it is and refused by OK.
    const long follow = std::max(1L, std::lround(side * ratio));
    other->setText(QString::number(follow));
}

void CSaveImageDlg::DoDataExchange(CDataExchange& dx) {
    dx.Text(m_pWidth, m_iImageWidth);
    dx.MinMax(m_pWidth, m_iImageWidth, kMinImageSide, kMaxImageSide);
    dx.Text(m_pHeight, m_iImageHeight);
    dx.MinMax(m_pHeight, m_iImageHeight, kMinImageSide, kMaxImageSide);
}

bool CSaveImageDlg::UpdateData(bool saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(dx);
    return !dx.Failed();
}

int CSaveImageDlg::exec() {
    UpdateData(false);
    return QDialog::exec();
}

void CSaveImageDlg::accept() {
    if (UpdateData(true)) QDialog::accept();
}

}  // namespace vyr
