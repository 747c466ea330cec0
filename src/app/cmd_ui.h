#pragma once
// Update state of one command, filled by the view's update handlers and
// applied to the command's menu item and toolbar button.
class QAction;

namespace vyr {

class CCmdUI {
  public:
    explicit CCmdUI(QAction* action) : m_action(action) {}
    void Enable(bool enabled);
    void SetCheck(bool checked);

  private:
    QAction* m_action;
};

}  // namespace vyr
