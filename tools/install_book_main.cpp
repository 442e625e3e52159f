// install-book [--data-root DIR] [options] PACKAGE...
//
// Installs problem-database packages as the database management dialog does
// with every offered row ticked, without a window: reads the packages'
// headers and the installed books, applies the listing rules, and runs the
// installation on the listed packages, printing each phase, every message
// and the outcome. Exit status 0 only when the books were installed; 1
// otherwise; 2 for a wrong command line.
//
//   --data-root DIR        the data root (holding Data/ and Temp/); by
//                          default the program's own
//   --sql-path NAME        the catalogue's file name in the program's etc
//   --other-instances      answer that other instances run (M0361)
//   --fail-at PHASE        abandon the install as that phase begins
//   --kill-at PHASE[:N]    kill this process as the phase begins, or at the
//                          Nth move of the progress bar within it
// Phases: unpack, convert, base-check, tables, backup, merge, book-files,
// switch, cleanup.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "main/database/book_install.h"
#include "main/database/catalogue.h"
#include "main/document/files/data_root.h"
#include "main/document/files/folder_delete.h"
#include "main/document/files/program_texts.h"

namespace fs = std::filesystem;

namespace {

bool phase_of(const std::string& name, install_phase& out) {
    for (int p = 0; p < INSTALL_PHASES; ++p)
        if (name == install_phase_name(install_phase(p))) {
            out = install_phase(p);
            return true;
        }
    return false;
}

std::string message_line(const manage_message& m) {
    char number[16];
    std::snprintf(number, sizeof number, "M%04d", m.number);
    return (m.number ? std::string(number) : std::string("own")) + " " + m.text;
}

int usage() {
    std::cerr << "usage: install-book [--data-root DIR] [--sql-path NAME] [--other-instances] [--fail-at PHASE]\n"
                 "                    [--kill-at PHASE[:N]] PACKAGE...\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path root;
    std::vector<fs::path> packages;
    bool others = false;
    int fail_at = -1, kill_at = -1, kill_step = 0;
    sql_settings settings;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool has_value = i + 1 < argc;
        install_phase p;
        if (a == "--data-root" && has_value) {
            root = argv[++i];
        } else if (a == "--sql-path" && has_value) {
            settings.SqlPath = argv[++i];
        } else if (a == "--other-instances") {
            others = true;
        } else if (a == "--fail-at" && has_value && phase_of(argv[++i], p)) {
            fail_at = p;
        } else if (a == "--kill-at" && has_value) {
            std::string v = argv[++i];
            const std::size_t colon = v.find(':');
            if (colon != std::string::npos) {
                kill_step = std::atoi(v.c_str() + colon + 1);
                v.resize(colon);
            }
            if (!phase_of(v, p)) return usage();
            kill_at = p;
        } else if (a.starts_with("--")) {
            return usage();
        } else {
            packages.push_back(a);
        }
    }
    if (packages.empty()) return usage();
    set_sql_settings(settings);

    std::string msg;
    if (root.empty() && GetUserDataFolder(root, msg) != 0) {
        std::cerr << "install-book: " << msg << "\n";
        return 1;
    }
    char pid[16];
    std::snprintf(pid, sizeof pid, "%04d", int(getpid()));
    const fs::path work = root / "Temp" / pid;

    // The listing, as the manager page builds its new-book list.
    package_listing listing;
    for (const fs::path& p : packages)
        add_found_package(listing, p);
    ReadPackageHeaders(listing);
    ReadInstalledBooks(listing, data_folder_of(root));
    BuildNewPackageList(listing);
    const int none = list_new_packages(listing, program_version_number(kProgramVersionText));
    std::cout << "found " << listing.found.size() << ", valid " << listing.valid.size() << ", listed "
              << listing.listed.size() << "\n";
    for (const PackageRecord& r : listing.listed)
        std::cout << "listed " << r.book_id << " " << r.title << " /" << edition_label(r) << "\n";
    if (listing.listed.empty()) {
        if (none) std::cout << "message " << message_line(table_message(none)) << "\n";
        std::cout << "outcome not-listed\n";
        return 1;
    }

    install_request request;
    CollectCheckedPackages(listing, std::vector<bool>(listing.listed.size(), true), request);
    request.root = root;
    request.work = work;
    manage_callbacks cb;
    int current = -1, steps = 0;
    cb.phase = [&](install_phase p) {
        std::cout << "phase " << install_phase_name(p) << std::endl;
        current = p;
        steps = 0;
        if (p == kill_at && kill_step == 0) ::raise(SIGKILL);
        return p != fail_at;
    };
    cb.progress = [&](int) {
        if (current == kill_at && kill_step > 0 && ++steps == kill_step) {
            std::cout << "killed " << install_phase_name(install_phase(current)) << ":" << steps << std::endl;
            ::raise(SIGKILL);
        }
    };
    cb.message = [](const manage_message& m) { std::cout << "message " << message_line(m) << "\n"; };
    cb.other_instances = [&] { return others; };
    manage_result result;
    const int r = OnInstall(request, cb, result);
    if (!result.detail.empty()) std::cout << "detail " << result.detail << "\n";
    std::cout << "outcome " << (r == 0 ? "installed" : "failed") << " " << message_line(result.closing) << "\n";
    DeleteFolderRecursive(work);
    return r == 0 ? 0 : 1;
}
