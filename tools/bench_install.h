// The benchmarks' installed books: a generated package written once into the
// benchmark folder, and the installation of a package into a fresh data root
// through the installation engine, as the manager page runs it.
#pragma once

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

// Installs the package into root, emptied first, with or without SQLite's
// integrity checks of its databases. True when it installed.
inline bool bench_install_fresh(const std::filesystem::path& package, const std::filesystem::path& root,
                                bool check_integrity = true) {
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
    return OnInstall(r, {}, result) == 0;
}
