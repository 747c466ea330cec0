/*
 * Adds the Stereo submenu to the frame's View menu, with one checkable item per stereo mode in an
 * exclusive group. Each item stores its mode number as data. Choosing an item sets the view's
 * mode, and each time the menu opens, the items are enabled and checked again from the view.
 */
#include "app/stereo_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "app/vyr_view.h"
#include "view/stereo_modes.h"

namespace vyr {

namespace {

// Indexed by mode number, so the order must match the mode numbers 0 to kStereoModeCount-1; the
// ampersand marks each item's keyboard mnemonic.
constexpr const char* kModeTexts[kStereoModeCount] = {
    "&Mono",
    "&Quad-Buffered",
    "&Row-Interlaced",
    "&Column-Interlaced",
    "&Anaglyph (Red/Cyan)",
    "Side by Side, C&ross-Eyed",
    "Side by Side, &Wall-Eyed",
};

// The match is on the exact text "&View", ampersand included, so a View menu with any other
// spelling gets a second menu added.
QMenu* ViewMenu(QMainWindow* frame) {
    for (QAction* action : frame->menuBar()->actions())
        if (action->menu() != nullptr && action->text() == QStringLiteral("&View"))
            return action->menu();
    return frame->menuBar()->addMenu(QStringLiteral("&View"));
}

}  // namespace

QMenu* AddStereoMenu(QMainWindow* frame, CVyrView* view) {
    QMenu* viewMenu = ViewMenu(frame);
    viewMenu->addSeparator();
    QMenu* menu = viewMenu->addMenu(QStringLiteral("&Stereo"));
    auto* group = new QActionGroup(menu);
    group->setExclusive(true);
    for (int mode = 0; mode < kStereoModeCount; ++mode) {
        QAction* item = menu->addAction(QString::fromUtf8(kModeTexts[mode]));
        item->setCheckable(true);
        item->setData(mode);
        group->addAction(item);
        QObject::connect(item, &QAction::triggered, view,
                         [view, mode] { view->SetStereoMode(mode); });
    }
    // Runs on every opening, because a mode's availability and the current m_iStereoMode can
    // change while the menu is closed; the mode is read back from each item's data.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, view] {
        for (QAction* item : menu->actions()) {
            const int mode = item->data().toInt();
            item->setEnabled(view->StereoModeAvailable(mode));
            item->setChecked(mode == view->m_iStereoMode);
        }
    });
    return menu;
}

}  // namespace vyr
