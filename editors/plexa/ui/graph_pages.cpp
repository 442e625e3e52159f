/*
 * Edits the look of the graph held by the current graph tool: one page for its lines and one for a
 * point graph, which is kind 9. When the controller changes, a page takes the group from the tool,
 * loads its controls from the function and shows a preview of the formula, or returns 0 if the
 * graph is not its kind. A change by the user goes the other way: the controls are read together,
 * written to the function, and the function is updated. Flags set during loading keep half-filled
 * controls from being written back. Both pages share the preview and the two buttons on top.
 */
#include "editors/plexa/ui/graph_pages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "editors/figure/figure_database.h"
#include "editors/figure/figure_numeric_string.h"
#include "editors/figure/graphs/function_graph.h"
#include "editors/figure/graphs/function_group.h"
#include "editors/figure/graphs/function_point.h"
#include "editors/plexa/graph_changes.h"
#include "editors/plexa/ui/child_view.h"
#include "editors/plexa/ui/list_boxes.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/graph_edit_tools.h"
#include "editors/tools/graph_tools.h"
#include "editors/plexa/ui/ui_text.h"

namespace {

// The items keep the order given. Later code works with the index of the current item, so that
// order has to agree with the functions that turn an index into a style or width and back.
QComboBox* graph_list_of(QWidget* parent, int id, const std::vector<const char*>& items) {
    auto* c = new QComboBox(parent);
    ZvUncloseableDialog::SetControlId(c, id);
    for (const char* i : items)
        c->addItem(qs(i));
    return c;
}

// The axis is looked up at each use and not stored, so it follows the selection.
ZmAxis* first_axis() {
    return zc_selected_axis();
}

}  // namespace

// ---- the graph page ----

ZvDrawGraphDialog::ZvDrawGraphDialog(int template_id) : ZvPropertyDialog(template_id) {}

ZvDrawGraphDialog::~ZvDrawGraphDialog() {
    // The preview points to the formula deleted next, so it is emptied first. The preview itself
    // is a child widget and goes later with its parent.
    if (preview_) preview_->SetObject(nullptr);
    delete shown_;
}

// Null while the current tool is not one that edits a graph line.
ZmFunctionGroup* ZvDrawGraphDialog::Group() const {
    return tool_ ? tool_->Group() : nullptr;
}

QVBoxLayout* ZvDrawGraphDialog::BuildCommon() {
    preview_ = new ZvChildView(this);
    preview_->render_mode = kZvDrawPicture;
    preview_->setGeometry(0, 0, 160, 100);
    preview_->SetViewScale(GetSingleLineListScale());
    list_button_ = new QPushButton(qs("ｸﾞﾗﾌ一覧"), this);
    SetControlId(list_button_, 2559);
    change_button_ = new QPushButton(qs("関数変更"), this);
    SetControlId(change_button_, 2558);
    connect(list_button_, &QPushButton::clicked, this, [this] { GoToGraphList(); });
    connect(change_button_, &QPushButton::clicked, this, [this] { ChangeFunction(); });
    // Becomes the layout of the page itself, so this runs once per page. It is returned for the
    // page to add its own controls below the buttons.
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(2, 2, 2, 2);
    preview_->setMinimumSize(160, 100);
    top->addWidget(preview_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(list_button_);
    buttons->addWidget(change_button_);
    top->addLayout(buttons);
    return top;
}

bool ZvDrawGraphDialog::OnInitDialog() {
    QVBoxLayout* top = BuildCommon();
    // Builds one box of line settings and stores the new widgets in the members through the
    // reference parameters. A null "shown" means the box has no check box.
    auto line_group = [&](const char* title, ZvComboBox*& colour, int colour_id, QComboBox*& style, int style_id,
                          QComboBox*& width, int width_id, QCheckBox** shown) {
        auto* box = new QGroupBox(qs(title), this);
        auto* g = new QGridLayout(box);
        // Counts on only if the check box is there: the colour stands in row 0 of the first box
        // and in row 1 of the second.
        int row = 0;
        if (shown) {
            *shown = new QCheckBox(qs("表示"), box);
            SetControlId(*shown, 2560);
            g->addWidget(*shown, row++, 0, 1, 2);
            // clicked comes from the user, not from setChecked, so loading the page does not
            // trigger it.
            connect(*shown, &QCheckBox::clicked, this, [this](bool) { Apply(); });
        }
        colour = new ZvComboBox(box);
        SetControlId(colour, colour_id);
        style = graph_list_of(box, style_id, graph_style_items());
        width = graph_list_of(box, width_id, graph_width_items());
        g->addWidget(new QLabel(qs("色"), box), row, 0);
        g->addWidget(colour, row++, 1);
        g->addWidget(new QLabel(qs("実線/点線"), box), row, 0);
        g->addWidget(style, row++, 1);
        g->addWidget(new QLabel(qs("太さ"), box), row, 0);
        g->addWidget(width, row++, 1);
        // activated likewise reports a choice by the user, not a call of setCurrentIndex.
        for (QComboBox* c : {static_cast<QComboBox*>(colour), style, width})
            connect(c, &QComboBox::activated, this, [this](int) { Apply(); });
        top->addWidget(box);
    };
    line_group("定義域内", inside_colour_, 1002, inside_style_, 1006, inside_width_, 1003, nullptr);
    line_group("定義域外", outside_colour_, 1004, outside_style_, 1008, outside_width_, 1009, &outside_shown_);
    formula_button_ = new QPushButton(qs("式を表示"), this);
    SetControlId(formula_button_, 2561);
    connect(formula_button_, &QPushButton::clicked, this, [this] { PlaceFormula(); });
    top->addWidget(formula_button_);
    return true;
}

void ZvDrawGraphDialog::RenewPreview() {
    ZmFunctionGroup* g = Group();
    if (!preview_) return;
    // The order matters: the preview lets go of the old formula before it is deleted, and then
    // gets the new one.
    preview_->SetObject(nullptr);
    delete shown_;
    // The combined formula belongs to this page, which deletes it here at the next renewal or in
    // the destructor. Without a group the preview stays empty.
    shown_ = g ? g->CombineNumericStrings(g->kind) : nullptr;
    preview_->SetObject(shown_);
    preview_->InvalidateAll();
    preview_->viewport()->update();
}

int ZvDrawGraphDialog::OnControllerChanged(ZcController* controller) {
    tool_ = dynamic_cast<ZcEditGraphLineController*>(controller);
    ZmFunctionGroup* g = Group();
    // Kind 9 is a point and is left to the point page.
    if (!g || g->kind == 9) return 0;
    ZmFunction* f = g->GetFunction(g->kind);
    if (!f) return 0;
    Load(graph_read_record(*f), g->kind);
    RenewPreview();
    return 1;
}

graph_line_controls ZvDrawGraphDialog::Controls() const {
    graph_line_controls c;
    c.outside_shown = outside_shown_->isChecked() ? 1 : 0;
    // For the colours both the index and the colour value are taken, and graph_record_of_controls
    // gets the two together.
    c.inside_colour = inside_colour_->currentIndex();
    c.outside_colour = outside_colour_->currentIndex();
    c.inside_colour_value = inside_colour_->GetSelectedColor();
    c.outside_colour_value = outside_colour_->GetSelectedColor();
    c.inside_style = inside_style_->currentIndex();
    c.outside_style = outside_style_->currentIndex();
    c.inside_width = inside_width_->currentIndex();
    c.outside_width = outside_width_->currentIndex();
    return c;
}

void ZvDrawGraphDialog::Load(const graph_line_record& r, int kind) {
    // Apply returns at once while this is set. Otherwise a write in the middle of loading would
    // mix new values with those of the graph shown before.
    loading_ = true;
    graph_line_controls c;
    graph_controls_of_record(r, c);
    outside_shown_->setChecked(c.outside_shown != 0);
    inside_colour_->setCurrentIndex(c.inside_colour);
    outside_colour_->setCurrentIndex(c.outside_colour);
    inside_style_->setCurrentIndex(c.inside_style);
    outside_style_->setCurrentIndex(c.outside_style);
    inside_width_->setCurrentIndex(c.inside_width);
    outside_width_->setCurrentIndex(c.outside_width);
    // The kind decides what can be set. The controls are filled in either case and merely greyed.
    const graph_line_enabling e = graph_enabling_of_kind(kind);
    for (QWidget* w : {static_cast<QWidget*>(outside_shown_), static_cast<QWidget*>(outside_colour_),
                       static_cast<QWidget*>(outside_style_), static_cast<QWidget*>(outside_width_)})
        w->setEnabled(e.outside);
    inside_style_->setEnabled(e.inside_style);
    loading_ = false;
}

// Writes the whole record, not just the control that changed, to the function of the group's
// current kind.
void ZvDrawGraphDialog::Apply() {
    ZmFunctionGroup* g = Group();
    if (loading_ || !g) return;
    ZmFunction* f = g->GetFunction(g->kind);
    if (!f) return;
    graph_write_record(*f, graph_record_of_controls(Controls()));
    f->Update();
}

void ZvDrawGraphDialog::GoToGraphList() {
    ZcControllerManager* tools = ZcControllerManager::GetInstance();
    // If the table has no graph-list tool, the current tool stays.
    if (ZcController* list = tools->GetControllerTable()->GetController(kZcGraphListTool)) tools->SetController(list);
}

void ZvDrawGraphDialog::ChangeFunction() {
    ZmFunctionGroup* g = Group();
    if (!g) return;
    plexa_change_graph(g, first_axis());
    // Renewed whatever the answer was, since the change may have given the group other formula
    // strings.
    RenewPreview();
}

void ZvDrawGraphDialog::PlaceFormula() {
    ZmFunctionGroup* g = Group();
    if (g) plexa_place_graph_formula(g, g->kind, first_axis());
}

// ---- the point page ----

bool ZvDrawGraphPointDialog::OnInitDialog() {
    // The base OnInitDialog is not called, so the line page's own controls do not exist here.
    // Load, Controls and Apply rely on them and are not for this page.
    QVBoxLayout* top = BuildCommon();
    auto* grid = new QGridLayout;
    point_style_ = new ZvPointSizeComboBox(this);
    SetControlId(point_style_, 3007);
    point_style_->Fill();
    point_colour_ = new ZvComboBox(this);
    SetControlId(point_colour_, 3008);
    line_colour_ = new ZvComboBox(this);
    SetControlId(line_colour_, 1002);
    line_style_ = graph_list_of(this, 1006, graph_style_items());
    line_width_ = graph_list_of(this, 1003, graph_width_items());
    int row = 0;
    // Pairs a label with its control, so that both land in the same row of the grid.
    for (auto [label, w] : {std::pair<const char*, QWidget*>{"点の種類", point_style_}, {"点の色", point_colour_},
                            {"色", line_colour_}, {"実線/点線", line_style_}, {"太さ", line_width_}}) {
        grid->addWidget(new QLabel(qs(label), this), row, 0);
        grid->addWidget(w, row++, 1);
    }
    top->addLayout(grid);
    // Makes a check box below the grid, ties it to ApplyPoint and returns it for the member that
    // keeps it.
    auto check = [&](const char* text, int id) {
        auto* c = new QCheckBox(qs(text), this);
        SetControlId(c, id);
        top->addWidget(c);
        connect(c, &QCheckBox::clicked, this, [this](bool) { ApplyPoint(); });
        return c;
    };
    x_guide_ = check("X軸への垂線", 3009);
    // An id names a control only within its page: 2560 is the check box for the lines outside the
    // domain on the line page.
    y_guide_ = check("Y軸への垂線", 2560);
    x_label_ = check("X軸に表示", 3010);
    y_label_ = check("Y軸に表示", 2562);
    for (QComboBox* c : {static_cast<QComboBox*>(point_style_), static_cast<QComboBox*>(point_colour_),
                         static_cast<QComboBox*>(line_colour_), line_style_, line_width_})
        connect(c, &QComboBox::activated, this, [this](int) { ApplyPoint(); });
    auto* coordinates = new QPushButton(qs("座標を表示"), this);
    SetControlId(coordinates, 3012);
    auto* name = new QPushButton(qs("点の名称を表示"), this);
    SetControlId(name, 3013);
    connect(coordinates, &QPushButton::clicked, this, [this] { PlaceCoordinates(); });
    connect(name, &QPushButton::clicked, this, [this] { PlacePointName(); });
    top->addWidget(coordinates);
    top->addWidget(name);
    return true;
}

int ZvDrawGraphPointDialog::OnControllerChanged(ZcController* controller) {
    tool_ = dynamic_cast<ZcEditGraphLineController*>(controller);
    ZmFunctionGroup* g = Group();
    // point_ is set anew at each controller change and becomes null for any kind but 9, which also
    // turns ApplyPoint off.
    point_ = g && g->kind == 9 ? dynamic_cast<ZmFunctionPoint*>(g->GetFunction(9)) : nullptr;
    if (!point_) return 0;
    // Keeps ApplyPoint from writing while some controls still show the previous point.
    loading_point_ = true;
    point_style_->SelectKey(point_->GetPointStyle());
    point_colour_->SelectColor(point_->GetPointColour());
    // Starts at 0, as width and style do below, so the control gets a defined value even if the
    // getter leaves it alone.
    gdi_color colour = 0;
    point_->GetLineColor(colour);
    line_colour_->SelectColor(colour);
    int32_t width = 0;
    point_->GetLineWidth(width);
    // Width and style are turned into item numbers here; ApplyPoint turns them back with
    // graph_item_width and graph_item_style.
    line_width_->setCurrentIndex(graph_width_item(width));
    int style = 0;
    point_->GetLineStyle(style);
    line_style_->setCurrentIndex(graph_style_item(style));
    x_guide_->setChecked(point_->GetShowXGuide());
    y_guide_->setChecked(point_->GetShowYGuide());
    x_label_->setChecked(point_->GetShowXLabel());
    y_label_->setChecked(point_->GetShowYLabel());
    loading_point_ = false;
    RenewPreview();
    return 1;
}

void ZvDrawGraphPointDialog::ApplyPoint() {
    if (loading_point_ || !point_) return;
    // Read before the setters run, because afterwards a label just switched off could not be
    // noticed. If the X label goes from on to off with Y off, this is true and the later value
    // false, so the axis is updated and the old value disappears. With both labels off before and
    // after, the axis is left alone.
    const bool labels_before = point_->GetShowXLabel() || point_->GetShowYLabel();
    point_->SetPointStyle(point_style_->GetSelectedKey());
    point_->SetPointColour(point_colour_->GetSelectedColor());
    point_->SetLineColor(line_colour_->GetSelectedColor());
    point_->SetLineStyle(graph_item_style(line_style_->currentIndex()));
    point_->SetLineWidth(graph_item_width(line_width_->currentIndex()));
    point_->SetShowXGuide(x_guide_->isChecked());
    point_->SetShowYGuide(y_guide_->isChecked());
    point_->SetShowXLabel(x_label_->isChecked());
    point_->SetShowYLabel(y_label_->isChecked());
    // The point is brought up to date first, then the axis if it needs it.
    point_->Update();
    // The values shown on the axes are drawn by the axis.
    if (labels_before != (point_->GetShowXLabel() || point_->GetShowYLabel()) || x_label_->isChecked() ||
        y_label_->isChecked())
        if (ZmAxis* a = first_axis()) a->Update();
}

void ZvDrawGraphPointDialog::PlaceCoordinates() {
    ZmFunctionGroup* g = Group();
    // The same call as for a line's formula; the kind passed along is 9 here, the one this page
    // accepts.
    if (g) plexa_place_graph_formula(g, g->kind, first_axis());
}

void ZvDrawGraphPointDialog::PlacePointName() {
    plexa_place_point_name(Group(), first_axis());
}
