/*
 * Holds a table cell as paragraph markup plus formatting fields, and converts those fields to and
 * from an entry tag. ReadEntryAttributes fills borders, alignments, separators and padding from a
 * tag and BuildEntryTag writes them back, while the paragraph markup comes in separately through
 * SetTextFromEntry. SetText empties a cell but keeps its leading format tags; Clone and the merge
 * releases rely on that. A merge links cells by plain pointers: the master lists its covered cells
 * in order, each of them points back to it, and horizontal and vertical links are kept apart.
 * List, back pointer and merged flag must change together; no cell is deleted here.
 */
#include "main/table/model/cell_edit.h"

#include <algorithm>
#include <cstdio>

#include "main/editengine/tag_edit.h"
#include "main/editengine/wide_text.h"

namespace {

constexpr std::u16string_view kCaret = u"<caret />";
constexpr std::u16string_view kParagraphEnd = u"<pend /></para>";

// The value of an attribute of a tag or entry text (a blank, the name, "="
// and a double quote); false when it is not there.
bool attribute(const std::u16string& text, std::u16string_view name, std::u16string& value) {
    // Takes the text without the attribute, which is not needed here; the caller's text stays as
    // it was.
    std::u16string rest;
    return RemoveTagAttribute(value, rest, text, std::u16string(name)) == 0;
}

bool begins_with(std::u16string_view text, std::u16string_view head) {
    // substr clamps the length, so a text shorter than head compares unequal instead of reading
    // past its end.
    return text.substr(0, head.size()) == head;
}

// A piece of cell markup that is a figure, formula or drawing object.
bool is_object_piece(std::u16string_view piece, std::size_t length) {
    static constexpr std::u16string_view objects = u"<figu,<mobj,<dobj";
    const std::u16string_view head = piece.substr(0, length);
    // The size check keeps out short pieces: a lone "<" would otherwise be found in the list.
    // Callers pass 4 or 5 characters, and either length still tells the three names apart.
    return head.size() == length && objects.find(head) != std::u16string_view::npos;
}

void remove_from(std::vector<CCellEdit*>& list, const CCellEdit* cell) {
    // Only the pointer leaves the list; the cell itself lives on.
    list.erase(std::remove(list.begin(), list.end(), cell), list.end());
}

// Puts cell into the list directly behind `after`, first when `after` is
// the list's owner, or at the end when `after` is not listed.
void insert_behind(std::vector<CCellEdit*>& list, const CCellEdit* owner, const CCellEdit* after, CCellEdit* cell) {
    if (after == owner) {
        list.insert(list.begin(), cell);
        return;
    }
    auto at = std::find(list.begin(), list.end(), after);
    list.insert(at == list.end() ? at : at + 1, cell);
}

void insert_before(std::vector<CCellEdit*>& list, const CCellEdit* before, CCellEdit* cell) {
    // When `before` is not listed, find gives end() and the cell is appended.
    list.insert(std::find(list.begin(), list.end(), before), cell);
}

// "%.1fmm" of each padding, a negative one written as 0.
std::u16string padding_text(const double (&padding)[4]) {
    std::u16string t;
    for (int i = 0; i < 4; ++i) {
        if (i) t += u',';
        t += fixed_wstr(padding[i] < 0 ? 0.0 : padding[i], 1) + u"mm";
    }
    return t;
}

}  // namespace

std::u16string MakeDefaultCellText(const table_cell_font& font) {
    std::string name;
    // The name goes into a double-quoted attribute, so characters that could end the value or the
    // tag are dropped.
    for (char c : font.name)
        if (c != '"' && c != '<' && c != '>' && c != '&') name += c;
    return u"<para margin-left=\"0.0em\" text-align=\"left\"><font name=\"" + to_wide(name) + u"\" size=\"" +
           fixed_wstr(double(font.size), 2) + u"pt\" /><fscale x=\"100\" y=\"100\"/>" + std::u16string(kParagraphEnd);
}

std::u16string BorderLineName(int32_t code) {
    switch (code) {
        case 0: return u"none";
        case 2: return u"thick";
        case 3: return u"double";
        case 4: return u"dotted";
        case 6: return u"dashed";
        // Codes without a name of their own, such as 1 and 5, are written as thin. BorderLineCode
        // reads that back as 1, so a 5 does not survive a round trip.
        default: return u"thin";
    }
}

int32_t BorderLineCode(std::u16string_view name) {
    if (name == u"thin") return 1;
    if (name == u"thick") return 2;
    if (name == u"dotted") return 4;
    if (name == u"dashed") return 6;
    if (name == u"double") return 3;
    if (name == u"none") return 0;
    return 1;
}

// Copies the formatting but not the merge links, spanCount or entryTag, so the copy belongs to no
// merge until one of the Add methods links it. The copy is made with new and handed to the caller.
CCellEdit* CCellEdit::Clone() const {
    auto* c = new CCellEdit(font_);
    std::copy(std::begin(borders), std::end(borders), std::begin(c->borders));
    c->extraValue = extraValue;
    c->align = align;
    c->valign = valign;
    c->rowsepTop = rowsepTop;
    c->rowsep = rowsep;
    c->colsepLeft = colsepLeft;
    c->colsep = colsep;
    c->mergeFlag = mergeFlag;
    c->diagonalKind = diagonalKind;
    c->backgroundColour = backgroundColour;
    std::copy(std::begin(padding), std::end(padding), std::begin(c->padding));
    // SetText keeps only the leading format tags, so the copy has this cell's paragraph and font
    // settings but none of its content.
    c->SetText(text);
    return c;
}

void CCellEdit::SetDefaultText() {
    static const table_cell_font fallback;
    text = MakeDefaultCellText(font_ ? *font_ : fallback);
}

// Cuts the source at each ">" and keeps the pieces from the start for as long as they are para,
// font or fscale tags. The first other piece ends the loop, so content in `given` is dropped too:
// para, font, then "abc" leaves para and font plus a fresh paragraph end. Empty `given` means the
// cell's own text, which empties the cell in its present format.
void CCellEdit::SetText(const std::u16string& given) {
    const std::u16string source = given.empty() ? text : given;
    std::u16string kept;
    std::size_t from = 0;
    while (from < source.size()) {
        std::size_t gt = source.find(u'>', from);
        if (gt == std::u16string::npos) gt = source.size();
        const std::u16string_view piece = std::u16string_view(source).substr(from, gt - from);
        from = gt + 1;
        if (piece.empty()) continue;
        if (!begins_with(piece, u"<para") && !begins_with(piece, u"<font") && !begins_with(piece, u"<fsca")) break;
        kept += piece;
        kept += u'>';
    }
    // Without a single leading format tag there is nothing to build on, so the default text is
    // used.
    if (kept.empty()) {
        SetDefaultText();
        return;
    }
    text = kept + std::u16string(kParagraphEnd);
}

// Unlike SetText this keeps the content: everything from the first para tag up to the closing
// entry tag, or to the end when that is missing. An entry without a paragraph empties the cell but
// keeps its format.
void CCellEdit::SetTextFromEntry(std::u16string_view entry) {
    const std::size_t para = entry.find(u"<para");
    if (para == std::u16string_view::npos) {
        SetText(u"");
        return;
    }
    const std::size_t end = entry.find(u"</entry>", para);
    const std::u16string_view body = entry.substr(para, end == std::u16string_view::npos ? end : end - para);
    if (!body.empty()) text = std::u16string(body);
}

// Returns 0 as soon as characters or an object tag turn up, and 1 when the text holds nothing but
// other tags, or is empty. Since pieces are cut at ">", characters behind a tag start a piece of
// their own, and its first character gives them away.
int CCellEdit::FindObjectTags() const {
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t gt = text.find(u'>', from);
        if (gt == std::u16string::npos) gt = text.size();
        const std::u16string_view piece = std::u16string_view(text).substr(from, gt - from);
        from = gt + 1;
        if (piece.empty()) continue;
        if (piece.front() != u'<' || is_object_piece(piece, 5)) return 0;
    }
    return 1;
}

void CCellEdit::ReadEntryAttributes(const std::u16string& tag, const std::u16string& second) {
    if (tag.empty()) return;
    entryTag = tag;
    std::u16string v;
    // The frame has to be read first: the separators below switch off single sides, and a frame
    // read after them would bring those lines back.
    if (attribute(tag, u"frame", v)) SetBorderText(v);
    if (attribute(tag, u"align", v)) SetAlignFromText(v);
    if (attribute(tag, u"valign", v)) SetVAlignFromText(v);
    if (attribute(tag, u"rowsep-t", v)) {
        rowsepTop = leading_int(v);
        // A separator of 0 overrides the frame: a thick top with rowsep-t 0 ends as none. Any
        // other value leaves the frame's line as it is.
        if (rowsepTop == 0) borders[BORDER_TOP] = 0;
    }
    if (attribute(tag, u"rowsep", v)) {
        rowsep = leading_int(v);
        if (rowsep == 0) borders[BORDER_BOTTOM] = 0;
    }
    // The entry before this one: its sides count as none without a frame.
    int32_t before[BORDER_COUNT] = {0, 0, 0, 0, 0, 0, 0};
    std::u16string before_frame;
    if (!second.empty() && attribute(second, u"frame", before_frame)) {
        CCellEdit parsed;
        parsed.SetBorderText(before_frame);
        std::copy(std::begin(parsed.borders), std::end(parsed.borders), std::begin(before));
    }
    if (attribute(tag, u"colsep-l", v)) {
        colsepLeft = leading_int(v);
        // The left edge is shared with the entry before, so the line is dropped only if that entry
        // has no right line either.
        if (colsepLeft == 0 && before[BORDER_RIGHT] == 0) borders[BORDER_LEFT] = 0;
    }
    if (attribute(tag, u"colsep", v)) {
        colsep = leading_int(v);
        if (colsep == 0 && before[BORDER_LEFT] == 0) borders[BORDER_RIGHT] = 0;
    }
    if (attribute(tag, u"merge-flg", v)) mergeFlag = leading_int(v);
    if (attribute(tag, u"bgcolor", v)) backgroundColour = v;
    const bool found = attribute(tag, u"padding", v);
    // An absent padding sets all four sides to 0, whereas the other attributes leave their fields
    // alone when they are absent.
    SetPaddingFromText(v, found);
}

// `column` counts from 0 but colname from 1, so column 0 is written as "1". The entry is left open
// for the caller to add the text and the closing tag.
std::u16string CCellEdit::BuildEntryTag(int column) const {
    std::u16string t = u"<entry colname=\"" + to_wide(std::to_string(column + 1)) + u"\" align=\"" + GetAlignText() +
                       u"\" valign=\"" + GetVAlignText() + u"\" colsep-l=\"" + to_wide(std::to_string(colsepLeft)) +
                       u"\" rowsep-t=\"" + to_wide(std::to_string(rowsepTop)) + u"\" colsep=\"" +
                       to_wide(std::to_string(colsep)) + u"\" rowsep=\"" + to_wide(std::to_string(rowsep)) + u"\" ";
    if (!backgroundColour.empty()) t += u" bgcolor=\"" + backgroundColour + u"\" ";
    t += u"frame=\"" + GetBorderText() + u"\" padding=\"" + padding_text(padding) + u"\" >";
    const int32_t rising = borders[BORDER_RISING], falling = borders[BORDER_FALLING];
    // Two crossing diagonals are written as the one combined tag, never as both single tags. The
    // border values decide this, not diagonalKind.
    if ((rising > 0 && falling > 0) || borders[BORDER_THIRD] > 0) {
        t += u"<diag-c />";
    } else {
        if (rising > 0) t += u"<diag-a />";
        if (falling > 0) t += u"<diag-d />";
    }
    return t;
}

std::u16string CCellEdit::GetBorderText() const {
    std::u16string t;
    for (int i = 0; i < BORDER_COUNT; ++i) {
        if (i) t += u',';
        t += BorderLineName(borders[i]);
    }
    return t;
}

// Reads at most BORDER_COUNT names and ignores further ones. A shorter list leaves the remaining
// sides unchanged: "none,thick" sets the first to 0 and the second to 2. The separator fields are
// not touched, unlike in SetBorder.
void CCellEdit::SetBorderText(std::u16string_view value) {
    std::size_t from = 0;
    for (int i = 0; i < BORDER_COUNT; ++i) {
        const std::size_t comma = value.find(u',', from);
        borders[i] = BorderLineCode(value.substr(from, comma == std::u16string_view::npos ? comma : comma - from));
        if (comma == std::u16string_view::npos) break;
        from = comma + 1;
    }
}

void CCellEdit::SetBorder(int side, int32_t type) {
    // A negative type means that the side keeps its line.
    if (type < 0 || side < 0 || side >= BORDER_COUNT) return;
    borders[side] = type;
    // The separator has to follow the line, because ReadEntryAttributes clears a top or bottom
    // line whose separator is 0. The diagonals have no separator.
    const int32_t on = type != 0 ? 1 : 0;
    switch (side) {
        case BORDER_TOP: rowsepTop = on; break;
        case BORDER_RIGHT: colsep = on; break;
        case BORDER_BOTTOM: rowsep = on; break;
        case BORDER_LEFT: colsepLeft = on; break;
        default: break;
    }
}

void CCellEdit::SetAlignFromText(std::u16string_view value) {
    // The inverse of GetAlignText; an unknown word counts as left.
    align = value == u"right" ? 3 : value == u"center" ? 4 : value == u"justify" ? 1 : 2;
}

void CCellEdit::SetVAlignFromText(std::u16string_view value) {
    // The inverse of GetVAlignText; an unknown word counts as middle.
    valign = value == u"top" ? 2 : value == u"bottom" ? 3 : 4;
}

std::u16string CCellEdit::GetAlignText() const {
    switch (align) {
        case 1: return u"justify";
        case 3: return u"right";
        case 4: return u"center";
        default: return u"left";
    }
}

std::u16string CCellEdit::GetVAlignText() const {
    switch (valign) {
        case 2: return u"top";
        case 3: return u"bottom";
        default: return u"middle";
    }
}

void CCellEdit::SetDiagonalFromText(std::u16string_view t) {
    const auto after_first = [&](std::u16string_view what) {
        const std::size_t at = t.find(what);
        return at != std::u16string_view::npos && at > 0;
    };
    // A name counts only behind a comma that is not the first character: "none,diag-d" gives 2,
    // ",diag-d" gives 0. When several are present, diag-a wins over diag-d and diag-d over diag-c.
    diagonalKind = after_first(u",diag-a") ? 1 : after_first(u",diag-d") ? 2 : after_first(u",diag-c") ? 3 : 0;
}

void CCellEdit::SetPaddingFromText(std::u16string_view value, bool found) {
    std::fill(std::begin(padding), std::end(padding), 0.0);
    if (!found) return;
    int n = 0;
    std::size_t from = 0;
    while (from <= value.size() && n < 4) {
        // Cutting at "m" as well as at the comma strips the unit: "1.5mm,2.0mm" yields "1.5", two
        // empty tokens that are skipped, then "2.0". Sides that get no number stay 0.
        std::size_t cut = value.find_first_of(u"m,", from);
        if (cut == std::u16string_view::npos) cut = value.size();
        const std::u16string_view token = value.substr(from, cut - from);
        if (!token.empty()) padding[n++] = leading_double(token);
        from = cut + 1;
    }
}

std::u16string CCellEdit::GetPaddingText() {
    // Negative paddings are set to 0 in the cell itself, not just in the returned text as in
    // BuildEntryTag.
    for (double& p : padding)
        if (p < 0) p = 0;
    return padding_text(padding);
}

void CCellEdit::EnsureCaretMarker() {
    // A cell holds one caret marker at most, so a second call changes nothing.
    if (text.find(kCaret) != std::u16string::npos) return;
    // The marker goes directly before the last closing tag, behind all content. A text without a
    // closing tag is left unchanged.
    const std::size_t close = text.rfind(u"</");
    if (close == std::u16string::npos || close + 2 >= text.size()) return;
    text.insert(close, kCaret);
}

// Puts `before` ahead of the first characters or object of each paragraph and `after` ahead of
// that paragraph's closing tag. Tags that precede the content stay outside the pair, and a
// paragraph without content gets neither.
void CCellEdit::WrapParagraphContent(std::u16string_view before, std::u16string_view after) {
    std::u16string out;
    // The start tag went in before this paragraph's first content and waits
    // for the paragraph's end.
    bool open = false;
    std::size_t from = 0;
    while (from < text.size()) {
        // A tag up to its ">", or the characters up to the next tag.
        std::size_t end = 0;
        if (text[from] == u'<') {
            const std::size_t gt = text.find(u'>', from);
            end = gt == std::u16string::npos ? text.size() : gt + 1;
        } else {
            // npos is the largest value, so min turns "no further tag" into the end of the text.
            end = std::min(text.find(u'<', from), text.size());
        }
        const std::u16string_view piece = std::u16string_view(text).substr(from, end - from);
        from = end;
        const bool content = piece.front() != u'<' || is_object_piece(piece, 4);
        if (begins_with(piece, u"</par")) {
            if (open) out += after;
            open = false;
        } else if (content && !open) {
            out += before;
            open = true;
        }
        out += piece;
    }
    if (!out.empty()) text = std::move(out);
}

// `name` is given without "<" and matches as a prefix, so "bold-" takes every tag that starts that
// way. Each piece runs from one "<" to the next and holds a tag plus the characters behind it;
// those characters are kept when the tag goes.
void CCellEdit::RemoveTags(std::u16string_view name) {
    std::u16string out;
    std::size_t from = 0;
    bool first = true;
    while (from <= text.size()) {
        std::size_t lt = text.find(u'<', from);
        if (lt == std::u16string::npos) lt = text.size();
        const std::u16string_view piece = std::u16string_view(text).substr(from, lt - from);
        // The text before the first "<" is no tag.
        const bool tag = !first;
        first = false;
        from = lt + 1;
        if (piece.empty()) continue;
        if (tag && begins_with(piece, name)) {
            const std::size_t gt = piece.find(u'>');
            if (gt != std::u16string_view::npos) out += piece.substr(gt + 1);
            continue;
        }
        if (tag) out += u'<';
        out += piece;
    }
    // If nothing at all would remain, the text is left as it was.
    if (!out.empty()) text = std::move(out);
}

// --- Merges.

int CCellEdit::GetHorizontalRootSpan() const {
    const CCellEdit* c = this;
    // The guard ends the walk even if the master pointers should form a ring.
    for (int guard = 0; c->horizontalMaster && guard < 100000; ++guard)
        c = c->horizontalMaster;
    return c->spanCount;
}

int CCellEdit::IsVerticalSpanFilled() const {
    const CCellEdit* c = GetVerticalMaster();
    // spanCount counts the covered cells without the master: a merge over three rows has 2 and is
    // filled once two cells are listed.
    return int(c->verticalList.size()) >= c->spanCount ? 1 : 0;
}

void CCellEdit::IncrementSpan() {
    // The count is kept at the master, so this works from any cell of the merge.
    ++GetVerticalMaster()->spanCount;
}

void CCellEdit::DecrementSpan() {
    --GetVerticalMaster()->spanCount;
}

// The new cell takes over the format without the content and is placed right behind this one in
// the master's list. spanCount is not changed.
CCellEdit* CCellEdit::CloneCoveredBelow() {
    CCellEdit* c = Clone();
    c->verticallyMerged = 1;
    AddVerticallyCovered(c);
    return c;
}

CCellEdit* CCellEdit::CloneCoveredRight() {
    CCellEdit* c = Clone();
    c->horizontallyMerged = 1;
    AddHorizontallyCovered(c);
    return c;
}

// The list order is the order of the cells. With A and B listed, adding X from A gives A, X, B;
// adding it from the master gives X, A, B. The master's own verticallyMerged is not set here, and
// without that flag ReleaseVerticalMerge does nothing on the master.
void CCellEdit::AddVerticallyCovered(CCellEdit* cell) {
    CCellEdit* m = GetVerticalMaster();
    cell->verticallyMerged = 1;
    cell->verticalMaster = m;
    insert_behind(m->verticalList, m, this, cell);
}

void CCellEdit::AddHorizontallyCovered(CCellEdit* cell) {
    CCellEdit* m = GetHorizontalMaster();
    cell->horizontallyMerged = 1;
    cell->horizontalMaster = m;
    insert_behind(m->horizontalList, m, this, cell);
}

void CCellEdit::AddHorizontallyCoveredBefore(CCellEdit* cell, CCellEdit* before) {
    CCellEdit* m = GetHorizontalMaster();
    cell->horizontallyMerged = 1;
    cell->horizontalMaster = m;
    insert_before(m->horizontalList, before, cell);
}

void CCellEdit::AddVerticallyCoveredBefore(CCellEdit* cell, CCellEdit* before) {
    CCellEdit* m = GetVerticalMaster();
    cell->verticallyMerged = 1;
    cell->verticalMaster = m;
    insert_before(m->verticalList, before, cell);
}

// A master leaving passes the merge to its first covered cell: with A, B, C listed, A becomes the
// master of B and C. A covered cell leaving is emptied, while the others stay merged.
int CCellEdit::ReleaseHorizontalMerge() {
    if (!horizontallyMerged) return 0;
    if (!horizontalMaster) {
        if (!horizontalList.empty()) {
            CCellEdit* heir = horizontalList.front();
            heir->horizontalMaster = nullptr;
            for (std::size_t i = 1; i < horizontalList.size(); ++i) {
                horizontalList[i]->horizontalMaster = heir;
                heir->horizontalList.push_back(horizontalList[i]);
            }
            // An heir with nobody left to cover is an ordinary cell again.
            if (heir->horizontalList.empty()) heir->horizontallyMerged = 0;
        }
        horizontallyMerged = 0;
        horizontalList.clear();
        return 0;
    }
    CCellEdit* m = horizontalMaster;
    remove_from(m->horizontalList, this);
    SetText(u"");
    horizontallyMerged = 0;
    horizontalMaster = nullptr;
    // The last covered cell has gone, so the master is no longer merged either.
    if (m->horizontalList.empty()) m->horizontallyMerged = 0;
    return 0;
}

// Works like ReleaseHorizontalMerge on the vertical links. When a covered cell leaves, the
// master's spanCount stays as it is; DecrementSpan is the separate step for that.
int CCellEdit::ReleaseVerticalMerge() {
    if (!verticallyMerged) return 0;
    if (!verticalMaster) {
        if (!verticalList.empty()) {
            CCellEdit* heir = verticalList.front();
            heir->verticalMaster = nullptr;
            for (std::size_t i = 1; i < verticalList.size(); ++i) {
                verticalList[i]->verticalMaster = heir;
                heir->verticalList.push_back(verticalList[i]);
            }
            heir->spanCount = GetHorizontalRootSpan();
            if (heir->verticalList.empty()) heir->verticallyMerged = 0;
        }
        verticallyMerged = 0;
        verticalList.clear();
        return 0;
    }
    CCellEdit* m = verticalMaster;
    remove_from(m->verticalList, this);
    SetText(u"");
    verticallyMerged = 0;
    verticalMaster = nullptr;
    if (m->verticalList.empty()) m->verticallyMerged = 0;
    return 0;
}

// The cell and the covered cells after it form a merge of their own, with
// this cell as its master; an emptied list leaves its master unmerged.
void CCellEdit::SplitHorizontalMerge() {
    if (!horizontallyMerged || !horizontalMaster) return;
    CCellEdit* m = horizontalMaster;
    auto at = std::find(m->horizontalList.begin(), m->horizontalList.end(), this);
    if (at == m->horizontalList.end()) return;
    // The cells behind this one are copied before the erase, which invalidates `at`. With A, B, C
    // listed, a split at B leaves A with the old master and gives C to B. No text is emptied,
    // unlike in a release.
    std::vector<CCellEdit*> moved(at + 1, m->horizontalList.end());
    m->horizontalList.erase(at, m->horizontalList.end());
    horizontalMaster = nullptr;
    for (CCellEdit* c : moved) {
        c->horizontalMaster = this;
        horizontalList.push_back(c);
    }
    if (horizontalList.empty()) horizontallyMerged = 0;
    if (m->horizontalList.empty()) m->ReleaseHorizontalMerge();
}

void CCellEdit::SplitVerticalMerge() {
    if (!verticallyMerged || !verticalMaster) return;
    CCellEdit* m = verticalMaster;
    auto at = std::find(m->verticalList.begin(), m->verticalList.end(), this);
    if (at == m->verticalList.end()) return;
    std::vector<CCellEdit*> moved(at + 1, m->verticalList.end());
    // Counts this cell and those behind it, and must be taken before the erase. With a spanCount
    // of 3 over A, B, C, a split at B cuts 2: the old master keeps 1 and B gets 1 for C.
    const int32_t cut = int32_t(m->verticalList.end() - at);
    m->verticalList.erase(at, m->verticalList.end());
    m->spanCount = std::max(0, m->spanCount - cut);
    verticalMaster = nullptr;
    spanCount = int32_t(moved.size());
    for (CCellEdit* c : moved) {
        c->verticalMaster = this;
        verticalList.push_back(c);
    }
    if (verticalList.empty()) verticallyMerged = 0;
    // With its list empty, the old master has no heir to appoint, and the call just clears its
    // merged flag.
    if (m->verticalList.empty()) m->ReleaseVerticalMerge();
}
