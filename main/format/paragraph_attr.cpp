/*
 * Reads and rewrites the attributes of paragraph start tags in marked text by plain string search.
 * ParseSelection stores the text, finds the start tag and frame type ahead of <rep-s />, and fills
 * the numeric fields through the getters. Callers then put new values into valueText, and
 * ApplyToSelection walks the text from the enclosing frame to the end of the range and writes them
 * into each accepted tag. BuildParagraphList makes the same walk for reading, so its entries pair
 * with the edited paragraphs by index. GetResultText finally returns a copy without markers. The
 * line values in context must be set before parsing.
 */
#include "main/format/paragraph_attr.h"

#include <charconv>
#include <cmath>

#include "main/compose/segments.h"
#include "main/document/records/print_style.h"
#include "main/editengine/tag_edit.h"
#include "main/editengine/wide_text.h"

namespace {

// The commas at both ends let SetAttribute look up ",name," as a whole word: "indent" cannot match
// inside "indent2", and the first and last names are found like the others.
constexpr std::u16string_view kManagedList =
    u",id,anchored-fig,space-before,space-after,text-align,indent,indent2,margin-left,gyokan,cbreak,text-valign,";
constexpr std::u16string_view kParagraphAttrRepS = u"<rep-s />";
constexpr std::u16string_view kParagraphAttrRepE = u"<rep-e />";
constexpr std::u16string_view kParagraphAttrCaret = u"<caret />";
constexpr std::u16string_view kPend = u"<pend />";
// Eight characters long; the look-ahead windows below add 8 to a piece's length so that this text
// is still seen when it begins right behind the piece.
constexpr std::u16string_view kFontParagraph = u"<p><font";
constexpr std::size_t npos = std::u16string::npos;

char16_t lower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
}

bool equal_folded(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

void paragraph_attr_remove_all(std::u16string& text, std::u16string_view what) {
    wreplace_all(text, what, u"");
}

// The `type` value of the frame start tag at `at` (empty without one).
std::u16string frame_tag_type(std::u16string_view text, std::size_t at) {
    // The tag is handed over without its ">"; a tag that is never closed runs to the end of the
    // text.
    std::size_t gt = text.find(u'>', at);
    if (gt == npos) gt = text.size();
    std::u16string value, rest;
    RemoveTagAttribute(value, rest, std::u16string(text.substr(at, gt - at)), u"type");
    return value;
}

// The search limits of a range: the range start's paragraph, and the first
// <rep-e /> (else the first ">" behind the start).
std::size_t range_end(std::u16string_view text, std::size_t start) {
    // With an end marker the walks stop at its "<". Without one the limit is the ">" of the start
    // tag itself, so a plain caret position covers exactly one paragraph.
    const std::size_t e = text.find(kParagraphAttrRepE);
    if (e != npos) return e;
    const std::size_t gt = text.find(u'>', start);
    return gt == npos ? text.size() : gt;
}

}  // namespace

std::u16string_view paragraph_attribute_name(int which) {
    // The order must follow the PA_ enumerators, which index this table; a name that
    // ApplyToSelection is to write must stand in kManagedList too.
    static constexpr std::u16string_view names[PA_COUNT] = {u"id",     u"anchored-fig", u"space-before", u"space-after",
                                                            u"text-align", u"indent",   u"indent2",      u"margin-left",
                                                            u"gyokan", u"cbreak",       u"text-valign"};
    return which >= 0 && which < PA_COUNT ? names[which] : std::u16string_view();
}

paragraph_context paragraph_context_of(const fcmini_ctx& ctx, const varno_style* style, int32_t answer_sheet_mode) {
    paragraph_context pc;
    pc.question_line_gap = ctx.question_line_gap;
    pc.answer_line_gap = ctx.answer_line_gap;
    pc.base_text_size = ctx.base_text_size;
    if (style) {
        pc.question_style_gap = style->mondai_gyokan;
        pc.answer_style_gap = style->kaito_gyokan;
    }
    pc.answer_sheet_mode = answer_sheet_mode;
    return pc;
}

std::u16string ParagraphAlignName(int32_t code) {
    switch (code) {
        case 1: return u"justify";
        case 2: return u"left";
        case 3: return u"right";
        case 4: return u"center";
        default: return {};
    }
}

int32_t ParagraphAlignCode(std::u16string_view name) {
    if (equal_folded(name, u"left")) return 2;
    if (equal_folded(name, u"right")) return 3;
    if (equal_folded(name, u"center")) return 4;
    if (equal_folded(name, u"justify")) return 1;
    return 0;
}

bool is_answer_frame_type(std::u16string_view type) {
    return type == u"kotae" || type == u"zenkaito" || type == u"kaito";
}

double FrameLineHeight(std::u16string_view frame_type, const paragraph_context& pc) {
    const double gap = is_answer_frame_type(frame_type) ? pc.answer_line_gap : pc.question_line_gap;
    const double h = gap + double(pc.base_text_size);
    // PointsToLines and BuildParagraphList divide by this height, so a context whose values are
    // all 0 must not yield 0.
    return h == 0.0 ? 15.5 : h;
}

double FrameLineGap(std::u16string_view frame_type, const paragraph_context& pc) {
    return is_answer_frame_type(frame_type) ? pc.answer_style_gap : pc.question_style_gap;
}

double leading_number(std::u16string_view value) {
    // Only digits, points and a leading minus are copied, so a unit such as "em" ends the number
    // and its "e" never reaches from_chars as an exponent. "-1.50em" gives -1.5; "em", "-" and an
    // empty value give 0.
    std::string digits;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char16_t c = value[i];
        if ((c >= u'0' && c <= u'9') || c == u'.' || (i == 0 && c == u'-')) digits.push_back(char(c));
        else break;
    }
    double v = 0.0;
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    return r.ec == std::errc() ? v : 0.0;
}

std::u16string format_hundredths(double value) {
    if (std::fabs(value) < 0.005) value = 0.0;  // no "-0.00"
    return fixed_wstr(value, 2);
}

std::u16string LinesToPoints(std::u16string_view lines, std::u16string_view frame_type, const paragraph_context& pc) {
    // Empty has to stay empty: SetAttribute takes it as "keep the present value", whereas "0.00pt"
    // would overwrite the spacing.
    if (lines.empty()) return {};
    return format_hundredths(leading_number(lines) * FrameLineHeight(frame_type, pc)) + u"pt";
}

double PointsToLines(double points, double line_height) {
    // With a 15.5 pt line, 10 pt gives q = 64.51 and is cut to 0.64. 2.17 pt was written for 0.14
    // lines, and its q may fall a hair below 14; the tolerance keeps that from being cut to 0.13.
    const double q = points / line_height * 100.0;
    const double nearest = std::round(q);
    const double cut = std::fabs(q - nearest) < 1e-6 ? nearest : std::trunc(q);
    return cut / 100.0;
}

void NormalizeParagraphIndents(_TParagraph& p) {
    // All three numbers are read before any is overwritten. The smaller indent moves to the
    // margin, so at most one indent stays above 0: 2.00, 0.50 and margin 1.00 become 1.50, 0.00
    // and 1.50. The results carry no unit.
    const double a = leading_number(p.values[PA_INDENT]);
    const double b = leading_number(p.values[PA_INDENT2]);
    const double c = leading_number(p.values[PA_MARGIN_LEFT]);
    p.values[PA_INDENT] = format_hundredths(a > b ? a - b : 0.0);
    p.values[PA_INDENT2] = format_hundredths(b > a ? b - a : 0.0);
    p.values[PA_MARGIN_LEFT] = format_hundredths(a > b ? c + b : c + a);
}

CParagraphAttr::CParagraphAttr() {
    Reset();
}

// Clears the numbers, the value texts and both mode flags but keeps context and paragraphs. As
// parsing starts with this call, value texts, perParagraph and cellValues have to be set after it.
void CParagraphAttr::Reset() {
    spaceBefore = spaceAfter = indent = indent2 = marginLeft = 0.0;
    alignment = 1;
    verticalAlignment = 0;
    for (std::u16string& v : valueText)
        v.clear();
    managedList = std::u16string(kManagedList);
    perParagraph = 0;
    cellValues = 0;
}

// The location comes first because the getters read paragraphTag, and the spacing getters need
// frameType for the line height. marginLeft is not read here; it stays 0 until GetMarginLeft is
// called.
void CParagraphAttr::ParseSelection(const std::u16string& marked) {
    Reset();
    text = marked;
    LocateParagraph();
    GetIndent();
    GetIndent2();
    GetSpaceBefore();
    GetSpaceAfter();
    GetAlignment();
    GetVerticalAlignment();
}

void CParagraphAttr::ParseSelectionUtf8(std::string_view marked) {
    ParseSelection(to_wide(marked));
}

// The frame type is the `type` of the last frame start tag before the range
// (not of any "frame" attribute, such as an underline's or a box's line
// kind, which would make an answer frame read as a question frame).
void CParagraphAttr::LocateParagraph() {
    const std::size_t rep = text.find(kParagraphAttrRepS);
    if (rep == npos) return;
    const std::u16string_view before(text.data(), rep);
    const std::size_t frame = before.rfind(u"<frame ");
    if (frame != npos) frameType = frame_tag_type(before, frame);
    // Walks back from tag to tag. The character behind the name is compared too, so <pend /> is
    // not taken for a "p", and closing tags fail on their slash.
    std::size_t lt = before.rfind(u'<');
    while (lt != npos) {
        const std::u16string_view tag = before.substr(lt + 1);
        // Behind a closed table the nearest start tags belong to its cells, so the search gives up
        // instead of picking a cell's paragraph.
        if (tag.starts_with(u"/table")) break;
        const bool para = tag.starts_with(u"para ") || tag.starts_with(u"para>");
        const bool p = tag.starts_with(u"p ") || tag.starts_with(u"p>");
        if (para || p) {
            elementName = para ? u"para" : u"p";
            const std::size_t gt = text.find(u'>', lt);
            // Kept without the ">", the form in which the attribute helpers take a tag.
            paragraphTag = text.substr(lt, (gt == npos ? text.size() : gt) - lt);
            return;
        }
        // At index 0 the subtraction below would wrap to npos and start the search over from the
        // end, without end.
        if (lt == 0) break;
        lt = before.rfind(u'<', lt - 1);
    }
}

// True when the located tag has the attribute; the tag text left after its removal is dropped, so
// paragraphTag itself does not change.
bool CParagraphAttr::read_attribute(std::u16string_view name, std::u16string& value) const {
    std::u16string rest;
    return RemoveTagAttribute(value, rest, paragraphTag, std::u16string(name)) == 0;
}

// An absent attribute leaves the field as it was, which is 0 after Reset. The other caching
// getters treat a missing attribute the same way.
double CParagraphAttr::GetIndent() {
    std::u16string v;
    if (read_attribute(u"indent", v)) indent = leading_number(v);
    return indent;
}

double CParagraphAttr::GetIndent2() {
    std::u16string v;
    if (read_attribute(u"indent2", v)) indent2 = leading_number(v);
    return indent2;
}

double CParagraphAttr::GetMarginLeft() {
    std::u16string v;
    if (read_attribute(u"margin-left", v)) marginLeft = leading_number(v);
    return marginLeft;
}

double CParagraphAttr::GetSpaceBefore() {
    std::u16string v;
    // The document holds points. 7.75pt reads as 0.5 lines in a question frame whose line is 15.5
    // pt, but as 0.38 in an answer frame with 20 pt.
    if (read_attribute(u"space-before", v))
        spaceBefore = PointsToLines(leading_number(v), FrameLineHeight(frameType, context));
    return spaceBefore;
}

double CParagraphAttr::GetSpaceAfter() {
    std::u16string v;
    if (read_attribute(u"space-after", v))
        spaceAfter = PointsToLines(leading_number(v), FrameLineHeight(frameType, context));
    return spaceAfter;
}

int32_t CParagraphAttr::GetAlignment() {
    std::u16string v;
    // A missing attribute keeps the default 1 (justify), while a present but unknown name gives 0.
    if (read_attribute(u"text-align", v)) alignment = ParagraphAlignCode(v);
    return alignment;
}

int32_t CParagraphAttr::GetVerticalAlignment() {
    std::u16string v;
    if (read_attribute(u"text-valign", v)) {
        // Codes 2 to 4 are top, bottom and center; 0 means that no known value was found.
        if (equal_folded(v, u"top")) verticalAlignment = 2;
        else if (equal_folded(v, u"bottom")) verticalAlignment = 3;
        else if (equal_folded(v, u"center")) verticalAlignment = 4;
    }
    return verticalAlignment;
}

double CParagraphAttr::GetLineGap() const {
    std::u16string v;
    // The paragraph's own value wins over the print style's gap for its frame kind.
    if (read_attribute(u"gyokan", v)) return leading_number(v);
    return FrameLineGap(frameType, context);
}

// Changes only the value text to be written, not the alignment field read from the document. An
// unknown code leaves the text empty, so the apply keeps the present alignment.
void CParagraphAttr::SetAlignment(int32_t code) {
    valueText[PA_TEXT_ALIGN] = ParagraphAlignName(code);
}

int32_t CParagraphAttr::GetTextAlignCode() const {
    // A built list takes precedence over the located tag, and its first entry may then have no
    // alignment, which gives 0.
    if (!paragraphs.empty()) return ParagraphAlignCode(paragraphs.front().values[PA_TEXT_ALIGN]);
    std::u16string v;
    return read_attribute(u"text-align", v) ? ParagraphAlignCode(v) : 0;
}

double CParagraphAttr::GetCellSpaceBefore() const {
    std::u16string v;
    return read_attribute(u"space-before", v) ? leading_number(v) : 0.0;
}

double CParagraphAttr::GetCellSpaceAfter() const {
    std::u16string v;
    return read_attribute(u"space-after", v) ? leading_number(v) : 0.0;
}

// Relies on elementName from LocateParagraph; an empty one means that nothing was located. The
// index refers to the present text and is out of date once ApplyToSelection has replaced it.
int CParagraphAttr::FindParagraphStart() const {
    const std::size_t rep = text.find(kParagraphAttrRepS);
    if (rep == npos || elementName.empty()) return -1;
    const std::u16string open = u"<" + elementName;
    std::size_t at = rep;
    while (at > 0) {
        at = std::u16string_view(text.data(), rep).rfind(open, at - 1);
        if (at == npos) return -1;
        // "<p" also begins "<pend" and "<para", so a hit counts only with a blank or ">" behind
        // it; otherwise the search goes on further left.
        const std::size_t behind = at + open.size();
        if (behind < text.size() && (text[behind] == u' ' || text[behind] == u'>')) return int(at);
    }
    return -1;
}

// Lets the walks begin at the enclosing frame tag, which sets the line height and may need its
// change flag; without a frame they begin at the paragraph.
int CParagraphAttr::frame_start(int start) const {
    const std::size_t f = std::u16string_view(text.data(), std::size_t(start)).rfind(u"<frame ");
    return f == npos ? start : int(f);
}

// A paragraph start tag the edit writes: "<p " always; a bare "<p>" unless
// its content begins with a font element outside answer-sheet editing (the
// answer marks of answer frames stand there).
bool CParagraphAttr::is_paragraph_piece(std::u16string_view t, std::size_t at, std::size_t piece_end) const {
    const std::u16string open = u"<" + elementName;
    if (t.substr(at, open.size()) != open || at + open.size() >= t.size()) return false;
    const char16_t behind = t[at + open.size()];
    if (behind == u' ') return true;
    if (behind != u'>') return false;
    if (context.answer_sheet_mode) return true;
    // In "<p><font" the piece is just "<p>", so the window reaches past its end to see the font
    // tag. Text between the two, as in "<p>x<font", does not match.
    const std::u16string_view look = t.substr(at, piece_end - at + 8);
    return look.find(kFontParagraph) == npos;
}

int CParagraphAttr::BuildParagraphList() {
    const int start = FindParagraphStart();
    if (start < 0) return -1;
    const std::size_t end = range_end(text, std::size_t(start));
    std::u16string type = frameType;
    std::vector<_TParagraph> list;
    for (std::size_t i = text.find(u'<', std::size_t(frame_start(start))); i != npos && i < end;
         i = text.find(u'<', i + 1)) {
        const std::u16string_view behind = std::u16string_view(text).substr(i + 1);
        if (behind.starts_with(u"frame ")) {
            type = frame_tag_type(text, i);
            continue;
        }
        std::size_t next = text.find(u'<', i + 1);
        if (next == npos) next = text.size();
        // Tags ahead of the range's first paragraph are passed over for their frame type only. The
        // paragraph test must stay the same as in ApplyToSelection, or list entries and edited
        // paragraphs no longer pair up.
        if (i < std::size_t(start) || !is_paragraph_piece(text, i, next)) continue;
        std::size_t gt = text.find(u'>', i);
        if (gt == npos) gt = text.size();
        const std::u16string tag = text.substr(i, gt - i);
        _TParagraph p;
        for (int k : {PA_ID, PA_TEXT_ALIGN, PA_INDENT, PA_INDENT2, PA_MARGIN_LEFT, PA_GYOKAN, PA_TEXT_VALIGN}) {
            std::u16string rest;
            RemoveTagAttribute(p.values[std::size_t(k)], rest, tag, std::u16string(paragraph_attribute_name(k)));
        }
        // Spacing is listed in lines and rounded, not cut as in PointsToLines: 10pt on a 15.5 pt
        // line is "0.65" here but 0.64 from GetSpaceBefore. The other texts keep their units.
        for (int k : {PA_SPACE_BEFORE, PA_SPACE_AFTER}) {
            std::u16string v, rest;
            if (RemoveTagAttribute(v, rest, tag, std::u16string(paragraph_attribute_name(k))) == 0 && !v.empty())
                p.values[std::size_t(k)] = format_hundredths(leading_number(v) / FrameLineHeight(type, context));
        }
        list.push_back(std::move(p));
    }
    paragraphs = std::move(list);
    return 0;
}

// Expects the tag without its ">" and with at least one blank; a tag without a blank comes back
// unchanged.
void CParagraphAttr::SetAttribute(std::u16string_view name, const std::u16string& value, std::u16string& tag) const {
    if (managedList.find(u"," + std::u16string(name) + u",") == npos) return;
    // The leading blank and the =" behind the name make the match exact, so looking for "indent"
    // does not hit "indent2".
    const std::u16string head = u" " + std::u16string(name) + u"=\"";
    const std::size_t at = tag.find(head);
    const std::size_t close = at == npos ? npos : tag.find(u'"', at + head.size());
    if (tag.find(u' ') == npos) return;
    std::u16string insert;
    if (at != npos && close != npos) {
        const std::u16string old = tag.substr(at, close + 1 - at);
        tag.erase(at, close + 1 - at);
        // With no new value the old text is put back as it was, only further forward.
        insert = value.empty() ? old : head + value + u"\"";
    } else if (!value.empty()) {
        insert = head + value + u"\"";
    }
    if (insert.empty()) return;
    // Taking out the sole attribute can leave a bare "<p" with no blank; the new text, which
    // brings its own blank, then goes to the end.
    const std::size_t blank = tag.find(u' ');
    tag.insert(blank == npos ? tag.size() : blank, insert);
}

// Builds the new text in a separate string and replaces the member only after the walk, so a
// refusal halfway leaves the text untouched.
int CParagraphAttr::ApplyToSelection() {
    const int start = FindParagraphStart();
    if (start < 0) return -1;
    const std::size_t end = range_end(text, std::size_t(start));
    const std::size_t from = std::size_t(frame_start(start));
    std::u16string type = frameType;
    std::size_t counter = 0;
    std::u16string out(text, 0, from);
    std::size_t i = from;
    while (i < end) {
        std::size_t next = text.find(u'<', i + 1);
        if (next == npos) next = text.size();
        // A piece runs from one "<" to just before the next, thus a tag with the content behind
        // it. Pieces that are not edited are copied as they are.
        std::u16string piece = text.substr(i, next - i);
        if (piece.starts_with(u"<frame ")) {
            type = frame_tag_type(text, i);
            // A frame that has its own space-before gets update-flg="1" in front of it, unless it
            // already has the flag or a "<p><font" paragraph follows directly.
            const std::size_t sb = piece.find(u" space-before");
            const bool font_paragraph = std::u16string_view(text).substr(i, piece.size() + 8).find(kFontParagraph) != npos;
            if (sb != npos && sb > 0 && piece.find(u" update-flg") == npos && !font_paragraph)
                piece.insert(sb, u" update-flg=\"1\"");
        } else if (i >= std::size_t(start) && is_paragraph_piece(text, i, next) && piece.find(u'>') != npos) {
            const std::size_t gt = piece.find(u'>');
            std::u16string tag = piece.substr(0, gt);
            std::u16string margin = valueText[PA_MARGIN_LEFT], ind = valueText[PA_INDENT],
                           ind2 = valueText[PA_INDENT2];
            if (perParagraph && !paragraphs.empty()) {
                // The list holds the paragraphs this walk edits, in order.
                if (counter >= paragraphs.size()) return -1;
                const _TParagraph& p = paragraphs[counter];
                // A value text set for the whole range wins; the paragraph's own listed value only
                // fills the gap. If both are empty, SetAttribute keeps what the tag has.
                if (margin.empty()) margin = p.values[PA_MARGIN_LEFT];
                if (ind.empty()) ind = p.values[PA_INDENT];
                if (ind2.empty()) ind2 = p.values[PA_INDENT2];
            }
            // SetAttribute refuses a tag without a blank. The added blank stays in the output,
            // hence <p text-align="center" >.
            if (tag.find(u' ') == npos) tag.push_back(u' ');
            // Each call puts its attribute at the front, so the tag ends up in reverse call order:
            // text-align first, then id, indent2, indent and margin-left. Reordering the calls
            // changes the stored text.
            SetAttribute(u"text-valign", valueText[PA_TEXT_VALIGN], tag);
            SetAttribute(u"gyokan", valueText[PA_GYOKAN], tag);
            SetAttribute(u"anchored-fig", valueText[PA_ANCHORED_FIG], tag);
            if (cellValues) {
                SetAttribute(u"space-after", valueText[PA_SPACE_AFTER], tag);
                SetAttribute(u"space-before", valueText[PA_SPACE_BEFORE], tag);
            } else {
                // Uses the type of the frame the walk is in, so across two frames one line may
                // become 15.50pt in the first and 20.00pt in the second.
                SetAttribute(u"space-after", LinesToPoints(valueText[PA_SPACE_AFTER], type, context), tag);
                SetAttribute(u"space-before", LinesToPoints(valueText[PA_SPACE_BEFORE], type, context), tag);
            }
            SetAttribute(u"margin-left", margin, tag);
            SetAttribute(u"indent", ind, tag);
            SetAttribute(u"indent2", ind2, tag);
            SetAttribute(u"id", valueText[PA_ID], tag);
            SetAttribute(u"text-align", valueText[PA_TEXT_ALIGN], tag);
            piece = tag + piece.substr(gt);
            ++counter;
        }
        out += piece;
        i = next;
    }
    // Everything from the end of the range on is copied unchanged, the end marker included.
    out.append(text, i, npos);
    text = std::move(out);
    return 0;
}

std::u16string CParagraphAttr::GetResultText(bool moveCaret) const {
    std::u16string result = text;
    if (moveCaret && result.find(kParagraphAttrRepS) != npos) {
        // Older carets go first so that exactly one remains. The new one must be placed before the
        // markers are removed, since <rep-s /> gives its position.
        paragraph_attr_remove_all(result, kParagraphAttrCaret);
        result.insert(result.find(kParagraphAttrRepS), kParagraphAttrCaret);
    }
    paragraph_attr_remove_all(result, kParagraphAttrRepS);
    paragraph_attr_remove_all(result, kParagraphAttrRepE);
    paragraph_attr_remove_all(result, kPend);
    return result;
}
