/*
 * Shows and edits the properties of the selected number lines. OnSelectionChanged collects the
 * lines, ReadBack copies the first one's values into the members, and WriteControls puts these
 * into the controls. Most edits run the other way: a handler checks the text, sets the value on
 * the lines through ForEach, then reads back and rewrites the controls, so the page shows what the
 * line really holds. Two flags stop echoes: writing_ silences the edit handlers while the page
 * fills its own controls, and g_busy makes OnObjectChanged ignore changes the page itself causes.
 */
#include "editors/plexa/ui/number_line_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cstdio>

#include "editors/figure/figure_database.h"
#include "editors/figure/figure_group.h"
#include "editors/figure/graphs/number_line.h"
#include "editors/plexa/data_exchange.h"
#include "editors/plexa/tool_page_rules.h"
#include "editors/plexa/ui/list_boxes.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/editor_messages.h"
#include "editors/tools/domain_controller.h"
#include "editors/plexa/ui/ui_text.h"
#include "platform/text/encoding.h"

namespace {

// An up-down beside its edit: it steps the edit's integer.
QSpinBox* up_down(QLineEdit* buddy, int low, int high, QWidget* parent) {
    // With its own edit hidden and a width of 18, only the arrows remain. A step sets the buddy's
    // text, whose textChanged then runs the page's handler as if the number had been typed. The
    // range limits the arrows only, not what is typed.
    auto* spin = new QSpinBox(parent);
    spin->setRange(low, high);
    spin->setFixedWidth(18);
    spin->findChild<QLineEdit*>()->hide();
    QObject::connect(spin, &QSpinBox::valueChanged, buddy, [buddy](int v) {
        if (buddy->text() != QString::number(v)) buddy->setText(QString::number(v));
    });
    return spin;
}

// %g drops trailing zeros, so 5.0 is shown as 5 and 0.5 stays 0.5; it keeps six significant
// digits.
std::string number_text(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// The page's own updates of the number lines do not come back through the
// model's change notification.
bool g_busy = false;

}  // namespace

// The controls do not exist until OnInitDialog, so methods that may be called earlier test a
// control pointer first.
ZvNumberLinePropertyDialog::ZvNumberLinePropertyDialog(QWidget* parent) : ZvModelPropertyDialog(kTemplateId, parent) {}

// The page must leave the database's receivers before it goes, or a later change would be reported
// to a deleted object. At shutdown the manager may already be gone, hence the test before it is
// asked for the database.
ZvNumberLinePropertyDialog::~ZvNumberLinePropertyDialog() {
    if (registered_ && ZpSingleton<ZmModelManager>::Exists())
        if (ZmObjectDatabase* db = ZmModelManager::GetObjectDatabase()) db->RemoveReceiver(this);
}

// Gives null for any other id; OnFlagClicked uses the result untested, so only ids listed here may
// be connected to it.
QCheckBox* ZvNumberLinePropertyDialog::Check(int id) const {
    switch (id) {
        case 2559: return numbers_box_;
        case 2572: return arrow_box_;
        case 2573: return origin_box_;
        case 2912: return ticks_box_;
        case 3002: return plus_box_;
        default: return nullptr;
    }
}

bool ZvNumberLinePropertyDialog::OnInitDialog() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 2, 4, 2);

    auto* range = new QGroupBox(qs("座標設定"), this);
    auto* rg = new QGridLayout(range);
    lower_edit_ = new QLineEdit(range);
    upper_edit_ = new QLineEdit(range);
    unit_edit_ = new QLineEdit(range);
    SetControlId(lower_edit_, 2560);
    SetControlId(upper_edit_, 2562);
    SetControlId(unit_edit_, 2568);
    for (QLineEdit* e : {lower_edit_, upper_edit_, unit_edit_})
        e->setFixedWidth(36);
    lower_spin_ = up_down(lower_edit_, -100, 100, range);
    upper_spin_ = up_down(upper_edit_, -100, 100, range);
    unit_spin_ = up_down(unit_edit_, 1, 10, range);
    SetControlId(lower_spin_, 2561);
    SetControlId(upper_spin_, 2563);
    SetControlId(unit_spin_, 2569);
    rg->addWidget(lower_edit_, 0, 0);
    rg->addWidget(lower_spin_, 0, 1);
    rg->addWidget(new QLabel(qs("≦x≦"), range), 0, 2);
    rg->addWidget(upper_edit_, 0, 3);
    rg->addWidget(upper_spin_, 0, 4);
    rg->addWidget(new QLabel(qs("x座標1の長さ(mm)"), range), 1, 0, 1, 3);
    rg->addWidget(unit_edit_, 1, 3);
    rg->addWidget(unit_spin_, 1, 4);
    column->addWidget(range);

    auto* region = new QGroupBox(qs("領域"), this);
    auto* regrid = new QGridLayout(region);
    region_colour_ = new ZvComboBox(region);
    SetControlId(region_colour_, 1007);
    numbers_box_ = new QCheckBox(qs("数値"), region);
    SetControlId(numbers_box_, 2559);
    regrid->addWidget(new QLabel(qs("色"), region), 0, 0);
    regrid->addWidget(region_colour_, 0, 1);
    regrid->addWidget(numbers_box_, 1, 0, 1, 2);
    column->addWidget(region);

    auto* ticks = new QGroupBox(qs("目盛り"), this);
    auto* tg = new QGridLayout(ticks);
    ticks_box_ = new QCheckBox(qs("表示"), ticks);
    SetControlId(ticks_box_, 2912);
    interval_edit_ = new QLineEdit(ticks);
    SetControlId(interval_edit_, 2556);
    interval_edit_->setFixedWidth(40);
    plus_box_ = new QCheckBox(qs("＋記号表示"), ticks);
    SetControlId(plus_box_, 3002);
    tg->addWidget(ticks_box_, 0, 0, 1, 2);
    tg->addWidget(new QLabel(qs("間隔"), ticks), 1, 0);
    tg->addWidget(interval_edit_, 1, 1);
    tg->addWidget(plus_box_, 2, 0, 1, 2);
    column->addWidget(ticks);

    auto* axis = new QGroupBox(qs("軸"), this);
    auto* ag = new QGridLayout(axis);
    axis_colour_ = new ZvComboBox(axis);
    SetControlId(axis_colour_, 1006);
    arrow_box_ = new QCheckBox(qs("矢印"), axis);
    origin_box_ = new QCheckBox(qs("原点"), axis);
    SetControlId(arrow_box_, 2572);
    SetControlId(origin_box_, 2573);
    guide_edit_ = new QLineEdit(axis);
    SetControlId(guide_edit_, 2564);
    guide_edit_->setFixedWidth(36);
    origin_zero_ = new QRadioButton(qs("0"), axis);
    origin_o_ = new QRadioButton(qs("O"), axis);
    SetControlId(origin_zero_, 3003);
    SetControlId(origin_o_, 3004);
    auto* origin_group = new QButtonGroup(axis);
    origin_group->addButton(origin_zero_, 0);
    origin_group->addButton(origin_o_, 1);
    ag->addWidget(new QLabel(qs("色"), axis), 0, 0);
    ag->addWidget(axis_colour_, 0, 1, 1, 2);
    ag->addWidget(arrow_box_, 1, 0);
    ag->addWidget(origin_box_, 1, 1);
    ag->addWidget(new QLabel(qs("ｶﾞｲﾄﾞ文字"), axis), 2, 0);
    ag->addWidget(guide_edit_, 2, 1);
    ag->addWidget(new QLabel(qs("原点文字"), axis), 3, 0);
    ag->addWidget(origin_zero_, 3, 1);
    ag->addWidget(origin_o_, 3, 2);
    column->addWidget(axis);

    // textChanged also fires when the program sets a text. Each edit handler is therefore wrapped
    // in a test of writing_, made when the signal arrives and not when it is connected.
    auto edited = [this](void (ZvNumberLinePropertyDialog::*handler)()) {
        return [this, handler] {
            if (!writing_) (this->*handler)();
        };
    };
    connect(lower_edit_, &QLineEdit::textChanged, this, edited(&ZvNumberLinePropertyDialog::OnBoundChanged));
    connect(upper_edit_, &QLineEdit::textChanged, this, edited(&ZvNumberLinePropertyDialog::OnBoundChanged));
    connect(unit_edit_, &QLineEdit::textChanged, this, edited(&ZvNumberLinePropertyDialog::OnUnitChanged));
    connect(interval_edit_, &QLineEdit::textChanged, this, edited(&ZvNumberLinePropertyDialog::OnIntervalChanged));
    connect(guide_edit_, &QLineEdit::textChanged, this, edited(&ZvNumberLinePropertyDialog::OnGuideChanged));
    // editingFinished comes with the Return key or when the edit loses focus, after any number of
    // textChanged signals.
    connect(guide_edit_, &QLineEdit::editingFinished, this, edited(&ZvNumberLinePropertyDialog::OnGuideLeft));
    // The clicked signal of a button and the activated signal of a combo box come only from the
    // user, not from setChecked or a selection set by code, so these connections need no writing_
    // test.
    for (int id : {2559, 2572, 2573, 2912})
        connect(Check(id), &QCheckBox::clicked, this, [this, id] { OnFlagClicked(id); });
    connect(plus_box_, &QCheckBox::clicked, this, [this] { OnPlusSignsClicked(); });
    for (QRadioButton* b : {origin_zero_, origin_o_})
        connect(b, &QRadioButton::clicked, this, [this] { OnOriginLabelClicked(); });
    connect(axis_colour_, &QComboBox::activated, this, [this] { OnColourChosen(1006); });
    connect(region_colour_, &QComboBox::activated, this, [this] { OnColourChosen(1007); });

    // Registered only once the controls exist, because OnObjectChanged writes to them. registered_
    // tells the destructor whether there is anything to undo.
    if (ZmObjectDatabase* db = ZmModelManager::GetObjectDatabase()) {
        db->AddReceiver(this);
        registered_ = true;
    }
    // Shows the members as they stand, including values read from a selection that arrived before
    // the controls were made.
    WriteControls();
    adjustSize();
    return true;
}

template <class F>
void ZvNumberLinePropertyDialog::ForEach(F f) {
    // The flag is cleared at the end rather than restored, so f must not call ForEach itself: the
    // remaining lines would then be changed with notifications let through.
    g_busy = true;
    for (ZmNumberLine* l : lines_)
        f(*l);
    g_busy = false;
}

void ZvNumberLinePropertyDialog::ReadBack() {
    // With no line selected the members keep their last values. With several, the first one speaks
    // for all.
    if (lines_.empty()) return;
    ZmNumberLine& l = *lines_.front();
    int32_t lo = 0, hi = 0;
    l.GetRange(lo, hi);
    lower_ = lo, upper_ = hi;
    unit_ = l.GetUnitLength();
    numbers_ = l.GetShowNumbers();
    arrow_ = l.GetArrow();
    origin_ = l.GetShowOrigin();
    ticks_ = l.GetShowTicks();
    interval_ = l.GetTickInterval();
    guide_ = l.GetGuideText();
    plus_ = l.GetShowPlusSigns();
    origin_label_ = l.GetOriginCharacter();
}

void ZvNumberLinePropertyDialog::WriteControls() {
    // A selection can arrive before OnInitDialog; the values then wait in the members.
    if (!lower_edit_) return;
    writing_ = true;
    auto put = [](QLineEdit* e, const std::string& text) {
        const QString q = QString::fromStdString(text);
        // Setting a text moves the cursor to the end, so an unchanged text is left alone and
        // typing in the middle of an edit is not disturbed.
        if (e->text() != q) e->setText(q);
    };
    put(lower_edit_, std::to_string(lower_));
    put(upper_edit_, std::to_string(upper_));
    put(unit_edit_, number_text(unit_));
    put(interval_edit_, number_text(interval_));
    // The guide text is kept in Shift-JIS, as the number line takes it, and converted only for
    // display.
    put(guide_edit_, sjis_to_utf8(guide_));
    for (auto [spin, v] : {std::pair{lower_spin_, lower_}, {upper_spin_, upper_}, {unit_spin_, int(unit_)}}) {
        // Without the blocker the spin box would overwrite the edit. A unit of 2.5 sets the spin
        // box to 2, and its valueChanged would then replace the text 2.5 with 2.
        const QSignalBlocker quiet(spin);
        spin->setValue(v);
    }
    numbers_box_->setChecked(numbers_ != 0);
    arrow_box_->setChecked(arrow_ != 0);
    origin_box_->setChecked(origin_ != 0);
    ticks_box_->setChecked(ticks_ != 0);
    plus_box_->setChecked(plus_ != 0);
    (origin_label_ ? origin_o_ : origin_zero_)->setChecked(true);
    writing_ = false;
}

// Returns 1 only if every selected figure is a number line and no domain controller is current.
// With a domain controller the answer is 0, but the lines are still collected and shown.
int ZvNumberLinePropertyDialog::OnSelectionChanged(ZmGroup* selection) {
    lines_.clear();
    std::vector<ZmObject*> figures;
    if (selection) selection->GetAllFigures(figures);
    for (ZmObject* o : figures) {
        auto* l = dynamic_cast<ZmNumberLine*>(o);
        if (!l) {
            // One figure of another kind empties the whole list, so no handler changes part of a
            // mixed selection.
            lines_.clear();
            return 0;
        }
        lines_.push_back(l);
    }
    if (lines_.empty()) return 0;
    ReadBack();
    WriteControls();
    // Colours have no member and are read directly from the first line. Both combo boxes are made
    // in OnInitDialog, so testing one is enough.
    if (axis_colour_) {
        axis_colour_->SelectColor(lines_.front()->GetAxisColour());
        region_colour_->SelectColor(lines_.front()->GetDomainColour());
    }
    if (ZpSingleton<ZcControllerManager>::Exists() &&
        dynamic_cast<ZcDrawDomainController*>(ZcControllerManager::GetInstance()->GetCurrentController()))
        return 0;
    return 1;
}

int ZvNumberLinePropertyDialog::OnControllerChanged(ZcController* controller) {
    // Leaves before the selection is read, so lines_ and the controls stay as they were.
    if (dynamic_cast<ZcDrawDomainController*>(controller)) return 0;
    if (!ZpSingleton<ZcControllerManager>::Exists()) return 0;
    return OnSelectionChanged(ZcControllerManager::GetInstance()->GetSelection()->GetContainer());
}

void ZvNumberLinePropertyDialog::OnBoundChanged() {
    const std::string lo = lower_edit_->text().toStdString(), hi = upper_edit_->text().toStdString();
    // Both bounds are needed because SetRange takes them together. While either text is not ready,
    // nothing is changed and no message appears.
    if (!zv_number_line_bound_ready(lo) || !zv_number_line_bound_ready(hi)) return;
    zv_data_exchange dx;
    int lower = lower_, upper = upper_;
    // The checks stop at the first failure, so at most one message is shown, and the lines keep
    // their range.
    if (!dx.Int(2560, lo, lower) || !dx.Int(2562, hi, upper)) {
        zv_show_message(dx.message);
        return;
    }
    ForEach([&](ZmNumberLine& l) { l.SetRange(lower, upper); });
    ReadBack();
    // If no lines are selected, this puts the old values back: typing 7 while lower_ is 0 returns
    // the edit to 0.
    WriteControls();
}

void ZvNumberLinePropertyDialog::OnUnitChanged() {
    const std::string text = unit_edit_->text().toStdString();
    if (!zv_number_line_unit_ready(text)) return;
    zv_data_exchange dx;
    // Parsed as a fraction although the arrows step whole units, so a typed 2.5 can reach the
    // lines.
    double unit = unit_;
    if (!dx.Double(2568, text, unit)) {
        zv_show_message(dx.message);
        return;
    }
    ForEach([&](ZmNumberLine& l) { l.SetUnitLength(unit); });
    ReadBack();
    WriteControls();
}

void ZvNumberLinePropertyDialog::OnIntervalChanged() {
    const std::string text = interval_edit_->text().toStdString();
    if (!zv_number_line_interval_ready(text)) return;
    zv_data_exchange dx;
    double interval = interval_;
    // A number that parses must also pass the check against 0.1 and 100; either failure leaves the
    // lines unchanged.
    if (!dx.Double(2556, text, interval) || !dx.DoubleRange(2556, interval, 0.1, 100)) {
        zv_show_message(dx.message);
        return;
    }
    ForEach([&](ZmNumberLine& l) { l.SetTickInterval(interval); });
    ReadBack();
    WriteControls();
}

void ZvNumberLinePropertyDialog::OnGuideChanged() {
    // Text that cannot be converted to Shift-JIS is replaced by the current guide_, which then
    // goes to the lines, and WriteControls restores it in the edit.
    const std::string text = utf8_to_sjis(guide_edit_->text().toStdString()).value_or(guide_);
    ForEach([&](ZmNumberLine& l) { l.SetGuideText(text); });
    ReadBack();
    WriteControls();
}

void ZvNumberLinePropertyDialog::OnGuideLeft() {
    const std::string text = utf8_to_sjis(guide_edit_->text().toStdString()).value_or(guide_);
    const std::string first = zv_first_character(text);
    // Setting the shortened text fires textChanged, which runs OnGuideChanged. If the text is
    // already short enough no signal would come, so the handler is called directly.
    if (first != text) guide_edit_->setText(QString::fromStdString(sjis_to_utf8(first)));
    else OnGuideChanged();
}

void ZvNumberLinePropertyDialog::OnFlagClicked(int id) {
    // Read before the loop, so every selected line gets the same state even if their flags
    // differed before.
    const int on = Check(id)->isChecked() ? 1 : 0;
    ForEach([&](ZmNumberLine& l) {
        switch (id) {
            case 2559: l.SetShowNumbers(on); break;
            case 2572: l.SetArrow(on); break;
            case 2573: l.SetShowOrigin(on); break;
            case 2912: l.SetShowTicks(on); break;
            default: break;
        }
    });
    ReadBack();
    WriteControls();
}

// Goes to the first selected line alone, the one ReadBack reads. ForEach is not used, so g_busy is
// set by hand around the call.
void ZvNumberLinePropertyDialog::OnPlusSignsClicked() {
    plus_ = plus_box_->isChecked() ? 1 : 0;
    if (lines_.empty()) return;
    g_busy = true;
    lines_.front()->SetShowPlusSigns(plus_);
    g_busy = false;
}

void ZvNumberLinePropertyDialog::OnOriginLabelClicked() {
    // The member becomes 1 for the letter O and 0 for the digit, matching how WriteControls picks
    // the radio button.
    origin_label_ = origin_o_->isChecked() ? 1 : 0;
    ForEach([&](ZmNumberLine& l) { l.SetOriginCharacter(origin_label_); });
}

void ZvNumberLinePropertyDialog::OnColourChosen(int id) {
    ZvComboBox* box = id == 1006 ? axis_colour_ : region_colour_;
    // A box without a chosen entry gives colour 0, which is black.
    const gdi_color colour = box->currentIndex() >= 0 ? box->GetSelectedColor() : 0;
    ForEach([&](ZmNumberLine& l) {
        if (id == 1006) l.SetAxisColour(colour);
        else l.SetDomainColour(colour);
    });
    if (lines_.empty()) return;
    // Selects the colour the first line now reports, which need not be the one just chosen.
    box->SelectColor(id == 1006 ? lines_.front()->GetAxisColour() : lines_.front()->GetDomainColour());
}

void ZvNumberLinePropertyDialog::OnObjectChanged(ZmObject* object) {
    // A hidden page skips the update; OnSelectionChanged reads all values afresh when it next
    // runs.
    if (g_busy || !isVisible()) return;
    auto* l = dynamic_cast<ZmNumberLine*>(object);
    if (!l) return;
    g_busy = true;
    // Only the unit length is taken from the changed line; the other controls are rewritten from
    // the members as they stand.
    unit_ = l->GetUnitLength();
    WriteControls();
    g_busy = false;
}
