#pragma once
// "Save Image": the width and height of the bitmap to write, integers from
// kMinImageSide to kMaxImageSide. The caller sets the members before exec().
// With "Same shape as the view" checked, typing one side sets the other to the
// view's width/height ratio (SetViewShape gives the view's size).
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace vyr {

class CDataExchange;

class CSaveImageDlg : public QDialog {
    Q_OBJECT
  public:
    explicit CSaveImageDlg(QWidget* parent = nullptr);

    bool UpdateData(bool saveAndValidate);

    // The view's size in any unit; only its ratio is used. A side of 0
    // leaves the check box without effect.
    void SetViewShape(int width, int height);

    int m_iImageWidth = 0;
    int m_iImageHeight = 0;

    QLineEdit* WidthEdit() const { return m_pWidth; }
    QLineEdit* HeightEdit() const { return m_pHeight; }
    QCheckBox* SameShapeCheck() const { return m_pSameShape; }
    QPushButton* OkButton() const { return m_pOk; }
    QPushButton* CancelButton() const { return m_pCancel; }

    int exec() override;     // members into the controls first
    void accept() override;  // OK: stays open while a value is refused

  protected:
    void DoDataExchange(CDataExchange& dx);

  private:
    // After the user typed into `typed`: `other` follows the view's ratio.
    void FollowShape(QLineEdit* typed, QLineEdit* other, bool typedIsWidth);

    int m_iViewWidth = 0;
    int m_iViewHeight = 0;
    QLineEdit* m_pWidth;
    QLineEdit* m_pHeight;
    QCheckBox* m_pSameShape;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
};

}  // namespace vyr
