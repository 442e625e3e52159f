// The benchmarks' one Qt application for the whole program: on the
// offscreen platform (no display is needed), with the fonts the benchmark
// draws in registered before Qt starts.
#pragma once

#include <QApplication>

inline QApplication& offscreen_bench_app(void (*register_fonts)()) {
    static int argc = 1;
    static char name[] = "figure-bench";
    static char* argv[] = {name, nullptr};
    static QApplication* a = [register_fonts] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        register_fonts();
        return new QApplication(argc, argv);
    }();
    return *a;
}
