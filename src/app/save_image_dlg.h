#pragma once
// "Save Image": the width and height of the bitmap to write, integers from
// kMinImageSide to kMaxImageSide. The caller sets the members before exec().
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace vyr {

class CDataExchange;

class CSaveImageDlg : public QDialog {
    Q_OBJECT
  public:
    explicit CSaveImageDlg(QWidget* parent = nullptr);

    bool UpdateData(bool saveAndValidate);

    int m_iImageWidth = 0;
    int m_iImageHeight = 0;

    QLineEdit* WidthEdit() const { return m_pWidth; }
    QLineEdit* HeightEdit() const { return m_pHeight; }
    QPushButton* OkButton() const { return m_pOk; }
    QPushButton* CancelButton() const { return m_pCancel; }

    int exec() override;     // members into the controls first
    void accept() override;  // OK: stays open while a value is refused

  protected:
    void DoDataExchange(CDataExchange& dx);

  private:
    QLineEdit* m_pWidth;
    QLineEdit* m_pHeight;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
};

}  // namespace vyr
