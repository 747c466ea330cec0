/*
 * Holds the command table and the layouts built from it. kCommands pairs each identifier with its
 * menu text and status-bar prompt, and FindCommand looks an identifier up there. MainMenu and
 * ToolbarButtons list identifiers in display order, with ID_SEPARATOR marking separators. Both
 * lists are built once, on the first call, as function-local statics and returned by reference, so
 * a caller may keep the reference for the program's life.
 */
#include "app/commands.h"

namespace vyr {

namespace {

// FindCommand scans this table in order, so if an id appeared twice the first entry would win.
// ID_FILE_NEW and ID_SEPARATOR have no entry, so FindCommand returns null for them.
const CommandInfo kCommands[] = {
    {ID_FILE_OPEN, "&Open Primary Model...\tCtrl+O", "Open primary map data file"},
    {ID_OPEN_SECONDARY, "Open Secondar Model", "Open optional second map model"},
    {ID_OPEN_REFINEMENT, "Open Refinement...",
     "Open the maps of a SHELXL refinement (.fcf) as the primary and secondary model"},
    {ID_SAVE_BMP, "Save BMP", "Saves the screenshot as a BMP in adjustable output resolution "},
    {ID_SAVE_POVRAY, "Save POV-Ray input", ""},
    {ID_SAVE_PEAKS, "Save peak list", "Save position of peaks in CRYSTALS compatible format"},
    {ID_APP_EXIT, "E&xit", "Quit the application; prompts to save documents\nExit"},
    {ID_ADD_PEAK, "Add new peak", "Add new peak in the list at the current cursor position"},
    {ID_CLEAR_PEAKS, "Clear peak list", "Delete all peaks from peak list"},
    {ID_FIND_PEAKS, "Find Peaks...", "Search a map for its peaks and list them"},
    {ID_SNAP_CURSOR, "Snap Cursor to Peak",
     "Move the 3D cursor to the fitted density maximum next to it"},
    {ID_ANIMATION, "Animation", "Toggle animation mode"},
    {ID_BACKGROUND_COLOR, "Background Color", ""},
    {ID_GENERAL_SETUP, "General Setup", ""},
    {ID_VIEW_TOOLBAR, "&Toolbar", "Show or hide the toolbar\nToggle ToolBar"},
    {ID_VIEW_STATUS_BAR, "&Status Bar", "Show or hide the status bar\nToggle StatusBar"},
    {ID_LEVEL_CONTROL_PRIMARY, "Level Control Primary Map",
     "Control for the map level visualization for the primary map"},
    {ID_LEVEL_CONTROL_SECONDARY, "Level Control Secondary Map",
     "Control for the map level visualization for the secondary map"},
    {ID_LEVELS_BY_SIGMA, "Levels by σ", "Set the levels of both maps in units of σ from the mean"},
    {ID_ATOM_LABELS, "Atom Labels", "Show or hide the atom labels"},
    {ID_LEGEND, "Legend", "Show or hide the legend of the map levels"},
    {ID_CENTRE_ON_MAP, "Centre on Map",
     "Turn the scene about the centre of the primary map's box and fit the box in view"},
    {ID_CENTRE_ON_CURSOR, "Centre on Cursor", "Turn the scene about the 3D cursor"},
    {ID_APP_ABOUT, "&About Vyr...",
     "Display program information, version number and copyright\nAbout"},
};

}  // namespace

// Returns a pointer into the static table, which stays valid for the program's life.
const CommandInfo* FindCommand(int id) {
    for (const CommandInfo& c : kCommands)
        if (c.id == id) return &c;
    return nullptr;
}

const std::vector<MenuInfo>& MainMenu() {
    // Every id in these menus other than ID_SEPARATOR has an entry in kCommands, so FindCommand
    // finds each menu item.
    static const std::vector<MenuInfo> menu = {
        {"&File",
         {ID_FILE_OPEN, ID_OPEN_SECONDARY, ID_OPEN_REFINEMENT, ID_SAVE_BMP, ID_SAVE_POVRAY,
          ID_SAVE_PEAKS, ID_SEPARATOR, ID_APP_EXIT}},
        {"&Edit", {ID_ADD_PEAK, ID_CLEAR_PEAKS, ID_SEPARATOR, ID_FIND_PEAKS, ID_SNAP_CURSOR}},
        {"&Preferences", {ID_ANIMATION, ID_BACKGROUND_COLOR, ID_GENERAL_SETUP}},
        {"&View",
         {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, ID_LEVEL_CONTROL_PRIMARY, ID_LEVEL_CONTROL_SECONDARY,
          ID_SEPARATOR, ID_LEVELS_BY_SIGMA, ID_ATOM_LABELS, ID_LEGEND, ID_CENTRE_ON_MAP,
          ID_CENTRE_ON_CURSOR}},
        {"&Help", {ID_APP_ABOUT}},
    };
    return menu;
}

const std::vector<int>& ToolbarButtons() {
    // Each id here also appears in the menu, so a button and its menu item resolve to the same
    // table entry.
    static const std::vector<int> buttons = {
        ID_FILE_OPEN,
        ID_OPEN_SECONDARY,
        ID_SAVE_BMP,
        ID_SAVE_PEAKS,
        ID_SEPARATOR,
        ID_ADD_PEAK,
        ID_SEPARATOR,
        ID_LEVEL_CONTROL_PRIMARY,
        ID_LEVEL_CONTROL_SECONDARY,
        ID_SEPARATOR,
        ID_APP_ABOUT,
    };
    return buttons;
}

}  // namespace vyr
