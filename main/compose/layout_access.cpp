/*
 * Answers questions about a composed document held in a context: where pages start, which segment
 * follows another, what size, font and text a segment has, and where the picture file of a part
 * lies. The walks over segments are bounded by SegmentCount, which is 0 without a context. The
 * path methods pick a folder from work mode, problem id and head kind, then append a file name; an
 * empty folder means that there is no such place. The folder helpers use the context unchecked, so
 * the methods that call them from outside test it first.
 */
#include "main/compose/layout_access.h"

#include <algorithm>
#include <cmath>

#include "platform/text/encoding.h"

namespace {

const part_path_view kNoView;

std::string part_file(int32_t part_index) {
    return MakePartStem(part_index) + ".emf";
}

bool original_problem(const std::string& id_text) {
    return id_text.starts_with("90") || id_text.starts_with("91");
}

// a * b / c rounded to the nearest integer, halves away from zero; -1 for
// c = 0.
int32_t mul_div(int32_t a, int32_t b, int32_t c) {
    if (c == 0) return -1;
    int64_t n = int64_t(a) * b;
    int64_t d = c;
    // Moves the sign into the numerator, so that adding half the divisor rounds the magnitude: -7
    // * 1 / 2 becomes -((7 + 1) / 2) = -4.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    int64_t q = n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d);
    return int32_t(q);
}

bool is_part_segment(const fseg& seg) {
    int32_t k = fseg_base_kind(seg.kind);
    return k == FSEG_FORMULA || k == FSEG_FIGURE;
}

}  // namespace

bool is_bare_file_name(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The length 3 is given because the set holds a zero character, at which a plain string
    // literal would end. A separator in the name would lead out of the folder that the name is
    // appended to.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

const part_path_view& FCAccess::view() const {
    // Without a view the static default one is returned, so callers can read its fields with no
    // null test.
    return view_ ? *view_ : kNoView;
}

int FCAccess::SegmentCount() const {
    if (!ctx_) return 0;
    int32_t n = ctx_->seg_count;
    if (n < 0) return 0;
    // The stored count can differ from the vector's size, and the smaller one wins: a count of 10
    // over 8 segments gives 8. This keeps every index below the result valid.
    return size_t(n) > ctx_->segs.size() ? int(ctx_->segs.size()) : int(n);
}

bool FCAccess::is_page_start(const fseg& s) const {
    // Hidden frames do not start a page, whatever their page_start says.
    int32_t k = s.kind;
    return (k == FSEG_FRAME || k == FSEG_FRAME + FSEG_NOMBRE_BASE) && s.frame.page_start != 0 &&
           s.frame.hidden == 0;
}

int FCAccess::CountPages() const {
    int pages = 0;
    for (int i = 0, n = SegmentCount(); i < n; ++i)
        if (is_page_start(ctx_->segs[size_t(i)])) ++pages;
    return pages;
}

// Counts pages from 1, and returns -1 when n is below 1 or beyond the last page. The counter goes
// up only at page starts, because && skips the increment elsewhere.
int FCAccess::GetPageStartIndex(int n) const {
    if (n < 1) return -1;
    int pages = 0;
    for (int i = 0, count = SegmentCount(); i < count; ++i)
        if (is_page_start(ctx_->segs[size_t(i)]) && ++pages == n) return i;
    return -1;
}

std::vector<int> FCAccess::PageStartIndices() const {
    std::vector<int> starts;
    AppendPageStarts(0, SegmentCount(), starts);
    return starts;
}

// Takes from up to but not including to, cut to the valid segments, and appends without clearing
// starts.
void FCAccess::AppendPageStarts(int from, int to, std::vector<int>& starts) const {
    for (int i = std::max(0, from), count = std::min(to, SegmentCount()); i < count; ++i)
        if (is_page_start(ctx_->segs[size_t(i)])) starts.push_back(i);
}

// Does the same over the list of frame indices instead of all segments. The binary search needs
// that list in ascending order, and a page start missing from it would not be found.
void FCAccess::AppendPageStartsAmongFrames(int from, int to, std::vector<int>& starts) const {
    if (!ctx_) return;
    const std::vector<int32_t>& frames = ctx_->frame_segs;
    const int count = std::min(to, SegmentCount());
    for (auto at = std::lower_bound(frames.begin(), frames.end(), std::max(0, from)); at != frames.end() && *at < count;
         ++at)
        if (is_page_start(ctx_->segs[size_t(*at)])) starts.push_back(*at);
}

// The first paper segment decides; without one both sizes stay 0.
void FCAccess::GetPageSize(int32_t& width, int32_t& height) const {
    width = height = 0;
    for (int i = 0, n = SegmentCount(); i < n; ++i) {
        const fseg& s = ctx_->segs[size_t(i)];
        if (s.kind == FSEG_PAPER) {
            width = s.width;
            height = s.height;
            return;
        }
    }
}

int FCAccess::NextSegment(int i) const {
    int n = SegmentCount();
    if (i < 0 || i >= n) return -1;
    const fseg& s = ctx_->segs[size_t(i)];
    // A positive next is a link to follow; 0 or less means the neighbour in the array. Index 0 can
    // therefore never be a link's target.
    int j = s.next > 0 ? int(s.next) : i + 1;
    if (j < 0 || j >= n) return -1;
    const fseg& t = ctx_->segs[size_t(j)];
    // End marks and the start of another page end the walk, so following segments stays within one
    // page.
    if (t.kind == FSEG_END || t.kind == FSEG_ARRAY_END || is_page_start(t)) return -1;
    return j;
}

fseg* FCAccess::GetSegment(int i) const {
    if (i < 0 || i >= SegmentCount()) return nullptr;
    // Points into the context's own vector: changes reach the document, and the pointer holds only
    // until the vector is resized or moved.
    return &ctx_->segs[size_t(i)];
}

void FCAccess::GetSegmentRect(gdi_rect& out, gdi_point origin, const fseg& seg) const {
    out = {origin.x + seg.x, origin.y + seg.y, origin.x + seg.x + seg.width, origin.y + seg.y + seg.height};
}

int FCAccess::ToDevice(int32_t length) const {
    return ctx_ ? pt100_to_pixel(length, ctx_->zoom) : 0;
}

void FCAccess::ScaleRect(const gdi_rect& in, gdi_rect& out) const {
    // Scales the edges rather than width and height, so that rectangles sharing an edge still
    // share it in pixels.
    out = {ToDevice(in.left), ToDevice(in.top), ToDevice(in.right), ToDevice(in.bottom)};
}

// Fills font only on success; without a context or with divisor 0 it stays as it was. A font
// number outside the table keeps the default face.
int FCAccess::CreateSegmentFont(const fseg& seg, int divisor, gdi_font& font) const {
    if (!ctx_ || divisor == 0) return -1;
    gdi_font f;
    if (seg.chr.font >= 0 && size_t(seg.chr.font) < ctx_->fonts.size())
        f.face = ctx_->fonts[size_t(seg.chr.font)].face;
    auto scaled = int32_t(std::trunc(double(ctx_->zoom) * seg.chr.font_size));
    // The scaled size is divided by 10 with rounding first: 1234 with divisor 72 becomes 123, then
    // 123 * 96 / 72 = 164, and the height is -164. In GDI a negative height asks for the character
    // height, not the cell height.
    f.height = -mul_div((scaled + 5) / 10, 96, divisor);
    f.weight = seg.chr.bold != 0 ? GDI_FW_BOLD : GDI_FW_NORMAL;
    f.italic = seg.chr.italic != 0;
    f.charset = GDI_DEFAULT_CHARSET;
    f.quality = 4;  // anti-aliased
    font = std::move(f);
    return 0;
}

std::u16string FCAccess::GetSegmentTextMarks(const fseg& seg, int keep_marks) const {
    std::u16string text;
    if (!ctx_) return text;
    // Limits the count to 0 .. 5, so a wrong count cannot lead the loop far through codes. A zero
    // unit ends the text earlier.
    int32_t n = seg.chr.char_count < 0 ? 0 : seg.chr.char_count > 5 ? 5 : seg.chr.char_count;
    for (int32_t k = 0; k < n; ++k) {
        auto unit = char16_t(seg.chr.codes[k]);
        if (unit == 0) break;
        // Skips the paragraph end mark but goes on with the codes after it. Only the value 1 keeps
        // the mark.
        if (unit == char16_t(kParaEndMark) && keep_marks != 1) continue;
        text += unit;
    }
    return text;
}

std::u16string FCAccess::GetSegmentText(const fseg& seg) const {
    return GetSegmentTextMarks(seg, 0);
}

// Every line of the layout counts, those of table cells and nested blocks
// included: their lists end with end marks of their own, so the scan runs to
// the end of the array.
int FCAccess::HasOverflowLine() const {
    for (int i = 0, n = SegmentCount(); i < n; ++i) {
        const fseg& s = ctx_->segs[size_t(i)];
        if (s.kind == FSEG_ARRAY_END) break;
        if (fseg_base_kind(s.kind) == FSEG_LINE && s.line.overflow == 1) return 1;
    }
    return 0;
}

int32_t FCAccess::print_id(int print_number) const {
    // Positive numbers count from 1, so 2 reads prints[1]. Zero and negative numbers come back
    // unchanged, and a number past the end gives -1, which print_head_folder turns into an empty
    // path.
    if (print_number <= 0) return print_number;
    const auto& prints = view().prints;
    if (size_t(print_number) > prints.size()) return -1;
    return prints[size_t(print_number - 1)].id;
}

std::filesystem::path FCAccess::process_folder() const {
    return std::filesystem::path(ctx_->temp_root) / part_number_text(part_process_id(view()), 4);
}

// Answer-sheet editing: the parts of the print chosen in the print selector
// (head kind 0) and of its answer-sheet head (head kind 1).
std::filesystem::path FCAccess::answer_sheet_folder(int head_kind) const {
    const print_table_entry* print = chosen_print(view());
    // With no print chosen there is no folder, and the callers report this as no path.
    if (!print) return {};
    const std::string p = part_number_text(print->id, 3);
    if (head_kind == HEAD_KIND_BODY) return process_folder() / "AnswerPrint" / p / "Parts";
    if (head_kind == HEAD_KIND_QUESTION) return process_folder() / "Printhead" / p / "AnswerSheetHead";
    return {};
}

// The question head (head kind 1) or answer head (2) of print number n.
std::filesystem::path FCAccess::print_head_folder(int head_kind, int print_number) const {
    if (head_kind != HEAD_KIND_QUESTION && head_kind != HEAD_KIND_ANSWER) return {};
    int32_t p = print_id(print_number);
    if (p < 0) return {};
    return process_folder() / "Printhead" / part_number_text(p, 3) /
           (head_kind == HEAD_KIND_QUESTION ? "QuestHead" : "AnswerHead");
}

// The order of the tests is the rule: answer-sheet mode goes before everything, then ids starting
// with 90 or 91, then the Parts2 folder. Head kind and print number count only after these, or in
// answer-sheet mode the head kind alone.
std::filesystem::path FCAccess::problem_parts_folder(const std::string& id, std::string_view folder_name,
                                                     int head_kind, int print_number) const {
    const part_path_view& v = view();
    if (v.work_mode == WORK_MODE_ANSWER_SHEET) return answer_sheet_folder(head_kind);
    if (original_problem(id)) return process_folder() / "Original" / "Parts" / (id + "_D");
    // Parts2 needs all three conditions. Print editing, document mode 2 or a set mydb_edit each
    // lead on to the choice by head kind.
    if (v.work_mode != WORK_MODE_PRINT_EDIT && ctx_->doc_mode != 2 && v.mydb_edit == 0)
        return process_folder() / std::string(folder_name) / "Parts2" / (id + "_D");
    if (head_kind == HEAD_KIND_BODY)
        return process_folder() / std::string(folder_name) / "Parts" / (id + "_D");
    return print_head_folder(head_kind, print_number);
}

std::filesystem::path FCAccess::LoadPartMetafilePath(const fseg& seg, int32_t folder_number, int head_kind,
                                                     int print_number) const {
    if (!ctx_ || !is_part_segment(seg)) return {};
    const std::string id = part_number_text(seg.formula.problem_no, 8);
    const std::filesystem::path folder =
        problem_parts_folder(id, part_number_text(folder_number, 8), head_kind, print_number);
    // An empty folder is returned as it is; joined with the file name it would become a relative
    // path that looks valid.
    return folder.empty() ? folder : folder / part_file(seg.formula.part_index);
}

int FCAccess::GetPartMetafilePath(int print_number, const fseg& seg, std::filesystem::path& path,
                                  int head_kind) const {
    // Cleared first, so that an early return leaves no path from a former call. Below, either path
    // or folder is set, and the last line turns a path that is still empty into -1.
    path.clear();
    if (!ctx_ || !is_part_segment(seg)) return -1;
    std::filesystem::path folder;
    if (view().work_mode == WORK_MODE_ANSWER_SHEET)
        folder = answer_sheet_folder(head_kind);
    else if (head_kind == HEAD_KIND_BODY)
        path = BuildPartEmfPath(seg.formula.problem_no, seg.formula.part_index);
    else
        folder = print_head_folder(head_kind, print_number);
    if (!folder.empty()) path = folder / part_file(seg.formula.part_index);
    return path.empty() ? -1 : 0;
}

std::filesystem::path FCAccess::BuildPartEmfPath(int32_t problem_id, int32_t part_index) const {
    if (!ctx_) return {};
    // Here the folder comes from the context and view by problem id, with no head kind or print
    // number involved.
    return MakeProblemPartsPath(*ctx_, view(), problem_id) / part_file(part_index);
}

int FCAccess::GetImagePath(std::string& name, const fseg& seg, int32_t problem_id,
                           std::filesystem::path& path, int head_kind, int print_number) const {
    const std::string* folder = FindMondaiFolderName(view(), problem_id);
    // A named string, since the view passed on may point into it and must stay valid during the
    // call. It serves as folder name when the view knows none for the problem.
    const std::string id = part_number_text(problem_id, 8);
    return ResolveImagePath(seg, folder ? std::string_view(*folder) : std::string_view(id), problem_id, name,
                            path, head_kind, print_number);
}

int FCAccess::GetImagePathIn(const fseg& seg, std::string_view folder_name, int32_t problem_id,
                             std::string& name, std::filesystem::path& path, int head_kind,
                             int print_number) const {
    return ResolveImagePath(seg, folder_name, problem_id, name, path, head_kind, print_number);
}

int FCAccess::ResolveImagePath(const fseg& seg, std::string_view folder_name, int32_t problem_id,
                               std::string& name, std::filesystem::path& path, int head_kind,
                               int print_number) const {
    // Both results are emptied before any test and filled only at the end, so a return of -1
    // always leaves them empty.
    name.clear();
    path.clear();
    if (!ctx_ || fseg_base_kind(seg.kind) != FSEG_IMAGE) return -1;
    int32_t key = seg.image.image_key;
    if (key < 0 || size_t(key) >= ctx_->style_keys.size()) return -1;
    const std::string& file = ctx_->style_keys[size_t(key)].key;
    // The name comes from the document's style keys and is joined to a folder below, so it must be
    // a plain file name.
    if (!is_bare_file_name(file)) return -1;

    std::filesystem::path folder;
    // These three names are looked up in the common marker folder, whatever the problem, work mode
    // or head kind.
    if (file == "mondai.gif" || file == "kaito.gif" || file == "kotae.gif")
        folder = ctx_->marker_folder;
    else
        folder = problem_parts_folder(part_number_text(problem_id, 8), folder_name, head_kind, print_number);
    // Without a folder the name alone would be taken from wherever the
    // program runs.
    if (folder.empty()) return -1;
    name = file;
    path = folder / file;
    return 0;
}
