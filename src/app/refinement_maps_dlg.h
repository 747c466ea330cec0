#pragma once
// "Open Refinement": which map of a SHELXL .fcf goes to the primary and which
// to the secondary model (Fo, Fo − Fc, 2Fo − Fc, or none for the secondary).
// The caller may set the members before exec() and reads them after OK.
#include <QDialog>
#include <optional>

#include "reading/fourier_map.h"

class QComboBox;
class QPushButton;

namespace vyr {

class CRefinementMapsDlg : public QDialog {
    Q_OBJECT
  public:
    explicit CRefinementMapsDlg(QWidget* parent = nullptr);

    FourierCoefficients m_primary = FourierCoefficients::kFo;
    std::optional<FourierCoefficients> m_secondary = FourierCoefficients::kFoMinusFc;

    QComboBox* PrimaryCombo() const { return m_pPrimary; }
    QComboBox* SecondaryCombo() const { return m_pSecondary; }
    QPushButton* OkButton() const { return m_pOk; }
    QPushButton* CancelButton() const { return m_pCancel; }

    int exec() override;     // members into the controls first
    void accept() override;  // the controls into the members

  private:
    QComboBox* m_pPrimary;
    QComboBox* m_pSecondary;  // the kinds, then "None"
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
};

}  // namespace vyr
