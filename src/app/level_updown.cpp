/*
 * A two-arrow step control tied to a line edit whose text holds the position. Arrow clicks repeat
 * while held, and the Up and Down keys in the edit are caught through an event filter. Both go to
 * Step, which reads the edit, moves by one within the range from SetRange, writes the edit back
 * and emits Stepped.
 */
#include "app/level_updown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/level_arithmetic.h"

namespace vyr {

CUpDownCtrl::CUpDownCtrl(QWidget* parent) : QWidget(parent) {
    m_pUp = new QToolButton(this);
    m_pDown = new QToolButton(this);
    m_pUp->setArrowType(Qt::UpArrow);
    m_pDown->setArrowType(Qt::DownArrow);
    for (QToolButton* button : {m_pUp, m_pDown}) {
        button->setAutoRepeat(true);
        // With no focus, the arrows leave keyboard focus in the buddy edit when they are clicked.
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(16, 11);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pUp);
    layout->addWidget(m_pDown);
    connect(m_pUp, &QToolButton::clicked, this, [this] { Step(+1); });
    connect(m_pDown, &QToolButton::clicked, this, [this] { Step(-1); });
}

void CUpDownCtrl::SetBuddy(QLineEdit* buddy) {
    // The filter moves from the old buddy to the new one, so only one edit drives the control at a
    // time.
    if (m_pBuddy) m_pBuddy->removeEventFilter(this);
    m_pBuddy = buddy;
    if (m_pBuddy) m_pBuddy->installEventFilter(this);
}

void CUpDownCtrl::SetRange(int lower, int upper) {
    m_iLower = lower;
    m_iUpper = upper;
}

void CUpDownCtrl::Step(int delta) {
    // The buddy's text is the position; a text that is no integer leaves the
    // last position in force.
    if (m_pBuddy) {
        if (std::optional<int> typed = ParseExchangeInt(m_pBuddy->text().toStdString()))
            m_iPos = *typed;
    }
    // Widened to long long so that INT_MAX + 1 cannot overflow before the clamp.
    long long next = static_cast<long long>(m_iPos) + delta;
    // A reversed range is put in order first: SetRange(0, -1), used for a map with no planes,
    // clamps every step to -1 ... 0.
    int low = std::min(m_iLower, m_iUpper), high = std::max(m_iLower, m_iUpper);
    m_iPos = static_cast<int>(std::clamp<long long>(next, low, high));
    if (m_pBuddy) m_pBuddy->setText(QString::number(m_iPos));
    emit Stepped();
}

bool CUpDownCtrl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pBuddy && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            Step(key->key() == Qt::Key_Up ? +1 : -1);
            // The event is consumed, so the edit does not also handle Up or Down.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vyr
