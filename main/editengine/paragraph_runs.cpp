/*
 * Puts style markers around text paragraph by paragraph, and cuts number and source run blocks out
 * of existing style runs. The splitter walks the text in pieces, each reaching from one tag to the
 * next, and tracks in one flag whether its run is open. The exclusion path builds the marker pair
 * from the edit request, screens the UTF-8 document for a styled range with a block in it, and
 * converts to UTF-16 just when it finds one. Both paths rely on the run finder for the block
 * limits. Parameter order differs: the splitter and the marker builder take the end marker before
 * the start marker, the range exclusion the start marker first.
 */
#include "main/editengine/paragraph_runs.h"

#include "main/editengine/number_source_runs.h"
#include "main/editengine/wide_text.h"

namespace {

constexpr std::size_t wnpos = std::u16string_view::npos;

// The cut at the first blank drops the attributes, so <ul-s frame="thin" /> becomes <ul-s and
// matches an underline of any kind.
std::u16string_view marker_name(std::u16string_view marker) {
    return marker.substr(0, marker.find(u' '));
}

// The p forms need a blank or > behind the name, so that longer tag names beginning with p are not
// taken for paragraphs.
bool is_paragraph_start(std::u16string_view piece) {
    return piece.starts_with(u"<p ") || piece.starts_with(u"<p>") || piece.starts_with(u"<para");
}

bool is_paragraph_end(std::u16string_view piece) {
    return piece.starts_with(u"</p>") || piece.starts_with(u"</para>");
}

// The end of the run block that begins at the position (a number run, with
// the source run the run finder joins to it, or a source run alone), or
// npos when none begins there.
std::size_t run_block_end_at(std::u16string_view text, std::size_t pos) {
    const std::u16string_view here = text.substr(pos);
    int b = 0, e = 0;
    if (here.starts_with(kNumberStart)) {
        // A hit counts only when it begins exactly at pos; a block further on belongs to a later
        // piece. Kind 2 is tried before kind 1.
        if (FindRunRange(text, int(pos), 2, b, e) && std::size_t(b) == pos) return std::size_t(e);
        if (FindRunRange(text, int(pos), 1, b, e) && std::size_t(b) == pos) return std::size_t(e);
    } else if (here.starts_with(kSourceStart)) {
        if (FindRunRange(text, int(pos), 0, b, e) && std::size_t(b) == pos) return std::size_t(e);
    }
    return wnpos;
}

}  // namespace

// With the bold pair, ab</p><p >cd becomes <bold-s />ab<bold-e /></p><p ><bold-s />cd<bold-e />:
// the paragraph end closes the run, the paragraph start reopens it and the last line closes it.
std::u16string SplitRunByParagraphs(std::u16string_view end, std::u16string_view text, std::u16string_view start) {
    const std::u16string_view s_name = marker_name(start);
    const std::u16string_view e_name = marker_name(end);
    std::u16string out, first_end, last_start;
    bool open = true;
    std::size_t pos = 0;
    if (const std::size_t block = run_block_end_at(text, 0); block != wnpos) {
        out.append(text.substr(0, block));
        pos = block;
    }
    out.append(start);
    while (pos < text.size()) {
        if (const std::size_t block = run_block_end_at(text, pos); block != wnpos) {
            // A run block inside the text: outside the run, which goes on
            // behind it.
            if (open) out.append(end);
            out.append(text.substr(pos, block - pos));
            out.append(start);
            open = true;
            pos = block;
            continue;
        }
        // The search starts one behind pos because pos itself usually stands on a <; this also
        // makes each round advance.
        std::size_t next = text.find(u'<', pos + 1);
        if (next == wnpos) next = text.size();
        const std::u16string_view piece = text.substr(pos, next - pos);
        const std::size_t gt = piece.find(u'>');
        const bool has_gt = gt != wnpos && gt > 0;
        if (piece.starts_with(e_name)) {
            if (has_gt) {
                // An end marker counts as left over from an earlier run only while no start marker
                // is pending; otherwise it closes a pair inside the range and is just dropped. For
                // bold, x<bold-e />y<bold-s />z gives <bold-e /><bold-s />xyz<bold-e /><bold-s />.
                if (first_end.empty() && last_start.empty()) first_end = piece.substr(0, gt + 1);
                out.append(piece.substr(gt + 1));
            } else {
                out.append(piece);
            }
            last_start.clear();
        } else if (piece.starts_with(s_name)) {
            if (has_gt) {
                // The tag is kept whole, so a run that goes on behind the range keeps its own
                // attributes, such as its underline kind. A later end marker clears it again.
                last_start = piece.substr(0, gt + 1);
                out.append(piece.substr(gt + 1));
            } else {
                out.append(piece);
            }
        } else if (is_paragraph_start(piece) && has_gt) {
            // The look-ahead is cut at the frame end (8 is the length of that tag), so the search
            // for the paragraph end below cannot reach into the next frame.
            std::u16string_view rest = text.substr(next);
            const std::size_t frame_end = rest.find(u"</frame>");
            if (frame_end != wnpos) rest = rest.substr(0, frame_end + 8);
            if (run_block_end_at(text, next) != wnpos) {
                // The paragraph opens with a number or source run: the run
                // starts behind it (the block is taken on the next round).
                out.append(piece);
                open = false;
            } else if (rest.starts_with(kIconTagA) || rest.starts_with(kIconTagB)) {
                const std::size_t close = rest.find(u"</p>");
                const std::size_t through = close == wnpos ? rest.size() : close + 4;
                out.append(piece);
                out.append(rest.substr(0, through));
                pos = next + through;
                continue;
            } else {
                out.append(piece.substr(0, gt + 1));
                out.append(start);
                out.append(piece.substr(gt + 1));
                open = true;
            }
        } else if (is_paragraph_end(piece)) {
            // The flag prevents an end marker without a start, for instance after a paragraph end
            // that already closed the run.
            if (open) out.append(end);
            out.append(piece);
            open = false;
        } else {
            out.append(piece);
        }
        pos = next;
    }
    if (open) out.append(end);
    return first_end + out + last_start;
}

std::string SplitRunByParagraphs(std::string_view end, std::string_view text, std::string_view start) {
    return to_utf8(SplitRunByParagraphs(to_wide(end), to_wide(text), to_wide(start)));
}

int GetStyleMarkers(const fcmini_edit_ctx& ctx, std::u16string& end, std::u16string& start) {
    static constexpr std::u16string_view kUnderlines[] = {u"thin", u"double", u"dotted", u"dashed", u"wavedash"};
    end.clear();
    start.clear();
    switch (ctx.format_request) {
        case 0:
            start = u"<bold-s />", end = u"<bold-e />";
            return 1;
        case 1:
            // The check guards the table index below; value 1 yields the double underline.
            if (ctx.format_value < 0 || ctx.format_value > 4) return 0;
            start = u"<ul-s frame=\"" + std::u16string(kUnderlines[ctx.format_value]) + u"\" />";
            end = u"<ul-e />";
            return 1;
        case 2:
            start = u"<italic-s />", end = u"<italic-e />";
            return 1;
        case 3:
            start = u"<superscript-s />", end = u"<superscript-e />";
            return 1;
        case 4:
            start = u"<subscript-s />", end = u"<subscript-e />";
            return 1;
        default:
            return 0;
    }
}

int ExcludeRunsFromRange(std::u16string& text, int range_start, int& range_end, std::u16string_view start,
                         std::u16string_view end) {
    int excluded = 0;
    for (int from = range_start;;) {
        int s = 0, e = 0;
        // Only a block inside the range counts: the search stops at its end.
        const std::u16string_view inside = std::u16string_view(text).substr(0, std::size_t(range_end));
        // A block at or before the start marker ends the loop, as does a failed search.
        if (from > range_end || !FindRunRange(inside, from, 2, s, e) || s <= range_start || e > range_end) break;
        // The insertion at the back comes first, so that s stays valid. With the 10-character bold
        // markers and a block from 20 to 50, the block moves to 30 to 60 and the next search
        // starts at 70, behind the new start marker.
        text.insert(std::size_t(e), start);
        text.insert(std::size_t(s), end);
        const int added = int(start.size() + end.size());
        range_end += added;
        from = e + added;
        excluded = 1;
    }
    return excluded;
}

void ExcludeRunsFromStyles(const fcmini_edit_ctx& ctx, std::string& document) {
    std::u16string end, start;
    if (!GetStyleMarkers(ctx, end, start)) return;
    // Only a styled range that holds a run block can change: looked for in
    // the UTF-8 text, so that an edit of a worksheet with nothing to exclude
    // costs no conversion.
    const std::string start8 = to_utf8(start), end8 = to_utf8(end);
    bool any = false;
    for (std::size_t pos = 0; !any;) {
        // The complete start marker is searched for, so with an underline request the other
        // underline kinds are passed over.
        const std::size_t a = document.find(start8, pos);
        if (a == std::string::npos) break;
        const std::size_t b = document.find(end8, a);
        if (b == std::string::npos) break;
        const std::string_view range = std::string_view(document).substr(a, b - a);
        any = range.find("<number-s ") != std::string_view::npos || range.find("<source-s />") != std::string_view::npos;
        pos = b + end8.size();
    }
    if (!any) return;
    std::u16string text = to_wide(document);
    bool changed = false;
    for (int pos = 0;;) {
        const int a = wfind(text, start, pos);
        if (a < 0) break;
        int b = wfind(text, end, a);
        if (b < 0) break;
        // The call moves b along with its insertions, so the next search starts behind the shifted
        // end marker.
        changed |= ExcludeRunsFromRange(text, a, b, start, end) == 1;
        pos = b + int(end.size());
    }
    // Without an exclusion the document is not written back and keeps its bytes.
    if (changed) document = to_utf8(text);
}
