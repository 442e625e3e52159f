/*
 * Builds three property pages, for the hidden lines of solids, the fill of formula figures and the
 * arrow heads, and ties their controls to the selected figures. OnInitDialog creates the controls
 * and connects them. OnSelectionChanged then collects the targets, shows the first one's settings
 * and returns 1, or returns 0 when the page has nothing to work on. A choice by the user is
 * written to every target collected there. The targets are plain pointers, renewed at each
 * selection change, so the handlers rely on that call having come first.
 */
#include "editors/plexa/ui/attribute_pages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "editors/figure/figure_database.h"
#include "editors/figure/figure_draw.h"
#include "editors/figure/figure_group.h"
#include "editors/figure/figure_numeric_string.h"
#include "editors/figure/shapes/shapes_arrow.h"
#include "editors/figure/shapes/shapes_solid.h"
#include "editors/formula/input/numeric_string_controller.h"
#include "editors/formula/input/function_controller.h"
#include "editors/plexa/graph_page_rules.h"
#include "editors/plexa/ui/list_boxes.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/window_port.h"
#include "editors/tools/graph_edit_tools.h"
#include "editors/tools/graph_tools.h"
#include "editors/plexa/ui/ui_text.h"

namespace {

// A null selection gives an empty list, so the pages treat it like a selection without figures.
std::vector<ZmObject*> figures_of(ZmGroup* selection) {
    std::vector<ZmObject*> out;
    if (selection) out = selection->Children();
    return out;
}

QGridLayout* group_box(QWidget* page, const char* title) {
    auto* top = new QVBoxLayout(page);
    top->setContentsMargins(2, 2, 2, 2);
    auto* box = new QGroupBox(qs(title), page);
    top->addWidget(box);
    return new QGridLayout(box);
}

// The picture of a fill pattern: its ink black on white.
QIcon pattern_icon(int32_t id) {
    QImage image(32, 12, QImage::Format_RGB32);
    image.fill(Qt::white);
    gdi_brush brush;
    // Pattern 0 is solid fill and has no bitmap to look up. An id whose brush or bits cannot be
    // used leaves the icon white.
    if (id == 0) {
        image.fill(Qt::black);
    } else if (zp_pattern_brush(id, brush) && brush.pattern && brush.pattern->width > 0 &&
               brush.pattern->bits.size() >= size_t(brush.pattern->width) * size_t(brush.pattern->height)) {
        // Ink where a bit is clear.
        const gdi_pattern& p = *brush.pattern;
        // The modulo repeats the pattern across the 32 by 12 icon, so for an 8 by 8 pattern pixel
        // (9, 10) takes the bit at (1, 2).
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (!p.bits[size_t(y % p.height) * size_t(p.width) + size_t(x % p.width)])
                    image.setPixel(x, y, qRgb(0, 0, 0));
    }
    return QIcon(QPixmap::fromImage(image));
}

}  // namespace

// ---- the back lines of the solids ----

bool Zv3DAttribute::OnInitDialog() {
    QGridLayout* g = group_box(this, "裏側の線");
    colour_ = new ZvComboBox(this);
    SetControlId(colour_, 1002);
    width_ = new QComboBox(this);
    SetControlId(width_, 1003);
    for (const char* i : graph_width_items())
        width_->addItem(qs(i));
    style_ = new QComboBox(this);
    SetControlId(style_, 1006);
    for (const char* i : graph_style_items())
        style_->addItem(qs(i));
    g->addWidget(new QLabel(qs("色"), this), 0, 0);
    g->addWidget(colour_, 0, 1);
    g->addWidget(new QLabel(qs("太さ"), this), 1, 0);
    g->addWidget(width_, 1, 1);
    g->addWidget(new QLabel(qs("線種"), this), 2, 0);
    g->addWidget(style_, 2, 1);
    // Qt emits activated only when the user picks an item, not when code sets the index.
    // OnSelectionChanged can therefore fill the boxes without writing the first figure's settings
    // into the others.
    connect(colour_, &QComboBox::activated, this, [this](int) { OnColour(); });
    connect(width_, &QComboBox::activated, this, [this](int) { OnWidth(); });
    connect(style_, &QComboBox::activated, this, [this](int) { OnStyle(); });
    return true;
}

// Figures without hidden lines are passed over, so a mixed selection still works on the solids in
// it. The other two pages refuse such a mixture.
int Zv3DAttribute::OnSelectionChanged(ZmGroup* selection) {
    targets_.clear();
    // Both views of the object are kept: the attribute interface to change the lines, and the
    // figure to redraw it.
    for (ZmObject* o : figures_of(selection))
        if (auto* lines = dynamic_cast<Zm3DAttribute*>(o)) targets_.push_back({static_cast<ZmFigure*>(o), lines});
    if (targets_.empty()) return 0;
    const Zm3DAttribute* first = targets_[0].lines;
    colour_->SelectColor(first->GetHiddenLineColour());
    width_->setCurrentIndex(graph_width_item(first->GetHiddenLineWidth()));
    style_->setCurrentIndex(graph_style_item(first->GetHiddenLineStyle()));
    return 1;
}

// All targets are changed before this runs, so the view is invalidated once for the whole
// selection.
void Zv3DAttribute::Repaint() {
    for (const target& t : targets_)
        t.figure->Update();
    zc_window().invalidate_view();
}

void Zv3DAttribute::OnColour() {
    const gdi_color c = colour_->GetSelectedColor();
    for (const target& t : targets_)
        t.lines->SetHiddenLineColour(c);
    Repaint();
    // The choice also becomes the default of the class, besides changing the selected solids. The
    // style and width handlers do the same.
    Zm3DAttribute::SetDefaultHiddenLineColour(c);
}

void Zv3DAttribute::OnStyle() {
    const int32_t s = graph_item_style(style_->currentIndex());
    for (const target& t : targets_)
        t.lines->SetHiddenLineStyle(s);
    Repaint();
    Zm3DAttribute::SetDefaultHiddenLineStyle(s);
}

void Zv3DAttribute::OnWidth() {
    const int32_t w = graph_item_width(width_->currentIndex());
    for (const target& t : targets_)
        t.lines->SetHiddenLineWidth(w);
    Repaint();
    Zm3DAttribute::SetDefaultHiddenLineWidth(w);
}

// ---- the fill of formula figures ----

const std::vector<int32_t>& zv_fill_patterns() {
    // Built on first use and then shared: the solid fill 0 followed by ids 557 to 573, 18 entries
    // in all.
    static const std::vector<int32_t> p = [] {
        std::vector<int32_t> v{0};
        for (int32_t id = 557; id <= 573; ++id)
            v.push_back(id);
        return v;
    }();
    return p;
}

bool ZvFigurePropertyFill::OnInitDialog() {
    QGridLayout* g = group_box(this, "塗りつぶし");
    colour_ = new ZvComboBox(this);
    SetControlId(colour_, 1000);
    pattern_ = new QComboBox(this);
    SetControlId(pattern_, 1001);
    pattern_->setIconSize(QSize(32, 12));
    // The id is stored as the item's data, so reading and setting the pattern do not depend on its
    // place in the list.
    for (int32_t id : zv_fill_patterns())
        pattern_->addItem(pattern_icon(id), QString(), id);
    g->addWidget(new QLabel(qs("色:"), this), 0, 0);
    g->addWidget(colour_, 0, 1);
    g->addWidget(new QLabel(qs("パターン:"), this), 1, 0);
    g->addWidget(pattern_, 1, 1);
    connect(colour_, &QComboBox::activated, this, [this](int) { OnColour(); });
    connect(pattern_, &QComboBox::activated, this, [this](int) { OnPattern(); });
    return true;
}

int ZvFigurePropertyFill::OnControllerChanged(ZcController* controller) {
    // Not while the formula itself is edited.
    auto* editing = dynamic_cast<ZcEditNumericStringController*>(controller);
    // Editing a function is let through even where its controller is also a numeric string one.
    // Other formula editing returns 0 and leaves the targets as they were.
    if (editing && !dynamic_cast<ZcEditFunctionController*>(controller)) return 0;
    return OnSelectionChanged(ZcControllerManager::GetInstance()->GetSelection()->GetContainer());
}

int ZvFigurePropertyFill::OnSelectionChanged(ZmGroup* selection) {
    targets_.clear();
    for (ZmObject* o : figures_of(selection)) {
        // One figure of another type empties the list again, so a refused selection leaves no
        // targets that a handler could still change.
        if (o->GetTypeId() != ZmNumericString::kTypeId) {
            targets_.clear();
            return 0;
        }
        targets_.push_back(static_cast<ZmFigure*>(o));
    }
    if (targets_.empty()) return 0;
    gdi_color c = 0;
    targets_[0]->GetFillColor(c);
    colour_->SelectColor(c);
    int32_t pattern = 0;
    targets_[0]->GetFillPattern(pattern);
    // A pattern that is not in the list gives -1, and the box then keeps its earlier item instead
    // of going blank.
    const int i = pattern_->findData(pattern);
    if (i >= 0) pattern_->setCurrentIndex(i);
    return 1;
}

void ZvFigurePropertyFill::OnColour() {
    const gdi_color c = colour_->GetSelectedColor();
    for (ZmFigure* f : targets_) {
        f->SetFillColor(c);
        // Each figure is updated right after its change, and unlike the hidden-line page no
        // default is set.
        f->Update();
    }
}

void ZvFigurePropertyFill::OnPattern() {
    const int32_t p = pattern_->currentData().toInt();
    for (ZmFigure* f : targets_) {
        f->SetFillPattern(p);
        f->Update();
    }
}

// ---- arrow heads ----

bool ZvArrowProperty::OnInitDialog() {
    QGridLayout* g = group_box(this, "キャップのスタイル");
    const char* labels[4] = {"X軸始点:", "X軸終点:", "Y軸始点:", "Y軸終点:"};
    // ends_ decides how many boxes there are, and with four labels it must not exceed 4. The end
    // number is also the grid row and the offset from control id 2609, and the lambda captures it
    // by value because the loop variable is gone when the signal arrives.
    for (int end = 0; end < ends_; ++end) {
        auto* c = new ZvArrowHeadComboBox(this);
        SetControlId(c, 2609 + end);
        heads_[size_t(end)] = c;
        g->addWidget(new QLabel(qs(labels[end]), this), end, 0);
        g->addWidget(c, end, 1);
        connect(c, &QComboBox::activated, this, [this, end](int) { OnHead(end); });
    }
    return true;
}

int ZvArrowProperty::OnControllerChanged(ZcController* controller) {
    // The graph and region tools draw no arrow heads of their own.
    if (dynamic_cast<ZcGraphController*>(controller) || dynamic_cast<ZcEditFunctionController*>(controller))
        return 0;
    ZcController* region = ZcControllerManager::GetInstance()->GetControllerTable()->GetController(100);
    // The null test matters: without it, no controller at all would match a table lookup that
    // returned null.
    if (controller && controller == region) return 0;
    return OnSelectionChanged(ZcControllerManager::GetInstance()->GetSelection()->GetContainer());
}

int ZvArrowProperty::OnSelectionChanged(ZmGroup* selection) {
    targets_.clear();
    for (ZmObject* o : figures_of(selection)) {
        auto* a = dynamic_cast<ZmArrowHeadBase*>(o);
        // Every figure must have as many arrow ends as the page has boxes, or one of the boxes
        // would have no end to set. A single misfit refuses the whole selection.
        if (!a || a->GetArrowHeadCount() != ends_) {
            targets_.clear();
            return 0;
        }
        targets_.push_back(a);
    }
    if (targets_.empty()) return 0;
    for (int end = 0; end < ends_; ++end) {
        ZvArrowHeadComboBox* c = heads_[size_t(end)];
        // Clearing and refilling changes the current index. The blocker keeps the box's signals
        // back until this pass of the loop ends.
        const QSignalBlocker block(c);
        c->clear();
        // The kinds on offer come from the first figure, so the list is rebuilt at each selection
        // change.
        for (int i = 0; i < targets_[0]->GetArrowKindCount(); ++i)
            c->AddKind(targets_[0]->GetArrowKindAt(i));
        const std::vector<int32_t>& kinds = targets_[0]->StoredKinds();
        // A figure may store fewer kinds than it has ends, and then no kind is selected here for
        // the rest.
        if (size_t(end) < kinds.size()) c->SelectKind(kinds[size_t(end)]);
    }
    // The selection can also change without passing through OnControllerChanged, so the graph and
    // function tools are tested again here. The targets are already filled by then and stay so.
    ZcController* now = ZcControllerManager::GetInstance()->GetCurrentController();
    if (dynamic_cast<ZcGraphController*>(now) || dynamic_cast<ZcEditFunctionController*>(now)) return 0;
    return 1;
}

void ZvArrowProperty::OnHead(int end) {
    const int kind = heads_[size_t(end)]->GetSelectedKind();
    for (ZmArrowHeadBase* a : targets_) {
        a->SetArrowType(end, kind);
        a->Update();
    }
    // The default is set through the first target, so there must be one. The loop above needs no
    // such test.
    if (!targets_.empty()) targets_[0]->SetDefaultArrowType(end, kind);
}
