#include "cli/cli.h"

#include <cstdio>

namespace vyr::cli {

int Main(int argc, char** argv, ViewerLauncher viewer) {
    if (viewer != nullptr) return viewer(argc, argv);
    std::fprintf(stderr, "usage: vyr --info PRIMARY [SECONDARY]\n");
    return 2;
}

}  // namespace vyr::cli
