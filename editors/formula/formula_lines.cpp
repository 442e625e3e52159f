/*
 * Links formula lines to the page, archives part of those links and works out the rectangle that
 * page coordinates start from. The Init methods only record pointers; the sizing methods of the
 * frame fill page and margin, which GetPrintableArea combines with further and offset. The link
 * from a container line to its frame line is not archived, so after loading it must be set again
 * before formula_frame_of finds an area.
 */
#include "editors/formula/formula_lines.h"

#include "editors/formula/formula_class_record.h"
#include "editors/formula/formula_store.h"
#include "editors/formula/formula_container.h"

FORMULA_CLASS_RECORD(CEContainerLine, nullptr, 100);
FORMULA_CLASS_RECORD(CELine, nullptr, 100);
FORMULA_CLASS_RECORD(CELayoutFrame, nullptr, 100);

namespace {

// One call serves both directions, so the order of fields in a serialize is the archive order for
// storing and loading alike.
template <class T>
void object_field(arc_archive& ar, T*& field, const arc_class& cls) {
    if (ar.is_storing())
        ar.put_object(field);
    else
        field = ar.get<T>(cls);
}

}  // namespace

void CEContainerLine::serialize(arc_archive& ar) {
    object_field(ar, container, CEContainer::klass);
    object_field(ar, first_part, CEPart::klass);
    object_field(ar, previous, CEContainerLine::klass);
    object_field(ar, next, CEContainerLine::klass);
    formula_coordinates(ar, &baseline.x, 2);
}

int CEContainerLine::Init(CEContainer* c, CEPart* first, CELine* frame) {
    container = c;
    first_part = first;
    frame_line = frame;
    return 1;
}

void CELine::serialize(arc_archive& ar) {
    object_field(ar, layout_frame, CELayoutFrame::klass);
    object_field(ar, previous, CELine::klass);
    object_field(ar, next, CELine::klass);
    formula_coordinates(ar, &offset.x, 2);
}

int CELine::Init(CELayoutFrame* frame, CEContainerLine* line) {
    layout_frame = frame;
    container_line = line;
    return 1;
}

void CELayoutFrame::serialize(arc_archive& ar) {
    ar.i32(paper);
    ar.i32(orientation);
    formula_coordinates(ar, &page.left, 4);
    // Elements 4 to 7 are further, 8 and 9 the offset; the loading branch copies back by the same
    // indexes.
    int32_t pairs[10] = {margin[0], margin[1], margin[2],  margin[3],  further[0],
                         further[1], further[2], further[3], offset.x, offset.y};
    for (int i = 0; i < 5; ++i)
        formula_coordinates(ar, &pairs[2 * i], 2);
    if (ar.is_loading()) {
        for (int i = 0; i < 4; ++i) {
            margin[i] = pairs[i];
            further[i] = pairs[4 + i];
        }
        offset = {pairs[8], pairs[9]};
    }
    object_field(ar, previous, CELayoutFrame::klass);
    object_field(ar, next, CELayoutFrame::klass);
}

void CELayoutFrame::ComputePage() {
    static const int32_t sizes[5][2] = {{14800, 21000}, {18200, 25700}, {21000, 29700}, {25000, 35300},
                                        {29700, 42000}};
    // An unknown paper leaves the page as it was. Paper 3 with orientation 2 takes 21000 by 29700
    // and swaps it to 29700 by 21000.
    if (paper < 1 || paper > 5) return;
    int32_t w = sizes[paper - 1][0], h = sizes[paper - 1][1];
    if (orientation != 1) std::swap(w, h);
    page = {0, 0, w, h};
}

// Grows the page outwards from the content, so with further and offset zero GetPrintableArea gives
// the content back: left 1000 with dx 200 makes page left 800, and 800 + 200 is 1000 again.
void CELayoutFrame::InitSymmetric(const gdi_rect& c, int32_t dx, int32_t dy) {
    page = {c.left - dx, c.top - dy, c.right + dx, c.bottom + dy};
    margin[0] = dx;
    margin[1] = dy;
    margin[2] = dx;
    margin[3] = dy;
}

void CELayoutFrame::InitMargins(const gdi_rect& c, int32_t l, int32_t t, int32_t r, int32_t b) {
    page = {c.left - l, c.top - t, c.right + r, c.bottom + b};
    margin[0] = l;
    margin[1] = t;
    margin[2] = r;
    margin[3] = b;
}

void CELayoutFrame::SetPaper(int size, int orient) {
    paper = size;
    orientation = orient;
    ComputePage();
}

void CELayoutFrame::SetOrientation(int orient) {
    orientation = orient;
    ComputePage();
}

// further[2] takes no part. The offset moves both edges of an axis alike, so it shifts the area
// without resizing it.
void CELayoutFrame::GetPrintableArea(gdi_rect& r) const {
    r.left = page.left + margin[0];
    r.top = page.top + margin[1] + further[1];
    r.right = page.right - margin[2] - further[0];
    r.bottom = page.bottom - margin[3] - further[3];
    r.left += offset.x;
    r.right += offset.x;
    r.top += offset.y;
    r.bottom += offset.y;
}

void formula_frame_of(const CEContainerLine* line, gdi_rect& area, gdi_point& frame_offset) {
    area = {};
    frame_offset = {};
    if (!line || !line->frame_line) return;
    frame_offset = line->frame_line->offset;
    if (line->frame_line->layout_frame) line->frame_line->layout_frame->GetPrintableArea(area);
}
