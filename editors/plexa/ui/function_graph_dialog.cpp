/*
 * Runs the modal dialog that edits the strings of a function group through clones, so the group
 * stays untouched until OK. Initialise clones the members each offered tab needs, hands them to a
 * page, builds its boxes and makes the function formula tool current. Clicks on the formula
 * buttons and keypad, and shortcut keys that name a command, meet in OnButton, which fires an
 * input code through the view manager. OnOK swaps the clones into the group and OnCancel releases
 * them; ended_ lets just one of the two take effect. SetGroup has to come before exec, and a page
 * has to get its strings before Build.
 */
#include "editors/plexa/ui/function_graph_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QGuiApplication>
#include <QScreen>
#include <charconv>

#include "editors/figure/figure_database.h"
#include "editors/figure/figure_factory.h"
#include "editors/figure/graphs/function_group.h"
#include "editors/figure/graphs/function_string.h"
#include "editors/figureui/view_manager.h"
#include "editors/formula/input/shortcut_manager.h"
#include "editors/formula/formula_root.h"
#include "editors/plexa/function_dialog_rules.h"
#include "editors/plexa/ui/child_view.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/editor_messages.h"
#include "editors/tools/formula_edit_tools.h"
#include "editors/tools/graph_controller.h"
#include "editors/plexa/ui/ui_text.h"

namespace {

ZvViewManager& views() {
    return *ZvViewManager::GetInstance();
}

// Turns the corners of a 96 dpi layout into a scaled rectangle. The width is rounded by itself,
// not taken from a rounded right edge, so equal sizes stay equal wherever they stand. At s = 1.5,
// left 3 and right 90 give x = 5 and width 131, which ends one pixel beyond the rounded 135.
QRect scaled(float s, int left, int top, int right, int bottom) {
    auto v = [s](int x) { return int(float(x) * s + 0.5f); };
    return {v(left), v(top), v(right - left), v(bottom - top)};
}

ZvChildView* box_at(QWidget* parent, float s, QRect r, ZmObject* object) {
    auto* box = new ZvChildView(parent);
    box->setGeometry(r);
    (void)s;
    // The rectangle comes in already scaled, so s plays no part here. The view scale is a shared
    // value that Initialise computes before it builds any page.
    box->SetViewScale(GetSingleLineScale());
    box->SetObject(object);
    box->show();
    return box;
}

// The figure editor's shortcut keys, read from the user's file once a run.
// Nothing here changes them, so they are never written back.
const CZsShortcutManager& figure_shortcuts() {
    // Made on the first key looked up and never deleted, so the returned reference holds until the
    // program ends.
    static const CZsShortcutManager* keys =
        new CZsShortcutManager(zs_shortcut_table::figure, zs_figure_shortcut_ini_path());
    return *keys;
}

// The inverse function's copy is written as x in terms of y.
bool inverse_in_y(ZmObject* copy) {
    // A null copy, or one of another type, fails the cast and counts as not inverse in y, so
    // callers may pass an empty slot.
    auto* s = dynamic_cast<ZmFunctionNumericString*>(copy);
    return s && s->GetForm() == 2;
}

// A number of a coordinate field, or none.
std::optional<double> number_of(const QString& text) {
    const std::string t = text.trimmed().toStdString();
    double v = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    // The whole text must be used up: "1.5" is a number, while "1.5x" stops at the x and gives
    // none. Empty text, a leading "+" and a value too large for a double give none as well.
    if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return std::nullopt;
    return v;
}

// The message of a field that is no number.
constexpr const char* kMsgEnterNumber = "数字を入力してください。";

}  // namespace

// ---- the function page ----

ZvFuncFunctionDialog::ZvFuncFunctionDialog(QWidget* parent) : ZvFuncTabPage(parent) {}

// The boxes are also Qt children of the page. Deleting them here takes them off the child list, so
// QWidget's own destructor does not delete them again. Pages that never made them hold null, which
// delete ignores.
ZvFuncFunctionDialog::~ZvFuncFunctionDialog() {
    delete formula_view_;
    delete second_view_;
    delete range_view_;
}

// The page only borrows these strings; the dialog owns the copies and releases them or gives them
// to the group. Build passes the pointers on to the boxes, so a later call would not reach boxes
// already made.
void ZvFuncFunctionDialog::SetStrings(ZmFunctionNumericString* formula, ZmFunctionNumericString* second,
                                      ZmFunctionNumericString* range) {
    formula_ = formula;
    second_ = second;
    range_ = range;
}

void ZvFuncFunctionDialog::Build(float s) {
    if (kind == 3 || kind == 9) {
        formula_view_ = box_at(this, s, scaled(s, 0, 0, 465, 109), formula_);
        second_view_ = box_at(this, s, scaled(s, 0, 110, 465, 219), second_);
    } else {
        formula_view_ = box_at(this, s, scaled(s, 0, 0, 465, 219), formula_);
    }
    range_view_ = box_at(this, s, scaled(s, 108, 220, 465, 329), range_);
    range_list_ = new QListWidget(this);
    SetControlId(range_list_, 2580);
    range_list_->setGeometry(scaled(s, 3, 239, 90, 354));
    // When the inverse is written as x in terms of y, the range entries have to be asked for in
    // that form.
    const bool in_y = kind == 2 && formula_ && formula_->GetForm() == 2;
    for (const std::string& e : function_range_entries(kind, in_y))
        range_list_->addItem(QString::fromStdString(e));
    // The mode counts from 1 and the rows from 0, so mode 3 chooses row 2. Mode 0 or one past the
    // list leaves no row chosen, and OnRangeSelected then returns early.
    if (range_ && range_->mode >= 1 && range_->mode - 1 < range_list_->count())
        range_list_->setCurrentRow(range_->mode - 1);
    // Connected after the stored row is set, so that the first choice is handled once, by the
    // direct call below, and not twice.
    QObject::connect(range_list_, &QListWidget::currentRowChanged, this, [this](int) { OnRangeSelected(); });
    OnRangeSelected();
}

void ZvFuncFunctionDialog::OnRangeSelected() {
    if (!range_list_ || !range_view_) return;
    const int i = range_list_->currentRow();
    if (i < 0) return;
    // Qt gives no keyboard focus to a disabled widget, so the box is enabled before it is focused,
    // whatever the row. Whether it stays enabled for the chosen row is settled last, after the
    // selection has been fired.
    range_view_->setEnabled(true);
    ZvChildView::FocusBox(range_view_);
    views().FireFunctionListSelection(function_range_type(kind, i));
    range_view_->setEnabled(function_range_enabled(kind, i));
}

// ---- the vector page ----

void ZvFuncVectorDialog::Build(float s) {
    // The vector's string is shown nowhere on the page: its two points are
    // typed as numbers.
    auto label = [&](const char* text, int x, int y) {
        auto* l = new QLabel(qs(text), this);
        l->move(int(float(x) * s), int(float(y) * s));
    };
    label("始点", 20, 60);
    label("終点", 20, 100);
    label("X", 120, 30);
    label("Y", 240, 30);
    // The order is start X, start Y, end X, end Y, and edits, Show and OnCoordinateChanged rely on
    // the same one. In the loop i % 2 picks the column and i < 2 the row, so i = 2 lands at left
    // 80, top 95.
    const int ids[4] = {2556, 2563, 2557, 2564};
    for (int i = 0; i < 4; ++i) {
        auto* e = new QLineEdit(this);
        SetControlId(e, ids[i]);
        e->setAlignment(Qt::AlignRight);
        e->setGeometry(scaled(s, i % 2 ? 200 : 80, i < 2 ? 55 : 95, i % 2 ? 300 : 180, i < 2 ? 80 : 120));
        edits[size_t(i)] = e;
        QObject::connect(e, &QLineEdit::textChanged, this, [this](const QString&) { OnCoordinateChanged(); });
    }
    // Without a formula the points keep their initial zeros, and the fields show 0.
    if (formula_) formula_->GetVectorPoints(start_x, start_y, end_x, end_y);
    Show();
}

void ZvFuncVectorDialog::Show() {
    // setText emits textChanged at once. Without this flag the first field filled would send its
    // new value together with the old texts of the others back into the formula.
    showing_ = true;
    const double v[4] = {start_x, start_y, end_x, end_y};
    for (int i = 0; i < 4; ++i)
        if (edits[size_t(i)]) edits[size_t(i)]->setText(QString::number(v[i], 'g', 10));
    showing_ = false;
}

void ZvFuncVectorDialog::OnCoordinateChanged() {
    if (showing_ || !formula_) return;
    // Text that is still being typed ends the call silently. The message below is thus kept for
    // text that passes as complete but still cannot be read as a number.
    for (QLineEdit* e : edits)
        if (!e || !function_vector_text_complete(e->text().toStdString())) return;
    double v[4];
    for (int i = 0; i < 4; ++i) {
        std::optional<double> n = number_of(edits[size_t(i)]->text());
        if (!n) {
            zv_show_message(kMsgEnterNumber);
            return;
        }
        v[i] = *n;
    }
    formula_->SetVectorPoints(v[0], v[1], v[2], v[3]);
    // The points are read back so that the members hold what the formula now gives. The fields are
    // not refilled, which leaves the text and cursor of the user alone.
    formula_->GetVectorPoints(start_x, start_y, end_x, end_y);
}

// ---- the point page ----

ZvFuncPointDialog::~ZvFuncPointDialog() {
    // This page keeps its boxes in its own array and never sets the base class's views, so the
    // base destructor has nothing of it to delete.
    for (ZvChildView*& b : boxes_) {
        delete b;
        b = nullptr;
    }
}

void ZvFuncPointDialog::SetPointStrings(const std::array<ZmFunctionNumericString*, 5>& strings,
                                        ZvFunctionGraphDialogBar* owner) {
    strings_ = strings;
    owner_ = owner;
}

// The base Build is not called: there is no range list or range box here, and OnRangeSelected
// would return at once.
void ZvFuncPointDialog::Build(float s) {
    auto* caption = new QLabel(qs("点の名称( 値1, 値2 )"), this);
    caption->move(int(4 * s), int(4 * s));
    // Edits 3006 to 3010: the name, the two values, the two texts shown in
    // their place.
    const QRect places[5] = {scaled(s, 4, 24, 124, 64),    scaled(s, 134, 24, 294, 64), scaled(s, 304, 24, 464, 64),
                             scaled(s, 134, 104, 294, 144), scaled(s, 304, 104, 464, 144)};
    for (int i = 0; i < 5; ++i) {
        auto* field = new QLineEdit(this);
        SetControlId(field, 3006 + i);
        field->setGeometry(places[i]);
        boxes_[size_t(i)] = CreateFormulaBoxInPlace(field, strings_[size_t(i)]);
    }
    // A second loop, because each box needs a pointer to the next one, which must exist by then.
    // The remainder closes the ring: after box 4 comes (4 + 1) % 5 = 0.
    for (int i = 0; i < 5; ++i) {
        ZvChildView* next = boxes_[size_t((i + 1) % 5)];
        boxes_[size_t(i)]->focus_next = [next] { ZvChildView::FocusBox(next); };
    }
    check_ = new QCheckBox(qs("表示する値や文字を指定する"), this);
    SetControlId(check_, 3011);
    check_->move(int(4 * s), int(78 * s));
    // Set before the signal is connected, so showing the flag does not write it back. Later
    // changes go to the dialog's own flag and reach the group only in OnOK.
    check_->setChecked(owner_ && owner_->GetPointLabelFlag());
    QObject::connect(check_, &QCheckBox::toggled, this, [this](bool on) {
        if (owner_) owner_->SetPointLabelFlag(on);
    });
}

// ---- the dialog ----

ZvFunctionGraphDialogBar::ZvFunctionGraphDialogBar(QWidget* parent) : ZvUncloseableDialog(parent) {
    setWindowTitle(qs("関数ｸﾞﾗﾌ"));
    setModal(true);
    // The layout is drawn for 96 dpi: a screen of 144 logical dpi gives a scale of 1.5. With no
    // screen, or a scale that is not positive, 1 is used.
    if (QScreen* screen = QGuiApplication::primaryScreen()) scale_ = float(screen->logicalDotsPerInchX() / 96.0);
    if (scale_ <= 0) scale_ = 1.0f;
    const float s = scale_;
    resize(int(591 * s), int(408 * s));
    tabs_ = new QTabWidget(this);
    SetControlId(tabs_, 2552);
    tabs_->setGeometry(scaled(s, 0, 19, 406, 401));
    // The formula buttons: five rows of five, then the two shared places.
    const int xs[5] = {421, 453, 486, 517, 549};
    const int ys[5] = {44, 76, 109, 141, 174};
    const std::vector<function_button>& b = function_buttons();
    for (size_t i = 0; i < b.size(); ++i) {
        auto* button = new ZvPropertyButton(b[i].id, this);
        button->SetIcon(b[i].icon);
        // Indexes from 25 on start again at place 23. A place splits into column at % 5 and row at
        // / 5, so 23 is column 3 of row 4, at x = 517, y = 174. Buttons that share a place rely on
        // ApplyKind to set which of them is visible.
        const size_t place = i < 25 ? i : 23 + (i - 25);
        // 4501 shares the place of 3523, 5380 that of 3524.
        const size_t at = b[i].id == 4501 ? 23 : b[i].id == 3524 ? 24 : b[i].id == 5380 ? 24 : place;
        button->setGeometry(scaled(s, xs[at % 5], ys[at / 5], xs[at % 5] + 32, ys[at / 5] + 31));
        const int id = b[i].id;
        QObject::connect(button, &QAbstractButton::clicked, this, [this, id] { OnButton(id); });
        buttons_.push_back(button);
    }
    // The keypad: four keys a row from y = 221, ＋ twice as tall.
    const std::vector<function_key>& keys = function_keys();
    int row = 0, column = 0;
    for (const function_key& k : keys) {
        auto* key = new QPushButton(qs(k.text), this);
        SetControlId(key, k.id);
        // The keys take no focus, so a click leaves the keyboard with the formula box being typed
        // into.
        key->setFocusPolicy(Qt::NoFocus);
        const int x = 421 + column * 32, y = 221 + row * 24;
        const bool tall = k.id == 3680;
        // The tall key's 47 is one row step of 24 plus a key height of 23, so it ends level with
        // the keys of the next row.
        key->setGeometry(scaled(s, x, y, x + 31, y + (tall ? 47 : 23)));
        const int id = k.id;
        QObject::connect(key, &QPushButton::clicked, this, [this, id] { OnButton(id); });
        // Row 4 breaks after three keys instead of four, which leaves its last column free.
        if (++column == (row == 4 ? 3 : 4)) {
            column = 0;
            ++row;
        }
    }
    auto* ok = new QPushButton(qs("OK"), this);
    SetControlId(ok, 1);
    ok->setGeometry(scaled(s, 510, 344, 585, 367));
    auto* cancel = new QPushButton(qs("ｷｬﾝｾﾙ"), this);
    SetControlId(cancel, 2);
    cancel->setGeometry(scaled(s, 510, 368, 585, 391));
    QObject::connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    QObject::connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

ZvFunctionGraphDialogBar::~ZvFunctionGraphDialogBar() {
    // A dialog that ended neither way gives its copies back.
    if (initialised_ && !ended_) OnCancel();
}

// The group is borrowed and has to outlive the run. Without one Initialise does nothing, and exec
// then ends as a cancel.
int ZvFunctionGraphDialogBar::SetGroup(ZmFunctionGroup* group, int offer_all) {
    group_ = group;
    offer_all_ = offer_all;
    return 1;
}

ZvPropertyButton* ZvFunctionGraphDialogBar::Button(int id) const {
    for (ZvPropertyButton* b : buttons_)
        if (b->ControlId() == id) return b;
    return nullptr;
}

void ZvFunctionGraphDialogBar::Initialise() {
    if (initialised_ || !group_) return;
    initialised_ = true;
    // Has to come before the pages are built, since box_at reads this scale.
    ComputeSingleLineScale();
    copies_.fill(nullptr);
    // Taken before any box gets the focus, so that OnOK and OnCancel can bring back the view from
    // before the dialog.
    saved_view_ = views().GetActiveView();
    const int group_kind = group_->kind;
    point_label_ = group_->IsAlternativeCoordinateText();
    const std::vector<ZmObject*> members = group_->GetMembers();
    const std::vector<function_tab>& table = function_tabs();
    for (int position : function_dialog_tabs(group_kind, offer_all_)) {
        const function_tab& row = table[size_t(position)];
        // A clone is kept at the position of its member in the group, and OnOK puts it back by
        // that same index. A position past the end of the group leaves its slot null.
        for (int m : row.members)
            if (size_t(m) < members.size()) copies_[size_t(m)] = zm_factory().CloneObject(members[size_t(m)]);
        // The argument counts within this tab's member list, not the group: with members 4, 5 and
        // 6, copy(2) is copies_[6]. A short list, an empty slot or an object of another type gives
        // null.
        auto copy = [&](size_t i) {
            return i < row.members.size() ? dynamic_cast<ZmFunctionNumericString*>(copies_[size_t(row.members[i])])
                                          : nullptr;
        };
        ZvFuncFunctionDialog* page = nullptr;
        if (row.page_template == 553) {
            page = new ZvFuncVectorDialog(tabs_);
            page->SetStrings(copy(0), nullptr, nullptr);
        } else if (row.page_template == 616) {
            auto* point = new ZvFuncPointDialog(tabs_);
            point->SetPointStrings({copy(0), copy(1), copy(2), copy(3), copy(4)}, this);
            page = point;
        } else {
            page = new ZvFuncFunctionDialog(tabs_);
            // Kind 3 has two formulas, so its range is the third string; for the other kinds here
            // it is the second.
            page->SetStrings(copy(0), row.kind == 3 ? copy(1) : nullptr, copy(row.kind == 3 ? 2 : 1));
        }
        page->kind = row.kind;
        // When only some tabs are offered, a tab's index differs from its position in the table,
        // so OnTabChanged reads the position from here.
        page->setProperty("tab_position", position);
        page->Build(scale_);
        pages_.push_back(page);
        tabs_->addTab(page, QString::fromUtf8(row.text));
    }
    if (pages_.empty()) return;
    tabs_->setCurrentIndex(0);
    int k = pages_[0]->kind;
    // Kind 0 is shown with the buttons of kind 1. The page keeps its own kind, and OnOK stores
    // that one.
    if (k == 0) k = 1;
    ApplyKind(k);
    // Every formula box of the pages looks its keys up in the shortcut
    // table before it types them.
    for (QWidget* w : tabs_->findChildren<QWidget*>())
        if (auto* box = dynamic_cast<ZvChildView*>(w))
            box->pre_translate_key = [this](int vk, bool shift, bool ctrl, bool alt) {
                return OnShortcutKey(vk, shift, ctrl, alt);
            };
    // Read before the function tool is set below, otherwise closing the dialog would bring back
    // the dialog's own tool.
    saved_tool_ = ZcControllerManager::GetInstance()->GetCurrentController();
    if (ZvChildView* v = pages_[0]->FormulaView()) views().SetActiveView(v);
    ZcControllerManager* tools = ZcControllerManager::GetInstance();
    tools->SetController(tools->GetControllerTable()->GetController(kZcEditFunctionTool));
    ZvChildView::FocusBox(pages_[0]->FormulaView());
    UpdateInverseCaption();
    views().FireFunctionKindSelected(k);
    const int start = function_start_tab(int(pages_.size()));
    // Connected after tab 0 has been set up by hand, so that work is not done twice. A different
    // start tab then passes through OnTabChanged like a click.
    QObject::connect(tabs_, &QTabWidget::currentChanged, this, [this](int i) { OnTabChanged(i); });
    if (start != 0) tabs_->setCurrentIndex(start);
}

int ZvFunctionGraphDialogBar::exec() {
    Initialise();
    // With no page to show, the run ends with 2, the result of Cancel, and no window opens.
    if (pages_.empty()) {
        OnCancel();
        return 2;
    }
    return ZvUncloseableDialog::exec();
}

void ZvFunctionGraphDialogBar::ApplyKind(int kind) {
    // The states depend on the kind and on how the inverse is written. Ids without a button are
    // skipped, and kind 6 leaves the icons as they were.
    for (const function_button_state& st : function_button_states(kind, inverse_in_y(copies_[3]))) {
        ZvPropertyButton* b = Button(st.id);
        if (!b) continue;
        if (kind != 6) b->SetIcon(st.icon);
        b->setEnabled(st.enabled);
        b->setVisible(st.shown);
    }
}

void ZvFunctionGraphDialogBar::UpdateInverseCaption() {
    if (!copies_[3]) return;
    // The inverse's tab is taken to be the second when several are offered, and the only one
    // otherwise. An empty slot 3 means that there is no caption to set.
    const int tab = tabs_->count() > 1 ? 1 : 0;
    tabs_->setTabText(tab, QString::fromStdString(function_inverse_caption(inverse_in_y(copies_[3]))));
}

void ZvFunctionGraphDialogBar::OnTabChanged(int index) {
    // Qt reports index -1 when no tab is current.
    if (index < 0 || index >= int(pages_.size())) return;
    ZvFuncTabPage* page = pages_[size_t(index)];
    const int kind = function_tab_kind(page->property("tab_position").toInt());
    ApplyKind(kind);
    // A page without a formula box, such as the vector page, changes the buttons but neither moves
    // the focus nor fires the kind.
    if (ZvChildView* v = page->FormulaView()) {
        ZvChildView::FocusBox(v);
        views().FireFunctionKindSelected(kind);
    }
    // Kept outside the dialog object, so it outlasts this run.
    function_last_tab().index = index;
}

void ZvFunctionGraphDialogBar::OnButton(int id) {
    if (id < 3500 || id > 5499) return;
    // The active view gets the focus back before the code is fired, because a click on a button
    // may have taken it.
    if (ZvViewWindow* v = views().GetActiveView()) v->SetFocus();
    views().FireFunctionInputCode(id);
}

bool ZvFunctionGraphDialogBar::OnShortcutKey(int vk, bool shift, bool ctrl, bool alt) {
    // The lookup takes shift, alt, ctrl, while this method takes shift, ctrl, alt. All are plain
    // flags, so the compiler would not notice a swap.
    const int id = figure_shortcuts().FindFigureCommand(vk, shift ? 1 : 0, alt ? 1 : 0, ctrl ? 1 : 0,
                                                        GetCurrentSchoolType());
    // False hands the key back to the box, which then types it as usual.
    if (id < 0) return false;
    // A key of a greyed button does nothing, as the button does.
    if (ZvPropertyButton* b = Button(id); b && (!b->isEnabled() || b->isHidden())) return true;
    OnButton(id);
    return true;
}

void ZvFunctionGraphDialogBar::OnOK() {
    if (ended_) return;
    // Set first, so that neither a second click nor the destructor can go on to release copies the
    // group now owns.
    ended_ = true;
    ZcControllerManager::GetInstance()->SetController(saved_tool_);
    const int i = tabs_->currentIndex();
    // The group takes the kind of the page in front, even if the edits were made on other tabs.
    // The copies of all tabs are put back below.
    if (i >= 0 && i < int(pages_.size())) group_->kind = pages_[size_t(i)]->kind;
    views().SetActiveView(saved_view_);
    // A list of its own, so the old pointers can still be read while the group's members are being
    // replaced.
    const std::vector<ZmObject*> members = group_->GetMembers();
    for (size_t p = 0; p < copies_.size(); ++p) {
        if (!copies_[p] || p >= members.size()) continue;
        // The order matters: the group lets go of the old member before that is released. Clearing
        // the slot then marks the copy as the group's, no longer the dialog's.
        group_->ReplaceMember(members[p], copies_[p]);
        zm_factory().ReleaseObject(members[p]);
        copies_[p] = nullptr;
    }
    group_->SetAlternativeCoordinateText(point_label_);
    // Comes last, once the new strings and the label flag are in the group.
    if (group_->kind == 9) group_->BuildPointLabel();
    group_ = nullptr;
    done(1);
}

void ZvFunctionGraphDialogBar::OnCancel() {
    if (ended_) return;
    ended_ = true;
    // Before Initialise has run no tool has been saved, so there is none to bring back.
    if (initialised_) ZcControllerManager::GetInstance()->SetController(saved_tool_);
    views().SetActiveView(saved_view_);
    for (ZmObject*& c : copies_) {
        // Each slot is cleared after its release, so no pointer to a released copy stays in
        // copies_.
        if (c) zm_factory().ReleaseObject(c);
        c = nullptr;
    }
    group_ = nullptr;
    done(2);
}

void InstallFunctionGraphDialog() {
    // Each run gets a new dialog, destroyed on return, so no copies or flags carry over. The
    // caller gets 1 for OK and 2 for Cancel, and retry is passed on as offer_all.
    zc_set_graph_dialog_runner([](ZmFunctionGroup* group, int retry) {
        ZvFunctionGraphDialogBar dialog;
        dialog.SetGroup(group, retry);
        return dialog.exec();
    });
}
