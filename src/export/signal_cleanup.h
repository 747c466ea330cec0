#pragma once
// An export interrupted by SIGINT, SIGTERM or SIGHUP leaves no temporary file:
// the handler removes it and ends the program as the signal would have.

namespace vyr {

// Installs the handlers; a signal that the program was started ignoring stays
// ignored.
void RemoveTemporaryFilesOnSignals();

}  // namespace vyr
