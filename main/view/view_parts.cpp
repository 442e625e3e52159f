/*
 * Two entry points fill the Parts and Parts2 work folders of one problem, one from a zip archive
 * and one from a plain folder. Both check the id and the folder text first, because these become
 * path components. The archive route lists the entries, refuses the whole archive for one bad name
 * and only then writes. Earlier work is recognised from the files on disk alone; nothing is
 * remembered between calls.
 */
#include "main/view/view_parts.h"

#include <fstream>
#include <vector>

#include "main/zip/zip_archive.h"
#include "main/text/text_helpers.h"

namespace fs = std::filesystem;

namespace {

// A bare file name, the problem's own folder "<id>_D/" or a file directly
// inside it (the layout of the books' archives); never a link or a device.
bool entry_allowed(const zip_entry_info& e, const std::string& problem_id) {
    if (e.link || e.special || e.name.empty() || !zip_entry_name_safe(e.name) || e.name.find('\\') != std::string::npos)
        return false;
    const std::string own = problem_id + "_D/";
    if (e.folder) return e.name == own;
    std::string_view rest = e.name;
    if (rest.starts_with(own)) rest.remove_prefix(own.size());
    // For problem 01000011, "01000011_D/frm001.emf" is cut to "frm001.emf" and passes, while
    // "sub/frm001.emf" keeps its slash and is refused. A file entry named just "01000011_D/"
    // leaves nothing and is refused too.
    return !rest.empty() && rest.find('/') == std::string_view::npos && rest != "." && rest != "..";
}

// Eight digits can hold neither a separator nor "..", so both texts can be joined into paths once
// this has returned 0.
int check_ids(const std::string& folder_text, const std::string& problem_id, std::string& msg) {
    if (!eight_digits(folder_text) || !eight_digits(problem_id)) {
        msg = "The problem \"" + problem_id + "\" of folder \"" + folder_text + "\" is not named by eight digits";
        return -1;
    }
    return 0;
}

// Unpacks the entries into one folder up to the first that is there already.
int unpack_missing(const fs::path& archive, const std::vector<zip_entry_info>& entries, const fs::path& folder,
                   std::string& msg) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    for (const zip_entry_info& e : entries) {
        // A folder entry is made and passed over: it is no sign that the
        // archive was unpacked before.
        if (e.folder) {
            fs::create_directories(folder / e.name, ec);
            continue;
        }
        // One file found ends the work for this folder, with success, and the later entries are
        // not looked at.
        if (fs::exists(folder / e.name, ec)) return 0;
        const fs::path parent = (folder / e.name).parent_path();
        fs::create_directories(parent, ec);
        // Checked after the folder is made, because create_directories accepts a link to a folder,
        // and the files would then land wherever it points.
        if (fs::is_symlink(parent, ec)) {
            msg = "The parts folder \"" + parent.string() + "\" is a link";
            return -1;
        }
        std::string bytes;
        if (zip_read_entry(archive, e.name, bytes, msg) != 0) return -1;
        const fs::path target = folder / e.name;
        // The bytes go to a ".part" name first and the inner block closes the stream before the
        // rename. The final name, which the next call takes as the sign of an earlier unpack,
        // therefore does not appear when the write fails.
        const fs::path temp = folder / (e.name + ".part");
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            if (!out.write(bytes.data(), std::streamsize(bytes.size()))) {
                msg = "Can't write \"" + target.string() + "\"";
                return -1;
            }
        }
        fs::rename(temp, target, ec);
        if (ec) {
            msg = "Can't write \"" + target.string() + "\"";
            return -1;
        }
    }
    return 0;
}

}  // namespace


int prepare_package_parts(const fs::path& data_root, const fs::path& process_folder, const std::string& folder_text,
                          const std::string& problem_id, std::string& msg) {
    if (check_ids(folder_text, problem_id, msg) < 0) return -1;
    const fs::path archive = data_root / "Data" / folder_text / "Parts" / (problem_id + "_D.vncab");
    std::error_code ec;
    if (!fs::is_regular_file(archive, ec)) return 0;  // a problem without parts
    std::vector<zip_entry_info> entries;
    // An archive that cannot be read gives a problem without parts.
    std::string ignored;
    if (zip_list_entries(archive, entries, ignored) < 0) return 0;
    // The whole list is checked before the first write, so a bad last entry leaves both work
    // folders as they were.
    for (const zip_entry_info& e : entries) {
        if (!entry_allowed(e, problem_id)) {
            msg = "The parts archive \"" + archive.string() + "\" holds \"" + e.name + "\", which is no file name";
            return -1;
        }
    }
    // Each folder decides for itself: with Parts already filled, an empty Parts2 is still
    // unpacked.
    for (const char* sub : {"Parts", "Parts2"})
        if (unpack_missing(archive, entries, process_folder / folder_text / sub, msg) < 0) return -1;
    return 0;
}

int prepare_user_parts(const fs::path& data_root, const fs::path& process_folder, const std::string& folder_text,
                       const std::string& problem_id, std::string& msg) {
    if (check_ids(folder_text, problem_id, msg) < 0) return -1;
    const std::string sub = problem_id + "_D";
    const fs::path source = data_root / "UserCreate" / "Question" / problem_id / "Parts" / sub;
    std::error_code ec;
    const fs::path first = process_folder / folder_text / "Parts" / sub;
    // Only Parts is looked at here; once it holds anything, Parts2 is not touched either.
    if (fs::is_directory(first, ec) && !fs::is_empty(first, ec)) return 0;
    for (const char* parts : {"Parts", "Parts2"}) {
        const fs::path target = process_folder / folder_text / parts / sub;
        fs::create_directories(target, ec);
        // Without a source folder the iterator starts at its end, so the loop does nothing and the
        // result is still 0. Parts stays empty then, and the next call tries again.
        for (const auto& e : fs::directory_iterator(source, ec)) {
            // Regular files only: no links, no folders, no devices.
            if (!e.is_regular_file(ec) || e.is_symlink(ec)) continue;
            fs::copy_file(e.path(), target / e.path().filename(), fs::copy_options::overwrite_existing, ec);
        }
    }
    return 0;
}
