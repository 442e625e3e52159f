// The installation of the sample book and of a generated book of 100,000
// problems into an empty data root, each as the manager page runs it (the
// lookups on the installed database are book_lookup_bench); each with
// SQLite's integrity checks of the package's databases and of the new
// system database, and without them (argument 0), to weigh what the checks
// cost. The counters split each install's time into unpacking, the
// staging database's tables, and the rest, and give the CPU time of all its
// threads.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "tools/bench_install.h"

namespace {

// The CPU time of every thread of the process so far, in seconds.
double process_cpu_seconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}

void install_each(benchmark::State& state, const std::filesystem::path& package, const std::string& root) {
    const bool checks = state.range(0) != 0;
    state.SetLabel(checks ? "with integrity checks" : "without integrity checks");
    if (package.empty()) return state.SkipWithError("no package");
    install_split sum;
    double cpu = 0;
    for (auto _ : state) {
        // The fresh data root is made outside the timing.
        state.PauseTiming();
        DeleteFolderRecursive(kBenchWork / root);
        state.ResumeTiming();
        install_split split;
        const double cpu_before = process_cpu_seconds();
        if (!bench_install_fresh(package, kBenchWork / root, checks, &split))
            return state.SkipWithError("install failed");
        cpu += process_cpu_seconds() - cpu_before;
        sum.unpack += split.unpack;
        sum.tables += split.tables;
        sum.rest += split.rest;
    }
    // The installing thread's time by phase, per install.
    state.counters["unpack_s"] = sum.unpack / double(state.iterations());
    state.counters["tables_s"] = sum.tables / double(state.iterations());
    state.counters["rest_s"] = sum.rest / double(state.iterations());
    // The CPU time of all the install's threads, per install.
    state.counters["cpu_s"] = cpu / double(state.iterations());
}

void BM_InstallSampleBook(benchmark::State& state) {
    install_each(state, kBenchBin / "data" / "01000001.vnpkg", "install_sample");
}

void BM_InstallGeneratedBook(benchmark::State& state) {
    install_each(state, bench_generated_package("01000001", 100000), "install_generated");
    state.SetItemsProcessed(state.iterations() * 100000);
}

}  // namespace

BENCHMARK(BM_InstallSampleBook)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InstallGeneratedBook)->Arg(1)->Arg(0)->Unit(benchmark::kSecond)->Iterations(2);
