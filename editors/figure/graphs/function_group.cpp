/*
 * Keeps the formula strings, ranges, graphs and point of a function figure in one list and
 * recalculates the graph of the current kind from them. A member is known by its position alone,
 * so creation, lookup, the point label and the check after loading all depend on the same order.
 * CreateMembers fills a new group and Serialize a stored one, which AfterLoadIn then accepts only
 * when it is complete. The group owns its members until ReleaseMembers gives them up; the composed
 * point label is cached beside the list and is not a member.
 */
#include "editors/figure/graphs/function_group.h"

#include <algorithm>

#include "editors/figure/figure_factory.h"
#include "editors/figure/graphs/axis.h"
#include "editors/figure/graphs/function_point.h"
#include "editors/figure/graphs/function_string.h"
#include "editors/formula/formula_matrix.h"
#include "editors/formula/formula_root.h"

// The creator makes a group without members; on loading, Serialize supplies them.
const arc_class ZmFunctionGroup::klass{"ZmFunctionGroup", 100, &ZmFigure::klass,
                                       []() -> arc_object* { return new ZmFunctionGroup; }};

namespace {

// What stands at each position: a numeric string (type 30) of a kind and
// mode with its first two values (x from and x to of the axis where marked),
// a graph (29) or the point (41).
struct member_layout {
    int type;
    // Copied to numeric strings only; the graph and point rows leave both at 0.
    int kind, mode;
    enum values_t { zero, axis_x, resolution } values;
};

// The order is a contract: row_of, the literal positions passed to At and stored groups all rely
// on it. Inserting or moving a row means changing those too, and groups already stored would no
// longer fit.
constexpr member_layout kMembers[ZmFunctionGroup::kMemberCount] = {
    {30, 1, 0, member_layout::zero}, {30, 1, 1, member_layout::axis_x}, {29, 0, 0, member_layout::zero},
    {30, 2, 0, member_layout::zero}, {30, 2, 1, member_layout::axis_x}, {29, 0, 0, member_layout::zero},
    {30, 3, 0, member_layout::zero}, {30, 4, 0, member_layout::zero}, {30, 3, 2, member_layout::axis_x},
    {29, 0, 0, member_layout::zero}, {30, 5, 0, member_layout::zero}, {30, 5, 2, member_layout::axis_x},
    {29, 0, 0, member_layout::zero}, {30, 6, 0, member_layout::zero}, {29, 0, 0, member_layout::zero},
    {30, 7, 0, member_layout::zero}, {30, 7, 1, member_layout::resolution}, {29, 0, 0, member_layout::zero},
    {30, 8, 0, member_layout::zero}, {30, 8, 1, member_layout::axis_x}, {29, 0, 0, member_layout::zero},
    {30, 9, 0, member_layout::zero}, {30, 9, 0, member_layout::zero}, {30, 9, 1, member_layout::zero},
    {30, 9, 1, member_layout::zero}, {30, 9, 1, member_layout::zero}, {41, 0, 0, member_layout::zero},
};

// Per kind: the numeric string, the graph, the second formula and the
// range string (-1 for none).
struct kind_row {
    int string, graph, second, range;
};

// For kind 3 the formulas at 6 and 7 and the range at 8 feed the graph at 9. Kinds 6 and 9 have no
// range of their own and borrow the one at 1. An unknown kind falls back to the string and graph
// of kind 1, without a range.
kind_row row_of(int kind) {
    switch (kind) {
        case 1: return {0, 2, -1, 1};
        case 2: return {3, 5, -1, 4};
        case 3: return {6, 9, 7, 8};
        case 4: return {7, 9, 7, 11};
        case 5: return {10, 12, -1, 11};
        case 6: return {13, 14, -1, 1};
        case 7: return {15, 17, -1, 16};
        case 8: return {18, 20, -1, 19};
        case 9: return {-1, 26, 23, 1};
        default: return {0, 2, -1, -1};
    }
}

}  // namespace

ZmFunctionGroup::ZmFunctionGroup() {
    type_id_ = kTypeId;
}

ZmFunctionGroup::~ZmFunctionGroup() {
    // Members that were never handed to the factory go with the group.
    for (ZmObject* m : members_)
        delete m;
}

// Returns null for a position past the end as well as for a member of another class. A -1 from
// row_of, cast to size_t, becomes the largest value and so fails the bounds test too.
template <class T>
T* ZmFunctionGroup::At(size_t position) const {
    return position < members_.size() ? dynamic_cast<T*>(members_[position]) : nullptr;
}

// Appends to the list, so the positions hold only if the group was empty before. Without an axis
// nothing is created.
void ZmFunctionGroup::CreateMembers(ZmAxis* axis) {
    if (!axis) return;
    const ZmAxisRange range = axis->range;
    for (const member_layout& m : kMembers) {
        ZmObject* o = zm_factory().CreateFigure(m.type);
        if (!o) continue;
        if (auto* s = dynamic_cast<ZmFunctionNumericString*>(o)) {
            s->kind = m.kind;
            s->mode = m.mode;
            // With an axis from -5 to 5, position 1 starts with -5 and 5, while position 16 gets
            // 0.01 for both resolutions.
            s->value1 = m.values == member_layout::axis_x ? range.xFrom : m.values == member_layout::resolution ? 0.01 : 0;
            s->value2 = m.values == member_layout::axis_x ? range.xTo : m.values == member_layout::resolution ? 0.01 : 0;
            s->SetPosition({0, 0});
        }
        members_.push_back(o);
        if (auto* p = dynamic_cast<ZmFunctionPoint*>(o)) p->SetGroup(this);
        Update();
    }
}

std::vector<ZmObject*> ZmFunctionGroup::GetMembers() {
    return members_;
}

// Kind 9 has no single formula, so its composed label is returned, built on first use. A label
// that already exists is handed out as it stands; BuildPointLabel has to run again to take in
// changed members. The result stays owned by the group.
ZmFunctionNumericString* ZmFunctionGroup::GetNumericString(int k) {
    if (k == 9) {
        if (!point_label_) BuildPointLabel();
        return point_label_.get();
    }
    return At<ZmFunctionNumericString>(size_t(row_of(k).string));
}

ZmFunction* ZmFunctionGroup::GetFunction(int k) {
    return At<ZmFunction>(size_t(row_of(k).graph));
}

// Returns what the graph's Recalculate reports, or 0 if there is no graph at the position.
int ZmFunctionGroup::UpdateFunction(ZmAxis* axis) {
    kind_row row = row_of(kind);
    ZmFunctionNumericString* formula = GetNumericString(kind);
    // A point is calculated from its coordinates, not its label: x from position 22 here, y from
    // 23 as the second formula.
    if (kind == 9) formula = At<ZmFunctionNumericString>(22);
    ZmFunctionNumericString* second = row.second >= 0 ? At<ZmFunctionNumericString>(size_t(row.second)) : nullptr;
    ZmFunctionNumericString* range = row.range >= 0 ? At<ZmFunctionNumericString>(size_t(row.range)) : nullptr;
    ZmFunction* graph = GetFunction(kind);
    return graph ? graph->Recalculate(formula, second, range, axis) : 0;
}

// The caller owns the result. Kinds other than 3 give a plain clone; kind 3 works on clones of
// both formulas, so the members keep their parts.
ZmNumericString* ZmFunctionGroup::CombineNumericStrings(int k) {
    if (k != 3) {
        ZmFunctionNumericString* s = GetNumericString(k);
        return s ? s->CloneAsNumericString() : nullptr;
    }
    auto* xs = At<ZmFunctionNumericString>(6);
    auto* ys = At<ZmFunctionNumericString>(7);
    if (!xs || !ys) return nullptr;
    std::unique_ptr<ZmNumericString> x(xs->CloneAsNumericString()), y(ys->CloneAsNumericString());
    if (!x || !y) return nullptr;
    // x(t) above y(t) in one two-line construct.
    auto* root = new CENumericalFormula;
    if (root->WrapPluralFormula(2, 1) != 1) {
        delete root;
        return nullptr;
    }
    auto* rows = static_cast<CNfPluralFormula*>(root->GetConstruct());
    auto move_into = [](ZmNumericString& from, CEPart* line) {
        auto* into = dynamic_cast<CNfContainer*>(line);
        CEContainer* box = from.TopBox();
        // Stops while one part is left, so the last part of the box stays in the clone. Each part
        // is detached before it is inserted, which also lets FirstChild advance.
        while (into && box && box->FirstChild() && box->FirstChild() != box->LastChild()) {
            CEPart* p = box->FirstChild();
            p->Detach();
            into->InsertPart(p);
        }
    };
    move_into(*x, rows->GetCell(0, 0));
    move_into(*y, rows->GetCell(0, 1));
    x.reset();
    y.reset();
    auto* out = new ZmNumericString;
    out->SetPosition({0, 0});
    // Once inserted, root belongs to the new string; with no insertion point it is deleted and the
    // string is returned without it.
    CEPart* at = out->GetInsertionPart();
    if (at && at->GetParent()) {
        static_cast<CEContainer*>(at->GetParent())->InsertBefore(at, root);
    } else {
        delete root;
    }
    out->UpdateLayout();
    return out;
}

// The replaced member is not deleted, so it is the caller's to dispose of. If it is not in the
// list, the new one is not taken over either.
void ZmFunctionGroup::ReplaceMember(ZmObject* old_member, ZmObject* new_member) {
    if (!old_member || !new_member) return;
    auto it = std::find(members_.begin(), members_.end(), old_member);
    if (it != members_.end()) *it = new_member;
    Update();
}

ZmNumericString* ZmFunctionGroup::GetPointName() {
    auto* name = kind == 9 ? At<ZmFunctionNumericString>(21) : nullptr;
    return name ? name->CloneAsNumericString() : nullptr;
}

bool ZmFunctionGroup::IsAlternativeCoordinateText() {
    auto* p = At<ZmFunctionPoint>(26);
    return p && p->GetAlternativeText();
}

void ZmFunctionGroup::SetAlternativeCoordinateText(bool on) {
    if (auto* p = At<ZmFunctionPoint>(26)) p->SetAlternativeText(on);
}

// Uses positions 21, 22 and 23, or 21, 24 and 25 with the alternative text on. The previous label
// is destroyed, so pointers obtained earlier from GetNumericString for kind 9 become invalid.
int ZmFunctionGroup::BuildPointLabel() {
    if (kind != 9) return 0;
    bool alternative = IsAlternativeCoordinateText();
    auto* name = At<ZmFunctionNumericString>(21);
    auto* x = At<ZmFunctionNumericString>(alternative ? 24 : 22);
    auto* y = At<ZmFunctionNumericString>(alternative ? 25 : 23);
    point_label_.reset();
    auto label = std::make_unique<ZmFunctionNumericString>();
    label->kind = 9;
    label->mode = 1;
    label->SetPosition({0, 0});
    label->ComposePointLabel(name, x, y);
    point_label_ = std::move(label);
    return 1;
}

void ZmFunctionGroup::ReleaseMembers() {
    std::vector<ZmObject*> members;
    // Emptying the list first keeps the destructor from deleting members that have gone to the
    // factory.
    members.swap(members_);
    for (ZmObject* m : members) {
        if (!m) continue;
        if (auto* g = dynamic_cast<ZmGroup*>(m)) g->DeleteAll();
        zm_factory().ReleaseObject(m);
    }
}

// ---- storing ----

void ZmFunctionGroup::Serialize(arc_archive& ar) {
    ZmFigure::Serialize(ar);
    if (ar.is_storing()) {
        ar.put_count(uint32_t(members_.size()));
        for (ZmObject* m : members_)
            ar.put_object(m);
        ar.put_i32(kind);
        return;
    }
    uint32_t n = ar.get_count(2);
    for (uint32_t i = 0; i < n; ++i)
        members_.push_back(ar.get<ZmObject>(ZmObject::klass));
    // Data before version 101 holds no kind and loads as kind 1.
    kind = zm_context(ar).version >= 101 ? ar.get_i32() : 1;
}

void ZmFunctionGroup::owned_objects(std::vector<arc_object*>& out) const {
    for (ZmObject* m : members_)
        if (m) out.push_back(m);
}

// Returns false at the first member that does not fit, and a null entry counts as one because its
// cast fails.
bool ZmFunctionGroup::AfterLoadIn(const zm_store_context& ctx, ZmAxis* owner) {
    // A group is used with all its members, each of its position's class.
    if (members_.size() != size_t(kMemberCount)) return false;
    for (size_t i = 0; i < members_.size(); ++i) {
        ZmObject* m = members_[i];
        bool ok = false;
        switch (kMembers[i].type) {
            case 30: ok = dynamic_cast<ZmFunctionNumericString*>(m) != nullptr; break;
            // A point is also a ZmFunction, so the cast alone would let one stand at a graph's
            // position.
            case 29: ok = dynamic_cast<ZmFunction*>(m) && !static_cast<ZmFunction*>(m)->IsFunctionPoint(); break;
            default: ok = dynamic_cast<ZmFunctionPoint*>(m) != nullptr; break;
        }
        if (!ok) return false;
        if (auto* f = dynamic_cast<ZmFunction*>(m)) {
            // The point's group is the one that holds it, whatever was stored.
            if (auto* p = dynamic_cast<ZmFunctionPoint*>(m)) p->SetGroup(this);
            if (!f->AfterLoadInGroup(ctx, members_, owner)) return false;
        } else if (!m->AfterLoad(ctx)) {
            return false;
        }
    }
    if (!ZmFigure::AfterLoad(ctx)) return false;
    // Runs last, when every member has passed its own load step.
    for (ZmObject* m : members_)
        m->ComputeBoundingRect();
    return true;
}
