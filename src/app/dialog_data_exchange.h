#pragma once
// Dialog data exchange between a dialog's controls and its members: one call
// per control, in a fixed order, either way (controls to members when saving).
// When saving, a text that cannot be read shows a fixed message, puts
// the focus on that control, and stops the exchange: later calls do nothing,
// so the members behind it keep their values. Messages go through ShowMessage.
#include <QString>
#include <initializer_list>

class QAbstractButton;
class QLineEdit;
class QScrollBar;
class QWidget;

namespace vyr {

inline constexpr const char* kEnterNumber = "Please enter a number.";
inline constexpr const char* kEnterInteger = "Please enter an integer.";
QString EnterIntegerBetween(int low, int high);  // "Please enter an integer between 1 and 5000."

class CDataExchange {
  public:
    CDataExchange(QWidget* dialog, bool saveAndValidate)
        : m_pDialog(dialog), m_bSaveAndValidate(saveAndValidate) {}

    bool Saving() const { return m_bSaveAndValidate; }
    bool Failed() const { return m_bFailed; }

    void Text(QLineEdit* edit, float& value);  // 6 significant digits out, a number in
    void Text(QLineEdit* edit, int& value);    // "%d" out, an integer in
    void Check(QAbstractButton* box, int& value);
    void Scroll(QScrollBar* bar, int& value);
    // A radio group as the index of its checked button (-1 when none).
    void Radio(std::initializer_list<QAbstractButton*> group, int& value);
    // Range check of the int last read from `edit` (after Text).
    void MinMax(QLineEdit* edit, int value, int low, int high);

  private:
    bool Active() const { return !m_bFailed; }
    void Fail(QLineEdit* edit, const QString& message);

    QWidget* m_pDialog;
    bool m_bSaveAndValidate;
    bool m_bFailed = false;
};

}  // namespace vyr
