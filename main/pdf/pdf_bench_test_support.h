// What the PDF benchmarks share: outside programs run as processes and
// timed, a scratch folder, and the corpus's text as the export shows it.
#pragma once

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/run_tool.h"

// A folder of the benchmark's own under the build tree, removed at its end.
struct bench_folder {
    std::filesystem::path root;
    explicit bench_folder(const char* name) : root(std::filesystem::path(VARNO_BINARY_DIR) / "bench_work" / name) {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    ~bench_folder() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    bench_folder(const bench_folder&) = delete;
    bench_folder& operator=(const bench_folder&) = delete;
};

// Runs a program and returns its wall time in seconds (negative when it did
// not exit with 0; the run's output is left in run).
inline double timed_run(const std::filesystem::path& program, const std::vector<std::string>& args,
                        const std::filesystem::path& scratch, tool_run& run) {
    const auto t0 = std::chrono::steady_clock::now();
    run = run_tool(program, args, scratch);
    const auto t1 = std::chrono::steady_clock::now();
    const double s = std::chrono::duration<double>(t1 - t0).count();
    return run.status == 0 ? s : -1;
}

// The median of some timings.
inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The page count pdfinfo reports, 0 when it cannot read the file.
inline int pdf_page_count(const std::filesystem::path& pdf, const std::filesystem::path& scratch) {
    tool_run r = run_tool("/usr/bin/pdfinfo", {pdf.string()}, scratch);
    const std::size_t at = r.out.find("Pages:");
    return r.status == 0 && at != std::string::npos ? std::stoi(r.out.substr(at + 6)) : 0;
}

// Whether an outside program is installed (make bench installs them).
inline bool installed(const char* program) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path("/usr/bin") / program, ec);
}
