/*
 * Edits number runs as text: markers are found by search, and pieces are inserted or erased at
 * UTF-16 indexes. Functions that take UTF-8 convert to wide text, edit and convert back, leaving
 * the input as it was if it does not decode. WrapNumberRun has to come before AddNumberTab, which
 * looks for the end marker, and the font reset and tab written there are what PutAsteriskIntoRun
 * later looks for. Replacing a run relies on the position that RemoveRun reports.
 */
#include "main/editengine/number_runs.h"

#include <algorithm>

#include "main/editengine/font_tag.h"
#include "main/editengine/markup_cursor.h"
#include "main/editengine/number_mark_find.h"
#include "main/editengine/wide_text.h"

namespace {

constexpr std::u16string_view kTab = u"<tab />";
constexpr std::u16string_view kAsterFalse = u"aster=\"false\"";
constexpr std::u16string_view kAsterTrue = u"aster=\"true\"";

// Closing brackets after which a "*" marks an asterisked problem.
bool closes_bracket(char16_t c) {
    return c == u'】' || c == u'］' || c == u'）' || c == u'〕' || c == u'》' || c == u')' || c == u']';
}

void insert_before_every(std::u16string& text, std::u16string_view marker, std::u16string_view what) {
    std::size_t pos = 0;
    while ((pos = text.find(marker, pos)) != std::u16string::npos) {
        text.insert(pos, what);
        // The insertion pushes the marker back by the size of what, so both lengths are skipped;
        // otherwise the same marker would be found again without end.
        pos += what.size() + marker.size();
    }
}

}  // namespace

void WrapNumberRun(int mode, std::string_view asterisk, std::string& number) {
    if (number.empty()) return;
    bool ok = true;
    std::u16string d = to_wide(number, &ok);
    if (!ok) return;
    const int s = wfind(d, kNumberStart);
    if (mode == 1) {
        if (s < 0) return;
        int gt = wfind(d, u'>', s);
        // Erases the start marker up to its ">", or all the rest of the text when there is none. A
        // "*" in the run stays as plain text.
        d.erase(s, gt < 0 ? std::u16string::npos : gt - s + 1);
        wreplace_all(d, kNumberEnd, u"");
    } else if (s >= 0) {
        if (!asterisk.empty()) {
            wreplace_all(d, kAsterFalse, kAsterTrue);
            if (wfind(d, u'*') < 0) insert_before_every(d, kNumberEnd, u"*");
        } else {
            // Only the character goes; the aster attribute keeps its value.
            wreplace_all(d, u"*", u"");
        }
    } else if (!asterisk.empty()) {
        const bool has_star = wfind(d, u'*') >= 0;
        // A "*" already typed is kept and not doubled: "(1)" and "(1)*" both become a run holding
        // "(1)*".
        d = std::u16string(kNumberStartAster) + d + (has_star ? u"" : u"*") + std::u16string(kNumberEnd);
    } else {
        wreplace_all(d, u"*", u"");
        d = std::u16string(kNumberStartPlain) + d + std::u16string(kNumberEnd);
    }
    number = to_utf8(d);
}

void AddNumberTab(const run_flags& flags, float font_size, std::u16string_view font_name, std::string& number,
                  int mode) {
    if (number.empty() || mode != 2 || !numbers_live(flags)) return;
    bool ok = true;
    std::u16string d = to_wide(number, &ok);
    if (!ok) return;
    if (wfind(d, kTab) < 0) {
        int e = wfind(d, kNumberEnd);
        if (e >= 0) {
            int at = e;
            int star = wfind(d, u'*');
            // A "*" inside the run moves the insertion point behind it, so "(1)*" is followed by
            // the font reset, the tab and the end marker. A "*" behind the end marker does not
            // count.
            if (star >= 0 && star < e) at = star + 1;
            d.insert(at, make_font_reset_tag(font_size, font_name) + std::u16string(kTab));
        }
    }
    // Runs also when the tab was already there, so a second call still sets the type but adds no
    // second tab.
    wreplace_all(d, u"major", u"minor");
    number = to_utf8(d);
}

void PutAsteriskIntoRun(const run_flags& flags, int wanted, std::u16string& run) {
    if (wanted != 1 || !numbers_live(flags) || wfind(run, kNumberStart) < 0) return;
    wreplace_all(run, kAsterFalse, kAsterTrue);
    if (wfind(run, u'*') >= 0) return;
    bool placed = false;
    int t = wfind(run, kTab);
    if (t >= 0) {
        int f = ReverseFindBefore(run, t, u"<font ");
        // The font tag counts as the tab's reset only if its ">" is the character right before the
        // tab. The "*" goes in front of it and so keeps the font of the number.
        if (f >= 0 && wfind(run, u'>', f) == t - 1) {
            run.insert(f, u"*");
            placed = true;
        }
    }
    if (!placed) insert_before_every(run, kNumberEnd, u"*");
    int decoration = GetRunDecoration(run);
    // A decorated run may end in a space, as in "</kakomi> ". The "*" inserted before the end
    // marker would follow that space, so the two are swapped to give "</kakomi>* ".
    if ((decoration == 1 || decoration == 2) && wfind(run, u" *") >= 0) wreplace_all(run, u" *", u"* ");
}

int ReplaceNumberRun(const run_flags& flags, int asterisk, std::u16string& paragraph,
                     std::u16string_view fresh) {
    std::u16string n(fresh);
    if (asterisk) PutAsteriskIntoRun(flags, 1, n);
    int q = 0;
    std::u16string run;
    // RemoveRun sets q to where the old start marker stood. Just the run is taken out of n, so
    // markup around it in fresh does not enter the paragraph.
    if (RemoveRun(paragraph, 1, q) && ExtractNumberOrSourceRun(run, n, 1)) InsertRunAt(run, q, paragraph);
    return 1;
}

int InsertNumberRunIntoAnswer(const run_flags& flags, std::u16string& paragraph,
                              std::u16string_view frame_tag, std::u16string_view fresh,
                              std::u16string_view frame_type) {
    if (paragraph.empty() || frame_tag.empty() || fresh.empty() || frame_type.empty()) return 0;
    if (wfind(frame_tag, u"<frame ") < 0 || wfind(paragraph, kNumberStart) >= 0) return 0;
    // The space in "<p " means that the start tag must carry attributes; for other text the
    // function returns 0 and changes nothing.
    int p = wfind(paragraph, u"<p ");
    if (p < 0 || wfind(fresh, kNumberStart) < 0) return 0;
    if (frame_type != u"kaito" && frame_type != u"kotae") return 0;
    if (!numbers_live(flags)) return 0;
    int gt = wfind(paragraph, u'>', p);
    if (gt < 0) return 0;
    paragraph.insert(gt + 1, fresh);
    return 1;
}

void AddAsteriskByDecoration(std::u16string& run, int kind) {
    if (wfind(run, kNumberStart) < 0) return;
    int e = wfind(run, kNumberEnd);
    if (e < 0) return;
    int t = wfind(run, kTab);
    // No check for an existing "*" is made here; the caller decides whether one is due. With a tab
    // the "*" lands directly before it, behind any font reset.
    run.insert(t >= 0 ? t : e, kind != 0 ? u"* " : u"*");
    wreplace_all(run, kAsterFalse, kAsterTrue);
}

int ConvertPlainNumberToRun(const run_flags& flags, CMarkupCursor& cursor, std::u16string_view content,
                            std::u16string fresh, std::string_view source) {
    int g = 0, l = 0;
    int k = 0;
    // The order of the tries matters only for k: a bracket mark wants the "*" right behind a
    // closing bracket, the other two want ">* ". In "）*<tab />" the "*" is still within the mark,
    // so k becomes 1.
    if (find_bracket_number_mark(content, g, l)) {
        int a = wfind(content, u'*', g);
        if (a >= 0 && a <= l && a > 0 && closes_bracket(content[a - 1])) k = 1;
    } else if (find_boxed_number_mark(content, g, l) || find_enclosed_number_mark(content, g, l)) {
        int a = wfind(content, u">* ", g);
        if (a >= 0 && a <= l) k = 1;
    } else {
        return 1;
    }

    // l is at most the last index, so substr starts at the end at the latest and gives an empty
    // rest there.
    std::u16string rest(content.substr(static_cast<std::size_t>(l) + 1));
    const int end_tag = cursor.EndTagBegin();
    // Searching from end_tag and comparing with it tests whether the break stands exactly at this
    // paragraph's end tag.
    const bool joined = end_tag >= 0 && wfind(cursor.text, kSourceParagraphBreak, end_tag) == end_tag;
    // source is only tested for being empty; its text is not written here. When joined, rest goes
    // before the break, otherwise the break comes first and rest follows at the end.
    if (!source.empty())
        fresh +=
            joined ? rest + std::u16string(kSourceParagraphBreak) : std::u16string(kSourceParagraphBreak);
    else if (joined)
        fresh += rest;

    if (k == 1) {
        int decoration = GetRunDecoration(fresh);
        if (decoration != -1) AddAsteriskByDecoration(fresh, decoration);
    }

    if (joined) {
        std::u16string tag, first;
        cursor.JoinNextParagraph(tag, first);
        std::u16string replaced = first.substr(0, std::min<std::size_t>(g, first.size())) + fresh;
        // first now holds the joined content. Its leading content.size() characters are the old
        // paragraph, already covered by fresh, so only what lies beyond them is appended.
        if (first.size() > content.size()) replaced += first.substr(content.size());
        cursor.ReplaceContent(replaced);
        return 1;
    }
    // fresh brings its own tab, so the first typed tab in rest is dropped to keep the text from
    // being indented twice.
    if (numbers_live(flags) && wfind(fresh, kTab) >= 0) {
        int t = wfind(rest, kTab);
        if (t >= 0) rest.erase(t, kTab.size());
    }
    cursor.ReplaceContent(fresh + rest);
    return 1;
}
