/*
 * Provides the editable box and the shared behaviour from which the formula constructs are made. A
 * box is an ordered run of children closed by an end mark, which also supplies its font, line and
 * unit width, so Init must succeed before parts are inserted. Constructs with an inner box create
 * it after their own end mark and pass insertions on to it. Caret movement goes through the small
 * routing functions, which leave a construct by way of its parent or step into a box at either
 * end.
 */
#include "editors/formula/formula_construct.h"

#include <algorithm>
#include <cctype>

#include "editors/formula/formula_character.h"
#include "editors/formula/formula_class_record.h"
#include "editors/formula/formula_input.h"
#include "editors/formula/formula_root.h"
#include "editors/formula/formula_store.h"

FORMULA_CLASS_RECORD(CNfContainer, &CEHorizontalContainer::klass, 100);
FORMULA_CLASS_RECORD(CNfUpperContainer, &CNfContainer::klass, 100);
FORMULA_CLASS_RECORD(CNfBottomContainer, &CNfContainer::klass, 100);
FORMULA_CLASS_RECORD(CNfNumericalFormula, &CNfContainer::klass, 100);
FORMULA_CLASS_RECORD(CNfSymbol, &CNfContainer::klass, 100);

// ---- routing targets ----

CEPart* formula_before_construct(CNfContainer* construct) {
    // The parent wraps the construct and is itself the caret position in front of it.
    return construct->GetParent();
}

// The part following the wrapper, or null when the construct has no parent or nothing follows.
CEPart* formula_after_construct(CNfContainer* construct) {
    CEPart* wrapper = construct->GetParent();
    return wrapper ? wrapper->GetNext() : nullptr;
}

// Containers decide for themselves where the caret enters; a plain part, or null, is returned as
// it is.
CEPart* formula_start_of(CEPart* box) {
    auto* k = dynamic_cast<CEPartContainer*>(box);
    return k ? k->FirstCaretPart() : box;
}

CEPart* formula_end_of(CEPart* box) {
    auto* k = dynamic_cast<CEPartContainer*>(box);
    return k ? k->LastCaretPart() : box;
}

// Null when the part is no container, is empty or does not end in a character. The pointer does
// not own the attribute.
CECharacterAttribute* formula_box_attribute(const CEPart* box) {
    auto* k = dynamic_cast<const CEContainer*>(box);
    auto* eoc = k ? dynamic_cast<CECharacter*>(k->LastChild()) : nullptr;
    return eoc ? eoc->Attribute().get() : nullptr;
}

// ---- CNfContainer ----

void CNfContainer::serialize(arc_archive& ar) {
    CEHorizontalContainer::serialize(ar);
    ar.i32(level_);
    // Checked on loading only; 0 to 7 covers the levels up to 7 that CNfSymbol::InitWithText()
    // sets.
    if (ar.is_loading() && (level_ < 0 || level_ > 7)) ar.fail(arc_fault::bad_data, "Size level");
}

void CNfContainer::ArrangeHorizontal(gdi_dc* dc, CECharacterAttribute** current) {
    CEHorizontalContainer::ArrangeHorizontal(dc, current);
    origin_ = {0, LastBaseline().y};
}

// Adds at the end of the content while keeping the end mark last. Without an end mark it returns 0
// and the part is not inserted.
int CNfContainer::InsertPart(CEPart* part) {
    if (!EndMark()) return 0;
    InsertBefore(EndMark(), part);
    return 1;
}

// Returns 0 when there is no attribute for the level or the end mark cannot be added; level_ is
// already set by then.
int CNfContainer::Init(int level) {
    level_ = level;
    CEAttributeRef a = char_attributes().ClassAttribute(4, level);
    if (!a) return 0;
    return AppendEndMark(a) ? 1 : 0;
}

// Judges by the first byte only: "7" gives 9, "x" gives 4, and "X" gives 13 unless the input
// setting makes capitals italic, when it gives 4. Empty text counts as a zero byte. The unsigned
// cast is needed because the character tests are undefined for negative values.
int CNfContainer::GetCharClass(std::string_view text) {
    auto c = static_cast<unsigned char>(text.empty() ? 0 : text[0]);
    if (formula_is_lead_byte(c)) return 2;
    bool alpha = std::isalpha(c) != 0;
    if (!alpha) {
        if (std::isdigit(c)) return 9;
        return c >= 0x80 ? 2 : 1;
    }
    if (!std::isupper(c)) return 4;
    const formula_input_settings* input = formula_input();
    if (input && input->capital_alphabet_italic == 1) return 4;
    return 13;
}

int32_t CNfContainer::Unit() const {
    return EndMark() ? EndMark()->GetSize().cx : 0;
}

// Passes the end mark's line to all children before it, so that they belong to the same line as
// the construct.
void CNfContainer::GiveBoxesLine() {
    CEContainerLine* line = EndMark() ? EndMark()->GetLine() : nullptr;
    for (CEPart* c = FirstChild(); c && c != EndMark(); c = c->GetNext())
        c->SetLine(line);
}

void CNfContainer::MeasureFont(gdi_dc* dc, int32_t& height, int32_t& ascent) {
    // Cleared first, so both results are zero when the box has no attribute.
    height = ascent = 0;
    CECharacterAttribute* a = formula_box_attribute(this);
    if (!a) return;
    gdi_font old = dc->select_font(a->GetFont());
    gdi_text_metrics tm = dc->text_metrics();
    dc->select_font(old);
    height = tm.height;
    ascent = tm.ascent;
}

int32_t CNfContainer::StrokeWidth(int normal, int bold) {
    return EndMark() && EndMark()->IsBold(nullptr) ? bold : normal;
}

// All rectangles move by the same amount and keep their relative places: tops of -30 and 10 become
// 0 and 40. Since top starts at 0, nothing is ever moved up.
void CNfContainer::ShiftDown(std::initializer_list<gdi_rect*> rects) {
    int32_t top = 0;
    for (gdi_rect* r : rects)
        top = std::min(top, r->top);
    if (top >= 0) return;
    for (gdi_rect* r : rects) {
        r->top -= top;
        r->bottom -= top;
    }
}

// Starting from {0, 0, 1, 1} keeps the result non-empty and the origin inside it: {5, -10, 40, 20}
// gives {0, -10, 40, 20}.
gdi_rect CNfContainer::UnionWithUnit(std::initializer_list<const gdi_rect*> rects) {
    gdi_rect u{0, 0, 1, 1};
    for (const gdi_rect* r : rects)
        u = {std::min(u.left, r->left), std::min(u.top, r->top), std::max(u.right, r->right),
             std::max(u.bottom, r->bottom)};
    return u;
}

// ---- script boxes ----

int CNfUpperContainer::Init(int level) {
    // Nested scripts shrink twice and then stay: level 1 gives 2, 2 gives 3, and 3 stays 3.
    return CNfContainer::Init(level == 1 ? 2 : 3);
}

int CNfBottomContainer::Init(int level) {
    return CNfContainer::Init(level == 1 ? 2 : 3);
}

// ---- CNfNumericalFormula ----

void CNfNumericalFormula::serialize(arc_archive& ar) {
    CNfContainer::serialize(ar);
    formula_object_field(ar, inner_, CNfContainer::klass);
}

bool CNfNumericalFormula::AfterLoad() {
    if (!CNfContainer::AfterLoad()) return false;
    // OwnsChild() also refuses null, so after a successful load inner_ can be used directly.
    if (!OwnsChild(inner_)) return false;
    inner_->SetLine(EndMark()->GetLine());
    return true;
}

CEPart* CNfNumericalFormula::PartLeftOf(CEPart*) {
    return formula_before_construct(this);
}

CEPart* CNfNumericalFormula::PartRightOf(CEPart*) {
    return formula_after_construct(this);
}

CEPart* CNfNumericalFormula::LastCaretPart() {
    return inner_ ? formula_end_of(inner_) : CNfContainer::LastCaretPart();
}

// Content goes into the inner box, never beside it; without an inner box the result is 0.
int CNfNumericalFormula::InsertPart(CEPart* part) {
    auto* box = dynamic_cast<CNfContainer*>(inner_);
    return box ? box->InsertPart(part) : 0;
}

int CNfNumericalFormula::Init(int level) {
    int r = CNfContainer::Init(level);
    if (r != 1) return r;
    CNfContainer* box = nullptr;
    r = AddBox(box, level);
    if (r != 1) return r;
    inner_ = box;
    box->SetLine(EndMark()->GetLine());
    return 1;
}

int CNfNumericalFormula::InitWithClass(const arc_class& cls, int level) {
    // Calls the base Init, as this class's own would already add a plain inner box.
    int r = CNfContainer::Init(level);
    if (r != 1) return r;
    // The class test must precede the cast below, and a record without a create function cannot
    // supply a box.
    if (!cls.derives_from(CNfContainer::klass) || !cls.create) return 0;
    auto* box = static_cast<CNfContainer*>(cls.create());
    r = box->Init(level);
    if (r != 1) {
        // The box has no parent yet, so it has to be deleted here.
        delete box;
        return r;
    }
    InsertBefore(EndMark(), box);
    inner_ = box;
    box->SetLine(EndMark()->GetLine());
    return 1;
}

int CNfNumericalFormula::InitWithContent(CEPart* part, int level) {
    int r = Init(level);
    if (r != 1) return r;
    // The cast holds because Init() has just set inner_ to a CNfContainer. A null part leaves the
    // inner box empty.
    if (part) static_cast<CNfContainer*>(inner_)->InsertPart(part);
    return 1;
}

// ---- CNfSymbol ----

CEPart* CNfSymbol::FirstCaretPart() {
    return GetNext() ? formula_start_of(GetNext()) : nullptr;
}

CEPart* CNfSymbol::LastCaretPart() {
    return GetPrevious() ? formula_start_of(GetPrevious()) : nullptr;
}

int CNfSymbol::SetText(std::string_view text, const CEAttributeRef& attribute) {
    if (!AppendEndMark(attribute)) return 0;
    for (size_t i = 0; i < text.size();) {
        // A lead byte takes the following byte with it as one character; at the very end of the
        // text it stands alone, so substr never splits a pair or runs past the end.
        size_t n = formula_is_lead_byte(uint8_t(text[i])) && i + 1 < text.size() ? 2 : 1;
        auto* c = new CECharacter;
        c->SetCharacter(text.substr(i, n), attribute);
        InsertBefore(EndMark(), c);
        c->SetLine(EndMark()->GetLine());
        i += n;
    }
    return 1;
}

int CNfSymbol::InitWithText(std::string_view text, int level, int cls, int large) {
    int l = level;
    // Classes 3 and 11 keep the given level. For the others level 1 becomes 4, or 6 when large,
    // and any other level becomes 5, or 7 when large.
    if (cls != 3 && cls != 11) l = level == 1 ? (large ? 6 : 4) : (large ? 7 : 5);
    SetLevel(l);
    CEAttributeRef a = char_attributes().ClassAttribute(cls, l);
    if (!a) return 0;
    return SetText(text, a);
}

std::string CNfSymbol::Text() {
    std::string t;
    AppendText(t);
    return t;
}
