#pragma once
// The program's command resources: identifiers, menu texts, status-bar
// prompts (text after "\n" is the button's tooltip), the menu bar and the toolbar.
#include <vector>

namespace vyr {

enum CommandId : int {
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,  // "&Open Primary Model..."
    ID_APP_EXIT = 57665,
    ID_APP_ABOUT = 57664,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
    ID_LEVEL_CONTROL_PRIMARY = 32771,
    ID_SAVE_BMP = 32772,
    ID_OPEN_SECONDARY = 32773,
    ID_LEVEL_CONTROL_SECONDARY = 32774,
    ID_ADD_PEAK = 32776,
    ID_CLEAR_PEAKS = 32777,
    ID_SAVE_PEAKS = 32778,
    ID_ANIMATION = 32784,
    ID_BACKGROUND_COLOR = 32785,
    ID_GENERAL_SETUP = 32786,
    ID_SAVE_POVRAY = 32788,
    ID_FIND_PEAKS = 32790,
    ID_SNAP_CURSOR = 32791,
    // Reading the map: sigma levels, labels, legend, centring.
    ID_LEVELS_BY_SIGMA = 32840,
    ID_ATOM_LABELS = 32841,
    ID_LEGEND = 32842,
    ID_CENTRE_ON_MAP = 32843,
    ID_CENTRE_ON_CURSOR = 32844,
    ID_OPEN_REFINEMENT = 32845,  // the maps of a SHELXL .fcf
    ID_SEPARATOR = 0,
};

struct CommandInfo {
    int id;
    const char* text;    // menu text; "\t" separates the shortcut's text
    const char* prompt;  // status-bar prompt, "" for none
};

// The command's resources, or null for an unknown id.
const CommandInfo* FindCommand(int id);

struct MenuInfo {
    const char* title;
    std::vector<int> items;  // ID_SEPARATOR for a separator
};

const std::vector<MenuInfo>& MainMenu();
const std::vector<int>& ToolbarButtons();  // ID_SEPARATOR for a separator

constexpr const char* kAppTitle = "Vyr";
constexpr const char* kIdleText = "Ready";
constexpr const char* kUntitled = "Untitled";

}  // namespace vyr
