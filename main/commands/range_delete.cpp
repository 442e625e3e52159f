/*
 * Cuts a marked range out of the document text and builds two results at once, the remaining
 * document and the clipboard fragment. CutRangeAcrossFrames expects text that
 * PrepareRangeAcrossFrames has settled and hands it to DeleteMarkedRangeText, which splits it into
 * head, selection and tail. The start frame is closed from the head, keep_frames sorts the frames
 * after it into range_parts, and the rest of the tail follows. Tags are found by plain string
 * search, so their exact spelling and spacing matter.
 */
#include "main/commands/range_delete.h"

#include <array>

#include "main/editengine/number_source_runs.h"
#include "main/editengine/range_balance.h"
#include "main/editengine/range_extenders.h"
#include "main/editengine/style_context.h"
#include "main/editengine/wide_text.h"

namespace {

constexpr std::u16string_view kRepS = u"<rep-s />";
constexpr std::u16string_view kRepE = u"<rep-e />";
constexpr std::u16string_view kCaret = u"<caret />";
constexpr std::u16string_view kPend = u"<pend />";
constexpr std::u16string_view kFrameEnd = u"</frame>";
constexpr std::u16string_view kParaEnd = u"</p>";
constexpr std::u16string_view kFragmentParagraph = u"<p indent=\"-2.0em\" indent2=\"-1em\" margin-left=\"2em\">";

bool contains(std::u16string_view text, std::u16string_view what) {
    return text.find(what) != std::u16string_view::npos;
}
bool starts_with(std::u16string_view text, std::u16string_view what) {
    return text.substr(0, what.size()) == what;
}
bool ends_with(std::u16string_view text, std::u16string_view what) {
    return text.size() >= what.size() && text.substr(text.size() - what.size()) == what;
}
void remove_all(std::u16string& text, std::u16string_view what) {
    wreplace_all(text, what, u"");
}

bool is_all_answers_frame(std::u16string_view frame) {
    return contains(frame, u"type=\"zenkaito\"");
}

bool is_header_or_text_frame(std::u16string_view frame) {
    static constexpr std::array<std::u16string_view, 12> kTypes = {
        u"type=\"b-qu-header\"", u"type=\"s-qu-header\"", u"type=\"b-qu-footer\"", u"type=\"s-qu-footer\"",
        u"type=\"b-an-header\"", u"type=\"s-an-header\"", u"type=\"b-an-footer\"", u"type=\"s-an-footer\"",
        u"type=\"b-ko-header\"", u"type=\"s-ko-header\"", u"type=\"b-ko-footer\"", u"type=\"s-ko-footer\""};
    for (std::u16string_view t : kTypes)
        if (contains(frame, t)) return true;
    return contains(frame, u"text\"");
}

// The first paragraph start tag ("<p " or else "<p>") up to its '>': its
// start and its end behind the '>', or false.
bool paragraph_tag(std::u16string_view frame, std::size_t& at, std::size_t& end) {
    // The space or '>' behind the p keeps pend, pbreak and pgbreak tags from matching. A paragraph
    // with attributes wins even over a bare one in front of it.
    at = frame.find(u"<p ");
    if (at == std::u16string_view::npos) at = frame.find(u"<p>");
    if (at == std::u16string_view::npos) return false;
    const std::size_t gt = frame.find(u'>', at);
    if (gt == std::u16string_view::npos) return false;
    end = gt + 1;
    return true;
}

// Rule C: a text whose last paragraph is still open is closed.
void close_open_paragraph(std::u16string& text) {
    // Only a paragraph start with attributes counts. With the last start at 40 and the last end
    // tag at 25 an end tag is added; with the end tag at 60 the text stays as it is.
    const std::size_t open = text.rfind(u"<p ");
    if (open == std::u16string::npos) return;
    const std::size_t close = text.rfind(kParaEnd);
    if (close == std::u16string::npos || open > close) text += kParaEnd;
}

// The text ends with the element named (the end tag seen from the text's
// last '<', which must not be its first character).
bool ends_with_tag(std::u16string_view text, std::u16string_view tag) {
    const std::size_t lt = text.rfind(u'<');
    if (lt == std::u16string_view::npos || lt == 0) return false;
    return text.substr(lt) == tag;
}

void mark_head(std::u16string& text, int mode) {
    if (mode != RANGE_COPY) MarkFrameChanged(text);
}

// Marks the start frame: its text from its last "<frame" inside head.
void mark_start_frame(std::u16string& head, int mode) {
    // Only the last frame is handed on: MarkFrameChanged stops at a flag found anywhere and writes
    // at the first space-before, so over the whole head an earlier frame would block the mark or
    // take it.
    const std::size_t at = head.rfind(u"<frame");
    if (at == std::u16string::npos || mode == RANGE_COPY) return;
    std::u16string frame = head.substr(at);
    MarkFrameChanged(frame);
    head.replace(at, std::u16string::npos, frame);
}

// Gathered during the walk: copy is removed text for the fragment, kept is the frames that follow
// the start frame in the document, open is the style start tags in force at the range start.
struct range_parts {
    std::u16string copy, kept, open;
};

// One problem frame of the range (after the start frame).
void keep_problem_frame(const std::u16string& rsel, std::u16string fhead, std::u16string fbody,
                        const std::u16string& ptag, int mode, const run_flags& runs, const range_break_flags& breaks,
                        range_parts& p) {
    std::u16string settled;
    if (ExtendDeleteRangeOverRun(runs, fbody, settled) == 1) fbody = std::move(settled);

    std::u16string runspan, pre;
    int a = -1, b = -1;
    // Deleting keeps the number and source runs in runspan, so that the frame can get them back.
    // Copying needs only the text around them and leaves runspan empty.
    if (mode == RANGE_COPY) {
        if (FindRunBlockBounds(fbody, a, b)) pre = fbody.substr(0, std::size_t(a));
    } else if (FindRunBlockSpan(fbody, a, b) == 0 && b >= a) {
        runspan = fbody.substr(std::size_t(a), std::size_t(b - a));
        pre = fbody.substr(0, std::size_t(a));
    }
    // z is the last character of the runs, or -1 without any. With a = 3 and b = 15, z is 14,
    // after_runs starts at 15, and body is characters 0 to 2 joined to it.
    const int z = b > 1 ? b - 1 : -1;
    const std::u16string after_runs = fbody.substr(std::size_t(z + 1));
    std::u16string body = pre.empty() ? after_runs : pre + after_runs;

    const std::size_t rep = body.find(kRepE);
    if (rep != std::u16string::npos) {
        // The frame where the range ends; the text behind the range takes
        // the runs (and the font) open at the range's end in this frame.
        const std::u16string before = body.substr(0, rep);
        std::u16string after = body.substr(rep + kRepE.size());
        const std::u16string open = CollectOpenStyleTags(fhead + before);
        const bool closed = ends_with(body, kParaEnd);
        // The fragment's part of the frame closes the runs it leaves open.
        std::u16string cut = ptag + before + BuildRunClosers(open);
        // A cut right behind a table gets no paragraph end, one right behind a border box gets one
        // in any case, and other cuts get one only if their last paragraph is still open.
        const bool at_table = closed && ends_with_tag(before, u"</table>");
        const bool at_box = closed && !at_table && ends_with_tag(before, u"</kakomi>");
        if (at_box)
            cut += kParaEnd;
        else if (!at_table)
            close_open_paragraph(cut);
        p.copy += cut;
        // fhead normally ends with a paragraph start tag. That paragraph must end before the text
        // behind a table, or before a table that follows the range, while text behind a box goes
        // on inside it.
        if (at_table) {
            p.kept += fhead + runspan + std::u16string(kParaEnd) + open + after + std::u16string(kFrameEnd);
        } else if (at_box) {
            p.kept += fhead + runspan + open + after + std::u16string(kFrameEnd);
        } else if (starts_with(after, u"<table")) {
            p.kept += fhead + runspan + open + std::u16string(kParaEnd) + after + std::u16string(kFrameEnd);
        } else if (starts_with(rsel, u"<cbreak />") || starts_with(rsel, u"<pgbreak />")) {
            if (breaks.breakJoinsFrames == 0) mark_head(fhead, mode);
            p.kept += fhead + runspan + after + std::u16string(kFrameEnd);
        } else {
            mark_head(fhead, mode);
            remove_all(after, kPend);
            // If the text behind the range begins by ending the styles started before it,
            // reopening them would leave empty pairs. With bold started before the cut and bold-e,
            // def behind it, the end tag is dropped and plain def is kept.
            const std::u16string closers = BuildRunClosers(before);
            if (!closers.empty() && starts_with(after, closers))
                p.kept += fhead + runspan + after.substr(closers.size()) + std::u16string(kFrameEnd);
            else
                p.kept += fhead + runspan + open + after + std::u16string(kFrameEnd);
        }
        return;
    }
    // Without an end marker in the body, the frame lies wholly inside the range or the range ends
    // within the runs. In the second case nothing behind the runs was removed, so the fragment
    // gets none of it.
    if (ends_with(body, kParaEnd)) {
        if (contains(runspan, kRepE)) {
            body.clear();
        } else {
            body = ptag + body;
            close_open_paragraph(body);
        }
        p.copy += body;
    }
    const std::size_t upto = z >= 0 ? std::size_t(z + 1) : 0;
    const std::size_t in_runs = fbody.substr(0, upto).find(kRepE);
    mark_head(fhead, mode);
    if (in_runs != std::u16string::npos) {
        // The range ends in front of or inside the runs.
        const std::u16string after = fbody.substr(in_runs + kRepE.size());
        // For a marker inside the runs only the marker disappears: runs AB, marker, CD followed by
        // text give rs = AB and after = CD with the text.
        const std::size_t r = runspan.find(kRepE);
        const std::u16string rs = r == std::u16string::npos ? runspan : runspan.substr(0, r);
        p.kept += fhead + rs + after + std::u16string(kFrameEnd);
    } else {
        p.kept += fhead + runspan + std::u16string(kParaEnd) + std::u16string(kFrameEnd);
    }
}

// Frames are taken as flat: each reaches to the next frame end tag. Text between them, such as a
// break, goes into neither kept nor copy.
void keep_frames(const std::u16string& rsel, int mode, const run_flags& runs, const range_break_flags& breaks,
                 range_parts& p) {
    for (std::size_t at = rsel.find(u"<frame"); at != std::u16string::npos;) {
        const std::size_t close = rsel.find(kFrameEnd, at);
        if (close == std::u16string::npos) break;
        const std::u16string fr = rsel.substr(at, close + kFrameEnd.size() - at);
        at = rsel.find(u"<frame", close);
        // This frame's text stays in the document and does not enter the fragment. An end marker
        // inside it is cleared when the result is cleaned up.
        if (is_all_answers_frame(fr)) {
            p.kept += u"<pbreak />" + fr;
            continue;
        }
        std::size_t tag_at = 0, tag_end = 0;
        const bool has_tag = paragraph_tag(fr, tag_at, tag_end);
        // fhead reaches through the first paragraph tag. Without a paragraph it is empty, and
        // fbody still holds the frame start tag.
        std::u16string fhead = has_tag ? fr.substr(0, tag_end) : std::u16string();
        const std::u16string ptag = has_tag ? fr.substr(tag_at, tag_end - tag_at) : std::u16string();
        std::u16string fbody = fr.substr(fhead.size(), fr.size() - fhead.size() - kFrameEnd.size());
        std::u16string h1, h2;
        // A table opening in front of the first paragraph moves to the fragment, so the frame
        // keeps just its start tag and paragraph tag here.
        if (SplitHeadAtTable(fhead, h1, h2) == 1) {
            fhead = h1;
            p.copy += h2;
        }
        if (is_header_or_text_frame(fr)) {
            const std::size_t rep = fbody.find(kRepE);
            std::u16string after;
            std::u16string open;
            if (rep != std::u16string::npos) {
                open = CollectOpenStyleTags(fhead + fbody.substr(0, rep));
                after = fbody.substr(rep + kRepE.size());
                fbody = fbody.substr(0, rep) + BuildRunClosers(open) + std::u16string(kParaEnd);
            }
            p.copy += ptag + fbody;
            mark_head(fhead, mode);
            if (rep != std::u16string::npos)
                p.kept += fhead + open + after + std::u16string(kFrameEnd);
            else
                p.kept += fhead + std::u16string(kParaEnd) + std::u16string(kFrameEnd);
            continue;
        }
        keep_problem_frame(rsel, fhead, fbody, ptag, mode, runs, breaks, p);
    }
}

}  // namespace

void MarkFrameChanged(std::u16string& text) {
    if (contains(text, u"update-flg=\"1\"")) return;
    // The flag goes in front of the match: space-before="0" becomes update-flg="1"
    // space-before="0". A text without that attribute stays unmarked.
    const std::size_t at = text.find(u"space-before=\"");
    if (at != std::u16string::npos) text.insert(at, u"update-flg=\"1\" ");
}

// Each tag is compared from its '<' up to the closing slash, so the entries end in a space and
// must match whole. End tags in the text are not considered; to close just the open runs, pass the
// output of CollectOpenStyleTags. The underline kinds share one end tag: bold, thin and double
// underline give bold-e, ul-e.
std::u16string BuildRunClosers(std::u16string_view text) {
    static constexpr std::array<std::pair<std::u16string_view, std::u16string_view>, 9> kRuns = {{
        {u"<subscript-s ", u"<subscript-e />"},
        {u"<superscript-s ", u"<superscript-e />"},
        {u"<ul-s frame=\"thin\" ", u"<ul-e />"},
        {u"<ul-s frame=\"double\" ", u"<ul-e />"},
        {u"<ul-s frame=\"dotted\" ", u"<ul-e />"},
        {u"<ul-s frame=\"dashed\" ", u"<ul-e />"},
        {u"<ul-s frame=\"wavedash\" ", u"<ul-e />"},
        {u"<italic-s ", u"<italic-e />"},
        {u"<bold-s ", u"<bold-e />"},
    }};
    std::u16string out;
    std::size_t from = 0;
    for (std::size_t end = text.find(u"/>"); end != std::u16string_view::npos; end = text.find(u"/>", from)) {
        const std::size_t lt = text.find(u'<', from);
        if (lt != std::u16string_view::npos && lt < end) {
            const std::u16string_view tag = text.substr(lt, end - lt);
            for (auto [start, close] : kRuns)
                if (tag == start && !contains(out, close)) out += close;
        }
        from = end + 2;
    }
    return out;
}

// Both outputs are emptied first, so fhead must not be a view into either. They can be filled on 0
// as well, but keep_frames reads them only on 1.
int SplitHeadAtTable(std::u16string_view fhead, std::u16string& h1, std::u16string& h2) {
    h1.clear();
    h2.clear();
    const std::size_t gt = fhead.find(u'>');
    if (gt == std::u16string_view::npos) return 0;
    const std::u16string_view start = fhead.substr(0, gt + 1);
    const std::u16string_view rest = fhead.substr(gt + 1);
    const std::size_t p = rest.find(u"<p ");
    h2 = p == std::u16string_view::npos ? std::u16string() : std::u16string(rest.substr(0, p));
    h1 = std::u16string(start) + std::u16string(p == std::u16string_view::npos ? rest : rest.substr(p));
    return contains(h2, u"<table ") ? 1 : 0;
}

// The caller uses rest and head only on 1 but looks at runs in both cases. Without a frame end tag
// in sel all three come back empty.
int SplitFirstFrameHead(std::u16string_view sel, std::u16string& rest_out, std::u16string& head,
                        std::u16string& runs) {
    rest_out.clear();
    head.clear();
    runs.clear();
    const std::size_t close = sel.find(kFrameEnd);
    if (close == std::u16string_view::npos) return 0;
    const std::u16string_view first = sel.substr(0, close + kFrameEnd.size());
    const std::u16string_view rest = sel.substr(close + kFrameEnd.size());
    const std::size_t p = first.find(u"<p ");
    const std::u16string pre(p == std::u16string_view::npos ? std::u16string_view() : first.substr(0, p));
    const std::u16string_view ppart = p == std::u16string_view::npos ? first : first.substr(p);
    const std::size_t gt = ppart.find(u'>');
    const std::u16string ptag(gt == std::u16string_view::npos ? ppart : ppart.substr(0, gt + 1));
    const std::u16string pcont(ppart.substr(ptag.size()));

    // e is the last character of the runs to cut off. The source is checked second and overrides
    // the number, so it is taken to stand behind it. A 10 character end tag at 20 gives e = 29 and
    // rest_out starts at 30; with no runs, -1 makes it start at 0.
    int e = 0;
    std::u16string src, run;
    if (ExtractNumberOrSourceRun(run, pcont, 1) == 1) e = wfind(pcont, kNumberEnd) + int(kNumberEnd.size()) - 1;
    if (ExtractNumberOrSourceRun(src, pcont, 0) == 1) e = wfind(pcont, kSourceEnd) + int(kSourceEnd.size()) - 1;
    if (e == 0) e = -1;
    std::u16string x;
    if (src.empty()) {
        std::u16string r;
        if (ExtractNumberOrSourceRun(r, pre, 1) == 1) x += r;
        if (ExtractNumberOrSourceRun(r, pre, 0) == 1) x += r;
    }
    rest_out = pcont.substr(std::size_t(e + 1)) + std::u16string(rest);
    head = pre;
    runs = ptag + src;
    // Only a range that starts in front of the frame's first paragraph (the
    // frame opens with a table) takes the paragraph tag with it; one that
    // starts inside a paragraph before a table has that paragraph's end in
    // its head and keeps its own start frame.
    if (contains(head, u"<table ") && !runs.empty() && !contains(head, kParaEnd)) return 1;
    if (src.empty() && !x.empty()) runs = x;
    return 0;
}

// The 4 characters before a break are taken for a paragraph end tag, and all up to the next '>'
// behind it for a paragraph start, without checking either. A, paragraph end, cbreak, paragraph
// start, B becomes AB.
void JoinFragmentAtBreaks(std::u16string& text) {
    for (std::u16string_view brk : {std::u16string_view(u"<cbreak />"), std::u16string_view(u"<pgbreak />")}) {
        for (std::size_t at = text.find(brk); at != std::u16string::npos; at = text.find(brk, at + 1)) {
            const std::size_t from = at >= 4 ? at - 4 : 0;
            const std::size_t gt = text.find(u'>', at + brk.size());
            const std::size_t to = gt == std::u16string::npos ? at + brk.size() : gt + 1;
            text.erase(from, to - from);
            at = from;
        }
    }
}

std::u16string DeleteMarkedRangeText(std::u16string_view marked, int mode, const run_flags& runs,
                                     range_break_flags& breaks, std::string& copy_fragment) {
    const std::size_t s = marked.find(kRepS);
    const std::size_t e = s == std::u16string_view::npos ? s : marked.find(kRepE, s);
    // A start marker at position 0 also means no cut. On this return breaks and copy_fragment keep
    // what the caller had in them.
    if (s == std::u16string_view::npos || s == 0 || e == std::u16string_view::npos) {
        std::u16string out(marked);
        remove_all(out, kRepS);
        remove_all(out, kRepE);
        return out;
    }
    std::u16string head(marked.substr(0, s));
    // The end marker stays in sel, because keep_frames finds the end of the range by it. With s =
    // 100 and e = 150, sel covers 109 to 158, the last 9 characters being the marker.
    std::u16string sel(marked.substr(s + kRepS.size(), e + kRepE.size() - s - kRepS.size()));
    const std::u16string tail(marked.substr(e + kRepE.size()));
    // Noted before the split below, which can replace sel by text without the table opening.
    const bool starts_with_table = starts_with(sel, u"<table ");
    range_parts p;
    // Read while head still ends at the range start, before kept_runs is appended.
    p.open = CollectOpenStyleTags(head);

    std::u16string rest, pre, kept_runs;
    if (SplitFirstFrameHead(sel, rest, pre, kept_runs) == 1) {
        p.copy += pre;
        sel = rest;
        head += kept_runs;
    } else if (!kept_runs.empty() && (contains(kept_runs, kNumberEnd) || contains(kept_runs, kSourceEnd))) {
        // A number or source run at the start of the range stays in the document, although sel
        // still holds it too; the RemoveRun calls below deal with the fragment's copy.
        head += kept_runs;
    }

    std::u16string fsel, rsel;
    const std::size_t sel_close = sel.find(kFrameEnd);
    if (sel_close != std::u16string::npos) {
        fsel = sel.substr(0, sel_close + kFrameEnd.size());
        rsel = sel.substr(sel_close + kFrameEnd.size());
    } else {
        remove_all(sel, kRepE);
        fsel = sel;
    }
    const std::size_t tail_close = tail.find(kFrameEnd);
    const std::size_t tail_cut = tail_close == std::u16string::npos ? tail.size() : tail_close + kFrameEnd.size();
    std::u16string tailr = tail.substr(tail_cut);
    // This piece completes the frame in which the range ends, so keep_frames sees it whole with
    // the end marker inside.
    rsel += tail.substr(0, tail_cut);

    keep_frames(rsel, mode, runs, breaks, p);

    // The fragment.
    if (contains(fsel, kFrameEnd)) {
        remove_all(fsel, kFrameEnd);
        remove_all(fsel, kPend);
    }
    int unused = 0;
    RemoveRun(fsel, 1, unused);
    RemoveRun(fsel, 0, unused);
    std::u16string copy = std::u16string(kFragmentParagraph) + p.open + fsel + p.copy;
    remove_all(copy, u"<tab />");
    // This must come before the breaks are joined: JoinFragmentAtBreaks counts back 4 characters
    // and would cut into a pend tag standing there.
    remove_all(copy, kPend);
    JoinFragmentAtBreaks(copy);
    copy_fragment = to_utf8(copy);

    // The document: the start frame cut at the range and closed with the
    // caret at its end, the kept frames, the rest.
    remove_all(head, kCaret);
    remove_all(p.kept, kCaret);
    remove_all(tailr, kCaret);
    std::u16string result;
    if (starts_with_table) {
        // The head is examined before mark_start_frame inserts into it, while f and gt still fit.
        // Unless a paragraph directly follows the frame start tag, the frame gets an empty one to
        // hold the caret.
        const std::size_t f = head.rfind(u"<frame");
        bool paragraph_follows = false;
        if (f != std::u16string::npos) {
            const std::size_t gt = head.find(u'>', f);
            paragraph_follows = gt != std::u16string::npos && starts_with(std::u16string_view(head).substr(gt + 1), u"<p ");
            mark_start_frame(head, mode);
        }
        result = paragraph_follows ? head + std::u16string(kFrameEnd)
                                   : head + std::u16string(kFragmentParagraph) + u"<caret /></p></frame>";
    } else {
        // With breakAtRangeStart set the range starts at the frame's end, so the frame loses no
        // text and needs no mark.
        if (breaks.breakAtRangeStart == 0) mark_start_frame(head, mode);
        // Only the style runs still open at the range start are closed.
        result = head + std::u16string(kCaret) + BuildRunClosers(p.open) + u"</p></frame>";
    }
    result += p.kept;
    result += tailr;
    remove_all(result, kPend);
    remove_all(result, kRepE);
    remove_all(result, kRepS);
    breaks = range_break_flags{};
    return result;
}

int PrepareRangeAcrossFrames(std::string& marked, const fcmini_ctx* segs) {
    // Working on a copy leaves marked untouched on refusal. The table test follows the extension,
    // which may still move the end out of a table body.
    std::string ready = marked;
    ExtendRepRangeEndOverTable(ready, segs);
    ExtendRepRangeOverKakomi(ready);
    if (RangeEndInTable(ready)) return -1;
    SplitInlineElementsAtRange(ready);
    marked = std::move(ready);
    return 0;
}

std::string CutRangeAcrossFrames(std::string_view marked, int mode, const run_flags& runs,
                                 range_break_flags& breaks, std::string& copy_fragment) {
    std::u16string result = DeleteMarkedRangeText(to_wide(marked), mode, runs, breaks, copy_fragment);
    remove_all(result, kRepE);
    std::string out = to_utf8(result);
    // Runs and boxes show up as empty only once the range is gone, so this step comes last.
    DropEmptiedElements(out);
    return out;
}
