/*
 * Applies one command's update state to its QAction; SetCheck also makes the action checkable.
 */
#include "app/cmd_ui.h"

#include <QAction>

namespace vyr {

void CCmdUI::Enable(bool enabled) {
    m_action->setEnabled(enabled);
}

void CCmdUI::SetCheck(bool checked) {
    m_action->setCheckable(true);
    m_action->setChecked(checked);
}

}  // namespace vyr
