/*
 * Turns a frame or a problem id into the folder of its parts, and turns the parts a text fragment
 * names into lists of entries with their paths. The frame type picks a class, and the class
 * together with the view's part-path state picks the folder; an empty path means there is none.
 * The list builders use the same folder rule as the caret lookup, so both lead to the same places.
 * GetCaretPartsFolder also creates the folder it finds.
 */
#include "main/commands/clipboard_parts.h"

#include <charconv>
#include <system_error>
#include <vector>

#include "main/commands/core/clipboard_block.h"
#include "main/commands/core/clipboard_sources.h"
#include "main/compose/frame_types.h"

namespace fs = std::filesystem;

namespace {

int32_t frame_class_of(int32_t frame_type) {
    if (frame_type == FRAME_PTHEADER) return PART_CLASS_PRINT_HEAD;
    if (frame_type == FRAME_ZENKAITO) return PART_CLASS_ALL_ANSWERS;
    return PART_CLASS_PROBLEM;
}

// Gives 0 when the text does not start with a number or the number does not fit 32 bits, since
// from_chars then leaves v alone; characters behind the digits are ignored.
int32_t parse_int(std::string_view text) {
    int32_t v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

// The first frame segment of the block (drawn at depth 0), or -1.
int first_frame_segment(const fcmini_ctx& segs, int32_t frame_id) {
    for (int i = 0; i < segs.seg_count; ++i) {
        const fseg& s = segs.segs[size_t(i)];
        if (s.kind == FSEG_FRAME && s.owner_frame == frame_id && s.nest_depth == 0) return i;
    }
    return -1;
}

// A part named twice is listed twice, and a malformed name is skipped without ending the search.
// The folder follows the id inside the tag, not the frame the object stands in.
std::string collect_objects(std::string_view fragment, std::string_view element,
                            const part_folder_place& place) {
    std::string out;
    for (std::size_t at = fragment.find(element); at != std::string_view::npos;
         at = fragment.find(element, at + 1)) {
        // `<mobj id="` and the eight digits, "_", the part name up to the quote.
        const std::size_t value = at + element.size() + 5;
        // For the id 90000001_frm001, value is the place of the 9, the underscore stands at value
        // + 8 and the name starts at value + 9. The size test keeps the read at value + 8 inside
        // the fragment.
        if (fragment.substr(at + element.size(), 5) != " id=\"" || value + 9 > fragment.size()) continue;
        const std::string_view id = fragment.substr(value, 8);
        const std::size_t quote = fragment.find('"', value + 9);
        if (!is_problem_id_text(id) || fragment[value + 8] != '_' || quote == std::string_view::npos)
            continue;
        const std::string_view name = fragment.substr(value + 9, quote - value - 9);
        if (!is_part_name(name)) continue;
        const int32_t p = parse_int(id);
        out += MakePartEntry(
            p, (BuildPartsFolderPath(place, p, PART_CLASS_PROBLEM) / std::string(name)).string());
    }
    return out;
}

}  // namespace

caret_frame FindCaretFrame(const fcmini_ctx& segs) {
    caret_frame f;
    const int c = segs.caret_rec.seg;
    if (c < 0 || c >= segs.seg_count) return f;
    f.frame_id = segs.segs[size_t(c)].owner_frame;
    for (int i = 0; i < segs.seg_count; ++i) {
        const fseg& s = segs.segs[size_t(i)];
        if (s.kind != FSEG_FRAME || s.owner_frame != f.frame_id) continue;
        f.problem_id = s.frame.mondai_id;
        f.frame_type = s.frame.frame_type;
        // Problem id and type are overwritten by each segment of the block, so the last one wins;
        // a heading class, once set, is kept even if a later segment is of the problem class.
        if (frame_class_of(s.frame.frame_type) != PART_CLASS_PROBLEM)
            f.frame_class = frame_class_of(s.frame.frame_type);
    }
    return f;
}

int32_t TargetProblemId(const caret_frame& frame, int32_t caret_print_id) {
    // Print 7 gives 92100007 for a print head and 92200007 for an all-answers heading.
    if (frame.frame_class == PART_CLASS_PRINT_HEAD) return 92100000 + caret_print_id;
    if (frame.frame_class == PART_CLASS_ALL_ANSWERS) return 92200000 + caret_print_id;
    return frame.problem_id;
}

fs::path BuildPartsFolderPath(const part_folder_place& place, int32_t problem_id, int32_t frame_class) {
    if (!place.segs) return {};
    const fcmini_ctx& ctx = *place.segs;
    const fs::path process = MakeProcessFolderPath(ctx, place.paths);
    // Either condition alone switches to the answer-sheet folders. There the problem id plays no
    // part: the problems of a print share one folder, and an all-answers heading gets an empty
    // path.
    const bool sheet = place.paths.work_mode == WORK_MODE_ANSWER_SHEET || place.display_state == 3;
    if (sheet) {
        const print_table_entry* print = chosen_print(place.paths);
        const std::string p = part_number_text(print ? print->id : place.paths.print_choice, 3);
        if (frame_class == PART_CLASS_PROBLEM) return process / "AnswerPrint" / p / "Parts";
        if (frame_class == PART_CLASS_PRINT_HEAD) return process / "Printhead" / p / "AnswerSheetHead";
        return {};
    }
    const std::string p1 = part_number_text(place.caret_print_id, 3);
    if (frame_class == PART_CLASS_PRINT_HEAD) return process / "Printhead" / p1 / "QuestHead";
    if (frame_class == PART_CLASS_ALL_ANSWERS) return process / "Printhead" / p1 / "AnswerHead";
    return MakeProblemPartsFolderPath(ctx, place.paths, problem_id);
}

fs::path GetCaretPartsFolder(const part_folder_place& place) {
    if (!place.segs) return {};
    const caret_frame f = FindCaretFrame(*place.segs);
    fs::path folder = BuildPartsFolderPath(place, f.problem_id, f.frame_class);
    if (folder.empty()) return folder;
    std::error_code ec;
    // The error code is not looked at: what stands at the path afterwards decides, so a failed
    // creation ends in the empty path below.
    fs::create_directories(folder, ec);
    return path_kind_nofollow(folder) == PATH_FOLDER ? folder : fs::path{};
}

fs::path BuildSourcePartsFolderPath(const fs::path& base, std::string_view folder_name, int32_t problem_id) {
    const std::string id = part_number_text(problem_id, 8);
    // Ids beginning with 90 or 91 go below "Original" whatever folder name was passed, as do ids
    // whose folder name is empty or not a problem id. Id 0 is decided before either rule.
    const bool original = id.compare(0, 2, "90") == 0 || id.compare(0, 2, "91") == 0;
    if (problem_id == 0) return base / "00000000" / "Parts" / (id + "_D");
    if (folder_name.empty() || original || !is_problem_id_text(folder_name))
        return base / "Original" / "Parts" / (id + "_D");
    return base / std::string(folder_name) / "Parts" / (id + "_D");
}

// Returns the highest number in use, so a new part must take one more. A folder that is missing or
// cannot be read gives 0, and an error midway ends the scan with the best number so far.
int32_t NextPartNumber(const fs::path& folder) {
    int32_t best = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() < 8 || name.compare(0, 3, "frm") != 0) continue;
        const std::string ext = name.substr(name.size() - 4);
        if (ext != ".zqe" && ext != ".zqd") continue;
        // The 7 is "frm" plus the four characters of the extension: "frm012.zqe" has 10
        // characters, which leaves "012" and counts as 12.
        const std::string digits = name.substr(3, name.size() - 7);
        if (!is_part_name("frm" + digits)) continue;
        best = std::max(best, parse_int(digits));
    }
    return best;
}

std::string CollectImageParts(std::string_view fragment, int32_t start_frame, int32_t end_frame,
                              const part_folder_place& place) {
    std::vector<std::string> names;
    for (std::size_t at = fragment.find("<figure"); at != std::string_view::npos;
         at = fragment.find("<figure", at + 1)) {
        const std::size_t from = at + 13;  // behind `<figure src="`
        if (fragment.substr(at + 7, 6) != " src=\"") continue;
        const std::size_t quote = fragment.find('"', from);
        if (quote == std::string_view::npos || quote == from) continue;
        names.emplace_back(fragment.substr(from, quote - from));
    }
    if (names.empty() || !place.segs) return {};
    const fcmini_ctx& segs = *place.segs;
    // Each name is struck off when a segment takes it, so two figures with the same picture need
    // two image segments. A name that finds no segment gets no entry.
    std::vector<std::string> unmatched = names, entries;
    for (int i = 0; i < segs.seg_count && entries.size() < names.size(); ++i) {
        const fseg& s = segs.segs[size_t(i)];
        if (s.kind != FSEG_IMAGE || s.owner_frame < start_frame || s.owner_frame > end_frame) continue;
        const int key = s.image.image_key;
        if (key < 0 || size_t(key) >= segs.style_keys.size()) continue;
        const std::string& name = segs.style_keys[size_t(key)].key;
        for (auto it = unmatched.begin(); it != unmatched.end(); ++it) {
            if (*it != name) continue;
            const int frame = first_frame_segment(segs, s.owner_frame);
            // An image whose block has no frame segment at depth 0 falls back to problem 0 and the
            // problem class.
            const int32_t p = frame < 0 ? 0 : segs.segs[size_t(frame)].frame.mondai_id;
            const int32_t cls = frame < 0 ? 0 : frame_class_of(segs.segs[size_t(frame)].frame.frame_type);
            entries.push_back(MakeImageEntry(p, (BuildPartsFolderPath(place, p, cls) / name).string()));
            unmatched.erase(it);
            break;
        }
    }
    // The entries in the order of the names in the fragment.
    std::string out;
    // The entries were gathered in segment order, which can differ from the order in the fragment,
    // hence this second pass.
    for (const std::string& name : names) {
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            // Reads the file name back out of the entry: the text between the last slash of the
            // path and the closing tag. Searching backwards from close leaves out the slash of the
            // tag itself, which lies one further on.
            const std::size_t close = it->rfind("</cp>"), slash = it->rfind('/', close);
            if (slash == std::string::npos || it->compare(slash + 1, close - slash - 1, name) != 0) continue;
            out += *it;
            entries.erase(it);
            break;
        }
    }
    return out;
}

std::string CollectFormulaParts(std::string_view fragment, const part_folder_place& place) {
    return collect_objects(fragment, "<mobj", place);
}

std::string CollectFigureParts(std::string_view fragment, const part_folder_place& place) {
    return collect_objects(fragment, "<dobj", place);
}
