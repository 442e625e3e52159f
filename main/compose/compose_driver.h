// Composition of a worksheet document: the one entry fcmini_make_fsegs, the
// per-frame step fcmini_compose that page composition calls for every frame,
// and the driver's own steps, each a function of its own.
//
// The driver, in order: parse the document, read the character placement of
// every formula part, read the page style, fix the page geometry, compose the
// frames into pages and columns (compose_frames), end the segment array, copy
// the tables the readers need into the context and link header and footer
// frames to their body frames.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "main/compose/compose_state.h"
#include "main/compose/frame_info.h"
#include "main/compose/page_style.h"
#include "main/compose/placement_info.h"
#include "main/compose/segments.h"
#include "main/compose/text_change.h"
#include "main/compose/xml_parser.h"

struct mondai_array;
struct varno_style;

// Results of fcmini_make_fsegs.
enum : int { FSEGS_DONE = 0, FSEGS_CUT = 1, FSEGS_FAILED = 2 };

// The capacities the print document passes. The font copy holds every used
// font and the terminator, so that no character's font lies past the table.
constexpr int kKeyCopyCapacity = 2000;
constexpr int kFontCopyCapacity = kMaxUsedFonts + 1;

// Composes the document (internal form, root `fctext`) into ctx.segs.
// layout_mode 1 is the single-problem view; body_width 0 keeps the page's
// body width, any other value (1/100 pt) replaces it. Returns 0 composed, 1
// composed with at least one frame cut at the line limit, 2 failed with a
// message (segs and seg_count are then not to be trusted).
int fcmini_make_fsegs(fcmini_ctx& ctx, const varno_style* print_style, int seg_capacity,
                      int key_copy_capacity, int font_copy_capacity, std::string_view document,
                      int layout_mode, int32_t body_width, std::string& msg, const mondai_array& problems,
                      int debug);

// Composes one frame at the current position from index first and returns
// the index after its last segment, or -1 with a message.
int fcmini_compose(std::vector<fseg>& segs, int first, int capacity, const xml_element* frame,
                   const para_style& style, compose_state& state,
                   const std::vector<placement_rec>& placements, int placement_count, fcmini_ctx& ctx,
                   const std::string& folder, const colour_rec* background, int32_t frame_no,
                   std::string_view problem_id, int hidden, int32_t original_flg, std::string& msg,
                   int debug);

// The parsed document of one composition with the pools its records come
// from; the tree is returned and the pools released when it goes.
struct parsed_document {
    element_pool epool;
    attribute_pool apool;
    xml_document doc;
    parsed_document() = default;
    parsed_document(const parsed_document&) = delete;
    parsed_document& operator=(const parsed_document&) = delete;
    ~parsed_document();
    void release();
};

// Step 3: opens the pools and parses the document. Returns 0, or -1 with the
// driver's message. The encoding the declaration gave and where the root's
// children lie are written to those given.
int compose_parse_document(parsed_document& parsed, std::string_view document, std::string& msg,
                           int* encoding_read = nullptr, xml_outline* outline = nullptr);

// A parsed document kept from one composition to the next with the text it
// was parsed from and where the root's children lie in it.
struct document_parse {
    parsed_document parsed;
    // The text parsed, held when no serial names it (a text whose maker
    // tells its change needs no comparing, and is not held).
    std::string text;
    uint64_t serial = 0;
    std::size_t text_size = 0;
    int encoding = XML_ENC_UNKNOWN;
    xml_outline outline;
    bool valid = false;
    // What the last reading of the formula parts found in each child, and
    // what the last frame table read of each.
    formula_parts_memo parts;
    root_attrs_memo frame_attrs;
};

// Step 3 through a kept parse: the document's tree in cache.parsed, the
// same tree a parse of the whole text gives. Only the root's children that
// lie in the stretch where the text differs from the kept one are parsed
// again (their records go back to the pools); a change outside the root's
// content, in the encoding, or one the stretch cannot take alone, parses
// the whole text. Returns 0, or -1 with the driver's message (the cache
// then holds nothing).
// change, when given, tells how the document differs from the text its
// maker made before (text_change.h): when that is the text parsed last,
// the stretch is taken from it without comparing the texts, and the text
// is not held; a document with a serial comes from a maker that writes no
// zero byte.
int compose_parse_document(document_parse& cache, std::string_view document, std::string& msg,
                           const text_change* change = nullptr);

// Step 4: one placement record per formula part of the document, read from
// the parts' placement files. Returns the number of parts, or -1.
int compose_read_placements(std::vector<placement_rec>& placements, const parsed_document& parsed,
                            compose_state& state, fcmini_ctx& ctx, const mondai_array& problems,
                            const varno_style* print_style, std::string& msg);
// The same through a kept parse: the parts of a child the last reading
// walked are taken as it found them, and the placement files it read are
// taken as read while they stand as they did (without looking at them when
// the context's `placements_unchanged` says none changed).
int compose_read_placements(std::vector<placement_rec>& placements, document_parse& cache,
                            compose_state& state, fcmini_ctx& ctx, const mondai_array& problems,
                            const varno_style* print_style, std::string& msg);

// Step 6: body width, columns and column width of the ordinary text, and the
// page size (into the page style and the context). A body width replaces the
// page's body width and leaves one column. -1 when the margins or the column
// gap leave the body no width or height.
int fix_page_geometry(page_style& ps, fcmini_ctx& ctx, int32_t body_width);
// The widths step 6 gives a page of its own body (1/100 pt): the text
// column, the gap between columns and the body across them; 0, or -1 as
// fix_page_geometry fails.
int page_text_widths(const page_style& ps, int32_t& column_width, int32_t& gap, int32_t& body);
// The column and body widths a worksheet print composes with under a print
// style (null: the built-in page): 0, or -1.
int style_text_widths(const varno_style* print_style, int32_t& column_width, int32_t& body);

// Step 7: whether any source-line item is shown, and the problem-text mode.
void mark_source_items(page_style& ps, const varno_style* print_style);

// Step 9: ends the array composed up to index n with the end-of-array
// segment; in the single-problem view the page becomes as tall as the
// content. Returns 0, or -1 with "Final segments capacity over(2)" when no
// room is left for the end segment. known_run_flags, when not -1, are the
// array's problem-number and source runs (compose_state::run_flags) as the
// page composition found them; otherwise the array is read for them.
int end_segment_array(fcmini_ctx& ctx, page_style& ps, int n, int capacity, int32_t content_height,
                      std::string& msg, int32_t known_run_flags = -1);

// Copies the style keys and the used fonts into the context for the readers.
void copy_tables_to_context(fcmini_ctx& ctx, const compose_state& state, int key_copy_capacity,
                            int font_copy_capacity);

// Sets `body_frame` of every frame segment: headers and footers get the
// frame they open or close, answers the question they answer. The second
// form takes the indices of the array's frame segments, in order.
void link_body_frames(std::vector<fseg>& segs, int count);
void link_body_frames(std::vector<fseg>& segs, const std::vector<int32_t>& frame_segs);

// The indices of the frame segments of the first count segments, in order:
// from the frame table of the composition that made them, the frames it
// copied taking theirs from the previous composition's list (previous) and
// only the others read; a table that does not cover the array from its
// second segment to its end segment, or a list that does not fit, reads
// the whole array.
// With from, it also gets for each frame segment its place in previous
// when it is the segment found there moved with its frame, else -1. With
// kept_in_place (the composition ran in place, writing no segment of the
// frames it kept where they stood), the frames kept so one after another
// take their frame segments from previous as one run, without reading them;
// with runs as well (the context's kept_runs), the entries of each run pass
// at once, as the composition found them where they stood one after another.
std::vector<int32_t> frame_segment_index(const std::vector<fseg>& segs, int count,
                                         const std::vector<frame_info_entry>& table,
                                         const std::vector<int32_t>& previous, std::vector<int32_t>* from = nullptr,
                                         bool kept_in_place = false,
                                         const std::vector<fcmini_ctx::kept_entry_run>* runs = nullptr);

// Links the body frames as link_body_frames does, where links holds the
// frame segments as the last linking read them (frame_link_record) and from
// tells which of them are the segments of then, moved with their frames
// (frame_segment_index): when every frame segment reads as it did, at the
// same place in the list, only those written since get their links, the
// ones they had; otherwise every frame is linked. links is left as this
// linking read the frame segments.
void relink_body_frames(std::vector<fseg>& segs, const std::vector<int32_t>& frame_segs,
                        const std::vector<int32_t>& from, std::vector<frame_link_record>& links);
