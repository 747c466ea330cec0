#include "app/save_image_dlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/dialog_data_exchange.h"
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

    m_pOk = new QPushButton(QStringLiteral("OK"), this);
    m_pCancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_pOk->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pOk);
    buttons->addWidget(m_pCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    connect(m_pOk, &QPushButton::clicked, this, &CSaveImageDlg::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &CSaveImageDlg::reject);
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
