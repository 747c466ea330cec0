/*
 * Runs each exchange step as a no-op once a step has failed. Otherwise a step writes the member
 * into the control when loading, or reads the control into the member when saving. Only the two
 * text reads and MinMax can fail. Fail records the failure, shows the message, and focuses and
 * selects the offending edit so the user can retype it.
 */
#include "app/dialog_data_exchange.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QScrollBar>

#include "app/dialog_hooks.h"
#include "app/level_arithmetic.h"

namespace vyr {

QString EnterIntegerBetween(int low, int high) {
    return QStringLiteral("Please enter an integer between %1 and %2.").arg(low).arg(high);
}

void CDataExchange::Fail(QLineEdit* edit, const QString& message) {
    m_bFailed = true;
    ShowMessage(m_pDialog, message);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

void CDataExchange::Text(QLineEdit* edit, float& value) {
    if (!Active()) return;
    if (!m_bSaveAndValidate) {
        edit->setText(QString::fromStdString(FormatExchangeFloat(value)));
        return;
    }
    // On a failed read the member keeps its old value.
    std::optional<float> read = ParseExchangeFloat(edit->text().toStdString());
    if (!read) return Fail(edit, QString::fromLatin1(kEnterNumber));
    value = *read;
}

void CDataExchange::Text(QLineEdit* edit, int& value) {
    if (!Active()) return;
    if (!m_bSaveAndValidate) {
        edit->setText(QString::number(value));
        return;
    }
    std::optional<int> read = ParseExchangeInt(edit->text().toStdString());
    if (!read) return Fail(edit, QString::fromLatin1(kEnterInteger));
    value = *read;
}

void CDataExchange::Check(QAbstractButton* box, int& value) {
    if (!Active()) return;
    if (m_bSaveAndValidate)
        value = box->isChecked() ? 1 : 0;
    else
        box->setChecked(value != 0);
}

void CDataExchange::Scroll(QScrollBar* bar, int& value) {
    if (!Active()) return;
    if (m_bSaveAndValidate)
        value = bar->value();
    else
        bar->setValue(value);
}

// When saving, the last checked button in list order wins, and the value stays -1 if none is
// checked. When loading, each button's checked state is set by whether its index equals value.
void CDataExchange::Radio(std::initializer_list<QAbstractButton*> group, int& value) {
    if (!Active()) return;
    int index = 0;
    if (m_bSaveAndValidate) {
        value = -1;
        for (QAbstractButton* button : group) {
            if (button->isChecked()) value = index;
            ++index;
        }
        return;
    }
    for (QAbstractButton* button : group) button->setChecked(index++ == value);
}

// Acts only when saving and not after an earlier failure, so a range message never follows an
// unreadable-text message. Example: value 0 with low 1 and high 5000 shows "between 1 and 5000".
void CDataExchange::MinMax(QLineEdit* edit, int value, int low, int high) {
    if (!Active() || !m_bSaveAndValidate) return;
    if (value < low || value > high) Fail(edit, EnterIntegerBetween(low, high));
}

}  // namespace vyr
