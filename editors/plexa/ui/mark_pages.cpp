/*
 * Builds the option pages for the angle, equal-length and side mark tools, and applies a chosen
 * size or kind both to the tool and to the selected figures. Each page keeps a current tool and a
 * list of target figures. OnControllerChanged supplies the tool; OnSelectionChanged takes a
 * selection only if every figure in it suits the page, then fetches the matching tool from the
 * controller table. Both return 1 on acceptance and 0 on refusal. A tool may already be set when
 * OnInitDialog runs, and the starting choice is then pushed to it.
 */
#include "editors/plexa/ui/mark_pages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include "editors/figure/figure_group.h"
#include "editors/figure/shapes/shapes_angle.h"
#include "editors/figureui/ui/editor_icons.h"
#include "editors/formula/formula_root.h"
#include "editors/plexa/tool_page_rules.h"
#include "editors/tools/angle_controller.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/mark_controller.h"
#include "editors/plexa/ui/ui_text.h"

namespace {

// Looks a tool up by its code whether or not it is the current one. Callers cast the result to the
// class they need and refuse the selection when the cast gives null.
ZcController* table_tool(int code) {
    return ZcControllerManager::GetInstance()->GetControllerTable()->GetController(code);
}

// A group box holding the page's choice, the page's only child.
QGroupBox* page_group(QWidget* page, const char* caption) {
    auto* group = new QGroupBox(qs(caption), page);
    // The column becomes the page's own layout, and Qt accepts only one per widget, so call this
    // once per page. The side mark page stacks three groups and builds its column itself.
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(2, 2, 2, 2);
    column->addWidget(group);
    return group;
}

// An angle figure proper (type 9) carries its mark flag; side marks, also
// of type 9, have it clear.
bool is_angle_mark(ZmObject* o) {
    // The cast alone would also accept a type derived from ZmAngle, so the type id must match too.
    // A null object fails the cast and gives false.
    auto* a = dynamic_cast<ZmAngle*>(o);
    return a && o->GetTypeId() == ZmAngle::kTypeId && a->MarkOnly() != 0;
}

}  // namespace

// Collects the figures into a new list; a null selection gives an empty one, which the pages treat
// as nothing to edit. The pointers are borrowed, and each page replaces its list at the next
// selection change.
std::vector<ZmObject*> zv_selected_figures(ZmGroup* selection) {
    std::vector<ZmObject*> out;
    if (selection) selection->GetAllFigures(out);
    return out;
}

// ---- the icon buttons ----

void zv_icon_choice::Make(QWidget* parent, const std::vector<int>& ids, int columns) {
    // Call once per choice: buttons_ is appended to, and Button relies on ids_ and buttons_ having
    // matching indexes.
    ids_ = ids;
    group_ = new QButtonGroup(parent);
    group_->setExclusive(true);
    auto* grid = new QGridLayout(parent);
    for (size_t i = 0; i < ids.size(); ++i) {
        auto* b = new QToolButton(parent);
        b->setCheckable(true);
        b->setIconSize(QSize(32, 32));
        b->setFixedSize(44, 40);
        ZvUncloseableDialog::SetControlId(b, ids[i]);
        group_->addButton(b, ids[i]);
        // Fills row by row: with two columns, the third button (i = 2) lands in row 1, column 0.
        grid->addWidget(b, int(i) / columns, int(i) % columns);
        buttons_.push_back(b);
    }
}

// Pairs icons with buttons by position and stops at the shorter list. Before Make there are no
// buttons, so the call has no effect.
void zv_icon_choice::SetIcons(const std::vector<int>& icons) {
    for (size_t i = 0; i < buttons_.size() && i < icons.size(); ++i)
        buttons_[i]->setIcon(zv_load_icon(icons[i]));
}

// setChecked does not emit clicked, the signal the pages listen to, so a page can show a kind
// without applying it. An unknown id is ignored.
void zv_icon_choice::Check(int id) {
    if (QAbstractButton* b = Button(id)) b->setChecked(true);
}

// Gives -1 before Make has run, the same value QButtonGroup reports when nothing is checked.
int zv_icon_choice::Checked() const {
    return group_ ? group_->checkedId() : -1;
}

QAbstractButton* zv_icon_choice::Button(int id) const {
    for (size_t i = 0; i < ids_.size(); ++i)
        if (ids_[i] == id) return buttons_[i];
    return nullptr;
}

// ---- 大きさ設定 ----

ZvDrawAngleSizeDialog::ZvDrawAngleSizeDialog(QWidget* parent) : ZvControllerPropertyDialog(kTemplateId, parent) {}

bool ZvDrawAngleSizeDialog::OnInitDialog() {
    QGroupBox* group = page_group(this, "大きさ設定");
    auto* row = new QHBoxLayout(group);
    slider_ = new QSlider(Qt::Horizontal, group);
    SetControlId(slider_, 3005);
    slider_->setRange(0, 4);
    slider_->setPageStep(1);
    slider_->setTickPosition(QSlider::TicksBelow);
    row->addWidget(new QLabel(qs("小"), group));
    row->addWidget(slider_);
    row->addWidget(new QLabel(qs("大"), group));
    // valueChanged also fires when the code moves the slider; writing_ is set around those moves
    // so that only the user's changes are applied from here.
    connect(slider_, &QSlider::valueChanged, this, [this](int v) {
        if (!writing_) ApplyPosition(v);
    });
    // With a tool present the page starts at position 1, whatever position_ held, and the matching
    // size goes to the tool.
    if (tool_) ApplyPosition(1);
    else {
        // Without a tool the slider only shows the stored position; the blocker keeps valueChanged
        // from reaching ApplyPosition.
        const QSignalBlocker quiet(slider_);
        slider_->setValue(position_);
    }
    adjustSize();
    return true;
}

int ZvDrawAngleSizeDialog::OnControllerChanged(ZcController* controller) {
    auto* tool = dynamic_cast<ZcDrawBaseAngleController*>(controller);
    // The side and bisector tools can also pass the cast to the base class, so they are ruled out
    // by name. Clearing tool_ makes later slider moves change only the stored position.
    if (!tool || dynamic_cast<ZcDrawSideController*>(controller) ||
        dynamic_cast<ZcDrawAngleBisectorController*>(controller)) {
        tool_ = nullptr;
        return 0;
    }
    tool_ = tool;
    // The position outlives a change of tool, so the new tool takes over the size last shown.
    ApplyPosition(position_);
    return 1;
}

// Stores the position even when there is no slider or tool yet, so it can be used later.
// Out-of-range values are clamped: 7 becomes 4. With a tool set, the size goes to the tool first
// and then to the target figures.
void ZvDrawAngleSizeDialog::ApplyPosition(int position) {
    position_ = std::clamp(position, 0, 4);
    if (slider_ && slider_->value() != position_) {
        writing_ = true;
        slider_->setValue(position_);
        writing_ = false;
    }
    if (!tool_) return;
    const int size = zv_mark_size_of_position(position_);
    tool_->SetMarkSize(size);
    ApplyToTargets(size);
}

void ZvDrawAngleSizeDialog::ApplyToTargets(int size) {
    // A size of zero leaves the figures as they are, although the tool has already received it.
    if (size == 0) return;
    for (ZmObject* o : targets_) {
        if (o->GetTypeId() == ZmMark::kTypeId) static_cast<ZmMark*>(o)->SetSize(size);
        else if (auto* a = dynamic_cast<ZmAngle*>(o)) a->SetRadius(size);
    }
}

// Accepts the selection only if every figure is a ZmMark or an angle mark; one other figure
// empties the targets. The last figure decides which tool is used and which size is shown.
int ZvDrawAngleSizeDialog::OnSelectionChanged(ZmGroup* selection) {
    targets_ = zv_selected_figures(selection);
    if (targets_.empty()) return 0;
    for (ZmObject* o : targets_)
        if (!is_angle_mark(o) && o->GetTypeId() != ZmMark::kTypeId) {
            targets_.clear();
            return 0;
        }
    ZmObject* last = targets_.back();
    // 66 holds when the last figure is a ZmMark; for an angle the code is replaced below according
    // to its kind.
    int code = 66;
    int32_t size = 0;
    if (last->GetTypeId() == ZmMark::kTypeId) {
        size = static_cast<ZmMark*>(last)->MarkSize();
    } else {
        // The loop above has shown that anything that is not a ZmMark here is an angle mark, so
        // the static cast holds.
        auto* a = static_cast<ZmAngle*>(last);
        const int kind = a->Kind();
        // Kinds 1 to 3 share tool 61, and 4 and 5 share tool 62. Kind 5 gives 62, while kind 7
        // gives 0, which means no tool and a refused selection.
        code = kind >= 1 && kind <= 3 ? 61 : kind == 4 || kind == 5 ? 62 : kind == 6 ? 63 : kind == 9 ? 64 : 0;
        size = a->MarkRadius();
    }
    auto* tool = code ? dynamic_cast<ZcDrawBaseAngleController*>(table_tool(code)) : nullptr;
    if (!tool) {
        targets_.clear();
        return 0;
    }
    tool_ = tool;
    const int position = zv_mark_position_of_size(size);
    // A negative position means the size matches no slider step; the slider and position_ then
    // stay as they were.
    if (position >= 0) {
        position_ = position;
        // Suppresses the slider's handler, so showing the last figure's size does not write it
        // over the other selected figures.
        writing_ = true;
        if (slider_) slider_->setValue(position);
        writing_ = false;
    }
    return 1;
}

// ---- 種類設定: the angle mark ----

ZvDrawAngleTypeDialog::ZvDrawAngleTypeDialog(QWidget* parent) : ZvControllerPropertyDialog(kTemplateId, parent) {}

bool ZvDrawAngleTypeDialog::OnInitDialog() {
    buttons_.Make(page_group(this, "種類設定"), {2508, 2510, 2511}, 3);
    // Each lambda copies its kind, since the loop variables are gone by the time a button is
    // clicked.
    for (auto [id, kind] : {std::pair{2508, 1}, {2510, 2}, {2511, 3}})
        connect(buttons_.Button(id), &QAbstractButton::clicked, this, [this, kind] { OnKind(kind); });
    buttons_.Check(2508);
    if (tool_) OnKind(1);
    adjustSize();
    return true;
}

int ZvDrawAngleTypeDialog::OnControllerChanged(ZcController* controller) {
    auto* tool = dynamic_cast<ZcDrawAngleController*>(controller);
    // The manager's existence is tested before GetInstance is called. The code must be 61 as well,
    // so a tool that passes the cast but is registered under another code is refused.
    if (!tool || !ZpSingleton<ZcControllerManager>::Exists() ||
        ZcControllerManager::GetInstance()->GetControllerTable()->CodeOf(controller) != 61)
        return 0;
    tool_ = tool;
    buttons_.SetIcons({420, 421, 422});
    return 1;
}

// Sends the kind to the tool and then to the targets, skipping figures whose kind is 0. Does
// nothing without a tool.
void ZvDrawAngleTypeDialog::OnKind(int kind) {
    if (!tool_) return;
    tool_->SetMarkKind(kind);
    for (ZmObject* o : targets_)
        if (auto* a = dynamic_cast<ZmAngle*>(o); a && a->Kind() != 0 && kind != 0) a->SetKind(kind, 1);
    buttons_.Check(kind == 1 ? 2508 : kind == 2 ? 2510 : 2511);
}

int ZvDrawAngleTypeDialog::OnSelectionChanged(ZmGroup* selection) {
    targets_ = zv_selected_figures(selection);
    if (targets_.empty()) return 0;
    for (ZmObject* o : targets_) {
        auto* a = dynamic_cast<ZmAngle*>(o);
        // Only marks of kinds 1 to 3 with the mark flag set belong here; a single misfit refuses
        // the whole selection.
        if (!a || o->GetTypeId() != ZmAngle::kTypeId || a->Kind() < 1 || a->Kind() > 3 || a->MarkOnly() == 0) {
            targets_.clear();
            return 0;
        }
    }
    auto* tool = dynamic_cast<ZcDrawAngleController*>(table_tool(61));
    if (!tool) {
        targets_.clear();
        return 0;
    }
    tool_ = tool;
    // The last selected mark's kind is the one shown.
    const int kind = static_cast<ZmAngle*>(targets_.back())->Kind();
    buttons_.Check(kind == 1 ? 2508 : kind == 2 ? 2510 : 2511);
    return 1;
}

// ---- 種類設定: the general angle ----

ZvDrawGeneralAngleTypeDialog::ZvDrawGeneralAngleTypeDialog(QWidget* parent) : ZvPropertyDialog(kTemplateId, parent) {}

bool ZvDrawGeneralAngleTypeDialog::OnInitDialog() {
    buttons_.Make(page_group(this, "種類設定"), {2508, 2510}, 2);
    connect(buttons_.Button(2508), &QAbstractButton::clicked, this, [this] { OnKind(4); });
    connect(buttons_.Button(2510), &QAbstractButton::clicked, this, [this] { OnKind(5); });
    buttons_.Check(2508);
    if (tool_) OnKind(4);
    adjustSize();
    return true;
}

int ZvDrawGeneralAngleTypeDialog::OnControllerChanged(ZcController* controller) {
    auto* tool = dynamic_cast<ZcDrawGeneralAngleController*>(controller);
    if (!tool) return 0;
    tool_ = tool;
    buttons_.SetIcons({424, 425});
    return 1;
}

// Works with kinds 4 and 5 only, the two this page's buttons send. Targets of kind 0 keep it.
void ZvDrawGeneralAngleTypeDialog::OnKind(int kind) {
    if (!tool_) return;
    tool_->SetMarkKind(kind);
    for (ZmObject* o : targets_)
        if (auto* a = dynamic_cast<ZmAngle*>(o); a && a->Kind() != 0) a->SetKind(kind, 1);
    buttons_.Check(kind == 4 ? 2508 : 2510);
}

int ZvDrawGeneralAngleTypeDialog::OnSelectionChanged(ZmGroup* selection) {
    targets_ = zv_selected_figures(selection);
    if (targets_.empty()) return 0;
    for (ZmObject* o : targets_) {
        auto* a = dynamic_cast<ZmAngle*>(o);
        if (!a || o->GetTypeId() != ZmAngle::kTypeId || (a->Kind() != 4 && a->Kind() != 5)) {
            targets_.clear();
            return 0;
        }
    }
    auto* tool = dynamic_cast<ZcDrawGeneralAngleController*>(table_tool(ZcDrawGeneralAngleController::kCode));
    if (!tool) return 0;
    tool_ = tool;
    // The icons are also loaded here because a selection can bring in the tool from the table
    // without OnControllerChanged having run.
    buttons_.SetIcons({424, 425});
    buttons_.Check(static_cast<ZmAngle*>(targets_.back())->Kind() == 4 ? 2508 : 2510);
    return 1;
}

// ---- 種類設定: the equal-length mark ----

namespace {

// Indexed by kind minus one, so kind 3 is button 2511. The order must match the ids given to Make
// and the icon lists.
constexpr int kMarkButtons[] = {2508, 2510, 2511, 2513};

}  // namespace

ZvDrawMuchMarkDialog::ZvDrawMuchMarkDialog(QWidget* parent) : ZvPropertyDialog(kTemplateId, parent) {}

bool ZvDrawMuchMarkDialog::OnInitDialog() {
    buttons_.Make(page_group(this, "種類設定"), {2508, 2510, 2511, 2513}, 2);
    for (int k = 1; k <= 4; ++k)
        connect(buttons_.Button(kMarkButtons[k - 1]), &QAbstractButton::clicked, this, [this, k] { OnKind(k); });
    // If the tool was set before the buttons existed, SetIcons had nothing to fill then, so the
    // icons are loaded now.
    if (tool_) buttons_.SetIcons({467, 468, 469, 470});
    buttons_.Check(2508);
    if (tool_) OnKind(1);
    adjustSize();
    return true;
}

int ZvDrawMuchMarkDialog::OnControllerChanged(ZcController* controller) {
    // Any other tool leaves tool_ null, which turns OnKind into a no-op.
    tool_ = dynamic_cast<ZcDrawMuchMarkController*>(controller);
    if (!tool_) return 0;
    buttons_.SetIcons({467, 468, 469, 470});
    return 1;
}

void ZvDrawMuchMarkDialog::OnKind(int kind) {
    if (!tool_) return;
    tool_->SetMuchMarkKind(kind);
    for (ZmObject* o : targets_)
        if (o->GetTypeId() == ZmMark::kTypeId && static_cast<ZmMark*>(o)->MarkKind() != 0)
            static_cast<ZmMark*>(o)->SetKind(kind, 1);
    // The clamp keeps the index inside the table: a kind of 6 would check the fourth button.
    buttons_.Check(kMarkButtons[std::clamp(kind, 1, 4) - 1]);
}

int ZvDrawMuchMarkDialog::OnSelectionChanged(ZmGroup* selection) {
    targets_ = zv_selected_figures(selection);
    if (targets_.empty()) return 0;
    for (ZmObject* o : targets_) {
        // Figures that are not a ZmMark count as kind 0, so the single range test below refuses
        // them too.
        const int kind = o->GetTypeId() == ZmMark::kTypeId ? static_cast<ZmMark*>(o)->MarkKind() : 0;
        if (kind < 1 || kind > 4) {
            targets_.clear();
            return 0;
        }
    }
    auto* tool = dynamic_cast<ZcDrawMuchMarkController*>(table_tool(ZcDrawMuchMarkController::kCode));
    if (!tool) return 0;
    tool_ = tool;
    const int kind = static_cast<ZmMark*>(targets_.back())->MarkKind();
    // The tool takes on the last mark's kind as well; the selected marks are not changed. The
    // loop's range check also keeps kind - 1 within the button table.
    tool_->SetMuchMarkKind(kind);
    buttons_.SetIcons({467, 468, 469, 470});
    buttons_.Check(kMarkButtons[kind - 1]);
    return 1;
}

// ---- the side mark ----

ZvDrawSideTypeDialog::ZvDrawSideTypeDialog(QWidget* parent) : ZvPropertyDialog(kTemplateId, parent) {}

bool ZvDrawSideTypeDialog::OnInitDialog() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    auto* kinds = new QGroupBox(qs("種類設定"), this);
    buttons_.Make(kinds, {2508, 2510}, 2);
    column->addWidget(kinds);
    auto* drawing = new QGroupBox(qs("描画設定"), this);
    reversed_ = new QCheckBox(qs("逆向きの辺記号を描画"), drawing);
    SetControlId(reversed_, 2596);
    (new QVBoxLayout(drawing))->addWidget(reversed_);
    column->addWidget(drawing);
    auto* unit = new QGroupBox(qs("単位の表示"), this);
    // Radio buttons with the same parent exclude each other in Qt, so this pair needs no button
    // group.
    with_unit_ = new QRadioButton(qs("単位(cm)あり"), unit);
    without_unit_ = new QRadioButton(qs("単位(cm)無し"), unit);
    SetControlId(with_unit_, 2509);
    SetControlId(without_unit_, 3013);
    auto* units = new QVBoxLayout(unit);
    units->addWidget(with_unit_);
    units->addWidget(without_unit_);
    column->addWidget(unit);
    column->addStretch();
    connect(buttons_.Button(2508), &QAbstractButton::clicked, this, [this] { OnKind(1); });
    // The second button stands for kind 3, not 2; the side mark page offers only kinds 1 and 3.
    connect(buttons_.Button(2510), &QAbstractButton::clicked, this, [this] { OnKind(3); });
    connect(reversed_, &QCheckBox::clicked, this, [this] { OnReversed(); });
    connect(with_unit_, &QRadioButton::clicked, this, [this] { OnUnit(); });
    connect(without_unit_, &QRadioButton::clicked, this, [this] { OnUnit(); });
    buttons_.Check(2508);
    reversed_->setChecked(true);
    ShowUnitChoice();
    // Checking the controls above emits no clicked signal, so the starting kind and direction are
    // sent to the tool explicitly.
    if (tool_) {
        OnKind(1);
        OnReversed();
    }
    adjustSize();
    return true;
}

// Shows unit_choice_, where 0 is with the unit and anything else without. Returns early while the
// radio buttons do not exist yet.
void ZvDrawSideTypeDialog::ShowUnitChoice() {
    if (!with_unit_) return;
    (unit_choice_ == 0 ? with_unit_ : without_unit_)->setChecked(true);
}

int ZvDrawSideTypeDialog::OnControllerChanged(ZcController* controller) {
    tool_ = dynamic_cast<ZcDrawSideController*>(controller);
    if (!tool_) return 0;
    buttons_.SetIcons({420, 422});
    // Junior high school writes lengths with their unit, high school without.
    unit_choice_ = GetCurrentSchoolType() == 2 ? 0 : 1;
    ShowUnitChoice();
    // The choice and the tool's flag run opposite ways: choice 0 is sent as 1. Activating the tool
    // resets the choice from the school type, replacing what the user picked earlier.
    tool_->SetWithUnit(unit_choice_ == 0 ? 1 : 0);
    // Undoes the reduced height that OnSelectionChanged may have set; the size is invalid until a
    // selection has been measured.
    if (full_size_.isValid()) resize(full_size_);
    return 1;
}

void ZvDrawSideTypeDialog::OnKind(int kind) {
    if (!tool_) return;
    tool_->SetMarkKind(kind);
    for (ZmObject* o : targets_)
        if (auto* a = dynamic_cast<ZmAngle*>(o); a && a->Kind() != 0 && kind != 0) a->SetKind(kind, 1);
    buttons_.Check(kind == 1 ? 2508 : 2510);
}

// Direction, like the unit, goes only to the tool; selected figures are not altered.
void ZvDrawSideTypeDialog::OnReversed() {
    if (tool_) tool_->SetReversed(reversed_->isChecked() ? 1 : 0);
}

void ZvDrawSideTypeDialog::OnUnit() {
    if (!tool_) return;
    unit_choice_ = with_unit_->isChecked() ? 0 : 1;
    tool_->SetWithUnit(unit_choice_ == 0 ? 1 : 0);
}

int ZvDrawSideTypeDialog::OnSelectionChanged(ZmGroup* selection) {
    targets_ = zv_selected_figures(selection);
    if (targets_.empty()) return 0;
    for (ZmObject* o : targets_) {
        auto* a = dynamic_cast<ZmAngle*>(o);
        // The flag test is the reverse of the one on the angle mark page: here the flag must be
        // clear.
        if (!a || o->GetTypeId() != ZmAngle::kTypeId || a->MarkOnly() != 0) {
            targets_.clear();
            return 0;
        }
    }
    auto* tool = dynamic_cast<ZcDrawSideController*>(table_tool(ZcDrawSideController::kCode));
    if (!tool) return 0;
    tool_ = tool;
    buttons_.Check(static_cast<ZmAngle*>(targets_.back())->Kind() == 3 ? 2510 : 2508);
    tool_->SetWithUnit(unit_choice_ == 0 ? 1 : 0);
    buttons_.SetIcons({420, 422});
    // Measured once; while another tool is current only the kinds show.
    if (!full_size_.isValid()) full_size_ = sizeHint();
    const bool current = ZcControllerManager::GetInstance()->GetCurrentController() == tool_;
    // With another tool current the width stays and the height drops to 75; a page measured at 180
    // by 260 becomes 180 by 75.
    resize(full_size_.width(), current ? full_size_.height() : 75);
    return 1;
}
