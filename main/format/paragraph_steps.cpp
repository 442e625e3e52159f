/*
 * Works out the text for one indent or spacing step on a marked document and leaves storing it to
 * the caller. Both step functions let PrepareStepRange move the range start where needed, parse
 * the result into the attribute record, write the new value into valueText and have the record
 * rewrite the selection. The new value is calculated once, from the start of the range. The
 * caller's result is assigned only when 0 is returned.
 */
#include "main/format/paragraph_steps.h"

#include "main/editengine/wide_text.h"

namespace {

constexpr std::u16string_view kParagraphStepsRepS = u"<rep-s />";
constexpr std::u16string_view kParagraphStepsRepE = u"<rep-e />";
// Lets a value that rounding has left a hair beyond a limit still count as being on it.
constexpr double kSlack = 1e-9;

// The answer marks answer frames carry as paragraphs of their own.
constexpr std::u16string_view kPlaceholderA = u"<p><font color=\"0,0,0\" name=\"Kelda icon\" size=\"10.5pt\" />A</p>";
constexpr std::u16string_view kPlaceholderB = u"<p><font color=\"0,0,0\" name=\"Kelda icon\" size=\"10.5pt\" />B</p>";

// Works on a copy, so that a paragraph can be compared although the caret or a range marker stands
// inside it.
std::u16string without_markers(std::u16string_view text) {
    std::u16string t(text);
    for (std::u16string_view m : {u"<caret />", u"<pend />", u"<rep-s />", u"<rep-e />"})
        wreplace_all(t, m, u"");
    return t;
}

// The third character keeps out longer names that also begin with p, such as "<para" and "<pend
// />".
bool is_paragraph_open(std::u16string_view text, std::size_t at) {
    return text.substr(at, 3) == u"<p>" || text.substr(at, 3) == u"<p ";
}

// The paragraph around `rep`: its "<p" and the end of its "</p>".
bool paragraph_around(std::u16string_view text, std::size_t rep, std::size_t& open, std::size_t& close) {
    std::size_t lt = rep;
    // Goes back one "<" at a time until a paragraph start is met. The outputs are set only on
    // success, so a caller must not read them after false.
    while (lt > 0) {
        lt = text.rfind(u'<', lt - 1);
        if (lt == std::u16string::npos) return false;
        if (is_paragraph_open(text, lt)) break;
        if (lt == 0) return false;
    }
    const std::size_t end = text.find(u"</p>", rep);
    if (end == std::u16string::npos || !is_paragraph_open(text, lt)) return false;
    open = lt;
    close = end + 4;
    return true;
}

// Moves <rep-s /> (at rep) to just behind the next paragraph start tag at
// or after `from`; an end that then stands before the start ends nothing.
void move_start_into_next_paragraph(std::u16string& marked, std::size_t rep, std::size_t from) {
    std::size_t next = from;
    // Also stops at a <para> start tag, which is_paragraph_open does not accept. If no paragraph
    // follows, the marker stays where it was.
    while ((next = marked.find(u'<', next)) != std::u16string::npos && !is_paragraph_open(marked, next) &&
           std::u16string_view(marked).substr(next, 6) != u"<para " && std::u16string_view(marked).substr(next, 6) != u"<para>")
        ++next;
    if (next == std::u16string::npos) return;
    const std::size_t gt = marked.find(u'>', next);
    if (gt == std::u16string::npos) return;
    // Insert first, erase second: `rep` lies in front of the insertion and is still right
    // afterwards, whereas erasing first would shift `gt`.
    marked.insert(gt + 1, kParagraphStepsRepS);
    marked.erase(rep, kParagraphStepsRepS.size());
    // Both positions are searched again because the move has shifted the text.
    const std::size_t e = marked.find(kParagraphStepsRepE), s = marked.find(kParagraphStepsRepS);
    if (e != std::u16string::npos && e < s) marked.erase(e, kParagraphStepsRepE.size());
}

}  // namespace

double paragraph_step(int direction) {
    return direction == 1 ? 0.5 : direction == 2 ? -0.5 : 0.0;
}

std::u16string PrepareStepRange(std::u16string marked) {
    const std::size_t rep = marked.find(kParagraphStepsRepS);
    if (rep == std::u16string::npos) return marked;
    // A table at the range start: the range begins in the paragraph behind
    // it (the paragraph around the table is not the teacher's choice).
    if (std::u16string_view(marked).substr(rep + kParagraphStepsRepS.size()).starts_with(u"<tgroup")) {
        const std::size_t table_end = marked.find(u"</table>", rep);
        if (table_end != std::u16string::npos) move_start_into_next_paragraph(marked, rep, table_end);
        return marked;
    }
    // An answer placeholder at the range start: the next paragraph begins it.
    std::size_t open = 0, close = 0;
    if (!paragraph_around(marked, rep, open, close)) return marked;
    // The comparison covers the whole paragraph, so a placeholder is recognised only when its font
    // tag matches character for character.
    const std::u16string plain = without_markers(std::u16string_view(marked).substr(open, close - open));
    if (plain == kPlaceholderA || plain == kPlaceholderB) move_start_into_next_paragraph(marked, rep, close);
    return marked;
}

int StepLeftIndentText(CParagraphAttr& attr, const std::u16string& marked, int direction, std::u16string& result) {
    attr.ParseSelection(PrepareStepRange(marked));
    if (attr.BuildParagraphList() != 0 || attr.paragraphs.empty()) return -1;
    // The margin and both indents come from the same normalised copy, so the three values written
    // below fit together.
    _TParagraph first = attr.paragraphs.front();
    NormalizeParagraphIndents(first);
    const double margin = leading_number(first.values[PA_MARGIN_LEFT]) + paragraph_step(direction);
    // A margin of -1.5 may still go down to -2.00em; the next step would give -2.5 and returns
    // before anything is written to valueText.
    if (margin < -2.0 - kSlack) return -1;
    attr.valueText[PA_MARGIN_LEFT] = format_hundredths(margin) + u"em";
    attr.valueText[PA_INDENT] = format_hundredths(leading_number(first.values[PA_INDENT])) + u"em";
    attr.valueText[PA_INDENT2] = format_hundredths(leading_number(first.values[PA_INDENT2])) + u"em";
    if (attr.ApplyToSelection() != 0) return -1;
    result = attr.GetResultText(true);
    return 0;
}

int StepSpaceText(CParagraphAttr& attr, const std::u16string& marked, int direction, bool before,
                  std::u16string& result) {
    attr.Reset();
    attr.ParseSelection(PrepareStepRange(marked));
    const double value = (before ? attr.GetSpaceBefore() : attr.GetSpaceAfter()) + paragraph_step(direction);
    // From 4.5 an increase gives 5.0 and passes, from 5.0 it gives 5.5 and is refused. A decrease
    // from 0 is refused in the same way.
    if (value < -kSlack || value > 5.0 + kSlack) return -1;
    attr.valueText[before ? PA_SPACE_BEFORE : PA_SPACE_AFTER] = format_hundredths(value);
    if (attr.ApplyToSelection() != 0) return -1;
    result = attr.GetResultText(true);
    return 0;
}
