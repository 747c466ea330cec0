#pragma once
// The main of the benchmarks that drive Qt widgets: the process started as
// the program starts (huge-page malloc), the application made, then the
// benchmarks run in it.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "command_line/huge_page_malloc.h"

namespace vyr::bench {

inline int RunQtBenchmarks(int argc, char** argv) {
    SetUpMalloc(argv);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace vyr::bench
