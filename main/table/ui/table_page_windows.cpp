/*
 * Builds the controls of the four property pages and moves values between them and the page
 * records. Data goes one way in read_controls, from controls to record, and back in show_values;
 * opening, loading and restoring change the record first and then refresh the controls. User input
 * marks the page modified through changed(), and the opening methods clear that mark last. The
 * helpers at the top create the group boxes, number edits and wrap buttons, which Qt's parent
 * ownership deletes with the page. The base class calls the overrides when the apply button is
 * pressed.
 */
#include "main/table/ui/table_page_windows.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

#include "main/app/ui/common/num_controls.h"
#include "main/app/ui/common/owner_drawn.h"

namespace {

// Returns the box and hands its layout back through grid, so a caller can reuse one pointer for
// box after box.
QGroupBox* group(QWidget* page, const char* title, QGridLayout*& grid) {
    auto* box = new QGroupBox(QString::fromUtf8(title), page);
    grid = new QGridLayout(box);
    return box;
}

// A number edit with its up-down control (the buddy) between the label
// and the unit; a step marks the page modified.
CNumEdit* number_edit(CTableMainFrame* page, QWidget* parent, QGridLayout* grid, int row, const char* label,
                      int max_length, double minimum, double maximum, double step, int decimals,
                      CNumSpinCtrl** spin_out = nullptr) {
    grid->addWidget(new QLabel(QString::fromUtf8(label), parent), row, 0);
    auto* e = new CNumEdit(parent);
    e->setMaxLength(max_length);
    grid->addWidget(e, row, 1);
    auto* spin = new CNumSpinCtrl(parent);
    // The spin is tied to its edit before its range is set; tests find the spin of an edit through
    // this buddy.
    spin->set_buddy(e);
    spin->spin().minimum = minimum;
    spin->spin().maximum = maximum;
    spin->spin().step = step;
    spin->spin().decimals = decimals;
    spin->spin().trim_zeros = false;  // as the page shows its numbers
    // Called after the limits, step and decimals are filled in; CTableColProperty::LoadPage keeps
    // the same order when it changes the limits.
    spin->UpdateRange();
    grid->addWidget(spin, row, 2);
    grid->addWidget(new QLabel(QStringLiteral("mm"), parent), row, 3);
    // Steps are reported here, but typing is not: the page constructors connect textEdited for
    // that.
    QObject::connect(spin, &CNumSpinCtrl::changed, page, [page] { page->changed(); });
    if (spin_out) *spin_out = spin;
    return e;
}

// The decimals set the form of the text: with 1 decimal, a margin of 2 is shown as "2.0".
void show_number(CNumEdit* e, double v, int decimals) {
    e->SetValue(decimals, v, false);
    e->UpdateText();
}

// The button joins the given group, and that group decides whether its buttons exclude one
// another.
QRadioButton* radio(QWidget* parent, QGridLayout* grid, QButtonGroup* g, int row, const char* label) {
    auto* b = new QRadioButton(QString::fromUtf8(label), parent);
    g->addButton(b);
    grid->addWidget(b, row, 0);
    return b;
}

// The picture of a wrap mode: a table at the left of a column of text lines,
// the text running beside it (wraps) or only above and below it.
QPixmap wrap_picture(bool wraps) {
    QPixmap pm(48, 48);
    pm.fill(Qt::white);
    QPainter p(&pm);
    const QRect table(6, 16, 18, 16);
    p.setPen(QColor(96, 96, 96));
    p.setBrush(QColor(224, 236, 248));
    p.drawRect(table);
    // The table covers x 6 to 24 and y 16 to 32; its inner lines at x 15 and y 24 cut it into two
    // rows of two cells.
    p.drawLine(table.left() + 9, table.top(), table.left() + 9, table.bottom());
    p.drawLine(table.left(), table.top() + 8, table.right(), table.top() + 8);
    p.setPen(QPen(QColor(0, 0, 0), 2));
    // These four lines run the full width and lie clear of the table, two above its top at 16 and
    // two below its bottom at 32.
    for (int y : {6, 11, 37, 42})
        p.drawLine(6, y, 42, y);
    // The short lines lie within the table's height and start at x 28, four pixels right of its
    // edge at 24.
    if (wraps)
        for (int y : {18, 23, 28})
            p.drawLine(28, y, 42, y);
    return pm;
}

// The two buttons share an exclusive group, so checking one unchecks the other.
Cbs_imgstyle* wrap_button(QWidget* parent, QButtonGroup* g, const char* label, bool wraps) {
    auto* b = new Cbs_imgstyle(parent);
    b->setText(QString::fromUtf8(label));
    b->set_picture(wrap_picture(wraps));
    b->setFixedSize(56, 74);
    g->addButton(b);
    return b;
}

}  // namespace

// ------------------------------------------------------------------ 表

CTableProperty::CTableProperty(table_page_state& page, const table_page_env& env, QWidget* parent)
    : CTableMainFrame(page, env, QStringLiteral("表の枠線"), parent), state_(page) {
    // g is rebound by every group() call, so the controls of a box must be added before the next
    // box is made.
    QGridLayout* g = nullptr;
    QGroupBox* place = group(this, "配置", g);
    auto* pg = new QButtonGroup(this);
    left = radio(place, g, pg, 0, "左揃え");
    center = radio(place, g, pg, 1, "中央揃え");
    right = radio(place, g, pg, 2, "右揃え");
    // clicked comes from the user and not from setChecked, so open() can set these buttons without
    // running placement_changed.
    for (QRadioButton* b : {left, center, right})
        connect(b, &QRadioButton::clicked, this, [this] { placement_changed(); });
    own_area()->addWidget(place, 0, 0);
    QGroupBox* flow = group(this, "文字列の折り返し", g);
    auto* wg = new QButtonGroup(this);
    noWrap = wrap_button(flow, wg, "しない", false);
    wrap = wrap_button(flow, wg, "する", true);
    g->addWidget(noWrap, 0, 0);
    g->addWidget(wrap, 0, 1);
    for (Cbs_imgstyle* b : {noWrap, wrap})
        connect(b, &QPushButton::clicked, this, [this] { changed(); });
    own_area()->addWidget(flow, 0, 1);
    QGroupBox* ind = group(this, "インデント", g);
    indent = number_edit(this, ind, g, 0, "左", 4, 0, 65536, 1, 2, &indentSpin);
    own_area()->addWidget(ind, 1, 0);
    QGroupBox* margins = group(this, "マージン", g);
    // Margins run from 0 to 30 in steps of 1; with one decimal the longest, "30.0", just fits the
    // four characters.
    top = number_edit(this, margins, g, 0, "上", 4, 0, 30, 1, 1);
    bottom = number_edit(this, margins, g, 1, "下", 4, 0, 30, 1, 1);
    leftMargin = number_edit(this, margins, g, 2, "左", 4, 0, 30, 1, 1);
    rightMargin = number_edit(this, margins, g, 3, "右", 4, 0, 30, 1, 1);
    own_area()->addWidget(margins, 1, 1);
    // textEdited is sent for typing but not for setText, so a program that fills the text does not
    // mark the page modified this way.
    for (CNumEdit* e : {indent, top, bottom, leftMargin, rightMargin})
        connect(e, &QLineEdit::textEdited, this, [this] { changed(); });
}

// Fills the record first, then sets the buttons and the enabled states from it. The buttons are
// set here because show_values writes the number edits only.
void CTableProperty::open() {
    OpenTablePage(state_);
    left->setChecked(state_.placement == PLACE_LEFT);
    right->setChecked(state_.placement == PLACE_RIGHT);
    center->setChecked(state_.placement == PLACE_CENTER);
    (state_.wrap ? wrap : noWrap)->setChecked(true);
    // The indent belongs to a left-aligned table, and wrapping can be chosen for any placement but
    // the centred one. placement_changed applies the same two rules after a click, so the two
    // places must stay in step.
    indent->setEnabled(state_.placement == PLACE_LEFT);
    indentSpin->setEnabled(state_.placement == PLACE_LEFT);
    noWrap->setEnabled(state_.placement != PLACE_CENTER);
    wrap->setEnabled(state_.placement != PLACE_CENTER);
    show_values();
    // Comes last, so that nothing done while opening counts as a change by the user.
    state_.modified = 0;
}

// The new placement goes into the record at once, because the enabled states below are worked out
// from it; the other values wait for read_controls.
void CTableProperty::placement_changed() {
    state_.placement = left->isChecked() ? PLACE_LEFT : right->isChecked() ? PLACE_RIGHT : PLACE_CENTER;
    noWrap->setEnabled(state_.placement != PLACE_CENTER);
    wrap->setEnabled(state_.placement != PLACE_CENTER);
    indent->setEnabled(state_.placement == PLACE_LEFT);
    indentSpin->setEnabled(state_.placement == PLACE_LEFT);
    changed();
}

// The record is restored before it is shown; the other order would leave the discarded numbers in
// the edits.
void CTableProperty::RestorePage() {
    RestoreTablePage(state_);
    show_values();
}

bool CTableProperty::read_controls() {
    // Centre is the fallback: it is read whenever neither left nor right is checked.
    state_.placement = left->isChecked() ? PLACE_LEFT : right->isChecked() ? PLACE_RIGHT : PLACE_CENTER;
    state_.wrap = wrap->isChecked();
    state_.indent = indent->ReadValue();
    state_.topMargin = top->ReadValue();
    state_.bottomMargin = bottom->ReadValue();
    state_.leftMargin = leftMargin->ReadValue();
    state_.rightMargin = rightMargin->ReadValue();
    // No value is refused here, so OnApply goes on to ApplyPage.
    return true;
}

// The decimals match those given to number_edit: two for the indent, one for the margins.
void CTableProperty::show_values() {
    show_number(indent, state_.indent, 2);
    show_number(top, state_.topMargin, 1);
    show_number(bottom, state_.bottomMargin, 1);
    show_number(leftMargin, state_.leftMargin, 1);
    show_number(rightMargin, state_.rightMargin, 1);
}

// ------------------------------------------------------------------ 行

CTableRowProperty::CTableRowProperty(row_page_state& page, const table_page_env& env, QWidget* parent)
    : CTableMainFrame(page, env, QStringLiteral("行の枠線"), parent), state_(page) {}

void CTableRowProperty::LoadPage() {
    // Loaded first, since the test for the side buttons looks at the loaded record.
    LoadRowPage(state_);
    // The borders of a row that crosses a vertical merge cannot change here.
    set_sides_enabled(RowPageSidesEnabled(state_));
}

// ------------------------------------------------------------------ 列

CTableColProperty::CTableColProperty(column_page_state& page, const table_page_env& env, QWidget* parent)
    : CTableMainFrame(page, env, QStringLiteral("列の枠線"), parent), state_(page) {
    QGridLayout* g = nullptr;
    QGroupBox* box = group(this, "列の幅", g);
    // Six characters hold "100.00", the upper limit with two decimals. The limits 0 and 100 serve
    // only until LoadPage puts the column's own in their place.
    width = number_edit(this, box, g, 0, "", 6, 0, 100, 0.5, 2, &widthSpin);
    own_area()->addWidget(box, 0, 0);
    connect(width, &QLineEdit::textEdited, this, [this] { changed(); });
}

void CTableColProperty::RestorePage() {
    RestoreColumnPage(state_);
    show_values();
}

// The record is loaded before anything else, because the side buttons, the shown width and the
// spin limits are taken from it.
void CTableColProperty::LoadPage() {
    LoadColumnPage(state_, env_);
    set_sides_enabled(ColumnPageSidesEnabled(state_));
    show_values();
    // The spin steps between the column's narrowest and widest widths.
    widthSpin->spin().minimum = state_.low;
    widthSpin->spin().maximum = state_.high;
    // Without this call the changed fields would not be handed on to the control, just as when
    // number_edit first sets them.
    widthSpin->UpdateRange();
}

// The width is the only value taken from a control here; the border lines are already in the
// record when a side button has been pressed.
bool CTableColProperty::read_controls() {
    state_.width = width->ReadValue();
    return true;
}

void CTableColProperty::show_values() {
    show_number(width, state_.width, 2);
}

// ------------------------------------------------------------------ セル

CTableCellProperty::CTableCellProperty(cell_page_state& page, const table_page_env& env, QWidget* parent)
    : CTableMainFrame(page, env, QStringLiteral("セルの枠線"), parent), state_(page) {
    QGridLayout* g = nullptr;
    QGroupBox* h = group(this, "水平方向の配置", g);
    auto* hg = new QButtonGroup(this);
    // An exclusive group would not let its checked button be cleared, so the state with none
    // checked could not be shown again. The handler below does the excluding instead.
    hg->setExclusive(false);
    left = radio(h, g, hg, 0, "左揃え");
    center = radio(h, g, hg, 1, "中央揃え");
    right = radio(h, g, hg, 2, "右揃え");
    // One of three or none (mixed paragraphs open with none).
    connect(hg, &QButtonGroup::buttonClicked, this, [this, hg](QAbstractButton* b) {
        for (QAbstractButton* o : hg->buttons())
            if (o != b) o->setChecked(false);
        // In a group that is not exclusive, a click on the checked button switches it off.
        // Checking it again means that a click always leaves exactly one button on.
        b->setChecked(true);
        changed();
    });
    own_area()->addWidget(h, 0, 0);
    QGroupBox* v = group(this, "垂直方向の配置", g);
    // This group keeps Qt's default of excluding, so a click needs no handler to clear the other
    // two.
    auto* vg = new QButtonGroup(this);
    top = radio(v, g, vg, 0, "上揃え");
    middle = radio(v, g, vg, 1, "上下中央揃え");
    bottom = radio(v, g, vg, 2, "下揃え");
    for (QRadioButton* b : {top, middle, bottom})
        connect(b, &QRadioButton::clicked, this, [this] { changed(); });
    own_area()->addWidget(v, 0, 1);
    QGroupBox* pads = group(this, "セル内の配置", g);
    // Paddings run from 0 to 10 in half steps, so one decimal is enough: 0.5, 1.0, up to "10.0" in
    // four characters.
    topPad = number_edit(this, pads, g, 0, "上", 4, 0, 10, 0.5, 1);
    bottomPad = number_edit(this, pads, g, 1, "下", 4, 0, 10, 0.5, 1);
    leftPad = number_edit(this, pads, g, 2, "左", 4, 0, 10, 0.5, 1);
    rightPad = number_edit(this, pads, g, 3, "右", 4, 0, 10, 0.5, 1);
    wholeTable = new QCheckBox(QStringLiteral("表全体で共通設定にする"), pads);
    g->addWidget(wholeTable, 4, 0, 1, 4);
    own_area()->addWidget(pads, 1, 0, 1, 2);
    for (CNumEdit* e : {topPad, bottomPad, leftPad, rightPad})
        connect(e, &QLineEdit::textEdited, this, [this] { changed(); });
    // The box changes what an apply covers, so a click on it counts as a change even when no
    // padding was edited.
    connect(wholeTable, &QCheckBox::clicked, this, [this] { changed(); });
    rising = new QPushButton(QStringLiteral("斜"), this);
    falling = new QPushButton(QStringLiteral("斜"), this);
    rising->setToolTip(QStringLiteral("左下から右上"));
    falling->setToolTip(QStringLiteral("左上から右下"));
    auto* diag = new QHBoxLayout;
    diag->addWidget(rising);
    diag->addWidget(falling);
    own_area()->addLayout(diag, 2, 0, 1, 2);
    // A diagonal is put into the record at once, like a side line, and update() repaints the
    // preview that is drawn from it.
    connect(rising, &QPushButton::clicked, this, [this] { PickDiagonalLine(state_, LINE_RISING); update(); });
    connect(falling, &QPushButton::clicked, this, [this] { PickDiagonalLine(state_, LINE_FALLING); update(); });
}

// Unlike the table page, this page needs no extra steps for its buttons, as show_values sets them
// too.
void CTableCellProperty::open() {
    OpenCellPage(state_, env_);
    show_values();
    state_.modified = 0;
}

// Restoring takes the environment as well as the record; the controls are refreshed afterwards.
void CTableCellProperty::RestorePage() {
    RestoreCellPage(state_, env_);
    show_values();
}

bool CTableCellProperty::read_controls() {
    // The three flags are kept apart, so no checked button is read as three false values and not
    // as some default placement.
    state_.left = left->isChecked();
    state_.center = center->isChecked();
    state_.right = right->isChecked();
    state_.top = top->isChecked();
    state_.middle = middle->isChecked();
    state_.bottom = bottom->isChecked();
    state_.topPadding = topPad->ReadValue();
    state_.bottomPadding = bottomPad->ReadValue();
    state_.leftPadding = leftPad->ReadValue();
    state_.rightPadding = rightPad->ReadValue();
    state_.wholeTable = wholeTable->isChecked();
    return true;
}

void CTableCellProperty::show_values() {
    // setChecked sends no clicked signal, so showing the record runs neither the excluding handler
    // nor changed(). With all three flags false, the row of buttons stays empty.
    left->setChecked(state_.left);
    center->setChecked(state_.center);
    right->setChecked(state_.right);
    top->setChecked(state_.top);
    middle->setChecked(state_.middle);
    bottom->setChecked(state_.bottom);
    show_number(topPad, state_.topPadding, 1);
    show_number(bottomPad, state_.bottomPadding, 1);
    show_number(leftPad, state_.leftPadding, 1);
    show_number(rightPad, state_.rightPadding, 1);
    wholeTable->setChecked(state_.wholeTable != 0);
}
