#pragma once
// "General setup": object visibility, projection mode, picking mode and
// the default levels of a newly read map.
// The caller copies the scene's values in before exec() and out after OK.
#include <QDialog>

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace vyr {

class CDataExchange;

class CGeneralSetupDlg : public QDialog {
    Q_OBJECT
  public:
    explicit CGeneralSetupDlg(QWidget* parent = nullptr);

    bool UpdateData(bool saveAndValidate);

    int m_bShowCell = 0;
    int m_iPickMode = -1;  // 0 "3D Picking", 1 "2D Picking"
    int m_iProjMode = -1;  // 0 "Perspective", 1 "Orthographic"
    int m_bShowMolecule = 0;
    int m_bDefaultSigmaLevels = 0;  // "Default levels by σ"

    QCheckBox* MoleculeCheck() const { return m_pMolecule; }
    QCheckBox* CellCheck() const { return m_pCell; }
    QCheckBox* SigmaLevelsCheck() const { return m_pSigmaLevels; }
    QRadioButton* PerspectiveRadio() const { return m_pPerspective; }
    QRadioButton* OrthographicRadio() const { return m_pOrthographic; }
    QRadioButton* Picking3DRadio() const { return m_pPick3D; }
    QRadioButton* Picking2DRadio() const { return m_pPick2D; }
    QPushButton* OkButton() const { return m_pOk; }
    QPushButton* CancelButton() const { return m_pCancel; }

    int exec() override;     // members into the controls first
    void accept() override;  // OK: controls into the members; stays open on a refusal

  protected:
    void DoDataExchange(CDataExchange& dx);

  private:
    QCheckBox* m_pMolecule;
    QCheckBox* m_pCell;
    QCheckBox* m_pSigmaLevels;
    QRadioButton* m_pPerspective;
    QRadioButton* m_pOrthographic;
    QRadioButton* m_pPick3D;
    QRadioButton* m_pPick2D;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
};

}  // namespace vyr
