/*
 * Implements what the statistics charts share: the link to a data figure, the list of series
 * shown, drawing, storage and relinking after a paste, together with the value label and some
 * helpers. A chart points to series that its data figure owns, so both pointers have to be dropped
 * or replaced together. The data figure may be a drawing object, a private one owned by the chart,
 * or a copy carried in the chart's archive. Serialize reads the links, AfterLoad checks them and
 * marks a possible carried copy, and ResolveReferences then binds the chart to a data figure of
 * the drawing.
 */
#include "editors/figure/statistics/statistics_graph.h"

#include <algorithm>
#include <cmath>

#include "editors/figure/figure_database.h"
#include "editors/figure/figure_services.h"
#include "editors/formula/formula_char_table.h"
#include "editors/formula/formula_character.h"

// The null maker means that no object of this class is created by itself; only derived charts are.
const arc_class ZmStatisticsGraph::klass{"ZmStatisticsGraph", 100, &ZmFigure::klass, nullptr};
const arc_class ZmStatisticsSingleDataGraph::klass{"ZmStatisticsSingleDataGraph", 100, &ZmFigure::klass,
                                                   nullptr};
const arc_class ZmStatisticsNumericString::klass{"ZmStatisticsNumericString", 100, &ZmNumericString::klass,
                                                 []() -> arc_object* { return new ZmStatisticsNumericString; }};

namespace {

// Every statistics data figure of the drawing: the top level and, through
// nested groups, the groups' members (without recursion).
std::vector<ZmStatisticsData*> all_data_figures(const ZmObjectDatabase& db) {
    std::vector<ZmStatisticsData*> out;
    std::vector<ZmObject*> todo;
    db.GetObjects(todo);
    // The list grows while it is walked, so the loop uses an index; an iterator would be
    // invalidated by the insert.
    for (size_t i = 0; i < todo.size(); ++i) {
        ZmObject* o = todo[i];
        if (auto* d = dynamic_cast<ZmStatisticsData*>(o)) out.push_back(d);
        if (auto* g = dynamic_cast<ZmGroup*>(o)) {
            std::vector<ZmObject*> children;
            g->GetChildren(children);
            todo.insert(todo.end(), children.begin(), children.end());
        }
    }
    return out;
}

}  // namespace

ZmStatisticsGraph::~ZmStatisticsGraph() {
    if (!data_) return;
    // The chart leaves the list first, so the data figure's destructor does not call ForgetData on
    // a chart that is being destroyed. Other charts sharing a carried copy are still in its list
    // and are told.
    data_->RemoveGraph(this);
    if (owns_data_ || data_->IsCarried()) delete data_;
}

void ZmStatisticsGraph::ForgetData(ZmStatisticsData* data) {
    // A call from a data figure the chart is no longer bound to must not cut its present link.
    if (data_ != data) return;
    data_ = nullptr;
    series_.clear();
}

void ZmStatisticsGraph::Initialise(const gdi_rect& frame, ZmStatisticsData* data) {
    series_.clear();
    rect_ = frame;
    // The sum is taken in 64 bits so that large coordinates cannot overflow. A frame from 2000 to
    // 5000 has its centre at 3500 and becomes -1500..1500 around it, with the matrix carrying the
    // 3500.
    int32_t cx = int32_t((int64_t(frame.left) + frame.right) / 2);
    int32_t cy = int32_t((int64_t(frame.top) + frame.bottom) / 2);
    matrix_ = ZpMath::Multiply(ZpMatrix{}, ZpMath::TranslationMatrix(cx, cy));
    rect_ = {rect_.left - cx, rect_.top - cy, rect_.right - cx, rect_.bottom - cy};
    data_ = data;
    if (data_) {
        data_->AddGraph(this);
        return;
    }
    // Without a data figure the chart makes a private one. It is in no drawing, so the destructor
    // deletes it and ResolveReferences leaves it alone.
    owns_data_ = true;
    data_ = new ZmStatisticsData;
    data_->InitializeAt(0, 0);
    data_->AddGraph(this);
}

// Keeps the order of the series that remain. The test in HasSeries compares addresses only, so
// deleted series can still be sorted out here. Without a data figure the list becomes empty.
void ZmStatisticsGraph::RefreshDataSeries() {
    std::vector<ZpStatisticsData*> kept;
    for (ZpStatisticsData* s : series_)
        if (data_ && data_->HasSeries(s)) kept.push_back(s);
    series_ = std::move(kept);
}

void ZmStatisticsGraph::RemoveDataSeriesAt(int index) {
    if (index < 0 || size_t(index) >= series_.size()) return;
    // Only the chart's reference goes; the series stays in the data figure.
    series_.erase(series_.begin() + index);
}

// Replaces each series by the one with the same id in the other data figure, since a copy has
// other addresses. Series without a counterpart are dropped. The caller has to update the chart
// lists of both data figures, and the old one must still exist because its series ids are read
// here.
void ZmStatisticsGraph::RebindStatisticsData(ZmStatisticsData* other) {
    if (!other) {
        // With no other figure only the series are cleared; data_ stays as it is.
        series_.clear();
        return;
    }
    std::vector<ZpStatisticsData*> matched;
    for (ZpStatisticsData* s : series_)
        if (ZpStatisticsData* t = s ? zm_series_with_id(*other, *s) : nullptr) matched.push_back(t);
    series_ = std::move(matched);
    data_ = other;
}

// Looks at the series this chart shows, which may be fewer than those of the data figure, and
// skips empty places.
ZpObservedValue ZmStatisticsGraph::GetMaximum() const {
    ZpObservedValue best;
    for (const ZpStatisticsData* s : series_) {
        if (!s || s->GetCount() == 0) continue;
        ZpObservedValue m = s->GetMaximum();
        if (m.HasValue() && (!best.HasValue() || m.GetValue() > best.GetValue())) best = m;
    }
    return best;
}

int ZmStatisticsGraph::ResolveReferences() {
    if (!data_ || owns_data_) return 1;
    ZmObjectDatabase* db = ZmModelManager::GetObjectDatabase();
    if (!db) return 1;
    std::vector<ZmStatisticsData*> present = all_data_figures(*db);
    // A data figure already in the drawing, at any group depth, needs no relinking.
    if (std::find(present.begin(), present.end(), data_) == present.end()) {
        ZmStatisticsData* found = nullptr;
        std::vector<ZmObject*> top;
        db->GetObjects(top);
        // The search by GUID covers the top level only, unlike the presence test above.
        for (ZmObject* o : top)
            if (auto* d = dynamic_cast<ZmStatisticsData*>(o); d && d != data_ && d->Id() == data_->Id()) {
                found = d;
                break;
            }
        ZmStatisticsData* copy = data_;
        if (found) {
            // The copy goes (with its series) once no other pasted chart
            // holds it.
            copy->RemoveGraph(this);
            RebindStatisticsData(found);
            found->AddGraph(this);
            // Comes after the rebinding, which still reads the ids of the copy's series.
            if (copy->Graphs().empty()) zm_factory().ReleaseObject(copy);
        } else {
            // Pasted into another drawing: the chart brings its data along.
            copy->SetCarried(false);
            db->AddObject(copy, 0);
        }
    }
    // Applies to relinked and already linked charts alike: series the data figure no longer has
    // are dropped.
    RefreshDataSeries();
    zm_tools().reselect(this);
    return 1;
}

void ZmStatisticsGraph::MappedFrame(const zm_render_args& a, gdi_point& tl, gdi_point& br) const {
    tl = zm_map(*this, {rect_.left, rect_.top}, a);
    br = zm_map(*this, {rect_.right, rect_.bottom}, a);
}

void ZmStatisticsGraph::Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx,
                               float sy, int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) {
    zm_render_args a{dx, dy, scale_cx, scale_cy, sx, sy, rot_cx, rot_cy, degrees};
    gdi_point tl, br;
    MappedFrame(a, tl, br);
    // The outline is an upright rectangle spanned by the two mapped corners.
    gdi_point outline[4] = {tl, {br.x, tl.y}, br, {tl.x, br.y}};
    switch (mode) {
        case kZmRenderScreen:
        case kZmRenderRegion:
        case kZmRenderPicture: {
            // Whatever pens, brushes or clipping the two drawing steps select is undone by the
            // restore, so they need not clean up themselves.
            int level = dc->save_dc();
            DrawAxes(mode, a, dc);
            // Drawn after the axes, so the graph lies on top of them.
            DrawGraph(mode, a, dc);
            dc->restore_dc(level);
            return;
        }
        case kZmRenderMove:
        case kZmRenderScale:
        case kZmRenderRotate:
        case kZmRenderBounds: dc->polygon(outline); return;
        case kZmRenderHitMask: {
            // The hit mask is a filled shape, so a click anywhere inside the frame finds the
            // chart, not just one on its lines.
            gdi_brush old = dc->select_brush(zm_solid_brush(gdi_rgb(255, 255, 255)));
            dc->polygon(outline);
            dc->select_brush(old);
            return;
        }
        default: return;
    }
}

void ZmStatisticsGraph::Move(int32_t dx, int32_t dy) {
    ZmObject::Move(dx, dy);
    // The hook runs after the base class has moved the chart, so a derived chart can adjust its
    // parts to the new place. Scale follows the same order.
    OnMoved();
}

void ZmStatisticsGraph::Scale(int32_t cx, int32_t cy, float sx, float sy) {
    ZmObject::Scale(cx, cy, sx, sy);
    OnScaled();
}

void ZmStatisticsGraph::Serialize(arc_archive& ar) {
    ZmFigure::Serialize(ar);
    ZmFontAttribute::Serialize(ar);
    int32_t r[4] = {rect_.left, rect_.top, rect_.right, rect_.bottom};
    if (ar.is_loading() && ar.bytes_left() < sizeof r) ar.fail(arc_fault::end_of_file, "Short chart frame");
    zm_coordinates(ar, r, 4);
    uint8_t owns = owns_data_ ? 1 : 0;
    if (ar.is_storing()) {
        // The data figure goes before the series list. The series are reached through both, and
        // AfterLoad relies on the archive giving back the same objects for both.
        ar.put_object(data_);
        ar.u8(owns);
        ar.put_count(uint32_t(series_.size()));
        for (ZpStatisticsData* s : series_)
            ar.put_object(s);
        return;
    }
    rect_ = {r[0], r[1], r[2], r[3]};
    data_ = ar.get<ZmStatisticsData>(ZmStatisticsData::klass);
    ar.u8(owns);
    if (owns > 1) ar.fail(arc_fault::bad_data, "Chart data flag out of range");
    // A set flag without a data figure counts as not owned.
    owns_data_ = owns == 1 && data_;
    // The data figure does not store its charts, so the link back is made here.
    if (data_) data_->AddGraph(this);
    series_.clear();
    uint32_t n = ar.get_count(2);
    // A place may be empty (a scatter diagram's series not chosen yet).
    for (uint32_t i = 0; i < n; ++i)
        series_.push_back(ar.get<ZpStatisticsData>(ZpStatisticsData::klass));
}

bool ZmStatisticsGraph::AfterLoad(const zm_store_context& ctx) {
    if (!ZmFigure::AfterLoad(ctx)) return false;
    // Every shown series must belong to the chart's data figure: the data
    // figure owns them, so any other would be freed under the chart.
    for (ZpStatisticsData* s : series_)
        if (s && (!data_ || !data_->HasSeries(s))) return false;
    if (!data_) return true;
    // A private data figure is in no drawing, so its after-load step is passed on from here.
    if (owns_data_) return data_->AfterLoad(ctx);
    // A data figure that is no member of the read drawing stays with the
    // chart (it reads as carried until its own after-load step, if any).
    data_->SetCarried(true);
    return true;
}

// Cuts the links without deleting anything. A carried copy has its own contents released too,
// which also makes other charts that share it forget it; a data figure in the drawing only loses
// this chart from its lists.
void ZmStatisticsGraph::release_owned() {
    if (data_) {
        data_->RemoveGraph(this);
        if (data_->IsCarried()) {
            data_->SetCarried(false);
            data_->release_owned();
        }
    }
    data_ = nullptr;
    series_.clear();
}

void ZmStatisticsGraph::owned_objects(std::vector<arc_object*>& out) const {
    // Only a private data figure is reported; a carried copy makes itself known through adopted().
    if (owns_data_ && data_) out.push_back(data_);
}

ZmFigure* ZmStatisticsGraph::Clone(ZmObject*) {
    return dynamic_cast<ZmFigure*>(zm_factory().CloneObject(this));
}

// ---- the one-series sub-figure ----

void ZmStatisticsSingleDataGraph::Serialize(arc_archive& ar) {
    ZmFigure::Serialize(ar);
    if (ar.is_storing())
        ar.put_object(series_);
    else
        series_ = ar.get<ZpStatisticsData>(ZpStatisticsData::klass);
}

// ---- the statistic label ----

ZmStatisticsNumericString::ZmStatisticsNumericString() {
    // The label reports the type id of the plain numeric string, although the factory creates it
    // under its own kFactoryId.
    type_id_ = ZmNumericString::kTypeId;
}

void ZmStatisticsNumericString::SetValue(const gdi_point& anchor, const ZpObservedValue& value) {
    value_.SetText(value.GetText());
    SetPosition(anchor);
}

uint16_t ZmStatisticsNumericString::CharacterIdOf(char c) {
    // '0' is 48 and gives 150, '9' gives 159, directly below the point's 160.
    if (c >= '0' && c <= '9') return uint16_t(c + 102);
    switch (c) {
        case '.': return 160;
        case '+': return 180;
        case '-': return 181;
        default: return 400;
    }
}

void ZmStatisticsNumericString::BuildText() {
    // The base class sets up the box and the insertion part that are fetched next, so it has to
    // run first.
    ZmNumericString::BuildText();
    CEPart* before = GetInsertionPart();
    auto* box = TopBox();
    if (!before || !box) return;
    for (char ch : value_.GetText()) {
        // The entry of the character's table code: the digits and the point
        // in the roman face, the signs in the symbol face with its glyph. The
        // entry of the same number as an id would be a symbol of the symbol
        // face, which has no digits: the screen showed empty boxes.
        const formula_char* r = FindFormulaChar(CharacterIdOf(ch));
        if (!r) r = GetDefaultFormulaChar();
        if (!r) continue;
        // The typed character itself is used for the fallback entry, or when the glyph number does
        // not fit into one byte. The e in 1e5, for instance, has id 400.
        const char byte = r->code == 400 || r->glyph <= 0 || r->glyph > 255 ? ch : char(r->glyph);
        int italic = r->italic, bold = r->bold;
        std::string face = ResolveFormulaFace(*r, uint8_t(byte), italic, bold);
        CEAttributeRef a = CECharacterAttributeManager::GetInstance().MakeAttribute(face, 105, bold, italic);
        auto* c = static_cast<CECharacter*>(CreateCharacterPart(r->code));
        c->SetCharacter(std::string_view(&byte, 1), a);
        // The insertion part stays the same, so each character lands after the previous one and
        // the text keeps its order.
        box->InsertBefore(before, c);
    }
}

// ---- shared by the charts ----

static void class_serialize(arc_archive& ar, ZmClassInterval& c) {
    c.lower.serialize(ar);
    c.upper.serialize(ar);
    c.frequency.serialize(ar);
    c.classMark.serialize(ar);
    c.relativeFrequency.serialize(ar);
}

void zm_class_list(arc_archive& ar, std::vector<ZmClassInterval>& list, size_t limit) {
    if (ar.is_storing()) {
        ar.put_count(uint32_t(list.size()));
        for (ZmClassInterval& c : list)
            class_serialize(ar, c);
        return;
    }
    // A class is five values of at least nine bytes each.
    uint32_t n = ar.get_count(45);
    // The count comes from the archive, so it is checked before a list of that size is allocated.
    if (n > limit) ar.fail(arc_fault::bad_data, "Too many classes");
    std::vector<ZmClassInterval> fresh(n);
    for (ZmClassInterval& c : fresh)
        class_serialize(ar, c);
    // The old list is replaced only after all classes have been read.
    list = std::move(fresh);
}

// Moves (x, y) to the origin, scales, and moves back, so that point keeps its place. Only the two
// diagonal entries of defaults are used. With a factor of 2 about x = 100, 130 becomes 30, then
// 60, then 160.
ZpMatrix zm_scaled_about(const ZpMatrix& m, const ZpMatrix& defaults, int32_t x, int32_t y) {
    ZpMatrix t = ZpMath::Multiply(m, ZpMath::TranslationMatrix(-x, -y));
    t = ZpMath::Multiply(t, ZpMath::ScalingMatrix(float(defaults.m[0][0]), float(defaults.m[1][1])));
    return ZpMath::Multiply(t, ZpMath::TranslationMatrix(x, y));
}

int32_t zm_statistics_coordinate(double v) {
    if (!std::isfinite(v)) return 0;
    // Clamped before the cast, because converting a double outside the int32_t range is undefined.
    // Fractions are cut towards zero: -2.7 gives -2.
    return int32_t(std::clamp(std::trunc(v), -double(kZmMaxStoredCoordinate), double(kZmMaxStoredCoordinate)));
}

// Returns the first match, or null when no series has the id; empty entries are passed over.
ZpStatisticsData* zm_series_with_id(const ZmStatisticsData& data, const ZpStatisticsData& s) {
    for (ZpStatisticsData* t : data.series)
        if (t && t->GetId() == s.GetId()) return t;
    return nullptr;
}

// Takes over the name and the value texts but not the id of s. The data figure owns the copy; the
// returned pointer only refers to it.
ZpStatisticsData* zm_copy_series_into(ZmStatisticsData& data, const ZpStatisticsData& s) {
    auto copy = std::make_unique<ZpStatisticsData>();
    copy->SetName(s.GetName());
    std::vector<std::string> texts;
    s.GetValueTexts(texts);
    copy->SetValues(texts);
    return data.AddSeries(std::move(copy));
}

ZmStatisticsNumericString* zm_create_value_string(const ZpObservedValue& v) {
    auto* label =
        dynamic_cast<ZmStatisticsNumericString*>(zm_factory().CreateFigure(ZmStatisticsNumericString::kFactoryId));
    // The label is placed at the origin, so the caller has to position it. The result is null if
    // the factory gives no such label.
    if (label) label->SetValue({0, 0}, v);
    return label;
}
