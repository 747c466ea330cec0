/*
 * Sets up malloc, then runs the CLI with the viewer as runner.
 */
#include "app/run_viewer.h"
#include "cli/cli.h"
#include "command_line/huge_page_malloc.h"

int main(int argc, char** argv) {
    vyr::SetUpMalloc(argv);
    return vyr::cli::Main(argc, argv, &vyr::RunViewer);
}
