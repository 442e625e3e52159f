/*
 * Finds, cuts, copies and removes number and source runs by searching for their start and end
 * markers in UTF-16 text. A number run followed by a source run is treated as one block, so
 * several functions open at the number start and close at the source end. Ends are mostly
 * exclusive, just behind the end marker, but FindLiveRunSpan and IsInsideRun give the index where
 * the end marker begins. Return values differ as well: FindRunBlockSpan and CopyRunBlock give 0
 * for found and 1 for not found.
 */
#include "main/editengine/number_source_runs.h"

#include "main/editengine/markup_cursor.h"
#include "main/editengine/tag_attributes.h"
#include "main/editengine/wide_text.h"

namespace {

// Added to the index of an end marker to get behind it: "<number-e />" at 40 ends the run at 52.
// It must match the length of both marker texts.
constexpr int kEndMarkerLength = 12;  // both end markers
constexpr std::u16string_view kRangeEnd = u"<rep-e />";

// Passes -1 through, so a missing marker does not turn into the plausible index 11.
int behind(int end_marker) {
    return end_marker < 0 ? -1 : end_marker + kEndMarkerLength;
}

}  // namespace

int RemoveRun(std::u16string& text, int mode, int& position) {
    if (mode == 1) {
        int s = wfind(text, kNumberStart), e = wfind(text, kNumberEnd);
        if (s < 0 || e < 0) return 0;
        position = s;
        // With the end marker before the start nothing is erased, yet position is set and 1 is
        // returned.
        if (e >= s) text.erase(s, e + kEndMarkerLength - s);
        return 1;
    }
    int s = wfind(text, kSourceStart), e = wfind(text, kSourceEnd);
    if (s >= 0 && e >= 0) {
        position = s;
        if (e >= s) text.erase(s, e + kEndMarkerLength - s);
        // Mode 0 also takes out the paragraph break behind the removed run, which joins the two
        // paragraphs. Only the first "</p>" from s - 1 on is looked at, and it must begin the full
        // break text.
        if (mode == 0 && s > 1) {
            int h = wfind(text, u"</p>", s - 1);
            if (h >= 0 &&
                std::u16string_view(text).substr(h, kSourceParagraphBreak.size()) == kSourceParagraphBreak)
                text.erase(h, kSourceParagraphBreak.size());
        }
        return 1;
    }
    int ns = wfind(text, kNumberStart), ne = wfind(text, kNumberEnd);
    // Without a source run the result is 0, but position is still set behind the number run, where
    // a source run can be inserted. With neither run it keeps the caller's value.
    if (ns >= 0 && ne >= 0) position = behind(ne);
    return 0;
}

int InsertRunAt(std::u16string_view run, int position, std::u16string& text) {
    if (position < 0 || run.empty()) return 0;
    // A position beyond the text is moved to its end, so the run is appended; a negative one is
    // refused above.
    if (static_cast<std::size_t>(position) > text.size()) position = static_cast<int>(text.size());
    text.insert(static_cast<std::size_t>(position), run);
    return 1;
}

int ExtractNumberOrSourceRun(std::u16string& out, std::u16string_view text, int mode) {
    int s = wfind(text, mode == 1 ? kNumberStart : kSourceStart);
    int e = wfind(text, mode == 1 ? kNumberEnd : kSourceEnd);
    if (s < 0 || e < 0) return 0;
    int count = behind(e) - s;
    // Markers in reverse order give a count of 0 or less and so an empty out with result 1.
    // InsertRunAt then refuses the empty run.
    out = count > 0 ? std::u16string(text.substr(s, count)) : std::u16string();
    return 1;
}

// Each bound falls back on its own: the start prefers the number marker, the end the source
// marker. Number and source together give the whole block, either one alone gives that run.
bool FindRunBlockBounds(std::u16string_view text, int& start, int& end) {
    int s = wfind(text, kNumberStart);
    if (s < 0) s = wfind(text, kSourceStart);
    int e = wfind(text, kSourceEnd);
    if (e < 0) e = wfind(text, kNumberEnd);
    if (s < 0 || e < 0) {
        start = end = -1;
        return false;
    }
    start = s;
    end = behind(e);
    return true;
}

int FindRunBlockSpan(std::u16string_view text, int& start, int& end) {
    int n = wfind(text, kNumberStart), s = wfind(text, kSourceStart);
    if (n < 0 && s < 0) return 1;
    if (n >= 0) {
        start = n;
        // If the number is followed by a source, the source end closes the block. A missing end
        // marker leaves end at -1 although the function returns 0, so callers have to compare end
        // with start.
        end = behind(wfind(text, s >= 0 ? kSourceEnd : kNumberEnd));
    } else {
        start = s;
        end = behind(wfind(text, kSourceEnd));
    }
    return 0;
}

int CopyRunBlock(std::string_view text, std::string& out) {
    std::u16string wide = to_wide(text);
    int start = 0, end = 0;
    if (FindRunBlockSpan(wide, start, end) == 1) return 1;
    // end is -1 for a block that is never closed, which yields an empty text here instead of a bad
    // length.
    out = end > start ? to_utf8(std::u16string_view(wide).substr(start, end - start)) : std::string();
    return 0;
}

int FindRunRange(std::u16string_view text, int position, int mode, int& start, int& end) {
    // Both are cleared first, so a failed search leaves the empty range 0, 0.
    start = end = 0;
    if (position < 0 || static_cast<std::size_t>(position) > text.size()) return 0;
    auto find_run = [&](std::u16string_view open, std::u16string_view close) {
        int s = wfind(text, open, position);
        if (s < 0) return 0;
        int e = wfind(text, close, s);
        if (e < 0) return 0;
        start = s;
        end = behind(e);
        return 1;
    };
    if (mode == 1) return find_run(kNumberStart, kNumberEnd);
    if (mode == 0) return find_run(kSourceStart, kSourceEnd);
    if (mode != 2) return 0;
    int s = wfind(text, kSourceStart, position);
    // Mode 2 wants the whole block. Without a source start from position on it is just the number
    // run; otherwise it runs from the number start, if there is one, to the source end.
    if (s < 0) return find_run(kNumberStart, kNumberEnd);
    int n = wfind(text, kNumberStart, position);
    int first = n >= 0 ? n : s;
    int e = wfind(text, kSourceEnd, first);
    if (e < 0) return 0;
    start = first;
    end = behind(e);
    return 1;
}

// The search covers the whole text, so pass the run alone: a box elsewhere in a paragraph would
// count too. The box is tested first and wins over an enclosed character.
int GetRunDecoration(std::u16string_view text) {
    if (wfind(text, kNumberStart) < 0) return -1;
    if (wfind(text, u"<kakomi ") >= 0) return 1;
    if (wfind(text, u"<enc>") >= 0) return 2;
    return 0;
}

int HasAsteriskedNumber(std::u16string_view text) {
    CMarkupCursor cursor;
    cursor.text = text;
    cursor.Rewind();
    std::u16string tag, content;
    CAttribute attributes;
    while (cursor.FindElement("number-s", 1, tag, content)) {
        attributes.SetTag(tag);
        // The attribute decides, not the "*" character; one number with aster "true" is enough.
        if (attributes.Get(u"aster") == u"true") return 1;
    }
    return 0;
}

bool FindLiveRunSpan(const run_flags& flags, std::u16string_view text, int position, int& start, int& end) {
    if (text.empty() || position < 0) return false;
    const bool numbers = numbers_live(flags), sources = sources_live(flags);
    if (!numbers && !sources) return false;
    // With both kinds live the span opens at a number and closes at a source end; with one kind
    // live both markers are of that kind.
    std::u16string_view open = numbers ? kNumberStart : kSourceStart;
    std::u16string_view close = sources ? kSourceEnd : kNumberEnd;
    int s = wfind(text, open, position);
    if (s < 0) return false;
    int e = wfind(text, close, s);
    if (e < 0) return false;
    start = s;
    // This is the index of the end marker itself, not the place behind it.
    end = e;
    return true;
}

int IsInsideRun(int position, std::u16string_view text, std::u16string_view start_marker,
                std::u16string_view end_marker, int& run_start, int& run_end) {
    if (text.empty() || start_marker.empty() || end_marker.empty()) return 0;
    int r = ReverseFindBefore(text, position, start_marker);
    if (r < 0) return 0;
    int f = wfind(text, end_marker, r);
    // Both bounds are strict, so a position on the first character of either marker is outside the
    // run.
    if (f < 0 || !(r < position && position < f)) return 0;
    run_start = r;
    run_end = f;
    return 1;
}

int ExtendDeleteRangeOverRun(const run_flags& flags, std::u16string_view marked, std::u16string& out) {
    // Copied first, so out holds the unchanged text on each return of 0.
    out = marked;
    if (!numbers_live(flags) && !sources_live(flags)) return 0;
    int range_end = wfind(out, kRangeEnd);
    if (range_end < 0) return 0;
    std::u16string_view open, close;
    // The source run is tested only if sources are live and the text has one; in other cases the
    // number run is.
    if (!sources_live(flags) || wfind(out, kSourceStart) < 0) {
        if (wfind(out, kNumberStart) < 0) return 0;
        open = kNumberStart;
        close = kNumberEnd;
    } else {
        open = kSourceStart;
        close = kSourceEnd;
    }
    int run_start = 0, run_end = 0;
    if (!IsInsideRun(range_end, out, open, close, run_start, run_end)) return 0;
    wreplace_all(out, kRangeEnd, u"");
    // Removing the range end shifted the end marker, so it is searched again. run_start lies
    // before the first range end and is still right. The range end then goes behind the marker,
    // and the range covers the run to its end.
    int c = wfind(out, close, run_start);
    if (c >= 0) out.insert(static_cast<std::size_t>(c) + close.size(), kRangeEnd);
    return 1;
}

int RemoveSourceRuns(std::string_view document, std::string& out) {
    CMarkupCursor cursor;
    bool ok = true;
    cursor.text = to_wide(document, &ok);
    if (!ok) {
        out = document;  // not UTF-8: nothing can be found in it
        return 1;
    }
    cursor.Rewind();
    std::u16string tag, content;
    while (cursor.FindElement("frame", 0, tag, content)) {
        if (content.empty()) continue;
        int s = wfind(content, kSourceStart);
        if (s < 0) continue;
        int e = wfind(content, kSourceEnd, s);
        if (e < 0) continue;
        // Erases the first source run of the frame's content, end marker included. A paragraph
        // break behind it stays, unlike in RemoveRun with mode 0.
        content.erase(s, e + kEndMarkerLength - s);
        cursor.ReplaceContent(content);
    }
    out = to_utf8(cursor.text);
    return 1;
}
