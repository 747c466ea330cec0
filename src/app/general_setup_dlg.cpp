/*
 * Builds the general-setup dialog from three titled groups of two controls, a sigma-levels check
 * box and an OK/Cancel row. One DoDataExchange moves its settings between the controls and the
 * members. exec loads the members into the controls before the dialog runs. accept saves them back
 * and closes only when the exchange succeeds.
 */
#include "app/general_setup_dlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/dialog_data_exchange.h"
#include "app/ok_cancel_row.h"

namespace vyr {

namespace {

// The group's layout re-parents both widgets into the group box.
QGroupBox* MakeGroup(const char* title, QWidget* first, QWidget* second, QWidget* parent) {
    auto* group = new QGroupBox(QString::fromLatin1(title), parent);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(first);
    layout->addWidget(second);
    return group;
}

}  // namespace

CGeneralSetupDlg::CGeneralSetupDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("General setup"));
    m_pMolecule = new QCheckBox(QStringLiteral("Molecule visible"), this);
    m_pCell = new QCheckBox(QStringLiteral("Unit cell visible"), this);
    // Each group box holds its own pair, so the radio pairs are independent.
    m_pPerspective = new QRadioButton(QStringLiteral("Perspective"), this);
    m_pOrthographic = new QRadioButton(QStringLiteral("Orthographic"), this);
    m_pPick3D = new QRadioButton(QStringLiteral("3D Picking"), this);
    m_pPick2D = new QRadioButton(QStringLiteral("2D Picking"), this);
    m_pSigmaLevels = new QCheckBox(QStringLiteral("Default levels by σ"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeGroup("Object visibility", m_pMolecule, m_pCell, this));
    layout->addWidget(MakeGroup("Projection mode", m_pPerspective, m_pOrthographic, this));
    layout->addWidget(MakeGroup("Picking mode", m_pPick3D, m_pPick2D, this));
    layout->addWidget(m_pSigmaLevels);
    layout->addLayout(MakeOkCancelRow(this, &m_pOk, &m_pCancel));
}

// Only check boxes and radio groups are exchanged, and neither step can fail, so UpdateData(true)
// always succeeds here. Radio indexes follow list order: 0 is 3D picking or perspective, 1 is 2D
// picking or orthographic, and -1 means neither is checked.
void CGeneralSetupDlg::DoDataExchange(CDataExchange& dx) {
    dx.Check(m_pCell, m_bShowCell);
    dx.Radio({m_pPick3D, m_pPick2D}, m_iPickMode);
    dx.Radio({m_pPerspective, m_pOrthographic}, m_iProjMode);
    dx.Check(m_pMolecule, m_bShowMolecule);
    dx.Check(m_pSigmaLevels, m_bDefaultSigmaLevels);
}

bool CGeneralSetupDlg::UpdateData(bool saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(dx);
    return !dx.Failed();
}

int CGeneralSetupDlg::exec() {
    UpdateData(false);
    return QDialog::exec();
}

void CGeneralSetupDlg::accept() {
    if (UpdateData(true)) QDialog::accept();
}

}  // namespace vyr
