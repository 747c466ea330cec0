#pragma once
// The main frame: the menu bar, the toolbar and the status bar around the view.
// Every command but About, Exit, New and the two bar switches goes to the view.
#include <QMainWindow>
#include <QMap>
#include <QString>

class QAction;
class QLabel;
class QToolBar;

namespace vyr {

class CVyrView;

class CMainFrame : public QMainWindow {
    Q_OBJECT

  public:
    explicit CMainFrame(int stereoMode, QWidget* parent = nullptr);

    CVyrView* View() const { return m_pView; }
    QToolBar* ToolBar() const { return m_pToolBar; }
    // The menu item (and toolbar button) of a command; null if none.
    QAction* Action(int id) const { return m_actions.value(id, nullptr); }
    // The idle text pane ("Ready") of the status bar.
    QLabel* IdlePane() const { return m_pIdlePane; }

    // The document: "Untitled" or the file opened from the command line; the
    // title shows its name. A file enters the recent-file list.
    void SetDocument(const QString& path);
    // Runs one command as its menu item would.
    void OnCommand(int id);
    // Brings every command's enabling and check mark up to date.
    void UpdateCommandUI();

    void OnAppAbout();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    QAction* MakeAction(int id);
    void UpdateTitle();

    CVyrView* m_pView = nullptr;
    QToolBar* m_pToolBar = nullptr;
    QLabel* m_pIdlePane = nullptr;
    QMap<int, QAction*> m_actions;
    QString m_strDocName;
};

}  // namespace vyr
