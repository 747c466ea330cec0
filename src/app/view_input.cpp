// The view's mouse, wheel, keyboard and timer handlers and the Animation command.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "app/cmd_ui.h"
#include "app/vyr_view.h"
#include "render/scene_renderer.h"
#include "view/interaction.h"

namespace vyr {

namespace {

interaction::ViewKey KeyOf(int qtKey) {
    using interaction::ViewKey;
    switch (qtKey) {
        case Qt::Key_Home:
            return ViewKey::kHome;
        case Qt::Key_Left:
            return ViewKey::kLeft;
        case Qt::Key_Right:
            return ViewKey::kRight;
        case Qt::Key_Up:
            return ViewKey::kUp;
        case Qt::Key_Down:
            return ViewKey::kDown;
        case Qt::Key_A:
            return ViewKey::kA;
        case Qt::Key_Z:
            return ViewKey::kZ;
        default:
            return ViewKey::kOther;
    }
}

}  // namespace

void CVyrView::mousePressEvent(QMouseEvent* event) {
    const int x = PhysicalX(event->position().x()), y = PhysicalY(event->position().y());
    if (event->button() == Qt::LeftButton) {
        // The widget holds the pointer until the button is released.
        interaction::LButtonDown(*this, x, y, event->modifiers() & Qt::ShiftModifier);
    } else if (event->button() == Qt::RightButton) {
        OnRButtonDown(x, y);
    }
    event->accept();
}

void CVyrView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        interaction::LButtonUp(*this);
        OnMotionEnded(kMotionDrag);
    }
    event->accept();
}

void CVyrView::mouseMoveEvent(QMouseEvent* event) {
    const int x = PhysicalX(event->position().x()), y = PhysicalY(event->position().y());
    if (interaction::MouseMove(*this, x, y)) OnMotion(kMotionDrag);
    event->accept();
}

void CVyrView::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    // A touchpad's scroll gesture comes in phases where the platform reports
    // them; its end phase ends the motion at once, where a wheel's only
    // settles. A horizontal wheel is not a zoom, nor is a gesture's begin or
    // end marker, which carries no step.
    const bool gesture = event->phase() != Qt::NoScrollPhase;
    const bool step = delta.y() != 0 || (!gesture && delta.x() == 0);
    if (!step && !gesture) {
        event->ignore();
        return;
    }
    const MotionSource source = gesture ? kMotionScroll : kMotionWheel;
    // With animation on the step is shown by the next timer tick.
    if (step) {
        if (interaction::MouseWheel(*this, delta.y()))
            OnMotion(source);
        else
            NoteMotion(source);
    }
    if (event->phase() == Qt::ScrollEnd) OnMotionEnded(kMotionScroll);
    event->accept();
}

void CVyrView::keyPressEvent(QKeyEvent* event) {
    if (interaction::KeyDown(*this, KeyOf(event->key()))) OnMotion(kMotionKey);
    event->accept();
}

void CVyrView::keyReleaseEvent(QKeyEvent* event) {
    // An auto-repeated key comes as press and release pairs while it is held.
    if (!event->isAutoRepeat() && KeyOf(event->key()) != interaction::ViewKey::kOther)
        OnMotionEnded(kMotionKey);
    event->accept();
}

void CVyrView::OnTimer() {
    const bool spins = interaction::Spins(*this);
    if (!interaction::TimerTick(*this)) {
        OnMotionEnded(kMotionSpin);  // animation switched off
        return;
    }
    if (spins) {
        OnMotion(kMotionSpin);
        return;
    }
    // Animation on without a spin (stopped by a click): the tick repaints,
    // as a moving picture only while another motion goes on.
    OnMotionEnded(kMotionSpin);
    update();
}

void CVyrView::NoteMotion(MotionSource source) {
    const std::int64_t now = m_clock.elapsed();
    m_motion.Moved(now, source);
    if (m_renderer) m_renderer->FollowMotion(m_motion, now);
    m_motionTimer.start(static_cast<int>(m_motion.SettlesIn(now)));
}

void CVyrView::OnMotion(MotionSource source) {
    NoteMotion(source);
    update();
}

void CVyrView::OnMotionEnded(MotionSource source) {
    m_motion.Ended(source);
    const std::int64_t now = m_clock.elapsed();
    if (!m_motion.Moving(now)) m_motionTimer.stop();
    if (m_renderer && m_renderer->FollowMotion(m_motion, now)) update();
}

void CVyrView::OnMotionSettleCheck() {
    const std::int64_t now = m_clock.elapsed();
    if (m_motion.Moving(now)) {
        m_motionTimer.start(static_cast<int>(m_motion.SettlesIn(now)));
        return;
    }
    if (m_renderer && m_renderer->FollowMotion(m_motion, now)) update();
}

void CVyrView::OnAnimation() {
    m_bAnimation = !m_bAnimation;
    emit commandStateChanged();
}

void CVyrView::OnUpdateAnimation(CCmdUI* cmdUI) {
    cmdUI->SetCheck(m_bAnimation);
}

}  // namespace vyr
