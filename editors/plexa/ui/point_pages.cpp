/*
 * Lets the teacher set point sizes, a spray radius and a ratio through pages that follow the held
 * tool and, for point sizes, the selection. OnInitDialog builds the controls, OnControllerChanged
 * picks out the tool a page can serve and answers 0 when there is nothing to show, and a click or
 * a typed term is written back at once. Both size pages turn a button id into an index of the same
 * table, kZvPointSizes. The pages keep plain pointers to tools and figures they do not own, so
 * these must stay valid until the next change notice replaces them.
 */
#include "editors/plexa/ui/point_pages.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "editors/figure/shapes/shapes_ellipse.h"
#include "editors/figure/shapes/shapes_point.h"
#include "editors/plexa/tool_page_rules.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/point_controller.h"
#include "editors/tools/spray_tool.h"
#include "editors/plexa/ui/ui_text.h"

namespace {

// The ids run on without gaps because both OnSize methods use the id minus kZvFirstSizeButton as a
// table index: the third button gives index 2.
std::vector<int> size_buttons() {
    std::vector<int> ids;
    for (int i = 0; i < 8; ++i)
        ids.push_back(kZvFirstSizeButton + i);
    return ids;
}

std::vector<int> icon_row(int kind) {
    std::vector<int> icons;
    for (int i = 0; i < 8; ++i)
        icons.push_back(zv_point_icon(kind, i));
    return icons;
}

// Answers 0 for a tool of neither class, and for null, since dynamic_cast of null gives null. The
// size page reads 0 as "not a tool of mine".
int kind_of(ZcPointController* tool) {
    if (auto* p = dynamic_cast<ZcDrawBlackPointController*>(tool)) return p->PointKind();
    if (auto* d = dynamic_cast<ZcBaseDividingPointController*>(tool)) return d->PointKind();
    return 0;
}

// Gives the page its layout and returns the group box for the caller to fill. Qt's parent links
// own both, so nothing is deleted here.
QWidget* page_box(QWidget* page, const char* caption) {
    auto* group = new QGroupBox(qs(caption), page);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(2, 2, 2, 2);
    column->addWidget(group);
    return group;
}

}  // namespace

// ---- the point size ----

ZvDrawPointDialog::ZvDrawPointDialog(QWidget* parent) : ZvPropertyDialog(kTemplateId, parent) {}

bool ZvDrawPointDialog::OnInitDialog() {
    buttons_.Make(page_box(this, "大きさ設定"), size_buttons(), 2);
    for (int id : size_buttons())
        connect(buttons_.Button(id), &QAbstractButton::clicked, this, [this, id] { OnSize(id); });
    SetButtonIcons();
    adjustSize();
    return true;
}

void ZvDrawPointDialog::SetButtonIcons() {
    // A held tool goes before a held circle. With neither the kind is 0 and the icons stay as they
    // are.
    icon_kind_ = tool_ ? kind_of(tool_) : circle_ ? 1 : 0;
    if (icon_kind_) buttons_.SetIcons(icon_row(icon_kind_));
}

void ZvDrawPointDialog::CheckSize(int32_t size) {
    // When no button id is found (0), the button checked before stays checked.
    if (const int id = zv_size_button_of(size)) buttons_.Check(id);
}

int ZvDrawPointDialog::OnControllerChanged(ZcController* controller) {
    // A controller that kind_of does not know falls through to the circle kept from the last
    // OnSelectionChanged, if there is one.
    if (auto* tool = dynamic_cast<ZcPointController*>(controller); tool && kind_of(tool)) {
        tool_ = tool;
        CheckSize(ZcDrawBlackPointController::GetPointSize());
    } else if (circle_) {
        CheckSize(circle_->GetCenterPointSize());
    } else {
        return 0;
    }
    SetButtonIcons();
    return 1;
}

// Goes through the whole selection, so the last figure decides the size shown. One figure that is
// neither a point nor an ellipse with a centre point drops the tool and the circle and makes the
// answer 0.
int ZvDrawPointDialog::OnSelectionChanged(ZmGroup* selection) {
    tool_ = nullptr;
    circle_ = nullptr;
    figures_ = zv_selected_figures(selection);
    if (figures_.empty()) return 0;
    int32_t shown = 0;
    ZcControllerTable* table = ZcControllerManager::GetInstance()->GetControllerTable();
    for (ZmObject* o : figures_) {
        const int type = o->GetTypeId();
        if (type >= 10 && type <= 12) {
            // Figure types 10 to 12 pair with controllers 67 to 69 in order: type 11 gives 67 + 1
            // = 68.
            auto* tool = dynamic_cast<ZcPointController*>(table->GetController(67 + (type - 10)));
            if (!tool) return 0;
            tool_ = tool;
            shown = static_cast<ZmPointFigure*>(o)->GetSize();
        } else if (auto* e = dynamic_cast<ZmBaseEllipse*>(o); e && e->HasCenterPoint()) {
            circle_ = e;
            shown = e->GetCenterPointSize();
        } else {
            tool_ = nullptr;
            circle_ = nullptr;
            return 0;
        }
    }
    SetButtonIcons();
    CheckSize(shown);
    return 1;
}

void ZvDrawPointDialog::OnSize(int button) {
    // The button must be one of size_buttons(), as its id becomes the index directly.
    const int32_t size = kZvPointSizes[button - kZvFirstSizeButton];
    if (tool_) ZcDrawBlackPointController::SetPointSize(size);
    else if (circle_) circle_->SetCenterPointSize(size);
    // Points take the current point size, circles the held circle's.
    for (ZmObject* o : figures_) {
        const int type = o->GetTypeId();
        if (type >= 10 && type <= 12) {
            auto* p = static_cast<ZmPointFigure*>(o);
            // A point whose size is 0 keeps it.
            if (p->GetSize() != 0) p->SetSize(ZcDrawBlackPointController::GetPointSize());
        } else if (auto* e = dynamic_cast<ZmBaseEllipse*>(o); e && circle_ && e != circle_) {
            e->SetCenterPointSize(circle_->GetCenterPointSize());
        }
    }
    buttons_.Check(button);
}

// ---- the spray ----

ZvDrawSpray::ZvDrawSpray(QWidget* parent) : ZvPropertyDialog(kTemplateId, parent) {}

bool ZvDrawSpray::OnInitDialog() {
    buttons_.Make(page_box(this, "大きさ設定"), size_buttons(), 2);
    buttons_.SetIcons(icon_row(1));
    for (int id : size_buttons())
        connect(buttons_.Button(id), &QAbstractButton::clicked, this, [this, id] { OnSize(id); });
    adjustSize();
    return true;
}

int ZvDrawSpray::OnControllerChanged(ZcController* controller) {
    // Any other controller sets tool_ to null, and OnSize then writes nothing.
    tool_ = dynamic_cast<ZcDrawSprayController*>(controller);
    if (!tool_) return 0;
    if (const int id = zv_size_button_of(int32_t(tool_->SprayRadius()))) buttons_.Check(id);
    return 1;
}

void ZvDrawSpray::OnSize(int button) {
    if (tool_) tool_->SetSprayRadius(uint32_t(kZvPointSizes[button - kZvFirstSizeButton]));
}

// ---- 比 ----

ZvDrawEquinoctialPointDialog::ZvDrawEquinoctialPointDialog(QWidget* parent) : ZvPropertyDialog(kTemplateId, parent) {}

bool ZvDrawEquinoctialPointDialog::OnInitDialog() {
    QWidget* group = page_box(this, "比");
    auto* row = new QHBoxLayout(group);
    left_ = new QLineEdit(group);
    right_ = new QLineEdit(group);
    SetControlId(left_, 2500);
    SetControlId(right_, 1054);
    left_spin_ = new QSpinBox(group);
    right_spin_ = new QSpinBox(group);
    SetControlId(left_spin_, 2501);
    SetControlId(right_spin_, 1055);
    for (auto [edit, spin] : {std::pair{left_, left_spin_}, {right_, right_spin_}}) {
        edit->setFixedWidth(32);
        spin->setRange(1, 50);
        spin->setFixedWidth(18);
        // Hides the spin box's own editor so that only its arrows show beside the text field.
        spin->findChild<QLineEdit*>()->hide();
        QLineEdit* buddy = edit;
        connect(spin, &QSpinBox::valueChanged, this, [buddy](int v) {
            // An arrow step reaches the tool through the field: setText fires textChanged, which
            // runs OnTermChanged. The comparison leaves a field alone that already shows the
            // number.
            if (buddy->text() != QString::number(v)) buddy->setText(QString::number(v));
        });
    }
    row->addWidget(left_);
    row->addWidget(left_spin_);
    row->addWidget(new QLabel(qs("："), group));
    row->addWidget(right_);
    row->addWidget(right_spin_);
    row->addStretch();
    left_->setText("1");
    right_->setText("1");
    // Connected after the first "1"s are set, so building the page writes no ratio into a tool
    // already held.
    connect(left_, &QLineEdit::textChanged, this, [this] { OnTermChanged(true); });
    connect(right_, &QLineEdit::textChanged, this, [this] { OnTermChanged(false); });
    adjustSize();
    return true;
}

int ZvDrawEquinoctialPointDialog::OnControllerChanged(ZcController* controller) {
    tool_ = dynamic_cast<ZcBaseDividingPointController*>(controller);
    if (!tool_) return 0;
    // The tool may arrive before OnInitDialog has made the fields; it is kept and nothing is shown
    // yet.
    if (!left_) return 1;
    // Both terms are read before a field is written, because each setText can run OnTermChanged,
    // which writes to the tool.
    const int m = tool_->GetLeftRatio(), n = tool_->GetRightRatio();
    left_->setText(QString::number(m));
    right_->setText(QString::number(n));
    // setText emits nothing when the text is unchanged, so these calls bring the spin boxes into
    // step in that case too.
    OnTermChanged(true);
    OnTermChanged(false);
    return 1;
}

void ZvDrawEquinoctialPointDialog::OnTermChanged(bool left) {
    if (!tool_ || writing_) return;
    QLineEdit* edit = left ? left_ : right_;
    const zv_field_value v = zv_ratio_term(edit->text().toStdString());
    if (v.rewrite) {
        // The flag stops the textChanged of this setText from entering the method again. The new
        // text is selected so that the next digit replaces it: after an emptied field becomes "1",
        // typing 7 gives "7", not "17".
        writing_ = true;
        edit->setText(QString::fromStdString(*v.rewrite));
        edit->selectAll();
        writing_ = false;
    }
    {
        QSpinBox* spin = left ? left_spin_ : right_spin_;
        // Without the blocker, setValue would run the spin box's handler, which writes back into
        // the field being typed in.
        const QSignalBlocker quiet(spin);
        spin->setValue(v.value);
    }
    if (left) tool_->SetLeftRatio(v.value);
    else tool_->SetRightRatio(v.value);
}
