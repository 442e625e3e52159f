/*
 * Works on the worksheet text by plain string search and splits a run of frames into two outputs.
 * EmptySelectedSection finds the first frame by counting and hands the section's frames in order
 * to empty_frame, which appends to one shared section_parts: the emptied shell that stays in the
 * document and the content that leaves it. The shells are then spliced between the text before and
 * after the section, and in cut and copy mode the content becomes the fragment.
 */
#include "main/commands/select_all_delete.h"

#include "main/commands/range_delete.h"
#include "main/editengine/number_source_runs.h"
#include "main/editengine/wide_text.h"

namespace {

constexpr std::u16string_view kFrameStart = u"<frame";
constexpr std::u16string_view kSelectAllDeleteFrameEnd = u"</frame>";
constexpr std::u16string_view kIconA = u"<font color=\"0,0,0\" name=\"Kelda icon\" size=\"10.5pt\" />A";
constexpr std::u16string_view kIconB = u"<font color=\"0,0,0\" name=\"Kelda icon\" size=\"10.5pt\" />B";

bool select_all_delete_contains(std::u16string_view text, std::u16string_view what) {
    return text.find(what) != std::u16string_view::npos;
}
bool select_all_delete_ends_with(std::u16string_view text, std::u16string_view what) {
    return text.size() >= what.size() && text.substr(text.size() - what.size()) == what;
}

// The closing quote belongs to each pattern, so a longer type value that merely begins the same
// way does not match.
bool is_header_or_text(std::u16string_view frame) {
    for (std::u16string_view side : {u"b-qu-", u"s-qu-", u"b-an-", u"s-an-", u"b-ko-", u"s-ko-"})
        for (std::u16string_view end : {u"header\"", u"footer\""})
            if (select_all_delete_contains(frame, u"type=\"" + std::u16string(side) + std::u16string(end))) return true;
    return select_all_delete_contains(frame, u"type=\"text\"");
}

struct section_parts {
    std::u16string kept, copy;
};

void empty_frame(std::u16string_view fr, int n, int mode, int display_state, section_parts& p) {
    // Text between the section's frames is not carried over, so the page break before this frame
    // is written anew. Nothing of the frame goes into the copy.
    if (select_all_delete_contains(fr, u"<frame type=\"zenkaito\"")) {
        p.kept += u"<pbreak />";
        p.kept += fr;
        return;
    }
    const std::size_t p_at = fr.find(u"<p ");
    const std::size_t p_gt = p_at == std::u16string_view::npos ? p_at : fr.find(u'>', p_at);
    std::u16string x = p_gt == std::u16string_view::npos ? std::u16string() : std::u16string(fr.substr(0, p_gt + 1));
    const std::u16string ptag =
        p_gt == std::u16string_view::npos ? std::u16string() : std::u16string(fr.substr(p_at, p_gt + 1 - p_at));
    // Taken before x is shortened below, so cont still begins right behind the first paragraph's
    // start tag.
    const std::size_t cont_from = x.size();
    // The first paragraph sits in a table cell: keeping x as it is would leave the table open, so
    // only the frame's and the paragraph's start tags stay, and the table's opening moves to the
    // copy.
    if (select_all_delete_contains(x, u"<table ")) {
        const std::size_t gt = fr.find(u'>');
        if (mode != SECTION_DELETE) p.copy += fr.substr(gt + 1, p_at - gt - 1);
        x = std::u16string(fr.substr(0, gt + 1)) + ptag;
    }
    std::u16string cont(fr.substr(cont_from, fr.size() - cont_from - kSelectAllDeleteFrameEnd.size()));
    const std::u16string_view closing = n == 1 ? u"<caret /></p></frame>" : u"</p></frame>";
    if (is_header_or_text(fr)) {
        p.kept += x + std::u16string(closing);
        // Filled in delete mode too; EmptySelectedSection then writes no fragment.
        p.copy += ptag + cont;
        return;
    }
    // A problem frame: an icon placeholder paragraph does not count as its
    // first paragraph when another one follows.
    const std::size_t first_end = cont.find(u"</p>");
    if (first_end != std::u16string::npos) {
        const std::u16string_view first = std::u16string_view(cont).substr(0, first_end);
        const std::u16string_view after = std::u16string_view(cont).substr(first_end + 4);
        if ((first == kIconA || first == kIconB) && after.substr(0, 3) == u"<p ") {
            const std::size_t gt = after.find(u'>');
            if (gt != std::u16string_view::npos) cont = std::u16string(after.substr(gt + 1));
        }
    }
    std::u16string runs, run;
    int e = -1;
    if (ExtractNumberOrSourceRun(run, cont, 1) == 1) {
        runs = run;
        // Both end marks are 12 characters long, so e is the index of the mark's last character: a
        // mark found at 20 gives 31, and the copy starts at 32. With no run e stays -1 and
        // everything is copied; with both runs the source's mark decides.
        e = wfind(cont, u"<number-e />") + 11;
    }
    if (ExtractNumberOrSourceRun(run, cont, 0) == 1) {
        runs += run;
        e = wfind(cont, u"<source-e />") + 11;
    }
    if (mode != SECTION_DELETE) {
        std::u16string fc = cont.substr(std::size_t(e + 1));
        if (select_all_delete_ends_with(fc, u"</p>")) {
            if (!ptag.empty())
                fc = ptag + fc;
            else if (display_state != 3)
                fc = u"<p indent=\"2em\" indent2=\"-1em\" margin-left=\"2em\">" + fc;
        }
        p.copy += fc;
    }
    p.kept += x + runs + std::u16string(closing);
}

}  // namespace

int EmptySelectedSection(std::u16string_view text, int32_t first_frame, int32_t last_frame, int mode,
                         int display_state, std::u16string& result, std::string& fragment) {
    if (first_frame < 0 || last_frame < 0) return 0;
    std::u16string doc(text);
    // The old caret must go first, since the section's first frame writes a new one.
    wreplace_all(doc, u"<caret />", u"");

    // The frames are counted from 1; the search for the next goes on behind
    // each frame's end.
    int number = 0;
    std::size_t head_end = 0, at = 0;
    for (;;) {
        at = doc.find(kFrameStart, at);
        if (at == std::u16string::npos) return 0;
        if (++number == first_frame) break;
        const std::size_t close = doc.find(kSelectAllDeleteFrameEnd, at);
        if (close == std::u16string::npos) return 0;
        head_end = close + kSelectAllDeleteFrameEnd.size();
        at = head_end;
    }
    // With no frame before the section, everything ahead of it counts as the head.
    if (number == 1) head_end = at;
    section_parts p;
    std::size_t after = at;
    // n counts within the section, number within the document: frames 3 to 5 run with n from 1 to
    // 3. If the text runs out of complete frames earlier, the section ends there and the result is
    // still 1.
    for (int n = 1; number <= last_frame; ++n, ++number) {
        at = doc.find(kFrameStart, after);
        if (at == std::u16string::npos) break;
        const std::size_t close = doc.find(kSelectAllDeleteFrameEnd, at);
        if (close == std::u16string::npos) break;
        after = close + kSelectAllDeleteFrameEnd.size();
        empty_frame(std::u16string_view(doc).substr(at, after - at), n, mode, display_state, p);
    }
    // Old marks are removed before new ones are written; a frame already marked would otherwise
    // carry the attribute twice.
    wreplace_all(p.kept, u" update-flg=\"1\"", u"");
    wreplace_all(p.kept, u"update-flg=\"1\"", u"");
    wreplace_all(p.kept, u" space-before=", u" update-flg=\"1\" space-before=");
    result = doc.substr(0, head_end) + p.kept + doc.substr(after);
    if (mode != SECTION_DELETE) {
        for (std::u16string_view gone : {u"<tab />", u"\r\n", u"\n"})
            wreplace_all(p.copy, gone, u"");
        JoinFragmentAtBreaks(p.copy);
        fragment = to_utf8(p.copy);
    }
    return 1;
}
