// Exporting the ticked own problems into one ".vnmydb" package
// (`CMydbQuestImport`'s export): the tree vnmydb/Question of each problem's
// folder with an info file beside each, zipped (folders before their
// contents, names in order; files whose name holds a dot after its first
// character, links and other special files left out) straight from the
// problems' folders, the archive wrapped into the package layout and put at
// the path the teacher chose in one step (an existing file replaced).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "main/mydb/manage_list.h"

// The progress of a long export or import and the window kept painted.
struct mydb_progress {
    std::function<void(int position)> set;
    std::function<void(int delta)> step;
    std::function<void()> pump;  // paints and processes waiting events (input held)
    void to(int p) const {
        if (set) set(p);
    }
    void by(int d) const {
        if (step) step(d);
        if (pump) pump();
    }
};

struct mydb_export_env {
    std::filesystem::path data_root;
    std::filesystem::path work;  // the process's work folder
    mydb_progress progress;
};

// The export mode of publisher-provided problems.
constexpr int32_t kPublisherExportMode = 201;

// The kind written for a row: 201 in publisher mode; otherwise 100 for 100,
// 150 for 150, 201 and 202, 0 for any other.
int32_t ExportKind(int32_t row_kind, int32_t mode);

// The file name of the chosen path after its last separator, and the part
// of it before the first ".vn" (empty when it holds none).
std::string export_file_name(const std::filesystem::path& chosen);
std::string export_base_name(const std::string& file_name);
// The path of a name typed without an extension gets ".vnmydb".
std::filesystem::path with_package_extension(const std::filesystem::path& chosen);

// Exports the ticked rows of the list (in list order) to the chosen path.
// Shows M0414 when the package was written, M0411 when it was not (also for
// more than 9,999 problems, before anything is written), M0246 for a name
// too long for the export folder. 1 written, 0 otherwise.
int ExportMydbQuests(const mydb_export_env& env, mydb_manage_state& list, const std::filesystem::path& chosen,
                     int32_t mode);

