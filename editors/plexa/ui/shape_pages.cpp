/*
 * Holds the settings pages for the regular polygon, right-angled triangle and tangent tools. Each
 * page builds its widgets in OnInitDialog and keeps in tool_ the current controller if it is of
 * its kind, otherwise null, so a click doesn't reach a tool that is no longer current. The first
 * two pages only set up their tool; the tangent page also changes the selected figures. The int
 * results tell whether the page applies: 1 for yes, 0 for no.
 */
#include "editors/plexa/ui/shape_pages.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "editors/figure/shapes/shapes_tangent.h"
#include "editors/plexa/data_exchange.h"
#include "editors/plexa/tool_page_rules.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/polygon_controller.h"
#include "editors/tools/three_controller.h"
#include "editors/plexa/ui/ui_text.h"

namespace {

// Puts a captioned group into a new layout on the page and returns it without a layout of its own,
// for the caller to fill. A widget takes only one layout, so this is called once per page.
QGroupBox* shape_pages_page_box(QWidget* page, const char* caption) {
    auto* group = new QGroupBox(qs(caption), page);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(2, 2, 2, 2);
    column->addWidget(group);
    return group;
}

}  // namespace

// ---- 正多角形 ----

ZvDrawRegularPolygonDialog::ZvDrawRegularPolygonDialog(QWidget* parent) : ZvPropertyDialog(kTemplateId, parent) {}

bool ZvDrawRegularPolygonDialog::OnInitDialog() {
    QGroupBox* group = shape_pages_page_box(this, "設定");
    auto* row = new QHBoxLayout(group);
    edit_ = new QLineEdit(group);
    edit_->setReadOnly(true);
    edit_->setFixedWidth(32);
    SetControlId(edit_, 1052);
    spin_ = new QSpinBox(group);
    SetControlId(spin_, 1053);
    spin_->setRange(3, 12);
    // Set before the signals are connected, so the text field stays empty until the spin box moves
    // or OnControllerChanged rewrites it.
    spin_->setValue(5);
    spin_->setFixedWidth(18);
    // Only the arrows remain of the spin box; the number is shown in the read-only field beside
    // it.
    spin_->findChild<QLineEdit*>()->hide();
    row->addWidget(new QLabel(qs("正"), group));
    row->addWidget(edit_);
    row->addWidget(spin_);
    row->addWidget(new QLabel(qs("多角形"), group));
    row->addStretch();
    // A change passes along a chain: stepping from 5 to 6 sets the text to "6", and the changed
    // text makes OnEditChanged give the tool 6 vertices.
    connect(spin_, &QSpinBox::valueChanged, this, [this](int v) { edit_->setText(QString::number(v)); });
    connect(edit_, &QLineEdit::textChanged, this, [this] { OnEditChanged(); });
    adjustSize();
    return true;
}

int ZvDrawRegularPolygonDialog::OnControllerChanged(ZcController* controller) {
    auto* tool = dynamic_cast<ZcDrawRegularPolygonController*>(controller);
    // A right-angled triangle controller is turned away even when it passes the first cast; it has
    // its own page.
    if (!tool || dynamic_cast<ZcDrawRightAngledTriangleController*>(controller)) {
        tool_ = nullptr;
        return 0;
    }
    tool_ = tool;
    // The tool is kept even before the widgets exist, and the page still answers that it applies.
    if (!edit_) return 1;
    const zv_field_value v = zv_polygon_vertices(edit_->text().toStdString());
    if (v.rewrite) edit_->setText(QString::fromStdString(*v.rewrite));
    // The page's number goes to the new tool, not the other way round, so the count shown carries
    // over when the tool is chosen again.
    tool_->SetVertexCount(v.value);
    // Without the blocker, the spin box would answer setValue by writing the text field again.
    const QSignalBlocker quiet(spin_);
    spin_->setValue(v.value);
    return 1;
}

void ZvDrawRegularPolygonDialog::OnEditChanged() {
    if (tool_) tool_->SetVertexCount(zv_atoi(edit_->text().toStdString()));
}

// ---- 直角三角形の比 ----

ZvDrawRightAngledTriangleDialog::ZvDrawRightAngledTriangleDialog(QWidget* parent)
    : ZvPropertyDialog(kTemplateId, parent) {}

bool ZvDrawRightAngledTriangleDialog::OnInitDialog() {
    buttons_.Make(shape_pages_page_box(this, "直角三角形の比"), {2920, 2921, 2922, 2923}, 2);
    buttons_.SetIcons({610, 611, 612, 613});
    const char* tips[] = {"1:1:√2", "1:√3:2", "3:4:5", "5:12:13"};
    // Button ids and kinds run in step: 2920 + i stands for kind i, so a click on 2922 gives kind
    // 2, the 3:4:5 triangle. i is captured by value because the clicks come after the loop has
    // ended.
    for (int i = 0; i < 4; ++i) {
        buttons_.Button(2920 + i)->setToolTip(qs(tips[i]));
        connect(buttons_.Button(2920 + i), &QAbstractButton::clicked, this, [this, i] { OnChoice(i); });
    }
    value_ = 0;
    buttons_.Check(2920);
    adjustSize();
    return true;
}

int ZvDrawRightAngledTriangleDialog::OnControllerChanged(ZcController* controller) {
    tool_ = dynamic_cast<ZcDrawRightAngledTriangleController*>(controller);
    if (!tool_) return 0;
    // Here the tool's own kind decides what is shown. It must lie within 0 to 3 to meet a button:
    // kind 3 checks 2923, the 5:12:13 triangle.
    value_ = tool_->GetKind();
    buttons_.Check(2920 + value_);
    return 1;
}

void ZvDrawRightAngledTriangleDialog::OnChoice(int value) {
    value_ = value;
    if (tool_) tool_->SetKind(value);
}

// ---- 表示設定 ----

ZvDrawTangentDialog::ZvDrawTangentDialog(QWidget* parent) : ZvPropertyDialog(kTemplateId, parent) {}

bool ZvDrawTangentDialog::OnInitDialog() {
    QGroupBox* group = shape_pages_page_box(this, "表示設定");
    auto* column = new QVBoxLayout(group);
    triangle_ = new QCheckBox(qs("三角形を表示"), group);
    symbol_ = new QCheckBox(qs("記号表示"), group);
    SetControlId(triangle_, 2502);
    SetControlId(symbol_, 2618);
    column->addWidget(triangle_);
    column->addWidget(symbol_);
    // clicked is sent only for the user's clicks, not for setChecked, so showing a selection's
    // state doesn't write it back to the figures.
    connect(triangle_, &QCheckBox::clicked, this, [this] { OnTriangleClicked(); });
    connect(symbol_, &QCheckBox::clicked, this, [this] { OnSymbolClicked(); });
    adjustSize();
    return true;
}

int ZvDrawTangentDialog::OnControllerChanged(ZcController* controller) {
    tool_ = dynamic_cast<ZcTangentController*>(controller);
    if (!ZpSingleton<ZcControllerManager>::Exists()) return 0;
    // The answer comes from the selection alone: with the tangent tool active but no tangent
    // selected it is 0, though tool_ is set.
    return OnSelectionChanged(ZcControllerManager::GetInstance()->GetSelection()->GetContainer());
}

// Accepts a selection only if every figure in it is exactly a tangent. Two tangents and one other
// figure leave figures_ empty and give 0, so a click can't change part of a mixed selection.
int ZvDrawTangentDialog::OnSelectionChanged(ZmGroup* selection) {
    figures_.clear();
    for (ZmObject* o : zv_selected_figures(selection)) {
        auto* t = dynamic_cast<ZmTangent*>(o);
        if (!t || o->GetTypeId() != ZmTangent::kTypeId) {
            figures_.clear();
            return 0;
        }
        figures_.push_back(t);
    }
    if (figures_.empty()) return 0;
    // The first tangent stands for all of them; if they differ, the boxes show its state, and a
    // click then gives every one the same value.
    ZmTangent* first = figures_.front();
    if (triangle_) {
        triangle_->setChecked(first->IsTriangleVisible() != 0);
        symbol_->setChecked(first->IsSymbolVisible() != 0);
        // An inscribed or circumscribed circle shows no symbol.
        symbol_->setEnabled(first->CircleKind() == ZmTangent::kNoCircle);
    }
    return 1;
}

void ZvDrawTangentDialog::OnTriangleClicked() {
    const int on = triangle_->isChecked() ? 1 : 0;
    // While the tangent tool is active, the click also sets the controller's default; the selected
    // figures change either way.
    if (tool_) ZcTangentController::SetTriangleVisibleDefault(on);
    for (ZmTangent* t : figures_)
        t->SetTriangleVisible(on);
}

void ZvDrawTangentDialog::OnSymbolClicked() {
    const int on = symbol_->isChecked() ? 1 : 0;
    if (tool_) ZcTangentController::SetSymbolVisibleDefault(on);
    for (ZmTangent* t : figures_)
        t->SetSymbolVisible(on);
}
