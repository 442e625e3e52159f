// The faces the export draws its text in, found as the screen finds them: a
// face name of the page or of a picture is looked up in the font directory
// (the system's fonts and the data root's), through the aliases of the
// original system's face names, and else through fontconfig's substitute, as
// the screen's text drawing takes one for a name it does not know. With a
// face come the metrics by which the screen places and sizes the text of
// the pictures.
#pragma once

#include <filesystem>
#include <future>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "main/fontfile/font_dir.h"

// A face's proportions as the screen's text drawing measures them, per em:
// the cell (ascent and descent: a font asked for by its cell height has an
// em of that height / cell), the ascent (the baseline below the top of the
// cell) and the average character width (a font asked for with a width is
// stretched by width / average width).
struct pdf_face_metrics {
    double cell = 1;
    double ascent = 0.88;
    double average_width = 0.5;
};

struct pdf_faces {
    std::vector<std::string> font_files;  // the system's font files (the font configuration's list)
    std::filesystem::path font_folder;    // the data root's fonts; empty for none
    std::vector<pdf_font_entry> dir;
    bool scanned = false;
    int scan_result = 0;
    std::string scan_message;
    std::map<std::string, pdf_face_metrics> metrics;  // by face name
    // The scan on its way on a helper thread (start_face_directory); last,
    // so that it has ended before the rest goes.
    std::shared_future<void> scanning;
};

// Begins reading the font directory on a helper thread, so that it is read
// while the pages are written; face_directory waits for it. Nothing else
// may touch dir and the scan's result until then.
void start_face_directory(pdf_faces& faces);

// The font directory, read on first use. Returns 0, or -1 with the message
// of the scan.
int face_directory(pdf_faces& faces, std::string& msg);

// The entry a face name resolves to: by its name (ASCII case folded, a CJK
// entry first), through its alias, else through fontconfig's substitute
// (substituted is then set). Null when none is found.
const pdf_font_entry* resolve_face(const std::vector<pdf_font_entry>& dir, const std::string& name,
                                   bool& substituted);

// The metrics of a face name; the defaults when the face is not found or
// cannot be read.
pdf_face_metrics face_metrics(pdf_faces& faces, const std::string& name);

// The font file of a face name as resolve_face finds it: its path and its
// index in a collection; an empty path when none is found.
std::pair<std::string, int> face_font_file(pdf_faces& faces, const std::string& name);
