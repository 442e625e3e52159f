// A problem-database package installed into a data root for the tests that
// need an installed book rather than the installation itself. The install
// tool runs once per build and package into a data root of its own, kept
// beside the build's test work; a data root that holds none of the files
// that run wrote gets a copy of them, which is what the tool writes into
// it (the tool reads nothing else of a data root: the settings beside its
// database are left as they are). A data root that holds any of them (a
// system database, the book) is installed into by the tool itself, and so
// is any package the build does not ship. The installation's own tests run
// the tool every time.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/run_tool.h"

namespace installed_book_detail {

namespace fs = std::filesystem;

// What a kept installation is named by: the tool, the package and the
// program folder's statement and schema files the tool reads, as they are
// on disk, so that a rebuilt tool or a changed schema is installed again.
inline std::string installation_key(const fs::path& tool, const fs::path& package) {
    std::error_code ec;
    std::string what = tool.string() + '\n' + package.string();
    const fs::path etc = tool.parent_path() / "etc";
    for (const fs::path& p : {tool, package, etc / "sqlite3.property", etc / "schema.sql", etc / "template_rows.sql"}) {
        what += '\n' + p.filename().string();
        what += '\n' + std::to_string(fs::file_size(p, ec));
        what += '\n' + std::to_string(fs::last_write_time(p, ec).time_since_epoch().count());
    }
    char name[32];
    std::snprintf(name, sizeof name, "%016zx", std::hash<std::string>{}(what));
    return name;
}

// Whether a data root already holds one of the files a kept installation
// wrote.
inline bool holds_any_of(const fs::path& kept_root, const fs::path& data_root) {
    std::error_code walk, ec;
    for (auto it = fs::recursive_directory_iterator(kept_root, walk); !walk && it != fs::recursive_directory_iterator();
         it.increment(walk))
        if (!it->is_directory(ec) && fs::exists(data_root / it->path().lexically_relative(kept_root), ec)) return true;
    return false;
}

}  // namespace installed_book_detail

// Installs package into data_root with the install tool of a program folder
// (run in scratch), or copies the kept result of that tool's run when the
// data root holds none of its files. The tool's run as it went (its output
// is the kept run's for a copy).
inline tool_run install_book_into(const std::filesystem::path& tool, const std::filesystem::path& package,
                                  const std::filesystem::path& data_root, const std::filesystem::path& scratch) {
    namespace fs = std::filesystem;
    using namespace installed_book_detail;
    const std::vector<std::string> args{"--data-root", data_root.string(), package.string()};
    // Only the packages the build ships are kept: a test's own package is
    // made for that test alone.
    if (package.parent_path() != fs::path(VARNO_BINARY_DIR) / "bin" / "data") return run_tool(tool, args, scratch);
    const fs::path kept_root = fs::path(VARNO_BINARY_DIR) / "test_work" / "installed_books";
    const fs::path kept = kept_root / installation_key(tool, package);
    std::error_code ec;
    if (!fs::exists(kept / "done", ec)) {
        // Made under a name of this process and renamed into place whole, so
        // that tests running at once never copy a half-made installation.
        const fs::path making = kept_root / (kept.filename().string() + "." + std::to_string(getpid()));
        fs::remove_all(making, ec);
        fs::create_directories(making / "root", ec);
        const tool_run t = run_tool(tool, {"--data-root", (making / "root").string(), package.string()}, scratch);
        if (t.status != 0) {
            fs::remove_all(making, ec);
            return t;
        }
        std::ofstream(making / "out", std::ios::binary) << t.out;
        std::ofstream(making / "done", std::ios::binary) << "";
        fs::rename(making, kept, ec);
        if (ec) fs::remove_all(making, ec);
        if (!fs::exists(kept / "done", ec)) return run_tool(tool, args, scratch);
    }
    if (holds_any_of(kept / "root", data_root)) return run_tool(tool, args, scratch);
    fs::create_directories(data_root, ec);
    fs::copy(kept / "root", data_root, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) return run_tool(tool, args, scratch);
    tool_run copied;
    copied.status = 0;
    copied.out = read_whole(kept / "out");
    return copied;
}
