// The publisher's fonts that the program carries: written into the fonts
// folder when missing and registered for the program's run.
#include <unistd.h>

#include <fstream>
#include <system_error>

#include "main/compose/fonts.h"
#include "platform/fonts/font_config.h"

namespace {

std::filesystem::path& program_fonts_override() {
    static std::filesystem::path folder;
    return folder;
}

// Copies the program's font file into place through a temporary name, so that
// another instance never sees a partly written font.
bool write_font_file(const std::filesystem::path& from, const std::filesystem::path& to) {
    // The temporary file sits beside its target, so the rename stays within one folder. The
    // process id keeps two running instances apart: process 4321 writes font1.ttf.4321.tmp.
    std::filesystem::path tmp = to;
    tmp += "." + std::to_string(getpid()) + ".tmp";
    {
        std::ifstream in(from, std::ios::binary);
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!in || !out) return false;
        out << in.rdbuf();
        out.flush();
        // Flushing first brings a late write error, such as a full disk, into the state of out. An
        // empty source also counts as failure, because inserting a buffer that yields no
        // characters sets the fail bit.
        if (!out || in.bad()) {
            out.close();
            std::error_code ec;
            std::filesystem::remove(tmp, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, to, ec);
    if (ec) std::filesystem::remove(tmp, ec);
    return !ec;
}

}  // namespace

void set_program_fonts_folder(const std::filesystem::path& folder) {
    program_fonts_override() = folder;
}

std::filesystem::path get_program_fonts_folder() {
    if (!program_fonts_override().empty()) return program_fonts_override();
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // This relative path is resolved against the working directory.
    if (ec) return "fonts";
    return exe.parent_path() / "fonts";
}

// Returns the length of the whole list, not the number of faces added. Paths that fail to register
// are appended to msg, one per line, and the loop goes on with the next face.
int install_publisher_fonts(std::vector<installed_font>& list, std::string& msg) {
    const std::filesystem::path source = get_program_fonts_folder();
    const std::filesystem::path& folder = get_fonts_folder();
    for (const publisher_face& p : publisher_faces) {
        // A listed face keeps its entry whatever its path, so a second call with the same list
        // adds nothing.
        if (has_face(list, p.face)) continue;
        // With no fonts folder set, the program's own copy is registered in place and nothing is
        // written.
        std::filesystem::path path = folder.empty() ? source / p.file : folder / p.file;
        std::error_code ec;
        if (!folder.empty() && !std::filesystem::exists(path, ec)) {
            std::filesystem::create_directory(folder, ec);
            write_font_file(source / p.file, path);
        }
        if (fc_register_app_font(path.string()) != 0) {
            msg += path.string() + "\n";
            continue;
        }
        list.push_back({path.string(), std::string(p.face), 0, 0});
    }
    return static_cast<int>(list.size());
}

void uninstall_publisher_fonts() {
    fc_unregister_app_fonts();
}
