/*
 * Makes a construct behave as one unit in the line it stands in. The wrap operations make a
 * construct, or take one over, and pass it to Wrap, which initialises it and links it in front of
 * an end mark. In layout, Measure takes its size from the construct and SetRect then places the
 * construct on the wrapper's own line. Caret movement and hit testing reach inside only while
 * IsInFormulaFrame holds. The school type, side space and lines margin are globals shared by all
 * formulas; storing writes them with a wrapper and loading can set them again.
 */
#include "editors/formula/formula_root.h"

#include <algorithm>

#include "editors/formula/formula_brace.h"
#include "editors/formula/formula_class_record.h"
#include "editors/formula/formula_column.h"
#include "editors/formula/formula_construct.h"
#include "editors/formula/formula_frame.h"
#include "editors/formula/formula_input.h"
#include "editors/formula/formula_matrix.h"
#include "editors/formula/formula_store.h"

FORMULA_CLASS_RECORD(CENumericalFormula, &CEPartContainer::klass, 100);

namespace {

// Starts at the value that serialize also sets for formulas stored before version 104.
int g_school_type = 3;
int g_side_space = 0;
int g_lines_margin = 0;
// Null until set_formula_input is called. Only the pointer is kept, so the settings must outlive
// their use here.
const formula_input_settings* g_input = nullptr;

}  // namespace

int GetCurrentSchoolType() {
    return g_school_type;
}
void SetCurrentSchoolType(int type) {
    g_school_type = type;
}
int GetSideSpace() {
    return g_side_space;
}
void SetSideSpace(int space) {
    g_side_space = space;
}
int GetLinesMargin() {
    return g_lines_margin;
}
void SetLinesMargin(int margin) {
    g_lines_margin = margin;
}

const formula_input_settings* formula_input() {
    return g_input;
}
void set_formula_input(const formula_input_settings* settings) {
    g_input = settings;
}

CENumericalFormula::CENumericalFormula() {
    SetStop(1);
    SetCaretColour(0x1000003);
}

// Expects a wrapper that has no construct yet, and owns the construct from the call on: if the end
// mark cannot be added or init returns anything but 1, the construct is deleted and construct_
// stays as it was. The construct is linked only after init has succeeded, so a half-built one
// never becomes a child.
template <class Init>
int CENumericalFormula::Wrap(CNfContainer* construct, int level, Init init) {
    level_ = level;
    if (!AppendEndMark(nullptr)) {
        delete construct;
        return 0;
    }
    int r = init(construct);
    if (r != 1) {
        delete construct;
        return r;
    }
    // The end mark has to stay the last child, as HitTest and AfterLoad find it through
    // LastChild().
    InsertBefore(LastChild(), construct);
    construct_ = construct;
    construct->SetLine(OwnLine());
    LastChild()->SetLine(OwnLine());
    return 1;
}

// The class test comes first because the static_cast below is valid only for classes derived from
// CNfContainer; a class that has no create function is refused too.
int CENumericalFormula::WrapByClass(const arc_class& cls, int level) {
    if (!cls.derives_from(CNfContainer::klass) || !cls.create) return 0;
    auto* c = static_cast<CNfContainer*>(cls.create());
    return Wrap(c, level, [&](CNfContainer* k) { return k->Init(level); });
}

// Takes over a construct that is already initialised, so the init step just reports success and
// the level comes from the construct itself. If wrapping fails the construct is deleted, and the
// caller must not use it again.
int CENumericalFormula::WrapPart(CNfContainer* construct) {
    if (!construct) return 0;
    return Wrap(construct, construct->Level(), [](CNfContainer*) { return 1; });
}

int CENumericalFormula::WrapNumericalFormula(CEPart* part, int level) {
    return Wrap(new CNfNumericalFormula, level, [&](CNfContainer* k) {
        return static_cast<CNfNumericalFormula*>(k)->InitWithContent(part, level);
    });
}

int CENumericalFormula::WrapLongMultiplication(int rows, int level) {
    return Wrap(new CNfLongMultiplication, level, [&](CNfContainer* k) {
        return static_cast<CNfLongMultiplication*>(k)->InitWithRows(rows, level);
    });
}

int CENumericalFormula::WrapLongDivision(int rows, int level) {
    return Wrap(new CNfLongDivision, level,
                [&](CNfContainer* k) { return static_cast<CNfLongDivision*>(k)->InitWithRows(rows, level); });
}

int CENumericalFormula::WrapLongAddition(int rows, int level) {
    return Wrap(new CNfLongAddition, level,
                [&](CNfContainer* k) { return static_cast<CNfLongAddition*>(k)->InitWithRows(rows, level); });
}

int CENumericalFormula::WrapLongSubtraction(int level) {
    return Wrap(new CNfLongSubtraction, level, [&](CNfContainer* k) { return k->Init(level); });
}

int CENumericalFormula::WrapLongCordMultiplication(int level) {
    return Wrap(new CNfLongCordMultiplication, level, [&](CNfContainer* k) { return k->Init(level); });
}

// Counts below 1 are refused before anything is made, so the wrapper does not even get its end
// mark.
int CENumericalFormula::WrapMatrix(int columns, int rows, int level) {
    if (columns < 1 || rows < 1) return 0;
    return Wrap(new CNfMatrix, level, [&](CNfContainer* k) {
        return static_cast<CNfMatrix*>(k)->CreateCells(columns, rows, level);
    });
}

int CENumericalFormula::WrapTable(int columns, int rows, int level, int kind) {
    if (columns < 1 || rows < 1) return 0;
    return Wrap(new CNfTable(kind), level, [&](CNfContainer* k) {
        return static_cast<CNfTable*>(k)->CreateCells(columns, rows, level);
    });
}

int CENumericalFormula::WrapPluralFormula(int rows, int level) {
    if (rows < 1) return 0;
    return Wrap(new CNfPluralFormula, level, [&](CNfContainer* k) {
        return static_cast<CNfPluralFormula*>(k)->InitWithRows(rows, level);
    });
}

int CENumericalFormula::WrapHorizonParenthesis(int level) {
    return Wrap(new CNfHorizonParenthesis, level, [&](CNfContainer* k) { return k->Init(level); });
}

// The direction is set only once Init has succeeded; otherwise Wrap deletes the construct on the
// result returned here.
int CENumericalFormula::WrapArrowFrame(int level, int direction) {
    return Wrap(new CNfArrowFrameContainer, level, [&](CNfContainer* k) {
        int r = k->Init(level);
        if (r == 1) static_cast<CNfArrowFrameContainer*>(k)->SetDirection(direction);
        return r;
    });
}

void CENumericalFormula::Measure(gdi_dc* dc, CECharacterAttribute** current) {
    if (!construct_) {
        size_ = {};
        origin_ = {};
        cell_ = {};
        return;
    }
    construct_->Measure(dc, current);
    TakeConstructSize();
}

// The cell starts at 0, 0, and the wrapper's own line gets the construct's ascent as its baseline.
// Must be called again whenever the construct is laid out without going through Measure, or the
// wrapper keeps the old size.
void CENumericalFormula::TakeConstructSize() {
    if (!construct_) return;
    size_ = construct_->GetSize();
    origin_ = construct_->GetOrigin();
    cell_ = {0, 0, size_.cx, size_.cy};
    if (CEContainerLine* own = OwnLine()) {
        own->position = {0, 0};
        own->baseline = {0, origin_.y};
    }
}

bool CENumericalFormula::Draw(gdi_dc* dc, CECharacterAttribute** current) {
    if (!construct_) return true;
    int old_mode = dc->set_bk_mode(GDI_TRANSPARENT);
    gdi_brush old = dc->select_brush({GDI_BS_NULL, 0, 0, {}});
    bool ok = construct_->Draw(dc, current);
    // An open blue bracket under the formula: the bottom edge and the lowest quarter of both
    // sides. With a box from 0 to 460, the inset gives 30 to 430, and the sides run from 330 down
    // to 430.
    if (caret_mark_ == 1) {
        gdi_rect b;
        GetBoxRect(b);
        b.top += 30;
        b.bottom -= 30;
        gdi_pen pen = dc->select_pen({GDI_PS_SOLID, 0, gdi_rgb(0, 0, 255)});
        int32_t quarter = b.bottom - (b.bottom - b.top) / 4;
        gdi_point pts[4] = {{b.left, quarter}, {b.left, b.bottom}, {b.right, b.bottom}, {b.right, quarter}};
        dc->polyline(pts);
        dc->select_pen(pen);
    }
    dc->select_brush(old);
    dc->set_bk_mode(old_mode);
    return ok;
}

// Outside a formula frame the children are not tried, and the formula is hit only as a whole.
CEPart* CENumericalFormula::HitTest(int32_t x, int32_t y) {
    if (IsInFormulaFrame())
        if (CEPart* h = CEContainer::HitTest(x, y)) {
            // The end marks of the wrapper and of its construct lie outside
            // the boxes (the construct's stands above it): no caret place,
            // as what is typed there would stand outside every box. A click
            // on them places the caret beside the construct.
            bool own_end = h == LastChild() || (construct_ && h == construct_->LastChild());
            if (!own_end) return h;
        }
    return CEPart::HitTest(x, y);
}

void CENumericalFormula::SetRect(const gdi_rect& r) {
    // The construct lies on the wrapper's own line, whose baseline is the
    // wrapper's ascent: its box then starts where the wrapper's box does,
    // the baseline of the line the wrapper lies on less the ascent.
    if (construct_) {
        // With a line baseline of 700 and an ascent of 500 the construct starts at 200. Without a
        // line the two terms are equal and it starts at 0.
        int32_t dy = (GetLine() ? GetLine()->baseline.y : origin_.y) - origin_.y;
        construct_->SetRect({0, dy, size_.cx, dy + size_.cy});
    }
    CEPart::SetRect(r);
}

// The wrapper itself, or null, means that the caret stands before the formula, so the step right
// goes into the construct if that is allowed. From a child the step leaves the formula, and the
// parent is asked for what follows the wrapper.
CEPart* CENumericalFormula::PartRightOf(CEPart* child) {
    if (child == this || child == nullptr) {
        if (IsInFormulaFrame() && construct_) return construct_->FirstCaretPart();
        return GetParent() ? GetParent()->PartRightOf(this) : nullptr;
    }
    return GetParent() ? GetParent()->PartRightOf(this) : nullptr;
}

// Coming from above or below, the caret stops at the wrapper and does not enter.
CEPart* CENumericalFormula::EnterPart(int direction) {
    if (!IsInFormulaFrame() || !construct_) return this;
    if (direction == kEnterFromLeft) return construct_->FirstCaretPart();
    if (direction == kEnterFromRight) return construct_->LastCaretPart();
    return this;
}

void CENumericalFormula::GetMaxFontSize(int* size) {
    int base = CECharacterAttributeManager::GetInstance().GetBaseFontSize();
    if (base > *size) *size = base;
}

// Reading must follow the order and version conditions of storing, or all later fields shift. That
// is why the lines margin is read even when its value is then dropped because no file is being
// opened. School type and side space are set on every load, with 3 and 0 for versions before 104.
void CENumericalFormula::serialize(arc_archive& ar) {
    CEPartContainer::serialize(ar);
    const formula_store_context& ctx = formula_context(ar);
    if (ar.is_storing()) {
        ar.put_object(construct_);
        ar.put_i32(level_);
        if (ctx.version >= 104) {
            ar.put_i32(GetCurrentSchoolType());
            ar.put_i32(GetSideSpace());
        }
        if (ctx.document && ctx.version >= 106) ar.put_i32(GetLinesMargin());
        return;
    }
    construct_ = ar.get<CNfContainer>(CNfContainer::klass);
    level_ = ar.get_i32();
    if (ctx.version < 104) {
        SetCurrentSchoolType(3);
        SetSideSpace(0);
    } else {
        SetCurrentSchoolType(ar.get_i32());
        SetSideSpace(ar.get_i32());
    }
    // The lines margin is read under the condition it was written (the
    // archive belongs to a document of a version that has it); only a file
    // being opened makes it the editor-wide value.
    if (ctx.document && ctx.version >= 106) {
        // Held to the settings dialog's percentages: a damaged value would
        // set the lines metres apart.
        const int32_t margin = std::clamp(ar.get_i32(), 0, kFormulaMaxLinesMargin);
        if (ctx.opening) SetLinesMargin(margin);
    } else if (ctx.opening) {
        SetLinesMargin(0);
    }
}

bool CENumericalFormula::AfterLoad() {
    if (!CEPartContainer::AfterLoad()) return false;
    // The construct is stored as an object reference besides the child list, so damaged data could
    // name a part held elsewhere. A wrapper without a construct is accepted.
    if (construct_ && construct_->GetParent() != this) return false;
    if (construct_) construct_->SetLine(OwnLine());
    if (LastChild()) LastChild()->SetLine(OwnLine());
    return true;
}
