// The main window: title, menus, toolbar, status-bar prompts, About box,
// command-line maps and the pictures of the view in mono and stereo modes.
#include <GL/gl.h>

#include <QAction>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QOpenGLFramebufferObject>
#include <QProcess>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "app/commands.h"
#include "app/main_frame.h"
#include "app/recent_files.h"
#include "app/run_viewer.h"
#include "app/vyr_view.h"
#include "app_support.h"
#include "modal_helper.h"
#include "render/scene_renderer.h"
#include "view/camera.h"

using namespace vyr;

namespace {

const char* const kQuartz = "quartz_SiO2_rho_48x46x50.fou";

struct Item {
    const char* text;
    int id;  // 0: separator
};

struct Menu {
    const char* title;
    std::vector<Item> items;
};

const std::vector<Menu> kMenus = {
    {"&File",
     {{"&Open Primary Model...\tCtrl+O", 57601},
      {"Open Secondar Model", 32773},
      {"Open Refinement...", 32845},
      {"Save BMP", 32772},
      {"Save POV-Ray input", 32788},
      {"Save peak list", 32778},
      {"", 0},
      {"E&xit", 57665}}},
    {"&Edit",
     {{"Add new peak", 32776},
      {"Clear peak list", 32777},
      {"", 0},
      {"Find Peaks...", 32790},
      {"Snap Cursor to Peak", 32791}}},
    {"&Preferences", {{"Animation", 32784}, {"Background Color", 32785}, {"General Setup", 32786}}},
    {"&View",
     {{"&Toolbar", 59392},
      {"&Status Bar", 59393},
      {"Level Control Primary Map", 32771},
      {"Level Control Secondary Map", 32774},
      {"", 0},
      {"Levels by σ", 32840},
      {"Atom Labels", 32841},
      {"Legend", 32842},
      {"Centre on Map", 32843},
      {"Centre on Cursor", 32844}}},
    {"&Help", {{"&About Vyr...", 57664}}},
};

// Pixels whose green clearly dominates: contours of the primary map's first level.
int GreenPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The thresholds are absolute, so a pixel of (40, 200, 60) counts while (100, 200, 60)
            // or a pale (200, 255, 200) does not; edges blended toward the black background count
            // only once their green passes 150 and the other two stay under 80.
            if (c.green() > 150 && c.red() < 80 && c.blue() < 80) ++count;
        }
    return count;
}

// Stencil values of a block of the view's framebuffer, bottom row first.
QByteArray StencilAt(CVyrView* view, int x, int y, int width, int height) {
    // The view's context must be current before glReadPixels, so the read targets the framebuffer
    // the view draws into and not whatever another widget left bound.
    view->makeCurrent();
    // Prefilled with 0xff, a value none of the expected patterns contain, so bytes the read leaves
    // untouched cannot pass for 0 or 1.
    QByteArray values(width * height, '\xff');
    // With the default pack alignment of 4, each row of a one-pixel-wide block would be padded to
    // 4 bytes and the read would run past the width*height buffer; alignment 1 keeps the rows
    // packed.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL counts y from the bottom, so the first byte is the lowest row: a 1x8 block at (5, 0)
    // gives rows 0 to 7 of column 5 in that order.
    glReadPixels(x, y, width, height, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, values.data());
    return values;
}

}  // namespace

// Qt Test runs each private slot as a test case in the order declared; the in-process ones each
// build their own sandbox and a fresh CMainFrame, and the last three start the built vyr program
// as a separate process.
class WindowTest : public QObject {
    Q_OBJECT

  private slots:
    void startsUntitledWithEmptyView();
    void menusCarryEveryItemWithItsIdAndText();
    void toolbarButtonsInOrder();
    void statusBarPanesAndMenuPrompts();
    void toolbarPromptsAndTooltips();
    void aboutBox();
    void commandLineMapBecomesTheDocumentAndIsDrawn();
    void unreadableCommandLineMapIsReportedAndLeftEmpty();
    void ctrlNReturnsToUntitledAndCtrlOOpens();
    void rowInterlacedViewCarriesTheRightEyeOnEvenRows();
    void columnInterlacedPatternFollowsResizes();
    void quadBufferStereoFallsBackToMonoOnce();
    void wrongCallsAndMissingDisplayEndTheProgram();
    void missingElementTableIsNamedAndEndsTheProgram();
    void timingPrintsTheStagesOfTheFirstPicture();
};

void WindowTest::startsUntitledWithEmptyView() {
    testing::AppSandbox sandbox;
    // The constructor argument is the requested stereo mode; 0 is the mono view, which the stereo
    // menu shows as its checked first entry.
    CMainFrame frame(0);
    frame.show();
    // Waiting for exposure lets the first paint happen before the framebuffer is grabbed.
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QCOMPARE(frame.windowTitle(), QString("Untitled - Vyr"));
    const QImage image = frame.View()->grabFramebuffer();
    QVERIFY(!image.isNull());
    // Every seventh pixel in each direction is sampled, about one in 49, and the mask drops alpha
    // so only the colour is compared with black.
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            QCOMPARE(image.pixelColor(x, y).rgb() & 0xFFFFFF, 0u);  // black, nothing drawn
    // messages collects what the program reported to the user while the sandbox lived, so empty
    // means the empty window raised nothing.
    QVERIFY(sandbox.messages.isEmpty());
    QCOMPARE(frame.View()->focusPolicy(), Qt::StrongFocus);
    // The view holds focus from the start, as the keyboard test sends Ctrl+N, Ctrl+O and Ctrl+S
    // straight to it.
    QCOMPARE(frame.focusWidget(), frame.View());  // keys go to the view
}

// View > Stereo: a radio item per mode, quad-buffer greyed (the view draws
// into a framebuffer object); choosing a mode switches the view to it.
void CheckStereoMenu(CMainFrame& frame, QMenu* stereo) {
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // Emitting aboutToShow by hand runs the menu's refresh, which sets each mode's enabled and
    // checked state without opening the popup.
    emit stereo->aboutToShow();
    const QList<QAction*> modes = stereo->actions();
    // Seven modes, each carrying as data the number the view stores in m_iStereoMode, in order 0
    // to 6.
    QCOMPARE(modes.size(), 7);
    for (int mode = 0; mode < 7; ++mode) {
        QVERIFY(modes[mode]->isCheckable());
        QCOMPARE(modes[mode]->data().toInt(), mode);
        // Mode 1 is the only greyed mode, and mode 0 the only checked one at first.
        QCOMPARE(modes[mode]->isEnabled(), mode != 1);
        QCOMPARE(modes[mode]->isChecked(), mode == 0);
    }
    QCOMPARE(modes[4]->text(), QString("&Anaglyph (Red/Cyan)"));
    // trigger acts as a click, and the view's mode follows at once without an event-loop turn.
    modes[4]->trigger();
    QCOMPARE(frame.View()->m_iStereoMode, 4);
    modes[1]->trigger();  // greyed: nothing changes
    QCOMPARE(frame.View()->m_iStereoMode, 4);
    modes[2]->trigger();
    QCOMPARE(frame.View()->m_iStereoMode, 2);
    // After another refresh the radio marks agree with the view: mode 2 checked, mode 4 no longer.
    emit stereo->aboutToShow();
    QVERIFY(modes[2]->isChecked());
    QVERIFY(!modes[4]->isChecked());
}

void WindowTest::menusCarryEveryItemWithItsIdAndText() {
    testing::AppSandbox sandbox;
    CMainFrame frame(0);
    // The menu bar's actions are the top-level menus, compared in kMenus order.
    const QList<QAction*> menus = frame.menuBar()->actions();
    QCOMPARE(menus.size(), static_cast<qsizetype>(kMenus.size()));
    for (std::size_t m = 0; m < kMenus.size(); ++m) {
        QCOMPARE(menus[m]->text(), QString(kMenus[m].title));
        QList<QAction*> items = menus[m]->menu()->actions();
        if (QString(kMenus[m].title) == "&View") {
            // View ends with a separator and the Stereo submenu.
            QVERIFY(items.size() >= 2);
            QVERIFY(items[items.size() - 2]->isSeparator());
            QMenu* stereo = items.last()->menu();
            QVERIFY(stereo != nullptr);
            QCOMPARE(items.last()->text(), QString("&Stereo"));
            // Dropping the separator and Stereo leaves exactly the items kMenus lists for View.
            items.resize(items.size() - 2);
            // CheckStereoMenu shows the frame, so the rest of this test runs on a visible window.
            CheckStereoMenu(frame, stereo);
        }
        QCOMPARE(items.size(), static_cast<qsizetype>(kMenus[m].items.size()));
        for (qsizetype i = 0; i < items.size(); ++i) {
            const Item& want = kMenus[m].items[static_cast<std::size_t>(i)];
            // A zero id marks a separator, whose text is never compared.
            if (want.id == 0) {
                QVERIFY(items[i]->isSeparator());
                continue;
            }
            QCOMPARE(items[i]->text(), QString(want.text));
            QCOMPARE(items[i]->data().toInt(), want.id);
            // frame.Action must return the very action in the menu, so command-state updates reach
            // the object the menu displays.
            QCOMPARE(frame.Action(want.id), items[i]);
        }
    }
    // The shortcut is checked on the action itself; the tab and Ctrl+O in the menu text only label
    // it.
    QCOMPARE(frame.Action(ID_FILE_OPEN)->shortcut(), QKeySequence("Ctrl+O"));

    // Enabled with nothing loaded: the commands whose state allows them.
    frame.UpdateCommandUI();
    // UpdateCommandUI has just recomputed every action's state; with nothing loaded, the peak
    // commands and both level controls are off.
    for (int id : {ID_ADD_PEAK, ID_CLEAR_PEAKS, ID_SAVE_PEAKS, ID_LEVEL_CONTROL_PRIMARY,
                   ID_LEVEL_CONTROL_SECONDARY})
        QVERIFY2(!frame.Action(id)->isEnabled(), qPrintable(QString::number(id)));
    // These stay available with no map loaded.
    for (int id : {ID_FILE_OPEN, ID_OPEN_SECONDARY, ID_OPEN_REFINEMENT, ID_APP_EXIT, ID_ANIMATION,
                   ID_APP_ABOUT, ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR})
        QVERIFY2(frame.Action(id)->isEnabled(), qPrintable(QString::number(id)));
    // Animation starts off, while the toolbar and status bar both start shown, so their toggle
    // items start checked.
    QVERIFY(!frame.Action(ID_ANIMATION)->isChecked());
    QVERIFY(frame.Action(ID_VIEW_TOOLBAR)->isChecked());
    QVERIFY(frame.Action(ID_VIEW_STATUS_BAR)->isChecked());

    // A primary map enables its level control only.
    QVERIFY(frame.View()->OpenMap(sandbox.Example(kQuartz), 0));
    // OpenMap with slot 0 loads the primary map and refreshes the command states without another
    // UpdateCommandUI call.
    QVERIFY(frame.Action(ID_LEVEL_CONTROL_PRIMARY)->isEnabled());
    QVERIFY(!frame.Action(ID_LEVEL_CONTROL_SECONDARY)->isEnabled());
}

void WindowTest::toolbarButtonsInOrder() {
    testing::AppSandbox sandbox;
    CMainFrame frame(0);
    // Expected toolbar layout by command id, 0 for a separator, matched against each action's
    // data.
    const int want[] = {57601, 32773, 32772, 32778, 0, 32776, 0, 32771, 32774, 0, 57664};
    const QList<QAction*> buttons = frame.ToolBar()->actions();
    QCOMPARE(buttons.size(), static_cast<qsizetype>(std::size(want)));
    for (int n = 0; n < buttons.size(); ++n) {
        if (want[n] == 0) {
            QVERIFY(buttons[n]->isSeparator());
        } else {
            QCOMPARE(buttons[n]->data().toInt(), want[n]);
            // Each button needs an icon at the toolbar's 16x15 size.
            const QPixmap picture = buttons[n]->icon().pixmap(QSize(16, 15));
            QVERIFY(!picture.isNull());
        }
    }
    QCOMPARE(frame.ToolBar()->iconSize(), QSize(16, 15));
}

void WindowTest::statusBarPanesAndMenuPrompts() {
    testing::AppSandbox sandbox;
    CMainFrame frame(0);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // Ready sits in a pane of its own, not in the status bar's temporary message, which is checked
    // empty later.
    QCOMPARE(frame.IdlePane()->text(), QString("Ready"));
    QStringList indicators;
    // The indicator labels are found by their object-name prefix and read in child order.
    for (QLabel* label : frame.statusBar()->findChildren<QLabel*>())
        if (label->objectName().startsWith("indicator")) indicators << label->text();
    QCOMPARE(indicators, QStringList({"CAP", "NUM", "SCRL"}));

    // menu indexes the menu bar from 0 for File to 4 for Help, id is the item hovered and text the
    // prompt expected.
    struct Prompt {
        int menu;
        int id;
        const char* text;
    };
    // The last two entries have no prompt, so hovering them must leave the temporary message
    // empty.
    const Prompt prompts[] = {
        {0, 57601, "Open primary map data file"},
        {0, 32773, "Open optional second map model"},
        {0, 32845,
         "Open the maps of a SHELXL refinement (.fcf) as the primary and secondary model"},
        {0, 32772, "Saves the screenshot as a BMP in adjustable output resolution "},
        {0, 32778, "Save position of peaks in CRYSTALS compatible format"},
        {0, 57665, "Quit the application; prompts to save documents"},
        {1, 32776, "Add new peak in the list at the current cursor position"},
        {1, 32777, "Delete all peaks from peak list"},
        {2, 32784, "Toggle animation mode"},
        {3, 59392, "Show or hide the toolbar"},
        {3, 59393, "Show or hide the status bar"},
        {3, 32771, "Control for the map level visualization for the primary map"},
        {3, 32774, "Control for the map level visualization for the secondary map"},
        {4, 57664, "Display program information, version number and copyright"},
        {2, 32785, ""},
        {0, 32788, ""},
    };
    // With the toolbar hidden the menus still prompt.
    frame.OnCommand(ID_VIEW_TOOLBAR);
    // OnCommand toggles the bar: after one call it is hidden and its menu item unchecked.
    QVERIFY(frame.ToolBar()->isHidden());
    QVERIFY(!frame.Action(ID_VIEW_TOOLBAR)->isChecked());
    for (const Prompt& p : prompts) {
        QMenu* menu = frame.menuBar()->actions()[p.menu]->menu();
        // The menu opens as a real popup, so hover events reach it through Qt as they would from a
        // user.
        menu->popup(frame.mapToGlobal(QPoint(20, 20)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        const QRect item = menu->actionGeometry(frame.Action(p.id));
        // Moving to one pixel below the centre first makes the next move a real change of
        // position, so the hover registers even when the pointer already rests there from the
        // round before.
        QTest::mouseMove(menu, item.center() + QPoint(0, 1));
        QTest::mouseMove(menu, item.center());
        // QTRY polls the event loop until the prompt arrives or the default timeout passes.
        QTRY_COMPARE(frame.statusBar()->currentMessage(), QString(p.text));
        // Off the item, out of the menu: "Ready" again, after disabled items too.
        QTest::mouseMove(menu, QPoint(item.center().x(), menu->height() + 40));
        // An empty current message means the prompt was cleared and the idle pane shows again.
        QTRY_COMPARE(frame.statusBar()->currentMessage(), QString());
        QVERIFY(frame.IdlePane()->isVisible());
        QCOMPARE(frame.IdlePane()->text(), QString("Ready"));
        menu->hide();
        // Each round waits for the menu to close so the next popup starts fresh.
        QTRY_VERIFY(!menu->isVisible());
    }
    // A second toggle brings the toolbar back.
    frame.OnCommand(ID_VIEW_TOOLBAR);
    QVERIFY(!frame.ToolBar()->isHidden());
}

void WindowTest::toolbarPromptsAndTooltips() {
    testing::AppSandbox sandbox;
    CMainFrame frame(0);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // widgetForAction gives the tool button itself, which the mouse can hover.
    QWidget* open = frame.ToolBar()->widgetForAction(frame.Action(ID_FILE_OPEN));
    QVERIFY(open != nullptr);
    QTest::mouseMove(open);
    QTRY_COMPARE(frame.statusBar()->currentMessage(), QString("Open primary map data file"));
    QWidget* save = frame.ToolBar()->widgetForAction(frame.Action(ID_SAVE_PEAKS));
    QVERIFY(!save->isEnabled());  // no peaks yet, and it prompts all the same
    // A disabled button still sets its prompt on hover.
    QTest::mouseMove(save);
    QTRY_COMPARE(frame.statusBar()->currentMessage(),
                 QString("Save position of peaks in CRYSTALS compatible format"));
    QWidget* about = frame.ToolBar()->widgetForAction(frame.Action(ID_APP_ABOUT));
    QTest::mouseMove(about);
    QTRY_COMPARE(frame.statusBar()->currentMessage(),
                 QString("Display program information, version number and copyright"));
    // Tooltips are short labels, separate from the status-bar prompts.
    QCOMPARE(frame.Action(ID_APP_ABOUT)->toolTip(), QString("About"));
    QCOMPARE(frame.Action(ID_VIEW_TOOLBAR)->toolTip(), QString("Toggle ToolBar"));
}

void WindowTest::aboutBox() {
    testing::AppSandbox sandbox;
    CMainFrame frame(0);
    QString title, version, line, cite;
    // The handler is set up before trigger because the About box runs modally and trigger returns
    // only after it closes; the captured texts are compared afterwards.
    WhenModal([&](QWidget* dialog) {
        title = dialog->windowTitle();
        version = dialog->findChild<QLabel*>("version")->text();
        line = dialog->findChild<QLabel*>("line")->text();
        cite = dialog->findChild<QLabel*>("cite")->text();
        QVERIFY(dialog->findChild<QLabel*>("picture")->pixmap().width() > 0);
        // Return activates the default OK button and ends the modal loop.
        QTest::keyClick(dialog, Qt::Key_Return);  // OK
    });
    frame.Action(ID_APP_ABOUT)->trigger();
    QCOMPARE(title, QString("About Vyr"));
    QCOMPARE(version, QString("Vyr Version 1.0.26"));
    QVERIFY(!line.isEmpty());
    QVERIFY(cite.contains("cite"));
}

void WindowTest::commandLineMapBecomesTheDocumentAndIsDrawn() {
    testing::AppSandbox sandbox;
    CMainFrame frame(0);
    const QString path = sandbox.Example(kQuartz);
    // OpenStartupMaps takes the command-line paths as std::string; a single path becomes the
    // primary map and names the document.
    OpenStartupMaps(frame, {path.toStdString()});
    QCOMPARE(frame.windowTitle(), QString(kQuartz) + " - Vyr");
    // The recent list stores the absolute path, newest at index 0.
    QCOMPARE(RecentFiles().value(0), QFileInfo(path).absoluteFilePath());
    QVERIFY(sandbox.messages.isEmpty());
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    const QImage image = frame.View()->grabFramebuffer();
    // More than 500 green pixels shows the contours were drawn; the count is printed on failure.
    QVERIFY2(GreenPixels(image) > 500, qPrintable(QString::number(GreenPixels(image))));
    QCOMPARE(image.pixelColor(0, 0).rgb() & 0xFFFFFF, 0u);  // the background corner
    QVERIFY(sandbox.messages.isEmpty());

    // The recent-file list keeps four documents, newest first, without duplicates.
    for (int n = 0; n < 5; ++n) AddRecentFile(sandbox.dir.filePath(QString("m%1.fou").arg(n)));
    AddRecentFile(sandbox.dir.filePath("m2.fou"));
    const QStringList recent = RecentFiles();
    QCOMPARE(recent.size(), 4);
    QCOMPARE(QFileInfo(recent[0]).fileName(), QString("m2.fou"));
    QCOMPARE(QFileInfo(recent[1]).fileName(), QString("m4.fou"));
    QCOMPARE(QFileInfo(recent[3]).fileName(), QString("m1.fou"));
}

void WindowTest::unreadableCommandLineMapIsReportedAndLeftEmpty() {
    testing::AppSandbox sandbox;
    CMainFrame frame(0);
    const QString missing = sandbox.dir.filePath("no such map.fou");
    // The missing path goes to slot 0 and the quartz map to slot 1.
    OpenStartupMaps(frame, {missing.toStdString(), sandbox.Example(kQuartz).toStdString()});
    // A single message, naming the missing path.
    QCOMPARE(sandbox.messages.size(), 1);
    QVERIFY2(sandbox.messages[0].contains(missing), qPrintable(sandbox.messages[0]));
    // The title stays Untitled because the document follows the primary map only.
    QCOMPARE(frame.windowTitle(), QString("Untitled - Vyr"));
    QCOMPARE(frame.View()->m_Model[0].m_bLoaded, 0);
    QCOMPARE(frame.View()->m_Model[1].m_bLoaded, 1);  // the second file is still read
    // With the primary map failed, nothing enters the recent list, not even the secondary map that
    // loaded.
    QVERIFY(RecentFiles().isEmpty());
}

void WindowTest::ctrlNReturnsToUntitledAndCtrlOOpens() {
    testing::AppSandbox sandbox;
    CMainFrame frame(0);
    OpenStartupMaps(frame, {sandbox.Example(kQuartz).toStdString()});
    frame.show();
    // The window must be active for the key clicks to reach the view's shortcuts.
    frame.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    // Ctrl+N resets the document's title only.
    QTest::keyClick(frame.View(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(frame.windowTitle(), QString("Untitled - Vyr"));
    QCOMPARE(frame.View()->m_Model[0].m_bLoaded, 1);  // the scene is not touched
    QTest::keyClick(frame.View(), Qt::Key_O, Qt::ControlModifier);
    // specs records each file dialog the sandbox intercepted; save false marks an open dialog.
    QCOMPARE(sandbox.specs.size(), 1);  // the open dialog was shown (and cancelled)
    QVERIFY(!sandbox.specs[0].save);
    // No key writes the document: the folder holds only what the sandbox made.
    QTest::keyClick(frame.View(), Qt::Key_S, Qt::ControlModifier);
    // Still one: Ctrl+S opened no save dialog.
    QCOMPARE(sandbox.specs.size(), 1);
}

void WindowTest::rowInterlacedViewCarriesTheRightEyeOnEvenRows() {
    testing::AppSandbox sandbox;
    // Stereo mode 2, row interlacing, with the stencil selecting rows.
    CMainFrame frame(2);
    CVyrView* view = frame.View();
    QVERIFY(view->OpenMap(sandbox.Example(kQuartz), 0));
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    const QImage interlaced = view->grabFramebuffer();
    QVERIFY(sandbox.messages.isEmpty());
    QCOMPARE(view->m_iStereoMode, 2);

    // The widget's framebuffer holds the pattern: stencil 1 on rows 0, 2, 4 ...
    QCOMPARE(StencilAt(view, 5, 0, 1, 8), QByteArray::fromHex("0100010001000100"));

    // Each eye drawn alone, without stencil, into a framebuffer of the same size.
    view->makeCurrent();
    // One reference picture per eye: index 0 the left, 1 the right.
    QImage eyes[2];
    const QSize size = interlaced.size();
    // Same size as the grabbed picture so pixels compare one to one; the combined depth and
    // stencil buffer provides the depth test enabled below.
    QOpenGLFramebufferObject fbo(size, QOpenGLFramebufferObject::CombinedDepthStencil);
    for (int e = 0; e < 2; ++e) {
        fbo.bind();
        // The viewport covers the whole framebuffer, so each eye lands on the same pixels as in
        // the widget.
        glViewport(0, 0, size.width(), size.height());
        // With the stencil test off, every pixel of this eye is drawn, not just its rows.
        glDisable(GL_STENCIL_TEST);
        glEnable(GL_DEPTH_TEST);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Projection for one eye, then model view, then the scene: the same order for both passes.
        view->Renderer()->SetProjection(*view, e == 0 ? kEyeLeft : kEyeRight);
        view->Renderer()->SetModelView(*view);
        view->Renderer()->RenderScene();
        // glFinish makes sure the frame is complete before it is read back.
        glFinish();
        eyes[e] = fbo.toImage();
        fbo.release();
    }
    // Releases the view's context once both eyes are drawn.
    view->doneCurrent();
    QVERIFY(GreenPixels(eyes[1]) > 500);
    // Identical eyes would let any assignment of rows pass.
    QVERIFY(eyes[0] != eyes[1]);  // the eyes differ, so the rows tell them apart

    int wrong[2] = {0, 0}, otherEye[2] = {0, 0};
    for (int y = 0; y < size.height(); ++y) {
        // QImage rows count from the top and the stencil from the bottom, so parity is taken from
        // the bottom: in a picture 480 rows high the top row, y 0, is row 479 from the bottom,
        // odd, and must show the left eye.
        const int fromBottom = size.height() - 1 - y;
        const int parity = fromBottom % 2;
        // Rows even from the bottom, stencil 1, carry the right eye.
        const QImage& eye = eyes[parity == 0 ? 1 : 0];
        const QImage& other = eyes[parity == 0 ? 0 : 1];
        for (int x = 0; x < size.width(); ++x) {
            const QRgb got = interlaced.pixel(x, y) & 0xFFFFFF;
            if (got != (eye.pixel(x, y) & 0xFFFFFF)) {
                ++wrong[parity];
                // Mismatches that equal the other eye are counted apart, telling swapped eyes from
                // other drawing differences.
                if (got == (other.pixel(x, y) & 0xFFFFFF)) ++otherEye[parity];
            }
        }
    }
    const QString counts =
        QString(
            "wrong eye on %1 pixels of even rows and %2 of odd rows (%3, %4 of them "
            "the other eye)")
            .arg(wrong[0])
            .arg(wrong[1])
            .arg(otherEye[0])
            .arg(otherEye[1]);
    QVERIFY2(wrong[0] == 0 && wrong[1] == 0, qPrintable(counts));
}

void WindowTest::columnInterlacedPatternFollowsResizes() {
    testing::AppSandbox sandbox;
    // Stereo mode 3, column interlacing, where the stencil alternates along x.
    CMainFrame frame(3);
    CVyrView* view = frame.View();
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // grabFramebuffer forces a paint, so the stencil is written before it is read.
    view->grabFramebuffer();
    QCOMPARE(StencilAt(view, 0, 5, 8, 1), QByteArray::fromHex("0100010001000100"));
    // The odd width 641 checks that the pattern is rebuilt for the new size out to the last
    // column.
    frame.resize(641, 480);
    // m_iWidth follows the widget's width once the resize has been handled.
    QTRY_COMPARE(view->m_iWidth, view->width());
    view->grabFramebuffer();
    const int last = view->m_iWidth - 1;
    // Even columns carry stencil 1: at width 641 the last column is 640, so columns 639 and 640
    // read 00 then 01.
    QCOMPARE(StencilAt(view, last - 1, 0, 2, 1), QByteArray::fromHex(last % 2 ? "0100" : "0001"));
    QVERIFY(sandbox.messages.isEmpty());
}

void WindowTest::quadBufferStereoFallsBackToMonoOnce() {
    testing::AppSandbox sandbox;
    // Mode 1, quad-buffer stereo, is requested, and the view falls back from it.
    CMainFrame frame(1);
    CVyrView* view = frame.View();
    QVERIFY(view->OpenMap(sandbox.Example(kQuartz), 0));
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // After a resize the list must still hold one message, so the fallback is reported once and
    // not again for the new size.
    frame.resize(700, 500);
    QTRY_COMPARE(sandbox.messages, QStringList({"ChoosePixelFormat failed"}));
    // The requested mode is kept while the active mode drops to 0.
    QCOMPARE(view->RequestedStereoMode(), 1);
    // ContextErrorText gives the text for each context failure code, compared as it stands.
    QCOMPARE(QString(ContextErrorText(kDeleteContextFailed)), QString("wglDelateContext failed"));
    QCOMPARE(QString(ContextErrorText(kSwapBuffersFailed)), QString("SwapBuffers failed"));
    QCOMPARE(view->m_iStereoMode, 0);
    QVERIFY(GreenPixels(view->grabFramebuffer()) > 500);
    // A short wait lets any late repaint add a message, which the final count would catch.
    QTest::qWait(100);
    QCOMPARE(sandbox.messages.size(), 1);
}

void WindowTest::wrongCallsAndMissingDisplayEndTheProgram() {
    // The vyr program built beside this test's binary.
    const QString vyr = QCoreApplication::applicationDirPath() + "/vyr";
    QProcess wrong;
    // -q is no option of the program, so it prints the usage and exits with 2.
    wrong.start(vyr, {"-q", "a.fou"});
    QVERIFY(wrong.waitForFinished(20000));
    QCOMPARE(wrong.exitCode(), 2);
    QVERIFY(wrong.readAllStandardError().contains("usage"));

    // A wrong --map: the headless modes' message and status.
    QProcess wrongMap, wrongMapHeadless;
    // The viewer call and the --info call must reject the same --map value with the same status
    // and identical standard error.
    wrongMap.start(vyr, {"--map", "fo,x", "r.fcf"});
    wrongMapHeadless.start(vyr, {"--info", "--map", "fo,x", "r.fcf"});
    QVERIFY(wrongMap.waitForFinished(20000) && wrongMapHeadless.waitForFinished(20000));
    QCOMPARE(wrongMap.exitCode(), 2);
    QCOMPARE(wrongMapHeadless.exitCode(), 2);
    const QByteArray mapSaid = wrongMap.readAllStandardError();
    QVERIFY(mapSaid.startsWith(
        "vyr: --map wants fo, diff or 2fo-fc separated by commas, not 'fo,x'\nusage"));
    QCOMPARE(mapSaid, wrongMapHeadless.readAllStandardError());

    QProcess three;
    // A third map is refused with status 2 as well.
    three.start(vyr, {"a.fou", "b.fou", "c.fou"});
    QVERIFY(three.waitForFinished(20000));
    QCOMPARE(three.exitCode(), 2);

    // With no display variables the viewer cannot open its window; it exits 1 and points to
    // --output.
    QProcess noDisplay;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    // QT_QPA_PLATFORM goes too, so no forced platform lets the window open anyway.
    env.remove("QT_QPA_PLATFORM");
    noDisplay.setProcessEnvironment(env);
    noDisplay.start(vyr, {QDir(VYR_EXAMPLES_DIR).filePath(kQuartz)});
    QVERIFY(noDisplay.waitForFinished(20000));
    QCOMPARE(noDisplay.exitCode(), 1);
    const QByteArray said = noDisplay.readAllStandardError();
    QVERIFY2(said.contains("no display") && said.contains("--output"), said.constData());
}

void WindowTest::missingElementTableIsNamedAndEndsTheProgram() {
    // xdotool presses Return in the program's message box, so without it the test is skipped.
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) QSKIP("xdotool is not installed");
    // The program alone in a folder, without atompar2.txt beside it.
    QTemporaryDir dir;
    const QString vyr = dir.filePath("vyr");
    // The copy lies in an empty folder, with no atompar2.txt beside it.
    QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + "/vyr", vyr));
    QProcess program;
    program.start(vyr, {QDir(VYR_EXAMPLES_DIR).filePath(kQuartz)});
    QByteArray said;
    // Standard error is read in pieces and accumulated until the file name appears, for up to 20
    // seconds.
    QTRY_VERIFY_WITH_TIMEOUT((said += program.readAllStandardError()).contains("atompar2.txt"),
                             20000);
    // The message names the full path beside the copied program.
    QVERIFY2(said.contains(QFile::encodeName(dir.filePath("atompar2.txt")) + ": No such file"),
             said.constData());
    // The message box waits for OK.
    QTest::qWait(500);
    // Still running after half a second: the program waits in its message box.
    QCOMPARE(program.state(), QProcess::Running);
    // Return is sent every 500 ms, up to 20 times, until the program has exited.
    for (int attempt = 0; attempt < 20 && !program.waitForFinished(500); ++attempt)
        QProcess::execute("xdotool", {"key", "Return"});
    QCOMPARE(program.state(), QProcess::NotRunning);
    QCOMPARE(program.exitCode(), 1);
}

void WindowTest::timingPrintsTheStagesOfTheFirstPicture() {
    // XDG_CONFIG_HOME points at a temporary folder, so the run reads and writes no settings of the
    // user.
    QTemporaryDir config;  // the program's settings, not the user's
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", config.path());
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QCoreApplication::applicationDirPath() + "/vyr",
                  {"--timing", QDir(VYR_EXAMPLES_DIR).filePath(kQuartz)});
    // Its line of JSON among whatever else Qt says on standard error.
    QByteArray text, said;
    // Counts the lines starting with a brace in all text read so far and keeps the last in said;
    // it is called again at the end so a second JSON line would show.
    const auto jsonLines = [&text, &said] {
        int count = 0;
        for (const QByteArray& line : text.split('\n'))
            if (line.startsWith('{')) said = line, ++count;
        return count;
    };
    // The comma expression appends the new output before each check.
    QTRY_VERIFY_WITH_TIMEOUT((text += program.readAllStandardError(), jsonLines() > 0), 20000);
    // Once: the window keeps running without printing more.
    QTest::qWait(300);
    text += program.readAllStandardError();
    // The window stays up after printing, so terminate ends it.
    QCOMPARE(program.state(), QProcess::Running);
    program.terminate();
    QVERIFY(program.waitForFinished(10000));
    // Counted over everything read, including the output after the wait.
    QCOMPARE(jsonLines(), 1);
    QJsonParseError error;
    const QJsonObject timing = QJsonDocument::fromJson(said, &error).object();
    QVERIFY2(error.error == QJsonParseError::NoError, said.constData());
    // The stages in the order printed, each a count of milliseconds; they
    // follow one another, so together they take no longer than the total.
    const QStringList stages = {"load", "startup", "read", "show", "contours", "upload", "draw"};
    int at = 0;
    double sum = 0;
    for (const QString& key : stages + QStringList{"total"}) {
        // The raw text is searched for each key because the parsed object does not keep the
        // printed order; each key must come after the one before.
        const int found = said.indexOf("\"" + key.toUtf8() + "\":");
        // A missing key gives -1, which fails here unless it is the first.
        QVERIFY2(found >= at, qPrintable(key));
        at = found;
        QVERIFY2(timing.value(key).isDouble() && timing.value(key).toDouble() >= 0,
                 qPrintable(key));
        // The total is left out of the sum it bounds.
        if (key != "total") sum += timing.value(key).toDouble();
    }
    // Exactly the seven stages plus the total, no other keys.
    QCOMPARE(timing.size(), stages.size() + 1);
    // The 0.01 allows for rounding in the printed numbers, where several stages each rounded up
    // could sum slightly above the total.
    QVERIFY2(sum <= timing.value("total").toDouble() + 0.01, said.constData());
}

// QTEST_MAIN creates the application and runs the slots; the moc include that follows is needed
// because the Q_OBJECT class is declared in this file.
QTEST_MAIN(WindowTest)
#include "window_test.moc"
