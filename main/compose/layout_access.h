// Read access to a composed layout (`FCAccess`) for the worksheet view, the
// print job, the print-head preview and the PDF export: the pages and the
// page size, the segment that starts each page and the walk from segment to
// segment within a page, the segments with their rectangles and text, the
// screen font of a character segment at the current zoom, and the files of
// the formula, figure and image parts that segments name.
//
// An FCAccess holds a pointer to one composition context (and to what the
// part paths read of the worksheet view); it owns nothing and changes nothing
// in the layout. Every operation gives its empty answer (0, -1, null, an
// empty text or path) without a context. It is valid until the context is
// recomposed.
//
// Output code walks one page as:
//   for (int i = a.GetPageStartIndex(n); i >= 0; i = a.NextSegment(i)) draw(i);
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "main/compose/part_paths.h"
#include "main/compose/segments.h"
#include "platform/emf/emf_reader.h"
#include "platform/gdi/gdi_types.h"

// Head kinds of part and image paths: the body of a problem, the question
// head of a print, its answer head.
enum : int { HEAD_KIND_BODY = 0, HEAD_KIND_QUESTION = 1, HEAD_KIND_ANSWER = 2 };

class FCAccess {
  public:
    explicit FCAccess(fcmini_ctx* ctx, const part_path_view* view = nullptr) : ctx_(ctx), view_(view) {}

    fcmini_ctx* context() const { return ctx_; }
    const part_path_view& view() const;

    // Pages start at a frame segment (kind 2 or 102) with `page_start` set
    // and `hidden` 0. CountPages counts them; GetPageStartIndex gives the
    // index of the n-th (1-based), or -1; PageStartIndices every page's in
    // page order, in one walk.
    int CountPages() const;
    int GetPageStartIndex(int n) const;
    std::vector<int> PageStartIndices() const;
    // The page starts among the segments [from, to), appended in order.
    void AppendPageStarts(int from, int to, std::vector<int>& starts) const;
    // The same, read only at the frame segments the composition listed
    // (`frame_segs`, in order): a page starts at a frame part.
    void AppendPageStartsAmongFrames(int from, int to, std::vector<int>& starts) const;
    // The size of the first paper segment; 0, 0 when there is none.
    void GetPageSize(int32_t& width, int32_t& height) const;

    // The segment after i on the same page: `next` when positive, else
    // i + 1; -1 outside the array, at an end mark (kinds 12, 13) and at the
    // next page's first frame.
    int NextSegment(int i) const;
    // The segment at i, or null outside 0 .. seg_count - 1.
    fseg* GetSegment(int i) const;
    int SegmentCount() const;

    // The segment's rectangle moved by the origin (left, top, right, bottom).
    void GetSegmentRect(gdi_rect& out, gdi_point origin, const fseg& seg) const;
    // A length in 1/100 pt as device pixels at the context's zoom (96 per
    // inch at zoom 1.0), truncated; 0 without a context.
    int ToDevice(int32_t length) const;
    void ScaleRect(const gdi_rect& in, gdi_rect& out) const;

    // The screen font of a character segment: its face from the used-font
    // table, a character height of MulDiv((trunc(zoom x font_size) + 5) / 10,
    // 96, divisor) pixels, weight 700 when bold, italic, anti-aliased.
    // Returns 0, or -1 (font untouched) without a context or for a divisor
    // of 0. The page drawing passes 720, which gives pixels of the 96-dpi
    // page grid (10.5 pt at zoom 1.0 is 14 pixels).
    int CreateSegmentFont(const fseg& seg, int divisor, gdi_font& font) const;

    // The code units of a character segment (at most five) without
    // paragraph-end marks (U+21B2); GetSegmentTextMarks keeps them when
    // keep_marks is 1.
    std::u16string GetSegmentText(const fseg& seg) const;
    std::u16string GetSegmentTextMarks(const fseg& seg, int keep_marks) const;

    // 1 when a line segment of the layout is marked as wider than its frame
    // (`overflow`), else 0.
    int HasOverflowLine() const;

    // The picture of a formula or figure part (kinds 11 and 14): its
    // "frm%03d.emf" in the folder chosen by the work mode, the folder number
    // (the problem's book folder), the head kind and the print number.
    // LoadPartMetafile reads it; null when it is missing or no metafile.
    std::filesystem::path LoadPartMetafilePath(const fseg& seg, int32_t folder_number, int head_kind,
                                               int print_number) const;
    std::unique_ptr<emf_file> LoadPartMetafile(const fseg& seg, int32_t folder_number, int head_kind,
                                               int print_number) const;
    // The metafile path of a part as the PDF export takes it. Returns 0, or
    // -1 with the path cleared when the head kind names no folder.
    int GetPartMetafilePath(int print_number, const fseg& seg, std::filesystem::path& path,
                            int head_kind) const;
    // The metafile of part part_index in the problem's own parts folder.
    std::filesystem::path BuildPartEmfPath(int32_t problem_id, int32_t part_index) const;

    // The file of an image segment (kind 5): its name is the style key at
    // `image_key`, which must be a bare file name (no separator, not "." or
    // "..", no NUL): the document cannot name a file outside the parts
    // folder. Writes the bare name and the full path and returns 0, or -1
    // with both cleared for a refused name or a head kind without a folder.
    // GetImagePath takes the problem's folder from the problem array (the id
    // text when it has none); GetImagePathIn from the caller.
    int GetImagePath(std::string& name, const fseg& seg, int32_t problem_id, std::filesystem::path& path,
                     int head_kind, int print_number) const;
    int GetImagePathIn(const fseg& seg, std::string_view folder_name, int32_t problem_id, std::string& name,
                       std::filesystem::path& path, int head_kind, int print_number) const;

  private:
    int ResolveImagePath(const fseg& seg, std::string_view folder_name, int32_t problem_id, std::string& name,
                         std::filesystem::path& path, int head_kind, int print_number) const;
    bool is_page_start(const fseg& s) const;
    // The print id of print number n (the n-th print-table entry); n itself
    // when it is not above 0; -1 when there is no such print.
    int32_t print_id(int print_number) const;
    std::filesystem::path process_folder() const;
    std::filesystem::path answer_sheet_folder(int head_kind) const;
    std::filesystem::path print_head_folder(int head_kind, int print_number) const;
    // The folder of a problem's parts (id its "%08d" text) below its work
    // sub-folder folder_name, by the work mode and head kind; empty when the
    // head kind has none.
    std::filesystem::path problem_parts_folder(const std::string& id, std::string_view folder_name,
                                               int head_kind, int print_number) const;

    fcmini_ctx* ctx_;
    const part_path_view* view_;
};

// 1 when an image name from a document may be opened inside its parts folder.
bool is_bare_file_name(std::string_view name);

// Defined here so that composition itself does not link the metafile reader:
// the view and the printer, which open pictures, do.
inline std::unique_ptr<emf_file> FCAccess::LoadPartMetafile(const fseg& seg, int32_t folder_number,
                                                            int head_kind, int print_number) const {
    std::filesystem::path path = LoadPartMetafilePath(seg, folder_number, head_kind, print_number);
    if (path.empty()) return nullptr;
    auto file = std::make_unique<emf_file>();
    std::string msg;
    if (emf_read_file(path, *file, msg) < 0) return nullptr;
    return file;
}
