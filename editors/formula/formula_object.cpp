/*
 * Builds, stores, lays out and draws the tree behind one formula, and keeps the group that owns
 * such figures. A figure gets its tree either from BuildTree or from serialize followed by
 * AfterLoad, which checks the loaded pieces and restores the links that are not stored. Layout
 * needs a finished tree: it measures the parts, sets them on one line and derives the bounding
 * rectangle. Ownership runs through raw pointers, so the destructors, release_owned and
 * owned_objects have to agree on who owns what.
 */
#include "editors/formula/formula_object.h"

#include <algorithm>

#include "editors/formula/formula_character.h"
#include "editors/formula/formula_class_record.h"
#include "editors/formula/formula_construct.h"
#include "editors/formula/formula_store.h"

FORMULA_CLASS_RECORD(ZmGroup, nullptr, 100);
FORMULA_CLASS_RECORD(ZmNumericString, nullptr, 100);

// ---- ZmObject ----

void ZmObject::serialize(arc_archive& ar) {
    // The matrix comes first and the rectangle second, for storing and loading alike. bounds_ is
    // not stored; a formula figure computes it in Layout.
    for (float& m : matrix_)
        ar.f32(m);
    formula_coordinates(ar, &invalidation_.left, 4);
}

// ---- ZmGroup ----

ZmGroup::~ZmGroup() {
    DeleteAll();
}

void ZmGroup::DeleteAll() {
    for (ZmObject* o : children_)
        delete o;
    children_.clear();
}

// The group's own children are deleted first, so the swap hands an empty list to the other group
// and no figure ends up with two owners.
void ZmGroup::TakeChildren(ZmGroup& other) {
    DeleteAll();
    children_.swap(other.children_);
}

void ZmGroup::owned_objects(std::vector<arc_object*>& out) const {
    out.insert(out.end(), children_.begin(), children_.end());
}

namespace {

// The classes a group may hold in a part file.
bool is_figure(const arc_object* o) {
    return o->is_kind_of(ZmGroup::klass) || o->is_kind_of(ZmNumericString::klass);
}

}  // namespace

void ZmGroup::serialize(arc_archive& ar) {
    ZmObject::serialize(ar);
    if (ar.is_storing()) {
        ar.put_count(uint32_t(children_.size()));
        for (ZmObject* o : children_)
            ar.put_object(o);
        return;
    }
    uint32_t n = ar.get_count(2);
    for (uint32_t i = 0; i < n; ++i) {
        arc_object* o = ar.get_object(nullptr);
        if (!o) continue;  // a null entry is dropped from the list
        // No single class can be asked of get_object, because two are allowed here, so the class
        // is tested before the static_cast relies on it.
        if (!is_figure(o)) ar.fail(arc_fault::bad_class, "Object of a group");
        children_.push_back(static_cast<ZmObject*>(o));
    }
}

// ---- ZmNumericString ----

ZmNumericString* ZmNumericString::New() {
    auto* f = new ZmNumericString;
    f->BuildTree();
    return f;
}

ZmNumericString::~ZmNumericString() {
    delete question_;
    delete line_;
    delete frame_;
}

// Forgets the tree without deleting it. The destructor then finds null pointers and deletes
// nothing, which leaves the objects to whoever else holds them.
void ZmNumericString::release_owned() {
    question_ = nullptr;
    line_ = nullptr;
    frame_ = nullptr;
    container_line_ = nullptr;
}

void ZmNumericString::owned_objects(std::vector<arc_object*>& out) const {
    // The container line belongs to the question container's line list.
    for (arc_object* o : {static_cast<arc_object*>(frame_), static_cast<arc_object*>(line_),
                          static_cast<arc_object*>(question_)})
        if (o) out.push_back(o);
}

void ZmNumericString::BuildTree() {
    frame_ = new CELayoutFrame;
    frame_->SetPaper(3, 1);
    container_line_ = new CEContainerLine;
    line_ = new CELine;
    line_->Init(frame_, container_line_);
    line_->offset = origin_;
    question_ = new CEQuestionContainer;
    container_line_->Init(question_, nullptr, line_);
    question_->AddLine(container_line_);
    // The end mark has to exist before the lines below, which reach it through LastChild. It also
    // carries the attribute that GetFontSize, Layout and Draw start from.
    question_->AppendEndMark(nullptr);
    question_->SetFrameType(kFrameFormula);
    question_->SetLine(container_line_);
    question_->LastChild()->SetLine(container_line_);
    // The formula initialisation: an empty formula before the end mark.
    auto* root = new CENumericalFormula;
    // If the wrap does not succeed, the question container keeps just its end mark. RootFormula
    // and TopBox then return null and font_size_ stays at its initial 105.
    if (root->WrapNumericalFormula(nullptr, 1) != 1) {
        delete root;
        return;
    }
    // Inserting before the end mark makes the formula the first child, which is where RootFormula
    // and AfterLoad look for it.
    question_->InsertBefore(question_->LastChild(), root);
    // A stop of 0 makes formula_stop_at_or_before and formula_stop_at_or_after pass over the root
    // formula and the end mark.
    root->SetStop(0);
    question_->LastChild()->SetStop(0);
    root->SetLine(container_line_);
    container_line_->first_part = root;
    font_size_ = GetFontSize(true);
}

void ZmNumericString::serialize(arc_archive& ar) {
    ZmObject::serialize(ar);
    formula_coordinates(ar, &origin_.x, 2);
    if (ar.is_loading()) {
        // The new figure's own tree gives way to the stored one.
        delete question_;
        delete line_;
        delete frame_;
        question_ = nullptr;
        line_ = nullptr;
        frame_ = nullptr;
        container_line_ = nullptr;
        loaded_ = true;
    }
    // Storing and loading share these four calls, so their order is the stored layout and cannot
    // change without breaking existing files.
    formula_object_field(ar, frame_, CELayoutFrame::klass);
    formula_object_field(ar, line_, CELine::klass);
    formula_object_field(ar, container_line_, CEContainerLine::klass);
    formula_object_field(ar, question_, CEQuestionContainer::klass);
    if (ar.is_loading()) {
        if (!frame_ || !line_ || !container_line_ || !question_)
            ar.fail(arc_fault::bad_data, "Formula figure without its tree");
        if (formula_archive_version(ar) < 103) CECharacterAttributeManager::GetInstance().RescaleLegacyScriptSizes();
    }
}

// Null pointers are refused first, then the shape of the tree, then the parts' own AfterLoad; the
// links are set last. After false the figure still owns its objects, but its links may be
// incomplete.
bool ZmNumericString::AfterLoad() {
    if (!question_ || !line_ || !frame_ || !container_line_) return false;
    // One frame line in one layout frame; the container line is the
    // question container's first line.
    if (line_->layout_frame != frame_ || line_->previous || line_->next || frame_->previous || frame_->next)
        return false;
    if (question_->Lines().empty() || question_->Lines().front() != container_line_) return false;
    if (!formula_after_load(question_)) return false;
    auto* root = dynamic_cast<CENumericalFormula*>(question_->FirstChild());
    if (!root || !root->GetConstruct() || !dynamic_cast<CNfNumericalFormula*>(root->GetConstruct())) return false;
    line_->container_line = container_line_;
    container_line_->frame_line = line_;
    container_line_->container = question_;
    // The frame type is not stored: the formula string gives it again, so
    // that the parts answer as in a new formula (constructs are entered,
    // hit and marked when empty).
    question_->SetFrameType(kFrameFormula);
    question_->SetLine(container_line_);
    for (CEPart* c = question_->FirstChild(); c; c = c->GetNext())
        c->SetLine(container_line_);
    // The size is not stored either; it is read back from the end mark, or stays at 105 when that
    // has no attribute.
    font_size_ = GetFontSize(true);
    return true;
}

CENumericalFormula* ZmNumericString::RootFormula() const {
    return question_ ? dynamic_cast<CENumericalFormula*>(question_->FirstChild()) : nullptr;
}

// Null at any step, such as a missing root or a construct of another class, gives null, so callers
// have to test the result.
CEContainer* ZmNumericString::TopBox() const {
    CENumericalFormula* root = RootFormula();
    auto* c = root ? dynamic_cast<CNfNumericalFormula*>(root->GetConstruct()) : nullptr;
    return c ? dynamic_cast<CEContainer*>(c->GetInner()) : nullptr;
}

int ZmNumericString::GetFontSize(bool from_end_mark) const {
    if (from_end_mark && question_)
        if (auto* eoc = dynamic_cast<CEEoc*>(question_->LastChild()))
            if (eoc->Attribute()) return eoc->Attribute()->Size();
    return font_size_;
}

// The old size is still needed for the rescale, so font_size_ changes last. Going from 105 to 210
// calls RescaleFontSize(210, 105).
void ZmNumericString::SetFontSize(int size) {
    if (size == font_size_) return;
    if (question_) question_->RescaleFontSize(size, font_size_);
    font_size_ = size;
}

// Integer division rounds down, and setting 2 multiplies first to lose less: with w = 50 it gives
// 100 / 3 = 33, while settings 3 to 6 give 25, 16, 12 and 10.
int32_t ZmNumericString::SideMarginOf(int side_space, int32_t w) {
    switch (side_space) {
        case 1: return w;
        case 2: return 2 * w / 3;
        case 3: return w / 2;
        case 4: return w / 3;
        case 5: return w / 4;
        case 6: return w / 5;
        default: return 0;
    }
}

int32_t ZmNumericString::GetSideMargin(gdi_dc* dc) const {
    CECharacterAttribute roman(std::string(kFaceRoman), font_size_, 0, 0);
    gdi_font old = dc->select_font(roman.GetFont());
    gdi_text_metrics tm = dc->text_metrics();
    // The previous font goes back before returning, so measuring the margin does not change what
    // the caller has selected.
    dc->select_font(old);
    return SideMarginOf(GetSideSpace(), tm.ave_char_width);
}

void ZmNumericString::Layout(gdi_dc* dc) {
    if (!question_) return;
    auto* eoc = dynamic_cast<CECharacter*>(question_->LastChild());
    CECharacterAttribute* current = eoc && eoc->Attribute() ? eoc->Attribute().get() : nullptr;
    if (current) dc->select_font(current->GetFont());
    question_->Measure(dc, &current);
    // The question container's children stand on its first line.
    int32_t ascent = 0, descent = 0;
    for (CEPart* c = question_->FirstChild(); c; c = c->GetNext()) {
        // The end mark does not count towards the line's height unless it is the only child.
        // Children with origin y 180 and height 300, and origin y 200 and height 250, give ascent
        // 200 and descent 120.
        if (c == question_->LastChild() && c != question_->FirstChild()) break;
        ascent = std::max(ascent, c->GetOrigin().y);
        descent = std::max(descent, c->GetSize().cy - c->GetOrigin().y);
    }
    container_line_->position = {0, 0};
    container_line_->baseline = {0, ascent};
    container_line_->first_part = question_->FirstChild();
    int32_t x = 0;
    // This pass includes the end mark, which lands right after the last part. Cells share the full
    // line height, 320 in the example above, and each starts where the one before it ends.
    for (CEPart* c = question_->FirstChild(); c; c = c->GetNext()) {
        c->SetLine(container_line_);
        c->SetRect({x, 0, x + c->GetSize().cx, ascent + descent});
        x += c->GetSize().cx;
    }
    line_->offset = origin_;
    gdi_rect box{};
    // GetBoxRect reads the cell and the line's baseline, so it has to come after both are set.
    // Without a root formula the box stays at zero and just the margin widens it.
    if (CENumericalFormula* root = RootFormula()) root->GetBoxRect(box);
    // The side space is blank room beside the formula, left and right: the
    // formula stays where it is and its frame (the picture's) grows.
    int32_t m = GetSideMargin(dc);
    // The sums are made in 64 bits and clamped, so extreme coordinates cannot overflow. A box from
    // 10 to 210 with margin 33 becomes -23 to 243.
    box = {formula_clamp(int64_t(box.left) - m), box.top, formula_clamp(int64_t(box.right) + m), box.bottom};
    bounds_ = box;
    invalidation_ = box;
}


bool ZmNumericString::Draw(gdi_dc* dc) {
    if (!question_) return false;
    auto* eoc = dynamic_cast<CECharacter*>(question_->LastChild());
    // As in Layout, the end mark's attribute is the starting one; the pointer's address is passed
    // on, so the parts can change the current attribute as they go.
    CECharacterAttribute* current = eoc && eoc->Attribute() ? eoc->Attribute().get() : nullptr;
    if (current) dc->select_font(current->GetFont());
    gdi_color old = dc->set_text_color(question_->GetColour());
    bool ok = question_->Draw(dc, &current);
    dc->set_text_color(old);
    return ok;
}

// Each part is pushed twice: the first pop queues it again with its children above it, the second
// runs its AfterLoad. For a root R with children A and B the order is B, A, R. The first refusal
// ends the walk and leaves the remaining parts unprocessed. The root must not be null.
bool formula_after_load(CEPart* root) {
    // Children before their parents: a parent's check may read what its
    // children rebuilt.
    std::vector<std::pair<CEPart*, bool>> todo{{root, false}};
    while (!todo.empty()) {
        auto [p, expanded] = todo.back();
        todo.pop_back();
        if (expanded) {
            if (!p->AfterLoad()) return false;
            continue;
        }
        todo.push_back({p, true});
        std::vector<arc_object*> owned;
        p->owned_objects(owned);
        // Owned objects that are not parts are skipped, and so is whatever they own.
        for (arc_object* o : owned)
            if (auto* part = dynamic_cast<CEPart*>(o)) todo.push_back({part, false});
    }
    return true;
}
