#pragma once
// Diagnostic log: Vyr.log in $XDG_STATE_HOME/vyr/ (default ~/.local/state/vyr/),
// or the file named by VYR_LOG. Truncated by the first call of a run.
#include <string>

namespace vyr {

// Appends a text to the log. The first call of a run creates or truncates the
// file and writes the date line and an empty line first; if the file cannot be
// written, logging is off for the rest of the run, silently.
void WriteLog(const char* text);

// The file the log goes to, from the environment as it is now.
std::string LogFilePath();

// Makes the next WriteLog behave as the first call of a run (for tests).
void ResetLogForTesting();

}  // namespace vyr
