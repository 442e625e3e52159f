/*
 * Builds the dock's two pages and carries their commands to the program through the callbacks of
 * answer_print_env. The column page edits a working copy of a print's record in its grid and
 * writes back to the record behind source_ only when the create command has passed its checks. The
 * paper page moves its state between controls and v_: to_values, then a function of the settings
 * model, then from_values. Both pages keep a reference to the same env, so it must outlive them,
 * and its callbacks are tested before use because they may be unset.
 */
#include "main/settings/ui/answer_print_pages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "main/settings/ui/settings_controls.h"
#include "main/settings/ui/style_pictures.h"

namespace {

// The numeric id becomes the object name, which is what item() searches for; a control created
// without this helper cannot be found by id.
template <class T>
T* answer_print_pages_named(T* w, int id) {
    w->setObjectName(QString::number(id));
    return w;
}

// Indexed by the margin constant, not by the order in which the fields appear on the page.
constexpr int kPaperMarginIds[4] = {1636, 1639, 1637, 1638};  // MARGIN_ order

}  // namespace

// --- 解答欄設定

CSolutionPrintSet::CSolutionPrintSet(answer_print_env& env, QWidget* parent) : QWidget(parent), env_(env) {
    setObjectName("647");
    setContextMenuPolicy(Qt::PreventContextMenu);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    auto* top = new QHBoxLayout;
    hidden_ = answer_print_pages_named(new QCheckBox("非表示問題を含める", this), 1643);
    auto* read = answer_print_pages_named(new QPushButton("読込", this), 1644);
    top->addWidget(hidden_);
    top->addStretch();
    top->addWidget(read);
    root->addLayout(top);
    auto* rows = new QHBoxLayout;
    struct button_def {
        QToolButton** into;
        int id, icon;
        const char* tip;
    };
    // The buttons appear from left to right in this order. The first member points at the class
    // field that receives the button, so those fields are null until the loop below has run.
    const button_def buttons[] = {{&insert_, 1645, 690, "行を追加"}, {&up_, 1047, 687, "上に移動"},
                                  {&down_, 1048, 688, "下に移動"},   {&remove_, 1045, 686, "1行削除"},
                                  {&clear_, 1046, 689, "全て削除"}};
    for (const button_def& b : buttons) {
        auto* t = answer_print_pages_named(new QToolButton(this), b.id);
        t->setIcon(row_button_icon(b.icon));
        t->setToolTip(b.tip);
        *b.into = t;
        rows->addWidget(t);
    }
    rows->addStretch();
    root->addLayout(rows);
    grid_ = new CSolutionColGrid(this);
    root->addWidget(grid_, 1);
    create_ = answer_print_pages_named(new QPushButton("作成・更新", this), 1633);
    root->addWidget(create_);

    connect(read, &QPushButton::clicked, this, &CSolutionPrintSet::OnRead);
    connect(insert_, &QToolButton::clicked, this, [this] { grid_->InsertRow(); });
    connect(up_, &QToolButton::clicked, this, [this] { grid_->MoveRowUp(); });
    connect(down_, &QToolButton::clicked, this, [this] { grid_->MoveRowDown(); });
    connect(remove_, &QToolButton::clicked, this, &CSolutionPrintSet::OnDeleteRow);
    connect(clear_, &QToolButton::clicked, this, &CSolutionPrintSet::OnClearList);
    connect(create_, &QPushButton::clicked, this, &CSolutionPrintSet::OnCreateUpdate);
    // The grid reports changes of rows or current row through this signal, so the lambdas above
    // need not refresh the buttons themselves.
    connect(grid_, &CSolutionColGrid::changed, this, &CSolutionPrintSet::UpdateButtons);
    UpdateButtons();
}

QWidget* CSolutionPrintSet::item(int id) const {
    return findChild<QWidget*>(QString::number(id));
}

// Null leaves the page as it was. Otherwise the record is remembered by pointer and copied: the
// grid is filled from the copy, and the pointer must stay valid until another record is set,
// because OnCreateUpdate writes through it.
void CSolutionPrintSet::SetPrintSetting(PrintRecord* record) {
    if (!record) return;
    source_ = record;
    working_ = *record;
    grid_->FillFromRecord(&working_);
    hidden_->setChecked(record->chk_hidden_issue == 1);
    UpdateButtons();
}

void CSolutionPrintSet::ReadFromPrint(int32_t print_index) {
    if (!env_.read_env) return;
    // A negative result ends the read before the grid, source_ and the buttons are touched, so the
    // page goes on showing the previous layout.
    if (ReadLayoutFromPrint(working_, print_index, hidden_->isChecked(), env_.read_env(), env_.ui) < 0) return;
    grid_->FillFromRecord(&working_);
    // From here a later store goes to the print just read. source_ points into the table's own
    // records, so it is valid only as long as they stay in place; with an index outside the table
    // it keeps its former target.
    if (env_.table && print_index >= 0 && print_index < env_.table->count)
        source_ = &env_.table->records[std::size_t(print_index)];
    UpdateButtons();
    InitPrintStyle(working_.print_style, env_.document_style);
}

void CSolutionPrintSet::UpdateButtons() {
    // The leading :: selects the free function that judges the grid model; without it the name
    // would resolve to this member, which takes no argument.
    const answer_row_buttons b = ::UpdateButtons(grid_->grid());
    insert_->setEnabled(b.insert);
    up_->setEnabled(b.up);
    down_->setEnabled(b.down);
    remove_->setEnabled(b.remove);
    clear_->setEnabled(true);
    create_->setEnabled(true);
}

void CSolutionPrintSet::OnRead() {
    // A missing callback counts as id 0. The search below keeps the last matching record and falls
    // back to index 0: with print ids 5, 7, 9, a selected id of 9 gives index 2, and an id of 4
    // gives index 0.
    const int32_t id = env_.selected_print_id ? env_.selected_print_id() : 0;
    int32_t index = 0;
    if (env_.table)
        for (int32_t i = 0; i < env_.table->count; ++i)
            if (env_.table->records[std::size_t(i)].print_id == id) index = i;
    ReadFromPrint(index);
}

void CSolutionPrintSet::OnDeleteRow() {
    grid_->DeleteRow();
    UpdateButtons();
}

void CSolutionPrintSet::OnClearList() {
    // A refused question leaves the rows untouched.
    if (!env_.ui.ask(277)) return;
    grid_->ResetRows();
    UpdateButtons();
}

// Runs from the cheapest check to the store, and each failed step returns before the record is
// written: grid validation, row fit, a loaded source, then StoreCheckedLayout.
void CSolutionPrintSet::OnCreateUpdate() {
    answer_column_grid& g = grid_->grid();
    // Must be set before Validate, since the grid's checks stay silent while the main window is
    // closing.
    g.closing = env_.closing && env_.closing();
    if (grid_->Validate(env_.ui) != 1) return;
    const int32_t id = env_.selected_print_id ? env_.selected_print_id() : 0;
    // The fit check needs both callbacks; when either is unset it is skipped and the layout can
    // still be stored.
    if (env_.print_style && env_.column_width_pt) {
        const varno_style style = env_.print_style(id);
        // Any result from 0 up means the rows were not accepted. Refresh then shows the model's
        // rows and current cell again, and nothing is stored.
        if (CheckRowsFit(g, style.shomon_size, env_.column_width_pt(style), env_.ui) >= 0) {
            grid_->Refresh();
            return;
        }
    }
    // Without a print loaded there is nothing to store the layout in.
    if (!source_) return;
    create_update_env ce;
    ce.source = source_;
    ce.table = env_.table;
    ce.selected_print_id = id;
    ce.build_sheet = env_.build_sheet;
    ce.shown_sheet = env_.shown_sheet;
    ce.now = env_.now;
    if (!StoreCheckedLayout(g, ce, env_.ui)) return;
    // The hidden-problem flag is written only after the layout was stored, and before
    // rebuild_view, so the rebuild receives a record that holds both.
    source_->chk_hidden_issue = hidden_->isChecked() ? 1 : 0;
    if (env_.rebuild_view) env_.rebuild_view(*source_);
}

// --- 用紙設定

CSolutionPrintStyle::CSolutionPrintStyle(answer_print_env& env, QWidget* parent) : QWidget(parent), env_(env) {
    setObjectName("648");
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    auto* paper_box = new QGroupBox("用紙設定", this);
    auto* pg = new QGridLayout(paper_box);
    paper_ = answer_print_pages_named(new QComboBox(paper_box), 1630);
    pg->addWidget(paper_, 0, 0, 1, 3);
    pg->addWidget(new QLabel("用紙向き", paper_box), 1, 0);
    portrait_ = answer_print_pages_named(new QRadioButton("縦向き", paper_box), 1640);
    landscape_ = answer_print_pages_named(new QRadioButton("横向き", paper_box), 1641);
    // With auto-exclusion on, Qt refuses to uncheck the selected button of a group, so from_values
    // could not show a style with neither orientation. The click handlers below keep the pair
    // exclusive instead.
    portrait_->setAutoExclusive(false);
    landscape_->setAutoExclusive(false);
    pg->addWidget(portrait_, 1, 1);
    pg->addWidget(landscape_, 1, 2);
    pg->addWidget(new QLabel("余白", paper_box), 2, 0);
    const char* captions[4] = {"[上]", "[右]", "[下]", "[左]"};
    // k counts positions on the page, while m is the margin constant that indexes the captions,
    // the ids and margins_. The second pass, k = 1, places the bottom margin in grid row 4.
    const int order[4] = {MARGIN_TOP, MARGIN_BOTTOM, MARGIN_LEFT, MARGIN_RIGHT};
    for (int k = 0; k < 4; ++k) {
        const int m = order[k];
        margins_[std::size_t(m)] = answer_print_pages_named(new QLineEdit(paper_box), kPaperMarginIds[m]);
        margins_[std::size_t(m)]->setMaximumWidth(48);
        pg->addWidget(new QLabel(captions[m], paper_box), 3 + k, 0);
        pg->addWidget(margins_[std::size_t(m)], 3 + k, 1);
        pg->addWidget(new QLabel("mm", paper_box), 3 + k, 2);
        // textEdited is emitted for typing but not for setText, so filling the fields from a style
        // does not count as an edit. m is captured by value because it changes with the loop.
        connect(margins_[std::size_t(m)], &QLineEdit::textEdited, this,
                [this, m] { state_.last_edited = margin_edit_code(m); });
    }
    root->addWidget(paper_box);
    auto* form_box = new QGroupBox("体裁", this);
    auto* fg = new QGridLayout(form_box);
    nombre_ = answer_print_pages_named(new QCheckBox("ページ番号を表示", form_box), 1257);
    dansu_ = answer_print_pages_named(new QComboBox(form_box), 1634);
    rule_ = answer_print_pages_named(new QCheckBox("段間罫", form_box), 1259);
    dankan_ = answer_print_pages_named(new QComboBox(form_box), 1635);
    fg->addWidget(nombre_, 0, 0, 1, 3);
    fg->addWidget(new QLabel("段数", form_box), 1, 0);
    fg->addWidget(dansu_, 1, 1);
    fg->addWidget(rule_, 1, 2);
    fg->addWidget(new QLabel("段間アキ", form_box), 2, 0);
    fg->addWidget(dankan_, 2, 1);
    fg->addWidget(new QLabel("字", form_box), 2, 2);
    root->addWidget(form_box);
    auto* buttons = new QHBoxLayout;
    auto* apply = answer_print_pages_named(new QPushButton("適用", this), 1258);
    auto* cancel = answer_print_pages_named(new QPushButton("キャンセル", this), 1260);
    buttons->addStretch();
    buttons->addWidget(apply);
    buttons->addWidget(cancel);
    root->addLayout(buttons);
    root->addStretch();
    // The lists read here stay in lists_, because v_ holds combo positions and the model functions
    // need the lists to turn positions into values.
    FillOptionCombo(paper_, env.options_file, "paper_size", 10, lists_.paper, lists_.paper_default);
    FillOptionCombo(dansu_, env.options_file, "dansu", 5, lists_.dansu, lists_.dansu_default);
    FillOptionCombo(dankan_, env.options_file, "dankan", 16, lists_.dankan, lists_.dankan_default);
    // Without auto-exclusion a click on the checked button would clear it; setting it again keeps
    // the orientation chosen.
    connect(portrait_, &QRadioButton::clicked, this, [this] {
        set_checked(portrait_, true);
        set_checked(landscape_, false);
    });
    connect(landscape_, &QRadioButton::clicked, this, [this] {
        set_checked(landscape_, true);
        set_checked(portrait_, false);
    });
    // activated comes from the user's choice only, so the set_index in from_values does not lead
    // back here. The round trip through v_ lets PaperColumnsChosen adjust the dependent controls.
    connect(dansu_, qOverload<int>(&QComboBox::activated), this, [this] {
        to_values();
        PaperColumnsChosen(v_, lists_);
        from_values();
    });
    connect(apply, &QPushButton::clicked, this, &CSolutionPrintStyle::OnApply);
    connect(cancel, &QPushButton::clicked, this, &CSolutionPrintStyle::OnCancel);
}

QWidget* CSolutionPrintStyle::item(int id) const {
    return findChild<QWidget*>(QString::number(id));
}

void CSolutionPrintStyle::to_values() {
    v_.paper = paper_->currentIndex();
    // Landscape is tested first and gives 2, portrait gives 1, and 0 stands for neither button
    // checked.
    v_.orientation = landscape_->isChecked() ? 2 : portrait_->isChecked() ? 1 : 0;
    for (int m = 0; m < 4; ++m) v_.margins[std::size_t(m)] = wtext(margins_[std::size_t(m)]->text());
    v_.show_nombre = nombre_->isChecked();
    v_.dansu = dansu_->currentIndex();
    v_.dankan = dankan_->currentIndex();
    v_.rule = rule_->isChecked();
    // The rule box stands for the column gap list too; from_values enables or disables both
    // together.
    v_.columns_enabled = rule_->isEnabled();
}

// Counterpart of to_values. Orientation 0 leaves both radio buttons unchecked.
void CSolutionPrintStyle::from_values() {
    set_index(paper_, v_.paper);
    set_checked(portrait_, v_.orientation == 1);
    set_checked(landscape_, v_.orientation == 2);
    for (int m = 0; m < 4; ++m) set_text(margins_[std::size_t(m)], v_.margins[std::size_t(m)]);
    set_checked(nombre_, v_.show_nombre);
    set_index(dansu_, v_.dansu);
    set_index(dankan_, v_.dankan);
    set_checked(rule_, v_.rule);
    rule_->setEnabled(v_.columns_enabled);
    dankan_->setEnabled(v_.columns_enabled);
}

// The controls are read first, so whatever ShowPaperStyle leaves alone in v_ returns to the page
// unchanged. Without a document style nothing is taken from the record.
void CSolutionPrintStyle::ShowStyle(varno_page_style& record) {
    to_values();
    if (env_.document_style) ShowPaperStyle(v_, record, *env_.document_style, lists_);
    from_values();
}

void CSolutionPrintStyle::OnApply() {
    const int32_t id = env_.selected_print_id ? env_.selected_print_id() : 0;
    varno_page_style* slot = env_.style_slot ? env_.style_slot(id) : nullptr;
    // No slot for the selected print: the entered values stay on the page and nothing is applied.
    if (!slot) return;
    to_values();
    const bool applied = ApplyPaperPage(v_, lists_, state_, *slot, env_.ui);
    // Runs after a refusal as well, so the page shows v_ as ApplyPaperPage left it. The callback
    // below follows only a successful apply.
    from_values();
    if (applied && env_.paper_applied) env_.paper_applied(id);
}

// Once the question is accepted, the page is filled again from the print's slot, which drops
// entries not yet applied. The slot itself is not written.
void CSolutionPrintStyle::OnCancel() {
    if (!env_.ui.ask(284)) return;
    const int32_t id = env_.selected_print_id ? env_.selected_print_id() : 0;
    if (varno_page_style* slot = env_.style_slot ? env_.style_slot(id) : nullptr) ShowStyle(*slot);
}

// Keys that swallow_page_keys takes go no further; the rest get the normal widget handling.
void CSolutionPrintStyle::keyPressEvent(QKeyEvent* event) {
    if (!swallow_page_keys(event)) QWidget::keyPressEvent(event);
}

// --- The bar.

CSolutionBar::CSolutionBar(answer_print_env& env, QWidget* parent) : QDockWidget("解答欄設定", parent) {
    setObjectName("646");
    // Docked at the left or the right edge, or floating; never closed.
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(10, 10, 10, 10);
    tabs_ = new QTabWidget(body);
    tabs_->setObjectName("1625");
    QFont tab_font("ＭＳ Ｐゴシック");
    tab_font.setPointSize(9);
    tabs_->tabBar()->setFont(tab_font);
    // Both pages get the same env, so they ask the same callback for the selected print.
    set_ = new CSolutionPrintSet(env, tabs_);
    style_ = new CSolutionPrintStyle(env, tabs_);
    tabs_->addTab(set_, "解答欄設定");
    tabs_->addTab(style_, "用紙設定");
    tabs_->setCurrentIndex(0);
    layout->addWidget(tabs_);
    setWidget(body);
    setMinimumWidth(240);
}
