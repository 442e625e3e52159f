/*
 * Turns a plain source text into a run between kSourceStart and kSourceEnd, with a font tag
 * wherever the width class of the characters changes, and keeps that run up to date inside a
 * paragraph. BuildSourceRun works on UTF-16 units and hands back UTF-8; UpdateSourceRun takes such
 * a run, compares it with the one in the paragraph and then leaves, replaces, inserts or removes
 * it. The paragraph break goes in last, because its place depends on the end marker of the
 * inserted run.
 */
#include "main/editengine/source_runs.h"

#include "main/document/records/print_style.h"
#include "main/editengine/font_tag.h"
#include "main/editengine/markup_cursor.h"
#include "main/editengine/wide_text.h"
#include "platform/text/encoding.h"

namespace {

// The character-type classes of the original platform's string typing that
// the source run counts: half-width 1, full-width 2, ideograph 2, hiragana 2.
bool is_half_width(char16_t c) {
    return (c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF) || (c >= 0xFF61 && c <= 0xFFDC) ||
           (c >= 0xFFE8 && c <= 0xFFEE);
}
bool is_full_width(char16_t c) {
    return (c >= 0x3000 && c <= 0x303F) || (c >= 0x3041 && c <= 0x30FF) || (c >= 0xFF01 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x31F0 && c <= 0x31FF);
}
bool is_ideograph(char16_t c) {
    return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           c == 0x3005 || c == 0x3006 || c == 0x3007;
}
bool is_hiragana(char16_t c) {
    return c >= 0x3041 && c <= 0x309F;
}

// Lead bytes of code page 932.
bool is_cp932_lead(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

}  // namespace

int source_width_class(char16_t unit) {
    // The classes are added up, not chosen, so a character in two ranges gets 4: hiragana, and
    // also U+3005 to U+3007, which count as full-width and as ideograph. Katakana and ordinary
    // kanji get 2.
    int sum = (is_half_width(unit) ? 1 : 0) + (is_full_width(unit) ? 2 : 0) + (is_ideograph(unit) ? 2 : 0) +
              (is_hiragana(unit) ? 2 : 0);
    if (sum != 0) return sum;
    // Unclassified: full-width when its UTF-8 form would begin with a lead
    // byte followed by a second byte.
    if (unit >= 0xD800 && unit <= 0xDFFF) return 2;
    // The byte tested is the first UTF-8 byte. U+0394 becomes CE 94, and CE is no lead byte, so it
    // gets 1; U+2460 becomes E2 91 A0 and gets 2.
    std::string utf8 = ucs2_to_utf8(std::u16string_view(&unit, 1));
    return utf8.size() >= 2 && is_cp932_lead(static_cast<unsigned char>(utf8[0])) ? 2 : 1;
}

int RemoveFontElements(CMarkupCursor& cursor) {
    std::u16string tag, content;
    while (cursor.FindElement("font", 1, tag, content))
        cursor.RemoveElement();
    return cursor.Modified();
}

int MakeSourceFontTag(const varno_style& style, std::u16string& out, bool half_width) {
    const float size = style.source_size > 0 ? style.source_size : 10.5f;
    std::u16string_view name =
        half_width ? std::u16string_view(style.source_lfont) : std::u16string_view(style.source_jfont);
    if (name.empty()) name = half_width ? u"Kelda Roman" : u"ＭＳ 明朝";
    out = make_font_reset_tag(size, name);
    return 1;
}

int BuildSourceRun(const run_flags& flags, std::string& out, std::string_view source,
                   const varno_style& style) {
    // The copy comes first, so out holds the plain text on every return of 0.
    out = source;
    if (!sources_live(flags)) return 0;
    CMarkupCursor cursor;
    bool ok = true;
    cursor.text = to_wide(source, &ok);
    cursor.Rewind();
    if (!ok || cursor.text.empty()) return 0;
    if (wfind(cursor.text, kSourceStart) >= 0) return 1;
    // Old font tags have to go before the scan, which treats each unit as text: a full-width font
    // name inside a tag would otherwise get a new tag in its middle.
    RemoveFontElements(cursor);

    std::u16string run(kSourceStart), tag;
    // No unit has class 0, so the first one gets a font tag in any case.
    int previous = 0;
    for (char16_t unit : cursor.text) {
        int width = source_width_class(unit);
        // Classes 2 and 4 use the same font but still count as a change: "東ひ1" has the classes 2,
        // 4, 1 and gets three tags, the first two alike.
        if (width != previous) {
            MakeSourceFontTag(style, tag, width < 2);
            run += tag;
        }
        run += unit;
        previous = width;
    }
    run += kSourceEnd;
    out = to_utf8(run);
    return 1;
}

int IsSameSourceRun(std::u16string_view paragraph, std::u16string_view fresh) {
    if (paragraph.empty() || fresh.empty()) return 0;
    if (wfind(fresh, kSourceStart) < 0 || wfind(fresh, kSourceEnd) < 0) return 0;
    int s = wfind(paragraph, kSourceStart), e = wfind(paragraph, kSourceEnd);
    if (s < 0 || e < 0 || e < s) return 0;
    // The compared piece runs from the start marker through the end marker, so a paragraph break
    // behind it plays no part.
    return paragraph.substr(s, e + kSourceEnd.size() - s) == fresh ? 1 : 0;
}

int FindSourceInsertPosition(std::u16string_view paragraph, int mode, int& position) {
    if (mode == 1) {
        if (wfind(paragraph, u"<p ") < 0) return 0;
        // Takes the first '>' of the whole text, so the paragraph's start tag has to stand first.
        // For <p indent="1"> the '>' is at 13 and the position becomes 14.
        int gt = wfind(paragraph, u'>');
        if (gt < 0) {
            position = -1;
            return 0;
        }
        position = gt + 1;
        return 1;
    }
    int e = wfind(paragraph, kNumberEnd);
    if (mode == 0 && e >= 0) {
        // Adds to the incoming value, unlike mode 1, which overwrites it; the caller has to set
        // position beforehand.
        position += e + static_cast<int>(kNumberEnd.size());
        return 1;
    }
    return 0;
}

int EnsureSourceParagraphBreak(std::u16string& text) {
    int e = wfind(text, kSourceEnd);
    // A break anywhere in the text is enough to prevent another one, even if it does not follow
    // the run directly.
    if (e >= 0 && wfind(text, kSourceParagraphBreak) < 0)
        text.insert(static_cast<std::size_t>(e) + kSourceEnd.size(), kSourceParagraphBreak);
    return 1;
}

int UpdateSourceRun(const run_flags& flags, std::u16string& paragraph, std::string_view fresh) {
    int q = 0;
    if (fresh.empty()) {
        RemoveRun(paragraph, 0, q);
        return 1;
    }
    const std::u16string run = to_wide(fresh);
    // An equal run returns before the break is looked at, so the paragraph stays exactly as it
    // was.
    if (IsSameSourceRun(paragraph, run)) return 1;
    // The old run is taken out first and q receives its place, so the new run lands where the old
    // one stood; the search for a place is needed only when there was none.
    if (RemoveRun(paragraph, 0, q)) {
        InsertRunAt(run, q, paragraph);
    } else {
        int position = 0;
        if (!FindSourceInsertPosition(paragraph, numbers_live(flags) ? 0 : 1, position)) return 0;
        InsertRunAt(run, position, paragraph);
    }
    EnsureSourceParagraphBreak(paragraph);
    return 1;
}
