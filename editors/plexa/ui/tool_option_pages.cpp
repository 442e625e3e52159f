/*
 * Two pages that pass options on to the current tool. The first mirrors a drawing tool's fixed
 * start and fixed length in two check boxes and stores each click in the tool and in the shared
 * defaults. The second holds a grid's cell size in millimetres: OnControllerChanged or
 * OnSelectionChanged sets tool_, and OnEditChanged then writes each new number into that tool and
 * into the selected grids.
 */
#include "editors/plexa/ui/tool_option_pages.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "editors/figure/figure_group.h"
#include "editors/figure/graphs/grid_figure.h"
#include "editors/plexa/tool_page_rules.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/draw_controller.h"
#include "editors/tools/grid_controller.h"

// ---- 共通設定 ----

ZvDrawControllerProperty::ZvDrawControllerProperty(QWidget* parent) : ZvControllerPropertyDialog(kTemplateId, parent) {}

bool ZvDrawControllerProperty::OnInitDialog() {
    auto* group = new QGroupBox(QString::fromUtf8("共通設定"), this);
    fix_start_box_ = new QCheckBox(QString::fromUtf8("始点を固定する"), group);
    fix_length_box_ = new QCheckBox(QString::fromUtf8("長さを固定する"), group);
    SetControlId(fix_start_box_, kFixStart);
    SetControlId(fix_length_box_, kFixLength);
    auto* column = new QVBoxLayout(group);
    column->addWidget(fix_start_box_);
    column->addWidget(fix_length_box_);
    (new QVBoxLayout(this))->addWidget(group);
    // clicked comes only from the user, not from setChecked, so showing a tool's state in
    // OnControllerChanged does not write it back into the tool or the defaults.
    connect(fix_start_box_, &QCheckBox::clicked, this, [this] { OnFixStartClicked(); });
    connect(fix_length_box_, &QCheckBox::clicked, this, [this] { OnFixLengthClicked(); });
    adjustSize();
    return true;
}

int ZvDrawControllerProperty::OnControllerChanged(ZcController* controller) {
    tool_ = dynamic_cast<ZcDrawController*>(controller);
    if (!tool_) return 0;
    const bool start = tool_->CanFixStart() != 0, length = tool_->CanFixLength() != 0;
    // One of the two options is enough for the page to apply; the box of the other is then
    // disabled.
    if (!start && !length) return 0;
    fix_start_ = tool_->GetFixStart();
    fix_length_ = tool_->GetFixLength();
    // Both boxes are made together in OnInitDialog, so testing one covers both.
    if (fix_start_box_) {
        fix_start_box_->setEnabled(start);
        fix_length_box_->setEnabled(length);
        fix_start_box_->setChecked(fix_start_ != 0);
        fix_length_box_->setChecked(fix_length_ != 0);
    }
    return 1;
}

void ZvDrawControllerProperty::OnFixStartClicked() {
    fix_start_ = fix_start_box_->isChecked() ? 1 : 0;
    // Without a tool the choice still goes into the defaults below.
    if (tool_) tool_->SetFixStart(fix_start_);
    // The drawing tools made later start with it too.
    zc_draw_defaults::fix_start = fix_start_;
}

void ZvDrawControllerProperty::OnFixLengthClicked() {
    fix_length_ = fix_length_box_->isChecked() ? 1 : 0;
    if (tool_) tool_->SetFixLength(fix_length_);
    zc_draw_defaults::fix_length = fix_length_;
}

// ---- １ﾏｽの大きさ ----

ZvDrawGridDialog::ZvDrawGridDialog(QWidget* parent) : ZvControllerPropertyDialog(kTemplateId, parent) {}

bool ZvDrawGridDialog::OnInitDialog() {
    auto* group = new QGroupBox(QString::fromUtf8("１ﾏｽの大きさ"), this);
    edit_ = new QLineEdit(group);
    SetControlId(edit_, kEdit);
    // Digits only, as the edit's style allows.
    edit_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit_));
    edit_->setFixedWidth(48);
    spin_ = new QSpinBox(group);
    SetControlId(spin_, kSpin);
    spin_->setRange(0, 200);
    spin_->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    spin_->setFixedWidth(18);
    // Leaves just the arrows of the spin box; its number is shown in edit_.
    spin_->findChild<QLineEdit*>()->hide();
    auto* row = new QHBoxLayout(group);
    row->addWidget(edit_);
    row->addWidget(spin_);
    row->addWidget(new QLabel("mm", group));
    row->addStretch();
    (new QVBoxLayout(this))->addWidget(group);
    // Both start values are set before the signals are connected, so filling the page does not run
    // OnEditChanged.
    edit_->setText("10");
    spin_->setValue(10);
    connect(edit_, &QLineEdit::textChanged, this, [this] { OnEditChanged(); });
    // The up-down writes its number into the edit, which takes it from there.
    connect(spin_, &QSpinBox::valueChanged, this, [this](int v) {
        if (edit_->text() != QString::number(v)) edit_->setText(QString::number(v));
    });
    adjustSize();
    return true;
}

int ZvDrawGridDialog::OnControllerChanged(ZcController* controller) {
    tool_ = dynamic_cast<ZcDrawGridController*>(controller);
    return tool_ ? 1 : 0;
}

int ZvDrawGridDialog::OnSelectionChanged(ZmGroup* selection) {
    // Collected like the tool's targets: a single figure that is not a grid empties the list, and
    // tool_ then stays as it was. The grids are not owned.
    grids_.clear();
    if (!selection) return 0;
    std::vector<ZmObject*> figures;
    selection->GetAllFigures(figures);
    for (ZmObject* o : figures) {
        auto* g = dynamic_cast<ZmGrid*>(o);
        if (!g) {
            grids_.clear();
            return 0;
        }
        grids_.push_back(g);
    }
    if (grids_.empty()) return 0;
    // A grid can be selected while another tool is current. OnEditChanged does nothing without
    // tool_, so the grid tool is fetched from the table by its code.
    auto* tool = dynamic_cast<ZcDrawGridController*>(
        ZcControllerManager::GetInstance()->GetControllerTable()->GetController(ZcDrawGridController::kCode));
    if (!tool) return 0;
    tool_ = tool;
    ZmGrid* last = grids_.back();
    // Spacing is in hundredths of a millimetre, so 1000 shows as 10. The last grid collected gives
    // the number.
    if (edit_ && !last->BoundingRect().empty()) edit_->setText(QString::number(last->Spacing() / 100));
    return 1;
}

void ZvDrawGridDialog::OnEditChanged() {
    if (!tool_) return;
    // Set while the handler below replaces the text itself. setText calls this method again before
    // it returns; that inner call clears the flag and leaves, and the outer one goes on to store
    // the value once.
    if (guard_) {
        guard_ = 0;
        return;
    }
    const zv_field_value v = zv_grid_cell_mm(edit_->text().toStdString());
    // Filled only when the typed text has to be replaced; the new text is selected so that the
    // next key overwrites it.
    if (v.rewrite) {
        guard_ = 1;
        edit_->setText(QString::fromStdString(*v.rewrite));
        edit_->selectAll();
        // setText raises no second change when the text was the same.
        guard_ = 0;
    }
    // Millimetres to the figures' hundredths: 10 becomes 1000.
    const int32_t cell = v.value * 100;
    tool_->SetCellSize(cell);
    for (ZmGrid* g : grids_) {
        // A grid whose spacing is 0 keeps it and is left out of the change.
        if (g->Spacing() != 0) g->SetSpacing(cell);
    }
}
