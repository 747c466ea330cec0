#include "app/run_viewer.h"
#include "cli/cli.h"

int main(int argc, char** argv) {
    return vyr::cli::Main(argc, argv, &vyr::RunViewer);
}
