#pragma once
// The main of the benchmarks that drive Qt widgets: the application made
// first, then the benchmarks run in it.
#include <benchmark/benchmark.h>

#include <QApplication>

namespace vyr::bench {

inline int RunQtBenchmarks(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace vyr::bench
