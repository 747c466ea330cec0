// The benchmarks' main: the process starts as the program does (with
// huge-page malloc where the system offers it), so that in-process figures
// match what `vyr` itself does.
#include <benchmark/benchmark.h>

#include "command_line/huge_page_malloc.h"

int main(int argc, char** argv) {
    vyr::SetUpMalloc(argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
