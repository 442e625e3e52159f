/*
 * Keeps the list of an axis's graphs in step with the axis and turns its buttons into calls of the
 * graph tools and the graph dialog. Control enters through OnControllerChanged: if the new
 * controller is the graph-list tool, the axis is taken from it and the rows are built, measured
 * and followed by the buttons. Adding, changing and deleting alter the axis first and then repeat
 * those steps, because both the row size and the enabled buttons are derived from the rows and the
 * axis. Tool, axis and groups are held by plain pointer, not owned, so they are tested before use.
 */
#include "editors/plexa/ui/graph_list_page.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include "editors/figure/figure_database.h"
#include "editors/figure/figure_numeric_string.h"
#include "editors/figure/figure_factory.h"
#include "editors/figure/graphs/function_group.h"
#include "editors/figure/graphs/function_string.h"
#include "editors/figureui/view_manager.h"
#include "editors/plexa/graph_changes.h"
#include "editors/plexa/graph_page_rules.h"
#include "editors/plexa/ui/child_view.h"
#include "editors/plexa/ui/list_ctrl.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/editor_messages.h"
#include "editors/tools/graph_tools.h"
#include "editors/plexa/ui/ui_text.h"

namespace {

// Lower limit of the column width in pixels, the same value the member starts with.
constexpr int kMinColumn = 159;

// Dots per inch of the primary screen, or 96 when there is none. Pixels and 0.01 mm are converted
// with it in both directions: at 96 dpi, 96 px are 2540 units.
double dpi() {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->logicalDotsPerInchY() : 96.0;
}

}  // namespace

ZvDrawFunctionListDialog::ZvDrawFunctionListDialog() : ZvPropertyDialog(kTemplate) {}

ZvDrawFunctionListDialog::~ZvDrawFunctionListDialog() {
    // Matches AddWindowReceiver in OnInitDialog; without it window events would still be sent to a
    // destroyed page.
    ZvViewManager::GetInstance()->RemoveWindowReceiver(this);
}

bool ZvDrawFunctionListDialog::OnInitDialog() {
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(2, 2, 2, 2);
    list_ = new ZvListCtrl(this);
    list_->SetSingleLineScale(GetSingleLineScale());
    SetControlId(list_, 2578);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setMinimumHeight(160);
    top->addWidget(list_);
    connect(list_, &QListWidget::currentRowChanged, this, [this](int) { UpdateButtons(); });
    auto* grid = new QGridLayout;
    const std::pair<int, const char*> buttons[] = {{2555, "追加"},       {2556, "変更"},     {2557, "削除"},
                                                   {2558, "ｸﾞﾗﾌﾌﾟﾛﾊﾟﾃｨ"}, {2611, "座標書式"}, {2561, "式を表示"},
                                                   {3012, "座標を表示"}, {3013, "点の名称を表示"}};
    int i = 0;
    for (auto [id, text] : buttons) {
        auto* b = new QPushButton(qs(text), this);
        SetControlId(b, id);
        buttons_[id] = b;
        // Two columns, filled row by row: the sixth button, i = 5, lands in row 2, column 1.
        grid->addWidget(b, i / 2, i % 2);
        ++i;
    }
    top->addLayout(grid);
    connect(buttons_[2555], &QPushButton::clicked, this, [this] { AddGraph(nullptr, 0); });
    connect(buttons_[2556], &QPushButton::clicked, this, [this] { ChangeGraph(nullptr); });
    connect(buttons_[2557], &QPushButton::clicked, this, [this] { DeleteGraph(); });
    connect(buttons_[2558], &QPushButton::clicked, this, [this] { GraphProperties(); });
    connect(buttons_[2611], &QPushButton::clicked, this, [this] { BackToAxis(); });
    // The formula and the coordinates button share one slot, since the group's kind is passed on
    // with the call.
    connect(buttons_[2561], &QPushButton::clicked, this, [this] { PlaceFormula(); });
    connect(buttons_[3012], &QPushButton::clicked, this, [this] { PlaceFormula(); });
    connect(buttons_[3013], &QPushButton::clicked, this, [this] { PlacePointName(); });
    // Registered after the buttons exist, because an event leads to UpdateButtons, which looks
    // them up in the map.
    ZvViewManager::GetInstance()->AddWindowReceiver(this);
    UpdateButtons();
    return true;
}

QPushButton* ZvDrawFunctionListDialog::Button(int id) const {
    auto it = buttons_.find(id);
    return it == buttons_.end() ? nullptr : it->second;
}

ZmFunctionGroup* ZvDrawFunctionListDialog::SelectedGroup() const {
    return list_ ? list_->GroupAt(list_->currentRow()) : nullptr;
}

int ZvDrawFunctionListDialog::OnControllerChanged(ZcController* controller) {
    tool_ = dynamic_cast<ZcGraphListGraphController*>(controller);
    // For any other tool the rows stay as they are, but the null tool_ makes adding, changing,
    // deleting and the properties do nothing.
    if (!tool_) return 0;
    Rebuild();
    return 1;
}

void ZvDrawFunctionListDialog::ClearRows() {
    if (list_) list_->clear();
}

void ZvDrawFunctionListDialog::Rebuild() {
    ClearRows();
    axis_ = tool_ ? tool_->Axis() : nullptr;
    if (axis_)
        for (ZmFunctionGroup* g : axis_->GetFunctionGroups())
            AppendRow(g);
    // Has to follow the appending, since it measures the groups found in the list.
    Measure(0.75);
    UpdateButtons();
}

void ZvDrawFunctionListDialog::AppendRow(ZmFunctionGroup* g) {
    list_->AddGroup(g);
}

gdi_size ZvDrawFunctionListDialog::MeasureText(const std::string& text) const {
    if (text.empty()) return {0, 0};
    QFont font(qs("ＭＳ ゴシック"));
    font.setPointSizeF(9);
    const QFontMetrics m(font);
    const QString t = QString::fromStdString(text);
    // One average character is added to the width as room beside the text. At 96 dpi a total of 48
    // px becomes 48 * 2540 / 96 = 1270 units.
    const double px_w = m.horizontalAdvance(t) + m.averageCharWidth();
    const double px_h = m.height();
    return {int32_t(px_w * 2540 / dpi()), int32_t(px_h * 2540 / dpi())};
}

gdi_size ZvDrawFunctionListDialog::RowExtent(ZmFunctionGroup* g) const {
    gdi_size e{};
    if (g) graph_list_row_extent(*g, [this](const std::string& t) { return MeasureText(t); }, e);
    return e;
}

void ZvDrawFunctionListDialog::Measure(double factor) {
    gdi_size extent{};
    // One extent is handed through all rows, so it ends up covering the whole list, whereas
    // RowExtent starts afresh for one group.
    for (int i = 0; i < list_->count(); ++i)
        if (ZmFunctionGroup* g = list_->GroupAt(i))
            graph_list_row_extent(*g, [this](const std::string& t) { return MeasureText(t); }, extent);
    const double scale = factor * GetSingleLineScale();
    // Back from 0.01 mm to pixels, cut to whole ones. With a scale of 0.75 at 96 dpi, a height of
    // 635 gives 18 px, and the row size becomes 19.
    const int x = int(extent.cx * scale * dpi() / 2540);
    const int y = int(extent.cy * scale * dpi() / 2540);
    row_size_ = QSize(x + 1, y + 1);
    column_width_ = x > kMinColumn ? x : kMinColumn;
    // The list's font as tall as the tallest formula: its rows follow it.
    QFont font = list_->font();
    // A font's pixel size must be above zero.
    font.setPixelSize(std::max(1, row_size_.height()));
    list_->setFont(font);
    // The cap of 400 applies to the widget's minimum width; column_width_ keeps the full measure.
    list_->setMinimumWidth(std::min(column_width_, 400));
}

void ZvDrawFunctionListDialog::UpdateButtons() {
    // The page can be asked before OnInitDialog has made the list and the buttons.
    if (!list_) return;
    ZmObjectDatabase* db = ZmModelManager::GetObjectDatabase();
    // The axis may have left the drawing since the rows were built, so the database is asked about
    // the pointer before anything is read through it.
    if (!axis_ || !db || !db->Contains(axis_)) {
        // Without an axis only 追加 and 座標書式 stay.
        for (int id : {2556, 2557, 2558, 2561, 3012, 3013})
            buttons_[id]->setEnabled(false);
        return;
    }
    ZmFunctionGroup* g = SelectedGroup();
    // Kind 0 stands for no selected row.
    const graph_list_buttons b = graph_list_buttons_for(axis_->GetFunctionGroups().size(), g ? g->kind : 0);
    buttons_[2556]->setEnabled(b.change);
    buttons_[2557]->setEnabled(b.remove);
    buttons_[2558]->setEnabled(b.properties);
    buttons_[2561]->setEnabled(b.formula);
    buttons_[3012]->setEnabled(b.coordinates);
    buttons_[3013]->setEnabled(b.point_name);
}

// Shows the dialog again and again until the graph can be drawn or the dialog is cancelled. A null
// group means a new one is made. Cancelling releases the group, including one passed in by the
// caller.
void ZvDrawFunctionListDialog::AddGraph(ZmFunctionGroup* group, int reedit) {
    if (!tool_) return;
    for (;;) {
        if (!group) group = static_cast<ZmFunctionGroup*>(zm_factory().CreateFigure(ZmFunctionGroup::kTypeId));
        if (!group) return;
        // Members are created just once, so a second round shows the dialog with what was entered
        // before.
        if (group->GetMembers().empty()) group->CreateMembers(tool_->Axis());
        if (tool_->ShowListDialog(group, reedit) != 1) {
            zm_factory().ReleaseObject(group);
            return;
        }
        ZmAxis* axis = tool_->Axis();
        if (!axis) return;
        // 1 means the graph could be computed. Otherwise reedit is set and the same group goes
        // back to the dialog.
        if (group->UpdateFunction(axis) == 1) {
            // Attached before UpdateButtons, which counts the groups of the axis.
            zc_attach_graph(axis, group);
            axis_ = axis;
            AppendRow(group);
            Measure(1.5);
            UpdateButtons();
            // Comes last, because it moves on to the graph's properties and the page must be
            // finished by then.
            zc_edit_graph(group);
            return;
        }
        reedit = 1;
    }
}

void ZvDrawFunctionListDialog::ChangeGraph(ZmFunctionGroup* group) {
    if (!tool_) return;
    if (!group) group = SelectedGroup();
    if (!group || !tool_->Axis()) return;
    if (plexa_change_graph(group, tool_->Axis())) {
        // Rebuild clears the rows and with them the selection, so the row is noted first and set
        // again afterwards.
        const int row = list_->currentRow();
        Rebuild();
        list_->setCurrentRow(row);
        // Replaces the size that Rebuild measured with 0.75; the last measuring counts.
        Measure(1.5);
        UpdateButtons();
    }
}

void ZvDrawFunctionListDialog::DeleteGraph() {
    ZmFunctionGroup* g = SelectedGroup();
    if (!tool_ || !g || !axis_) return;
    if (zv_show_message(kZcMsgDeleteGraph, ZV_MB_OKCANCEL, ZV_MB_ICONQUESTION) != ZV_ID_OK) return;
    // From here on g is not used again; the rows are rebuilt from the groups the axis still has.
    zc_detach_graph(axis_, g);
    const int row = list_->currentRow();
    ClearRows();
    for (ZmFunctionGroup* other : axis_->GetFunctionGroups())
        AppendRow(other);
    Measure(0.75);
    // Moves to the row above the deleted one: after deleting row 2, row 1 is selected. After
    // deleting row 0 no row is chosen here.
    if (row > 0) list_->setCurrentRow(row - 1);
    UpdateButtons();
}

void ZvDrawFunctionListDialog::GraphProperties() {
    if (ZmFunctionGroup* g = SelectedGroup(); g && tool_) zc_edit_graph(g);
}

void ZvDrawFunctionListDialog::BackToAxis() {
    ZcControllerManager* tools = ZcControllerManager::GetInstance();
    // Read before SetNeutral, which may change the selection, and selected again after it.
    ZmObject* first = tools->GetSelection()->GetFirst();
    tools->SetNeutral();
    tools->GetSelection()->SelectOnly(first);
}

void ZvDrawFunctionListDialog::PlaceFormula() {
    if (ZmFunctionGroup* g = SelectedGroup()) plexa_place_graph_formula(g, g->kind, zc_selected_axis());
}

void ZvDrawFunctionListDialog::PlacePointName() {
    if (ZmFunctionGroup* g = SelectedGroup()) plexa_place_point_name(g, zc_selected_axis());
}
