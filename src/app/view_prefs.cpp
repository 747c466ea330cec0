// The preference commands: the background colour and the general setup.
// Both dialogs are modal; animation is off while one is open (timer ticks
// still arrive) and back to what it was afterwards, whatever the user chose.
#include <QColorDialog>

#include "app/general_setup_dlg.h"
#include "app/level_defaults.h"
#include "app/vyr_view.h"
#include "render/scene_renderer.h"

namespace vyr {

namespace {

constexpr float kByteToUnit = 0.003921569f;  // 1/255

// Switches animation off for the life of the object.
class AnimationPause {
  public:
    explicit AnimationPause(bool& animation) : m_animation(animation), m_saved(animation) {
        m_animation = false;
    }
    ~AnimationPause() { m_animation = m_saved; }
    AnimationPause(const AnimationPause&) = delete;
    AnimationPause& operator=(const AnimationPause&) = delete;

  private:
    bool& m_animation;
    bool m_saved;
};

}  // namespace

void CVyrView::OnBackgroundColor() {
    // Always opens on black, not on the current background.
    QColorDialog dialog(QColor(0, 0, 0), this);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    AnimationPause pause(m_bAnimation);
    if (dialog.exec() != QDialog::Accepted) return;
    const QColor chosen = dialog.selectedColor();
    m_fBackground[0] = static_cast<float>(chosen.red()) * kByteToUnit;
    m_fBackground[1] = static_cast<float>(chosen.green()) * kByteToUnit;
    m_fBackground[2] = static_cast<float>(chosen.blue()) * kByteToUnit;
    if (SceneRenderer* renderer = Renderer(); renderer && context()) {
        makeCurrent();
        renderer->ApplyBackground();
        doneCurrent();
    }
    update();
}

void CVyrView::OnGeneralSetup() {
    CGeneralSetupDlg dialog(this);
    dialog.m_bShowCell = m_bUnitCellVisible;
    dialog.m_iPickMode = m_iPickingMode;
    dialog.m_iProjMode = m_iProjectionMode;
    dialog.m_bShowMolecule = m_bMoleculeVisible;
    dialog.m_bDefaultSigmaLevels = DefaultLevelsBySigma();
    AnimationPause pause(m_bAnimation);
    if (dialog.exec() != QDialog::Accepted) return;
    m_bUnitCellVisible = dialog.m_bShowCell;
    m_iPickingMode = dialog.m_iPickMode;
    m_iProjectionMode = dialog.m_iProjMode;
    m_bMoleculeVisible = dialog.m_bShowMolecule;
    SetDefaultLevelsBySigma(dialog.m_bDefaultSigmaLevels != 0);
    update();
    emit commandStateChanged();
}

}  // namespace vyr
