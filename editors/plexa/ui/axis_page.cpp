/*
 * Keeps the same settings in step in three places: the page's controls, the range record of the
 * tool in target_, and the axes in axes_. A change by the user goes from the controls through
 * ReadControls into the record, and ApplyToAxes copies the record to the axes. An axis selected
 * alone goes the other way, through LoadControls into the controls. OnInitDialog has to run before
 * any reading or showing, as it creates the controls. Until a selection or a tool has set target_,
 * typing and choosing change nothing outside the page.
 */
#include "editors/plexa/ui/axis_page.h"

#include <algorithm>

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "editors/figure/figure_database.h"
#include "editors/figure/figure_group.h"
#include "editors/formula/formula_root.h"
#include "editors/plexa/ui/list_boxes.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/graph_edit_tools.h"
#include "editors/tools/graph_tools.h"
#include "editors/tools/neutral_controller.h"
#include "editors/plexa/ui/ui_text.h"

namespace {

ZcController* tool_of(int code) {
    return ZcControllerManager::GetInstance()->GetControllerTable()->GetController(code);
}

QComboBox* list_of(QWidget* parent, int id, const std::vector<const char*>& items, bool editable = false) {
    auto* c = new QComboBox(parent);
    ZvUncloseableDialog::SetControlId(c, id);
    c->setEditable(editable);
    for (const char* i : items)
        c->addItem(qs(i));
    return c;
}

// Set while OnObjectChanged writes the unit fields, so that a further notice arriving meanwhile is
// dropped. One flag serves all instances of the page.
bool g_in_model_event = false;

}  // namespace

ZvDrawAxisDialog::ZvDrawAxisDialog() : ZvPropertyDialog(kTemplate) {}

// registered_ is true only if OnInitDialog found a database to register with. The database is
// asked for again because it may be gone by now; a page left on its receiver list would be called
// through a dangling pointer.
ZvDrawAxisDialog::~ZvDrawAxisDialog() {
    if (registered_)
        if (ZmObjectDatabase* db = ZmModelManager::GetObjectDatabase()) db->RemoveReceiver(this);
}

bool ZvDrawAxisDialog::OnInitDialog() {
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(2, 2, 2, 2);
    top->setSpacing(2);

    auto* range = new QGroupBox(qs("座標設定"), this);
    auto* rg = new QGridLayout(range);
    // Indexed by axis_field, like fields_ and guards_. Both arrow buttons of a field share its id
    // plus 1: 2560 gives 2561 for up and for down.
    const int ids[6] = {2560, 2562, 2564, 2566, 2568, 2570};
    for (int i = 0; i < 6; ++i) {
        auto* e = new QLineEdit(range);
        SetControlId(e, ids[i]);
        e->setMaximumWidth(44);
        e->installEventFilter(this);
        const auto f = axis_field(i);
        fields_[size_t(i)] = e;
        // textEdited comes from typing only, so text set with setText does not come back here as
        // an edit.
        connect(e, &QLineEdit::textEdited, this, [this, f](const QString&) { OnFieldEdited(f); });
        connect(e, &QLineEdit::editingFinished, this, [this, f] { OnFieldLeft(f); });
    }
    // Each field with its up-down buttons (2561, 2563, ... 2571).
    auto field = [&](axis_field f) {
        auto* box = new QWidget(range);
        auto* h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(0);
        h->addWidget(Field(f));
        auto* arrows = new QVBoxLayout;
        arrows->setSpacing(0);
        for (int delta : {1, -1}) {
            auto* b = new QToolButton(box);
            SetControlId(b, ids[int(f)] + 1);
            b->setArrowType(delta > 0 ? Qt::UpArrow : Qt::DownArrow);
            b->setFixedSize(14, 10);
            b->setFocusPolicy(Qt::NoFocus);
            connect(b, &QToolButton::clicked, this, [this, f, delta] { OnFieldStep(f, delta); });
            arrows->addWidget(b);
        }
        h->addLayout(arrows);
        return box;
    };
    rg->addWidget(field(axis_field::x_min), 0, 0);
    rg->addWidget(new QLabel(qs("≦x≦"), range), 0, 1);
    rg->addWidget(field(axis_field::x_max), 0, 2);
    rg->addWidget(field(axis_field::y_min), 1, 0);
    rg->addWidget(new QLabel(qs("≦y≦"), range), 1, 1);
    rg->addWidget(field(axis_field::y_max), 1, 2);
    rg->addWidget(new QLabel(qs("x座標1の長さ(mm)"), range), 2, 0, 1, 2);
    rg->addWidget(field(axis_field::x_unit), 2, 2);
    rg->addWidget(new QLabel(qs("y座標1の長さ(mm)"), range), 3, 0, 1, 2);
    rg->addWidget(field(axis_field::y_unit), 3, 2);
    top->addWidget(range);

    auto colour = [&](QWidget* parent, int id) {
        auto* c = new ZvComboBox(parent);
        SetControlId(c, id);
        // activated, and clicked for the check boxes, are raised by the user's action and not by
        // setCurrentIndex or setChecked, so Show does not run Apply for each control it sets.
        connect(c, &QComboBox::activated, this, [this](int) { Apply(); });
        return c;
    };
    auto check = [&](QWidget* parent, const char* text, int id, bool on) {
        auto* c = new QCheckBox(qs(text), parent);
        SetControlId(c, id);
        c->setChecked(on);
        connect(c, &QCheckBox::clicked, this, [this](bool) { Apply(); });
        return c;
    };
    auto* axis = new QGroupBox(qs("軸"), this);
    auto* ag = new QGridLayout(axis);
    ag->addWidget(new QLabel(qs("色"), axis), 0, 0);
    ag->addWidget(axis_colour_ = colour(axis, 1006), 0, 1);
    ag->addWidget(arrows_ = check(axis, "矢印", 2572, true), 1, 0);
    ag->addWidget(letters_ = check(axis, "xyO", 2573, true), 1, 1);
    top->addWidget(axis);

    auto* ticks = new QGroupBox(qs("目盛り"), this);
    auto* tg = new QGridLayout(ticks);
    tg->addWidget(new QLabel(qs("色"), ticks), 0, 0);
    tg->addWidget(tick_colour_ = colour(ticks, 1007), 0, 1);
    tg->addWidget(numbers_ = check(ticks, "数値", 2559, false), 1, 0);
    tg->addWidget(ticks_ = check(ticks, "目盛り", 2583, false), 1, 1);
    tg->addWidget(new QLabel(qs("X"), ticks), 2, 0);
    tg->addWidget(tick_x_ = list_of(ticks, 2581, axis_tick_x_items()), 2, 1);
    tg->addWidget(new QLabel(qs("Y"), ticks), 3, 0);
    tg->addWidget(tick_y_ = list_of(ticks, 2582, axis_tick_y_items()), 3, 1);
    top->addWidget(ticks);

    auto* grid = new QGroupBox(qs("格子"), this);
    auto* gg = new QGridLayout(grid);
    gg->addWidget(grid_shown_ = list_of(grid, 2577, {"表示", "非表示"}), 0, 0, 1, 2);
    gg->addWidget(new QLabel(qs("色"), grid), 1, 0);
    gg->addWidget(grid_colour_ = colour(grid, 2575), 1, 1);
    gg->addWidget(new QLabel(qs("X"), grid), 2, 0);
    gg->addWidget(grid_x_ = list_of(grid, 2578, axis_grid_x_items()), 2, 1);
    gg->addWidget(new QLabel(qs("Y"), grid), 3, 0);
    gg->addWidget(grid_y_ = list_of(grid, 2579, axis_grid_y_items()), 3, 1);
    top->addWidget(grid);

    auto* frame = new QGroupBox(qs("外枠"), this);
    auto* fg = new QGridLayout(frame);
    fg->addWidget(frame_shown_ = list_of(frame, 2576, {"表示", "非表示"}), 0, 0, 1, 2);
    fg->addWidget(new QLabel(qs("色"), frame), 1, 0);
    fg->addWidget(frame_colour_ = colour(frame, 2574), 1, 1);
    top->addWidget(frame);

    auto* captions = new QGroupBox(qs("ｶﾞｲﾄﾞ文字列"), this);
    auto* cg = new QGridLayout(captions);
    cg->addWidget(new QLabel(qs("X"), captions), 0, 0);
    cg->addWidget(x_caption_ = list_of(captions, 2910, {"x", "θ"}, true), 0, 1);
    cg->addWidget(new QLabel(qs("Y"), captions), 1, 0);
    cg->addWidget(y_caption_ = list_of(captions, 2911, {"y"}, true), 1, 1);
    top->addWidget(captions);

    graph_list_ = new QPushButton(qs("ｸﾞﾗﾌ一覧"), this);
    SetControlId(graph_list_, 2580);
    connect(graph_list_, &QPushButton::clicked, this, [this] { OnGraphList(); });
    top->addWidget(graph_list_);

    for (QComboBox* c : {tick_x_, tick_y_, grid_x_, grid_y_, grid_shown_, frame_shown_})
        connect(c, &QComboBox::activated, this, [this](int) { Apply(); });
    // These two can be typed in as well as chosen from. editTextChanged is also raised by the
    // program's own setEditText, which is why Show blocks their signals.
    for (QComboBox* c : {x_caption_, y_caption_}) {
        connect(c, &QComboBox::editTextChanged, this, [this](const QString&) { Apply(); });
        connect(c, &QComboBox::activated, this, [this, c](int i) {
            c->setEditText(c->itemText(i));
            Apply();
        });
    }
    // The page's first values.
    axis_page_controls c;
    // Index 0 of both lists is 表示, so the grid and the frame start as shown.
    c.grid_shown = c.frame_shown = 0;
    Show(c);
    if (ZmObjectDatabase* db = ZmModelManager::GetObjectDatabase()) {
        db->AddReceiver(this);
        registered_ = true;
    }
    return true;
}

// A snapshot of the controls, with the texts not yet parsed. Colours go in both as colour and as
// list index: Show puts the tick colour back by index and the other three by colour.
axis_page_controls ZvDrawAxisDialog::Controls() const {
    axis_page_controls c;
    c.show_numbers = numbers_->isChecked();
    c.show_ticks = ticks_->isChecked();
    c.arrows = arrows_->isChecked();
    c.letters = letters_->isChecked();
    c.axis_colour = axis_colour_->GetSelectedColor();
    c.tick_colour = tick_colour_->GetSelectedColor();
    c.grid_colour = grid_colour_->GetSelectedColor();
    c.frame_colour = frame_colour_->GetSelectedColor();
    c.axis_colour_index = axis_colour_->currentIndex();
    c.tick_colour_index = tick_colour_->currentIndex();
    c.grid_colour_index = grid_colour_->currentIndex();
    c.frame_colour_index = frame_colour_->currentIndex();
    c.grid_shown = grid_shown_->currentIndex();
    c.frame_shown = frame_shown_->currentIndex();
    c.grid_x = grid_x_->currentIndex();
    c.grid_y = grid_y_->currentIndex();
    c.tick_x = tick_x_->currentIndex();
    c.tick_y = tick_y_->currentIndex();
    c.x_min = Field(axis_field::x_min)->text().toStdString();
    c.x_max = Field(axis_field::x_max)->text().toStdString();
    c.y_min = Field(axis_field::y_min)->text().toStdString();
    c.y_max = Field(axis_field::y_max)->text().toStdString();
    c.x_unit = Field(axis_field::x_unit)->text().toStdString();
    c.y_unit = Field(axis_field::y_unit)->text().toStdString();
    c.x_caption = x_caption_->currentText().toStdString();
    c.y_caption = y_caption_->currentText().toStdString();
    return c;
}

void ZvDrawAxisDialog::Show(const axis_page_controls& c) {
    numbers_->setChecked(c.show_numbers);
    ticks_->setChecked(c.show_ticks);
    arrows_->setChecked(c.arrows);
    letters_->setChecked(c.letters);
    axis_colour_->SelectColor(c.axis_colour);
    grid_colour_->SelectColor(c.grid_colour);
    frame_colour_->SelectColor(c.frame_colour);
    // An index outside the list, such as the -1 of a list with no choice, leaves the tick colour
    // as it is.
    if (c.tick_colour_index >= 0 && c.tick_colour_index < tick_colour_->count())
        tick_colour_->setCurrentIndex(c.tick_colour_index);
    grid_shown_->setCurrentIndex(c.grid_shown);
    frame_shown_->setCurrentIndex(c.frame_shown);
    grid_x_->setCurrentIndex(c.grid_x);
    grid_y_->setCurrentIndex(c.grid_y);
    tick_x_->setCurrentIndex(c.tick_x);
    tick_y_->setCurrentIndex(c.tick_y);
    SetField(axis_field::x_min, c.x_min);
    SetField(axis_field::x_max, c.x_max);
    SetField(axis_field::y_min, c.y_min);
    SetField(axis_field::y_max, c.y_max);
    SetField(axis_field::x_unit, c.x_unit);
    SetField(axis_field::y_unit, c.y_unit);
    // Without the blockers the first setEditText would run Apply while y_caption_ still holds its
    // old text, and the tool would get a mixture.
    const QSignalBlocker bx(x_caption_), by(y_caption_);
    x_caption_->setEditText(QString::fromStdString(c.x_caption));
    y_caption_->setEditText(QString::fromStdString(c.y_caption));
}

// Equal text is left alone because setText would move the caret to the end and drop the selection
// and undo history of a field in use.
void ZvDrawAxisDialog::SetField(axis_field f, const std::string& text) {
    QLineEdit* e = Field(f);
    if (e->text().toStdString() == text) return;
    // The page's own writing is no typing.
    guards_[size_t(f)] = 1;
    e->setText(QString::fromStdString(text));
    guards_[size_t(f)] = 0;
}

ZmAxisRange ZvDrawAxisDialog::ReadControls(bool units_as_typed) const {
    return axis_read_controls(Controls(), units_as_typed);
}

// Starts from the present controls, so whatever axis_load_controls does not set is shown again
// unchanged. The tool's record is not written here.
void ZvDrawAxisDialog::LoadControls(const ZmAxisRange& r) {
    axis_page_controls c = Controls();
    axis_load_controls(r, c);
    Show(c);
}

void ZvDrawAxisDialog::ApplyToAxes() {
    if (!target_) return;
    for (ZmAxis* a : axes_) {
        // A fresh copy for each axis, so nothing SetRange does with its argument reaches the
        // record or the next axis.
        ZmAxisRange r = target_->Range();
        a->SetRange(r);
    }
}

void ZvDrawAxisDialog::Apply() {
    if (!target_) return;
    target_->Range() = ReadControls();
    ApplyToAxes();
}

// Returns 1 only when the selection is exactly one figure and that figure is an axis. axes_ is
// refilled before this test, even for a null selection, so no axis of the previous selection stays
// in it.
int ZvDrawAxisDialog::OnSelectionChanged(ZmGroup* selection) {
    axes_.clear();
    std::vector<ZmObject*> figures;
    if (selection) selection->GetAllFigures(figures);
    for (ZmObject* o : figures)
        if (auto* a = dynamic_cast<ZmAxis*>(o)) axes_.push_back(a);
    if (figures.size() != 1 || axes_.size() != 1) return 0;
    target_ = dynamic_cast<ZcEditGraphController*>(tool_of(kZcEditGraphAxisTool));
    if (!target_) return 0;
    // A range with frameChoice -1 is not loaded, and the controls keep what they show.
    if (axes_[0]->range.frameChoice != -1) LoadControls(axes_[0]->range);
    UpdateGraphListButton();
    return 1;
}

// With the neutral tool the page follows the selection; a graph tool becomes target_ and receives
// the page's settings. Any other tool gives 0 and leaves target_ as it was.
int ZvDrawAxisDialog::OnControllerChanged(ZcController* controller) {
    if (dynamic_cast<ZcNeutralController*>(controller))
        return OnSelectionChanged(ZcControllerManager::GetInstance()->GetSelection()->GetContainer());
    auto* tool = dynamic_cast<ZcEditGraphController*>(controller);
    if (!tool) return 0;
    target_ = tool;
    // school_reset_ starts at 1 and is set again by OnBarCommand, so the defaults of the school
    // type are put in once, at the next graph tool, and not at every change of tool.
    if (school_reset_) {
        school_reset_ = 0;
        axis_page_controls c = Controls();
        axis_school_reset(GetCurrentSchoolType(), c);
        Show(c);
    }
    // Has to follow the reset, or the tool would get the values from before it. The selected axes
    // are not changed here.
    target_->Range() = ReadControls();
    UpdateGraphListButton();
    return 1;
}

int ZvDrawAxisDialog::OnBarCommand(uint32_t id) {
    if (id == 33028 || id == 33029) {
        school_reset_ = 1;
        return 1;
    }
    return 0;
}

void ZvDrawAxisDialog::UpdateGraphListButton() {
    ZcController* list = tool_of(kZcGraphListTool);
    graph_list_->setEnabled(list && list->IsAvailable());
}

// Corrects the text while it is typed and goes no further: the value reaches the record and the
// axes through OnFieldLeft, OnEnter or Apply.
void ZvDrawAxisDialog::OnFieldEdited(axis_field f) {
    if (!target_) return;
    if (guards_[size_t(f)]) {
        guards_[size_t(f)] = 0;
        return;
    }
    const axis_page_controls c = Controls();
    // A bound is corrected with its opposite bound in other, a unit length with range and edge.
    // Whatever does not concern the field stays 0.
    double other = 0, range = 0;
    int32_t edge = 0;
    switch (f) {
        case axis_field::x_min: other = axis_atof(c.x_max); break;
        case axis_field::y_min: other = axis_atof(c.y_max); break;
        case axis_field::x_max: other = axis_atof(c.x_min); break;
        case axis_field::y_max: other = axis_atof(c.y_min); break;
        case axis_field::x_unit:
        case axis_field::y_unit: {
            const bool x = f == axis_field::x_unit;
            // Adds the absolute values of the two bounds: -5 and 8 give 13.
            range = std::abs(axis_atof(x ? c.x_min : c.y_min)) + std::abs(axis_atof(x ? c.x_max : c.y_max));
            if (!axes_.empty()) {
                gdi_rect r{};
                axes_[0]->GetAxisRect(r);
                edge = x ? r.left : r.top;
            }
            break;
        }
    }
    QLineEdit* e = Field(f);
    if (std::optional<std::string> fixed = axis_correct_field(f, e->text().toStdString(), other, range, edge)) {
        guards_[size_t(f)] = 1;
        e->setText(QString::fromStdString(*fixed));
        guards_[size_t(f)] = 0;
        // The corrected text is selected from its end (at most 129
        // characters) back to the start, the caret at the start, so the
        // next key replaces the whole correction.
        const int anchor = std::min(129, int(e->text().size()));
        e->setSelection(anchor, -anchor);
    }
}

// Only the field being left is compared, but a difference sends the whole page. Equal values
// return early, so moving through the fields with Tab does not set the axes again.
void ZvDrawAxisDialog::OnFieldLeft(axis_field f) {
    if (!target_) return;
    const ZmAxisRange r = ReadControls();
    const ZmAxisRange& held = target_->Range();
    // Both arrays must keep the order of axis_field, whose value is the index. Numbers are
    // compared, not texts, so 5.0 typed over a held 5 is no change.
    const double mine[6] = {r.xFrom, r.xTo, r.yFrom, r.yTo, r.xScale, r.yScale};
    const double theirs[6] = {held.xFrom, held.xTo, held.yFrom, held.yTo, held.xScale, held.yScale};
    if (mine[size_t(f)] == theirs[size_t(f)]) return;
    target_->Range() = r;
    ApplyToAxes();
}

void ZvDrawAxisDialog::OnFieldStep(axis_field f, int delta) {
    QLineEdit* e = Field(f);
    const std::string stepped = axis_step_field(f, e->text().toStdString(), delta);
    guards_[size_t(f)] = 1;
    e->setText(QString::fromStdString(stepped));
    guards_[size_t(f)] = 0;
    // Called by hand because setText raises no textEdited. The guard must be back at 0 by now, or
    // this call would return before correcting the stepped value.
    OnFieldEdited(f);
    e->setFocus();
}

void ZvDrawAxisDialog::OnEnter() {
    if (!target_) return;
    target_->Range() = ReadControls(true);
    ApplyToAxes();
}

bool ZvDrawAxisDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        for (int i = 0; i < 6; ++i)
            if (watched == fields_[size_t(i)]) {
                // Enter is kept from the line edit, which would otherwise raise editingFinished
                // and run OnFieldLeft as well. Without target_ it goes on to the base class.
                if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && target_) {
                    OnEnter();
                    return true;
                }
                // The up-down buttons of the fields.
                if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) {
                    OnFieldStep(axis_field(i), k->key() == Qt::Key_Up ? 1 : -1);
                    return true;
                }
            }
    }
    return ZvPropertyDialog::eventFilter(watched, event);
}

void ZvDrawAxisDialog::OnGraphList() {
    ZcController* list = tool_of(kZcGraphListTool);
    // Availability is asked again, as it may have changed since the button was last updated.
    if (list && list->IsAvailable()) ZcControllerManager::GetInstance()->SetController(list);
}

void ZvDrawAxisDialog::OnObjectChanged(ZmObject* object) {
    auto* axis = dynamic_cast<ZmAxis*>(object);
    // Notices about other kinds of object, or arriving while the page is hidden, are dropped.
    if (!axis || !isVisible() || g_in_model_event) return;
    g_in_model_event = true;
    SetField(axis_field::x_unit, axis_format_g(axis->range.xScale));
    SetField(axis_field::y_unit, axis_format_g(axis->range.yScale));
    g_in_model_event = false;
}
