/*
 * Builds the main window around the view, with one QAction per command id: MakeAction makes it
 * once and stores it in m_actions, so a menu item and its toolbar button share enabling and check
 * state. Triggering an action calls OnCommand, which hands the command to the view or the frame
 * and then calls UpdateCommandUI. UpdateCommandUI walks every stored action and lets the view set
 * it through a CCmdUI. It also runs on the view's commandStateChanged signal and before any menu
 * opens. An event filter on the menus and toolbar buttons writes the status tips of disabled
 * commands to the status bar.
 */
#include "app/main_frame.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include "app/about_dlg.h"
#include "app/cmd_ui.h"
#include "app/commands.h"
#include "app/recent_files.h"
#include "app/stereo_menu.h"
#include "app/toolbar_icons.h"
#include "app/vyr_view.h"

namespace vyr {

// The view is made first because the stereo menu, the toolbar actions and the connections below
// all use m_pView. An empty path to SetDocument gives the untitled title, and the closing
// UpdateCommandUI sets the first state of every action.
CMainFrame::CMainFrame(int stereoMode, QWidget* parent) : QMainWindow(parent) {
    m_pView = new CVyrView(stereoMode, this);
    setCentralWidget(m_pView);
    setWindowIcon(QIcon(ProgramPicture(32)));
    CreateMenus();
    AddStereoMenu(this, m_pView);
    CreateToolBar();
    CreateStatusBar();
    connect(m_pView, &CVyrView::commandStateChanged, this, &CMainFrame::UpdateCommandUI);
    connect(m_pView, &CVyrView::statusMessage, this,
            [this](const QString& text) { statusBar()->showMessage(text); });
    m_pView->setFocus();
    SetDocument(QString());
    UpdateCommandUI();
    resize(800, 600);
}

// The prompt's text before its first newline becomes the status tip and the rest the tool tip:
// "Open a map\nOpen" gives "Open a map" and "Open". A prompt with no newline sets only the status
// tip. The id must be one FindCommand knows, as its result is used without a check.
QAction* CMainFrame::MakeAction(int id) {
    if (QAction* existing = Action(id)) return existing;
    const CommandInfo* info = FindCommand(id);
    auto* action = new QAction(info->text, this);
    action->setData(id);
    const QString prompt = info->prompt;
    const int newline = prompt.indexOf('\n');
    action->setStatusTip(newline < 0 ? prompt : prompt.left(newline));
    if (newline >= 0) action->setToolTip(prompt.mid(newline + 1));
    action->setIcon(ButtonIcon(id));
    action->setIconVisibleInMenu(false);
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    m_actions.insert(id, action);
    return action;
}

// Each menu comes from the MainMenu table, with ID_SEPARATOR as a separator. Every menu refreshes
// command state on aboutToShow and is filtered for status prompts.
void CMainFrame::CreateMenus() {
    for (const MenuInfo& info : MainMenu()) {
        QMenu* menu = menuBar()->addMenu(info.title);
        for (int id : info.items) {
            if (id == ID_SEPARATOR)
                menu->addSeparator();
            else
                menu->addAction(MakeAction(id));
        }
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
        menu->installEventFilter(this);
    }
    // These lines need the actions the loop made. Action gives null for an id in no menu, so each
    // id here must be listed in MainMenu.
    Action(ID_FILE_OPEN)->setShortcut(QKeySequence("Ctrl+O"));
    Action(ID_VIEW_TOOLBAR)->setCheckable(true);
    Action(ID_VIEW_STATUS_BAR)->setCheckable(true);
    Action(ID_ANIMATION)->setCheckable(true);
    Action(ID_ATOM_LABELS)->setCheckable(true);
    Action(ID_LEGEND)->setCheckable(true);
    // Ctrl+N re-creates the empty document; no other standard shortcut has a
    // command here. No key writes the document.
    auto* newDocument = new QAction(this);
    newDocument->setShortcut(QKeySequence("Ctrl+N"));
    newDocument->setShortcutContext(Qt::WindowShortcut);
    connect(newDocument, &QAction::triggered, this, [this] { OnCommand(ID_FILE_NEW); });
    // Added to the window rather than a menu, the hidden action's shortcut still fires. It is not
    // in m_actions, so UpdateCommandUI never changes it.
    addAction(newDocument);
}

void CMainFrame::CreateToolBar() {
    m_pToolBar = addToolBar("Standard");
    m_pToolBar->setObjectName("toolbar128");
    m_pToolBar->setIconSize(QSize(kButtonWidth, kButtonHeight));
    m_pToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    m_pToolBar->setMovable(true);
    for (int id : ToolbarButtons()) {
        if (id == ID_SEPARATOR)
            m_pToolBar->addSeparator();
        else
            m_pToolBar->addAction(MakeAction(id));
        // Hover events reach the button widget, not the action, so the filter goes on the widget
        // that addAction made for it.
        if (id != ID_SEPARATOR) m_pToolBar->widgetForAction(Action(id))->installEventFilter(this);
    }
}

// The message pane gets stretch factor 1, so it fills the bar to the left of the permanent
// indicator panes.
void CMainFrame::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    m_pIdlePane = new QLabel(kIdleText, bar);
    m_pIdlePane->setObjectName("messagePane");
    bar->addWidget(m_pIdlePane, 1);
    // The keyboard lock indicators; their state is not known to the program.
    for (const char* indicator : {"CAP", "NUM", "SCRL"}) {
        auto* pane = new QLabel(indicator, bar);
        pane->setObjectName(QString("indicator") + indicator);
        pane->setFrameShape(QFrame::StyledPanel);
        pane->setEnabled(false);
        bar->addPermanentWidget(pane);
    }
}

// Disabled menu items and buttons prompt as well, as enabled ones do; once
// the pointer is on no item, or has left the menu, the bar says "Ready" again.
bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    QAction* action = nullptr;
    // In a menu, moving over empty space or a separator clears the message. Moving over an action
    // only selects it; the test below decides whether its tip is shown.
    if (auto* menu = qobject_cast<QMenu*>(watched)) {
        if (event->type() == QEvent::MouseMove) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            // A point outside the menu's rectangle counts as no item.
            action = menu->rect().contains(at) ? menu->actionAt(at) : nullptr;
            if (action == nullptr || action->isSeparator()) statusBar()->clearMessage();
        }
        if (event->type() == QEvent::Leave || event->type() == QEvent::Hide)
            statusBar()->clearMessage();
    }
    // Entering a toolbar button selects its action. Leaving clears the message only for a disabled
    // button.
    if (auto* button = qobject_cast<QToolButton*>(watched)) {
        if (event->type() == QEvent::Enter) action = button->defaultAction();
        if (event->type() == QEvent::Leave && !button->isEnabled()) statusBar()->clearMessage();
    }
    // Only disabled actions get their tip written here.
    if (action != nullptr && !action->isEnabled() && !action->isSeparator())
        statusBar()->showMessage(action->statusTip());
    // The event is never consumed, so menus and buttons still handle it.
    return QMainWindow::eventFilter(watched, event);
}

// Every id, unknown ones included, ends in UpdateCommandUI, so a toggle or a newly loaded map
// shows in the menus and buttons at once.
void CMainFrame::OnCommand(int id) {
    switch (id) {
        case ID_FILE_NEW:
            // New resets only the title to the untitled name and repaints. Nothing here touches
            // the view's data.
            SetDocument(QString());
            m_pView->update();
            break;
        case ID_FILE_OPEN:
            m_pView->OnOpenPrimary();
            break;
        case ID_OPEN_SECONDARY:
            m_pView->OnOpenSecondary();
            break;
        case ID_OPEN_REFINEMENT:
            m_pView->OnOpenRefinement();
            break;
        case ID_SAVE_BMP:
            m_pView->OnSaveBmp();
            break;
        case ID_SAVE_POVRAY:
            m_pView->OnSavePovray();
            break;
        case ID_SAVE_PEAKS:
            m_pView->OnSavePeakList();
            break;
        case ID_APP_EXIT:
            close();
            break;
        case ID_ADD_PEAK:
            m_pView->OnAddPeak();
            break;
        case ID_CLEAR_PEAKS:
            m_pView->OnClearPeaks();
            break;
        case ID_FIND_PEAKS:
            m_pView->OnFindPeaks();
            break;
        case ID_SNAP_CURSOR:
            m_pView->OnSnapCursor();
            break;
        case ID_ANIMATION:
            m_pView->OnAnimation();
            break;
        case ID_BACKGROUND_COLOR:
            m_pView->OnBackgroundColor();
            break;
        case ID_GENERAL_SETUP:
            m_pView->OnGeneralSetup();
            break;
        case ID_VIEW_TOOLBAR:
            // Each bar switch flips the bar's current visibility; UpdateCommandUI then sets the
            // check from isHidden.
            m_pToolBar->setVisible(!m_pToolBar->isVisible());
            break;
        case ID_VIEW_STATUS_BAR:
            statusBar()->setVisible(!statusBar()->isVisible());
            break;
        case ID_LEVEL_CONTROL_PRIMARY:
            m_pView->OnLevelControlPrimary();
            break;
        case ID_LEVEL_CONTROL_SECONDARY:
            m_pView->OnLevelControlSecondary();
            break;
        case ID_APP_ABOUT:
            OnAppAbout();
            break;
        case ID_LEVELS_BY_SIGMA:
            m_pView->OnLevelsBySigma();
            break;
        case ID_ATOM_LABELS:
            m_pView->OnAtomLabels();
            break;
        case ID_LEGEND:
            m_pView->OnLegend();
            break;
        case ID_CENTRE_ON_MAP:
            m_pView->OnCentreOnMap();
            break;
        case ID_CENTRE_ON_CURSOR:
            m_pView->OnCentreOnCursor();
            break;
        default:
            break;
    }
    UpdateCommandUI();
}

// Any id without a case here, such as Open, Exit or About, is simply enabled. Some handlers serve
// several ids: Clear Peaks and Save Peaks both follow the peak list.
void CMainFrame::UpdateCommandUI() {
    for (auto it = m_actions.begin(); it != m_actions.end(); ++it) {
        CCmdUI ui(it.value());
        const int id = it.key();
        switch (id) {
            case ID_ADD_PEAK:
                m_pView->OnUpdateAddPeak(&ui);
                break;
            case ID_CLEAR_PEAKS:
            case ID_SAVE_PEAKS:
                m_pView->OnUpdatePeakList(&ui);
                break;
            case ID_ANIMATION:
                m_pView->OnUpdateAnimation(&ui);
                break;
            case ID_FIND_PEAKS:
                m_pView->OnUpdateFindPeaks(&ui);
                break;
            case ID_SNAP_CURSOR:
                m_pView->OnUpdateSnapCursor(&ui);
                break;
            case ID_LEVEL_CONTROL_PRIMARY:
                m_pView->OnUpdateLevelPrimary(&ui);
                break;
            case ID_LEVEL_CONTROL_SECONDARY:
                m_pView->OnUpdateLevelSecondary(&ui);
                break;
            case ID_LEVELS_BY_SIGMA:
                m_pView->OnUpdateLevelsBySigma(&ui);
                break;
            case ID_ATOM_LABELS:
                // For atom labels and the legend, only the check mark is set here, from the view's
                // flags.
                ui.SetCheck(m_pView->m_bAtomLabels);
                break;
            case ID_LEGEND:
                ui.SetCheck(m_pView->m_bLegend);
                break;
            case ID_CENTRE_ON_MAP:
                m_pView->OnUpdateLevelPrimary(&ui);  // needs the primary map, as its dialog does
                break;
            case ID_CENTRE_ON_CURSOR:
                m_pView->OnUpdateCentreOnCursor(&ui);
                break;
            // isHidden: the bars count as shown before the frame itself is.
            case ID_VIEW_TOOLBAR:
                ui.SetCheck(!m_pToolBar->isHidden());
                break;
            case ID_VIEW_STATUS_BAR:
                ui.SetCheck(!statusBar()->isHidden());
                break;
            default:
                ui.Enable(true);
                break;
        }
    }
}

void CMainFrame::SetDocument(const QString& path) {
    // The title shows only the file name: "/data/x.map" gives "x.map". The recent list gets the
    // path itself, and an empty path is not added.
    m_strDocName = path.isEmpty() ? QString(kUntitled) : QFileInfo(path).fileName();
    if (!path.isEmpty()) AddRecentFile(path);
    UpdateTitle();
}

void CMainFrame::UpdateTitle() {
    setWindowTitle(m_strDocName + " - " + kAppTitle);
}

void CMainFrame::OnAppAbout() {
    // Runs modally; OnCommand refreshes the command state after it closes.
    CAboutDlg dialog(this);
    dialog.exec();
}

}  // namespace vyr
