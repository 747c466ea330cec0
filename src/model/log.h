#pragma once
// Diagnostic log: Vyr.log in $XDG_STATE_HOME/vyr/ (default ~/.local/state/vyr/),
// or the file named by VYR_LOG. Truncated by the first call of a run.
namespace vyr {

void WriteLog(const char* text);

}  // namespace vyr
