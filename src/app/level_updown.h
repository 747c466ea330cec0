#pragma once
// An up-down control with a buddy edit: each click of an arrow (or the Up and
// Down keys in the buddy) steps the integer in the buddy's text by one within
// the control's range, writes it back with "%d" and reports the step.
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace vyr {

class CUpDownCtrl : public QWidget {
    Q_OBJECT
  public:
    explicit CUpDownCtrl(QWidget* parent = nullptr);

    void SetBuddy(QLineEdit* buddy);
    void SetRange(int lower, int upper);
    int Lower() const { return m_iLower; }
    int Upper() const { return m_iUpper; }
    int Pos() const { return m_iPos; }

    // One click: +1 for the up arrow, -1 for the down arrow.
    void Step(int delta);

    QToolButton* UpButton() const { return m_pUp; }
    QToolButton* DownButton() const { return m_pDown; }

  signals:
    // The buddy's text has been stepped (the dialog's vertical scroll message).
    void Stepped();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QLineEdit* m_pBuddy = nullptr;
    QToolButton* m_pUp;
    QToolButton* m_pDown;
    int m_iLower = 0, m_iUpper = 100, m_iPos = 0;
};

}  // namespace vyr
