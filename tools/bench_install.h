// The benchmarks' installed books: a generated package written once into the
// benchmark folder, and the installation of a package into a fresh data root
// through the installation engine, as the manager page runs it.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "main/database/book_install.h"
#include "main/database/catalogue.h"
#include "main/database/openers.h"
#include "main/document/files/data_root.h"
#include "main/document/files/folder_delete.h"
#include "platform/files/user_folders.h"
#include "tools/vnpkg_write.h"

inline const std::filesystem::path kBenchBin = std::filesystem::path(VARNO_BINARY_DIR) / "bin";
inline const std::filesystem::path kBenchWork = std::filesystem::path(VARNO_BINARY_DIR) / "bench_work";

// The package of a generated book of n problems (kept between runs); empty
// when it cannot be written.
inline std::filesystem::path bench_generated_package(const std::string& id, int n) {
    const std::filesystem::path out = kBenchWork / ("generated_" + id + "_" + std::to_string(n) + ".vnpkg");
    std::filesystem::create_directories(kBenchWork);
    std::string msg;
    if (!std::filesystem::exists(out) &&
        write_vnpkg(generated_vnpkg_book(id, n), {kBenchBin / "etc"}, out, VNPKG_SOUND, msg) != 0)
        return {};
    return out;
}

// Where an install's time went, in seconds of the installing thread's wall
// time: unpacking the package, the staging database's conversion and the
// tables copied into it (with the base-book check), and the rest.
struct install_split {
    double unpack = 0, tables = 0, rest = 0;
};

// Installs the package into root, emptied first, with or without SQLite's
// integrity checks of its databases. True when it installed; the split,
// when given, receives each phase's time.
inline bool bench_install_fresh(const std::filesystem::path& package, const std::filesystem::path& root,
                                bool check_integrity = true, install_split* split = nullptr) {
    DeleteFolderRecursive(root);
    std::filesystem::create_directories(data_folder_of(root));
    sql_close_idle_connections();
    set_program_folder(kBenchBin);
    set_sql_settings({});
    install_request r;
    PackageRecord rec;
    std::string msg;
    if (read_package_header(package, rec, nullptr, msg) != 0) return false;
    r.ticked = {rec};
    r.paths = {package};
    r.root = root;
    r.work = root / "Temp" / "0001";
    r.check_integrity = check_integrity;
    manage_result result;
    manage_callbacks cb;
    using clock = std::chrono::steady_clock;
    const clock::time_point start = clock::now();
    clock::time_point at = start;
    double* into = nullptr;
    install_split times;
    // Each phase's time goes to the part of the split it belongs to.
    auto lap = [&](double* next) {
        const clock::time_point now = clock::now();
        if (into) *into += std::chrono::duration<double>(now - at).count();
        at = now;
        into = next;
    };
    if (split)
        cb.phase = [&](install_phase p) {
            lap(p == INSTALL_UNPACK ? &times.unpack
                : p == INSTALL_CONVERT || p == INSTALL_BASE_CHECK || p == INSTALL_TABLES ? &times.tables
                                                                                          : &times.rest);
            return true;
        };
    const bool ok = OnInstall(r, cb, result) == 0;
    if (split) {
        lap(nullptr);
        // Before the first phase (the refusals, the lock, the work folders).
        times.rest += std::chrono::duration<double>(clock::now() - start).count() - times.unpack - times.tables -
                      times.rest;
        *split = times;
    }
    return ok;
}
