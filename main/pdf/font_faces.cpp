#include "main/pdf/font_faces.h"

#include <algorithm>
#include <new>
#include <system_error>

#include "main/compose/fonts.h"
#include "main/fontfile/font_file.h"
#include "main/text/text_helpers.h"
#include "platform/fonts/font_aliases.h"
#include "platform/fonts/font_config.h"
#include "platform/fonts/symbol_faces.h"

namespace {

bool cjk(uint16_t language) {
    return language == 1028 || language == 1041 || language == 1042 || language == 2052;
}

const pdf_font_entry* by_name(const std::vector<pdf_font_entry>& dir, const std::string& name) {
    const std::string want = to_lower_copy(name);
    const pdf_font_entry* first = nullptr;
    for (const pdf_font_entry& e : dir) {
        if (to_lower_copy(e.name) != want) continue;
        if (cjk(e.language)) return &e;
        if (!first) first = &e;
    }
    return first;
}

// The proportions of a face from its tables, as the screen's text drawing
// (FreeType under Qt) takes them: the OS/2 typographic ascender and
// descender when the font asks for them (fsSelection bit 7), else those of
// hhea; the average width of OS/2.
bool read_metrics(const pdf_font_entry& e, pdf_face_metrics& out) {
    font_file file;
    if (!file.open(e.path)) return false;
    std::vector<uint32_t> offsets;
    const int n = read_collection_header(file, offsets, std::size_t(std::max(e.index, 0)) + 1);
    if (e.index < 0 || e.index >= n || std::size_t(e.index) >= offsets.size()) return false;
    table_dir dir;
    std::string msg;
    if (read_table_dir_pdf(file, offsets[std::size_t(e.index)], dir, msg) < 0) return false;
    const int head_at = find_table(dir, "head"), hhea_at = find_table(dir, "hhea"), os2_at = find_table(dir, "OS/2");
    head_table head;
    if (head_at < 0 || read_head(file, dir.entries[std::size_t(head_at)], head, false, msg) < 0 ||
        head.units_per_em == 0)
        return false;
    hhea_table hhea;
    os2_table os2;
    const bool has_hhea = hhea_at >= 0 && read_hhea(file, dir.entries[std::size_t(hhea_at)], hhea, false, false, msg) == 0;
    const bool has_os2 = os2_at >= 0 && read_os2(file, dir.entries[std::size_t(os2_at)], os2, msg) == 0;
    double ascent = 0, descent = 0;
    if (has_os2 && (os2.fs_selection & 0x80)) {
        ascent = os2.s_typo_ascender;
        descent = -os2.s_typo_descender;
    } else if (has_hhea && (hhea.ascender != 0 || hhea.descender != 0)) {
        ascent = hhea.ascender;
        descent = -hhea.descender;
    } else if (has_os2) {
        ascent = os2.us_win_ascent;
        descent = os2.us_win_descent;
    }
    const double em = head.units_per_em;
    if (ascent + descent > 0) {
        out.cell = (ascent + descent) / em;
        out.ascent = ascent / em;
    }
    if (has_os2 && os2.x_avg_char_width > 0) out.average_width = os2.x_avg_char_width / em;
    return true;
}

}  // namespace

namespace {

void scan_faces(pdf_faces& faces) {
    try {
        faces.scan_result = scan_font_files_pdf(faces.dir, faces.font_files, kFontListCapacity, faces.scan_message);
        if (faces.scan_result >= 0 && !faces.font_folder.empty())
            faces.scan_result = scan_font_dir_pdf(faces.dir, faces.font_folder, kFontListCapacity, faces.scan_message);
        // The program's copies of the symbol faces the machine lacks, which
        // the page draws those faces in, after every installed font.
        std::vector<std::string> stand_ins;
        for (const symbol_face& s : symbol_faces()) {
            const std::filesystem::path file = get_program_fonts_folder() / s.file;
            std::error_code ec;
            const bool scanned =
                std::any_of(faces.dir.begin(), faces.dir.end(),
                            [&](const pdf_font_entry& e) { return e.path == file.string(); });
            if (symbol_face_standing_in(s.face) && !scanned && std::filesystem::is_regular_file(file, ec))
                stand_ins.push_back(file.string());
        }
        if (faces.scan_result >= 0 && !stand_ins.empty()) {
            std::string note;
            const int n = scan_font_files_pdf(faces.dir, stand_ins, kFontListCapacity, note);
            if (n < 0) faces.scan_result = n, faces.scan_message = note;
        }
    } catch (const std::bad_alloc&) {
        faces.scan_result = -1;
        faces.scan_message = "Out of memory(font directory)";
    }
}

}  // namespace

void start_face_directory(pdf_faces& faces) {
    if (faces.scanned) return;
    faces.scanned = true;
    try {
        faces.scanning = std::async(std::launch::async, [&faces] { scan_faces(faces); }).share();
    } catch (const std::system_error&) {
        scan_faces(faces);  // no thread to be had: read here
    }
}

int face_directory(pdf_faces& faces, std::string& msg) {
    if (faces.scanning.valid()) {
        faces.scanning.wait();
        faces.scanning = {};
    }
    if (!faces.scanned) {
        faces.scanned = true;
        scan_faces(faces);
    }
    if (faces.scan_result < 0) {
        msg = faces.scan_message;
        return -1;
    }
    return 0;
}

const pdf_font_entry* resolve_face(const std::vector<pdf_font_entry>& dir, const std::string& name,
                                   bool& substituted) {
    substituted = false;
    if (const pdf_font_entry* e = by_name(dir, name)) return e;
    if (const face_alias* a = find_face_alias(name))
        for (std::string_view t : a->targets)
            if (!t.empty())
                if (const pdf_font_entry* e = by_name(dir, std::string(t))) return e;
    fc_face face;
    if (!fc_match_face(name, face)) return nullptr;
    const auto it = std::find_if(dir.begin(), dir.end(), [&](const pdf_font_entry& e) {
        return e.path == face.file && e.index == face.index;
    });
    if (it == dir.end()) return nullptr;
    substituted = true;
    return &*it;
}

pdf_face_metrics face_metrics(pdf_faces& faces, const std::string& name) {
    auto it = faces.metrics.find(name);
    if (it != faces.metrics.end()) return it->second;
    pdf_face_metrics m;
    std::string msg;
    bool substituted = false;
    if (face_directory(faces, msg) == 0)
        if (const pdf_font_entry* e = resolve_face(faces.dir, name, substituted)) read_metrics(*e, m);
    faces.metrics.emplace(name, m);
    return m;
}

std::pair<std::string, int> face_font_file(pdf_faces& faces, const std::string& name) {
    std::string msg;
    bool substituted = false;
    if (face_directory(faces, msg) == 0)
        if (const pdf_font_entry* e = resolve_face(faces.dir, name, substituted)) return {e->path, e->index};
    return {};
}
