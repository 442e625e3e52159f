#include "main/document/package_leftovers.h"

#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "main/document/package_files.h"
#include "main/zip/zip_archive.h"
#include "platform/files/file_io.h"
#include "platform/files/temp_leftovers.h"

namespace fs = std::filesystem;

namespace {

// "SaveNote" + the process id ("%04d") + ".txt" in the data folder.
constexpr std::string_view kNoteHead = "SaveNote", kNoteTail = ".txt";

fs::path note_of(const fs::path& data_folder, int pid) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d", pid);
    return data_folder / (std::string(kNoteHead) + digits + std::string(kNoteTail));
}

// The process id of a note's name; 0 when the name is no note's.
int note_owner(const std::string& name) {
    if (name.size() <= kNoteHead.size() + kNoteTail.size() || !name.starts_with(kNoteHead) || !name.ends_with(kNoteTail))
        return 0;
    const char* from = name.data() + kNoteHead.size();
    const char* to = name.data() + name.size() - kNoteTail.size();
    int pid = 0;
    const auto [after, bad] = std::from_chars(from, to, pid);
    return bad == std::errc() && after == to ? pid : 0;
}

// A package that reads back whole: every entry with its checksum, the save
// text among them. A write cut short has no central directory.
bool whole_package(const fs::path& file) {
    bool save_text = false;
    std::string msg;
    const int r = zip_read_all_entries(
        file,
        [&](const zip_entry_info& entry, const std::string&) {
            if (entry.name == "vnxml/other.vnus") save_text = true;
            return 0;
        },
        msg);
    return r == 0 && save_text;
}

bool same_bytes(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (fs::file_size(a, ec) != fs::file_size(b, ec) || ec) return false;
    std::string x, y, msg;
    return read_file_nofollow(a, x, msg) == 0 && read_file_nofollow(b, y, msg) == 0 && x == y;
}

fs::file_time_type written_at(const fs::path& file) {
    std::error_code ec;
    const fs::file_time_type t = fs::last_write_time(file, ec);
    return ec ? fs::file_time_type::min() : t;
}

}  // namespace

void NoteSaveUnderWay(const fs::path& data_folder, const fs::path& target) {
    if (data_folder.empty()) return;
    std::error_code ec;
    fs::create_directories(data_folder, ec);
    std::string msg;
    write_file_atomic(note_of(data_folder, int(::getpid())), target.string(), msg, true);
}

void ClearSaveNote(const fs::path& data_folder) {
    if (data_folder.empty()) return;
    std::error_code ec;
    fs::remove(note_of(data_folder, int(::getpid())), ec);
}

std::vector<fs::path> TakeOrphanedSaveNotes(const fs::path& data_folder) {
    std::vector<fs::path> notes, targets;
    std::error_code ec;
    for (fs::directory_iterator it(data_folder, ec), end; !ec && it != end; it.increment(ec)) {
        const int pid = note_owner(it->path().filename().string());
        if (pid <= 0 || process_running(pid) || path_kind_nofollow(it->path()) != PATH_FILE) continue;
        notes.push_back(it->path());
    }
    std::sort(notes.begin(), notes.end());
    for (const fs::path& note : notes) {
        std::string target, msg;
        if (read_file_nofollow(note, target, msg) == 0 && !target.empty() && target.front() == '/')
            targets.emplace_back(target);
        fs::remove(note, ec);
    }
    return targets;
}

save_leftovers_settled SettleSaveLeftovers(const fs::path& target) {
    save_leftovers_settled out;
    std::vector<fs::path> temps = stale_temps_beside(target);
    // The newest first: it becomes a missing target, and the older ones
    // then meet a target with a later save.
    std::stable_sort(temps.begin(), temps.end(),
                     [](const fs::path& a, const fs::path& b) { return written_at(a) > written_at(b); });
    std::error_code ec;
    for (const fs::path& temp : temps) {
        const auto remove = [&] {
            if (fs::remove(temp, ec)) ++out.removed;
        };
        if (!whole_package(temp)) {
            remove();
            continue;
        }
        if (path_kind_nofollow(target) == PATH_FILE) {
            if (same_bytes(temp, target) || written_at(target) >= written_at(temp)) {
                remove();
                continue;
            }
            // A later save than the target, cut short before its rename:
            // it is put in place, unless another program holds the target.
            std::string msg;
            if (ProbePackageAlone(target, msg) != 0) {
                ++out.kept;
                continue;
            }
        } else if (path_kind_nofollow(target) != PATH_MISSING) {
            ++out.kept;
            continue;
        }
        // A rename that fails leaves the leftover where it is.
        if (::rename(temp.c_str(), target.c_str()) == 0) out.restored = true;
        else ++out.kept;
    }
    return out;
}
