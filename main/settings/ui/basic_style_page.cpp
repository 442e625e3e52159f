/*
 * Builds the basic style page and applies its edits to the style in env_.edited as they are made.
 * The path is the same for most controls: a signal reaches a small handler, which ends in
 * ApplyCurrentStyle; that copies the controls into v_, lets ReadBasicControls check and store
 * them, copies v_ back and then pushes an undo step and recomposes. Handlers do nothing until the
 * constructor has set initialised_, and applying_ stops the text handlers from starting a second
 * apply inside the first. Margin editing state lives in shared_, which belongs to the caller.
 */
#include "main/settings/ui/basic_style_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "main/settings/ui/settings_controls.h"
#include "main/settings/ui/style_pictures.h"
#include "main/text/units.h"

namespace {

// The ids of the page's controls.
constexpr int kMarginIds[4] = {1113, 1122, 1079, 1121};  // MARGIN_ order
// In the same order as the captions below and as v_.sources; index 4 is control 1275.
constexpr int kSourceIds[7] = {1271, 1272, 1273, 1274, 1275, 1276, 1277};
constexpr const char* kSourceCaptions[7] = {"書目名，年度", "ページ番号", "問題番号", "問題の種類",
                                            "高校名/大学名", "都道府県", "観点"};
constexpr int kGapIds[3] = {1156, 1147, 1148};  // GAP_ order
constexpr int kTargetIds[3] = {1583, 1584, 1585};

// Stores the id as the object name, the key by which item() finds the control.
template <class T>
T* basic_style_page_named(T* w, int id) {
    w->setObjectName(QString::number(id));
    return w;
}

// The width follows a fixed minimum of characters instead of the longest entry, so long list texts
// cannot widen the page.
QComboBox* list_combo(QWidget* parent, int id) {
    auto* c = basic_style_page_named(new QComboBox(parent), id);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(6);
    return c;
}

QComboBox* gap_combo(QWidget* parent, int id) {
    auto* c = basic_style_page_named(new QComboBox(parent), id);
    c->setEditable(true);
    // Typed text stays in the edit field and is not added to the list of choices.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->lineEdit()->setMaxLength(3);
    // No completion: the typed text is checked as it stands.
    c->setCompleter(nullptr);
    c->setFixedWidth(64);
    return c;
}

// Stores the numbering code as item data. to_values reads that data and index_of_code searches it,
// so the code of an entry does not depend on its position.
void fill_numbering(QComboBox* combo, const std::vector<int32_t>& codes, int default_index) {
    combo->clear();
    combo->setMinimumContentsLength(12);
    for (int32_t code : codes) combo->addItem(numbering_icon(code), qtext(numbering_label(code)), code);
    // A default outside the list is ignored; Qt has then already selected the first entry, if
    // there is one.
    if (default_index >= 0 && default_index < combo->count()) combo->setCurrentIndex(default_index);
    int widest = 0;
    const QFontMetrics fm(combo->font());
    for (int i = 0; i < combo->count(); ++i) widest = std::max(widest, fm.horizontalAdvance(combo->itemText(i)));
    // Sizes the popup, not the closed box, so that labels are not cut off. With a widest label of
    // 100, a frame of 1 and a scroll bar of 16 pixels this gives 100 + 16 + 2 + 16 + 8 = 142.
    combo->view()->setMinimumWidth(widest + 16 + 2 * combo->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) +
                                   combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8);
}

// Returns the first match, or -1 for a code the list does not offer; from_values then leaves the
// selection alone.
int index_of_code(QComboBox* combo, int32_t code) {
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemData(i).toInt() == code) return i;
    return -1;
}

}  // namespace

CSetting2::CSetting2(style_pages_env& env, style_edit_shared& shared, QWidget* parent)
    : QWidget(parent), env_(env), shared_(shared) {
    setObjectName("540");
    // The controls must exist before fill_lists can fill them.
    build();
    fill_lists();
    // The start number: digits only, at most 3, from 1 to 900.
    start_->setMaxLength(3);
    // Accepts digits or an empty field and says nothing about the range: 0 or 950 can be typed,
    // and the handlers deal with it. The validator does not act on setText.
    start_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), start_));
    // The textChanged connection already exists, so this calls start_changed; initialised_ is
    // still false and keeps it from applying anything.
    start_->setText("1");
    initialised_ = true;
    state_.empty_reported = {};
}

QWidget* CSetting2::item(int id) const {
    return findChild<QWidget*>(QString::number(id));
}

bool CSetting2::answer_box_checked() const {
    return targets_[1]->isChecked();
}

bool CSetting2::explanation_box_checked() const {
    return targets_[2]->isChecked();
}

// Creates the controls group by group and connects them. Mostly signals of user action are used
// (clicked, activated, textEdited), which code that sets a control does not raise; the margins and
// the start number use textChanged, and their handlers carry extra guards.
void CSetting2::build() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);

    // 用紙サイズ・余白
    auto* paper_box = new QGroupBox("用紙サイズ・余白", this);
    auto* pg = new QGridLayout(paper_box);
    paper_ = list_combo(paper_box, 1063);
    pg->addWidget(new QLabel("用紙サイズ", paper_box), 0, 0);
    pg->addWidget(paper_, 0, 1, 1, 2);
    pg->addWidget(new QLabel("用紙向き", paper_box), 1, 0);
    portrait_ = basic_style_page_named(new QRadioButton("縦向き", paper_box), 1119);
    landscape_ = basic_style_page_named(new QRadioButton("横向き", paper_box), 1120);
    pg->addWidget(portrait_, 1, 1);
    pg->addWidget(landscape_, 1, 2);
    pg->addWidget(new QLabel("余白", paper_box), 2, 0);
    const char* captions[4] = {"［上］", "［右］", "［下］", "［左］"};
    // Shown as top, bottom on one row and left, right on the next.
    const int places[4][2] = {{2, 1}, {3, 2}, {2, 2}, {3, 1}};
    // m is the margin constant and indexes the captions, ids, places and margins_ alike. For m = 2
    // the cell goes to row 2, column 2, beside the top margin.
    for (int m = 0; m < 4; ++m) {
        auto* cell = new QWidget(paper_box);
        auto* h = new QHBoxLayout(cell);
        h->setContentsMargins(0, 0, 0, 0);
        margins_[std::size_t(m)] = basic_style_page_named(new QLineEdit(cell), kMarginIds[m]);
        margins_[std::size_t(m)]->setFixedWidth(48);
        h->addWidget(new QLabel(captions[m], cell));
        h->addWidget(margins_[std::size_t(m)]);
        h->addWidget(new QLabel("mm", cell));
        h->addStretch();
        pg->addWidget(cell, places[m][0], places[m][1]);
        // The filter catches the loss of focus, where eventFilter runs the check for a finished
        // margin entry.
        margins_[std::size_t(m)]->installEventFilter(this);
        connect(margins_[std::size_t(m)], &QLineEdit::textChanged, this, [this, m] { margin_changed(m); });
    }
    nombre_ = basic_style_page_named(new QCheckBox("ページ番号を表示", paper_box), 1123);
    pg->addWidget(nombre_, 4, 0, 1, 3);
    root->addWidget(paper_box);

    // 問題番号の設定
    auto* number_box = new QGroupBox("問題番号の設定", this);
    auto* ng = new QGridLayout(number_box);
    major_label_ = basic_style_page_named(new QLabel("大問表記", number_box), 1682);
    minor_label_ = basic_style_page_named(new QLabel("小問表記", number_box), 1683);
    start_label_ = basic_style_page_named(new QLabel("開始大問番号", number_box), 1681);
    major_ = list_combo(number_box, 1599);
    minor_ = list_combo(number_box, 1600);
    start_ = basic_style_page_named(new QLineEdit(number_box), 1663);
    start_->setFixedWidth(40);
    start_->installEventFilter(this);
    QWidget* spin = make_up_down(number_box, 1662, [this](int d) { step_start(d); });
    // Kept because the arrows are enabled and disabled together with the start field.
    start_spin_ = spin;
    auto* start_row = new QHBoxLayout;
    start_row->addWidget(start_);
    start_row->addWidget(spin);
    start_row->addStretch();
    src_number_ = basic_style_page_named(new QCheckBox("出典の問題番号を使用", number_box), 1604);
    ng->addWidget(major_label_, 0, 0);
    ng->addWidget(major_, 0, 1);
    ng->addWidget(minor_label_, 1, 0);
    ng->addWidget(minor_, 1, 1);
    ng->addWidget(start_label_, 2, 0);
    ng->addLayout(start_row, 2, 1);
    ng->addWidget(src_number_, 3, 0, 1, 2);
    ng->setColumnStretch(2, 1);
    root->addWidget(number_box);

    // 出典に表示する項目
    auto* source_box = new QGroupBox("出典に表示する項目", this);
    auto* sg = new QGridLayout(source_box);
    for (int i = 0; i < 7; ++i) {
        sources_[std::size_t(i)] = basic_style_page_named(new QCheckBox(kSourceCaptions[i], source_box), kSourceIds[i]);
        // Three boxes to a row: i = 4 lands in row 1, column 1.
        sg->addWidget(sources_[std::size_t(i)], i / 3, i % 3);
        connect(sources_[std::size_t(i)], &QCheckBox::clicked, this, [this] { plain_handler(); });
    }
    root->addWidget(source_box);

    // 体裁
    auto* form_box = new QGroupBox("体裁", this);
    auto* fg = new QGridLayout(form_box);
    dansu_ = list_combo(form_box, 1098);
    rule_ = basic_style_page_named(new QCheckBox("段間罫", form_box), 1127);
    dankan_ = list_combo(form_box, 1126);
    fg->addWidget(new QLabel("段数", form_box), 0, 0);
    fg->addWidget(dansu_, 0, 1);
    fg->addWidget(rule_, 0, 2);
    fg->addWidget(new QLabel("段間アキ", form_box), 1, 0);
    fg->addWidget(dankan_, 1, 1);
    fg->addWidget(new QLabel("字", form_box), 1, 2);
    const char* gap_captions[3] = {"B: 大問の下", "A: 大問と大問", "C: 小問の下"};
    // Puts the gaps on the page as A, B, C although the array order is B, A, C.
    const int gap_rows[3] = {3, 2, 4};
    for (int g = 0; g < 3; ++g) {
        gaps_[std::size_t(g)] = gap_combo(form_box, kGapIds[g]);
        fg->addWidget(new QLabel(gap_captions[g], form_box), gap_rows[g], 0);
        fg->addWidget(gaps_[std::size_t(g)], gap_rows[g], 1);
        fg->addWidget(new QLabel("行", form_box), gap_rows[g], 2);
        QComboBox* c = gaps_[std::size_t(g)];
        // Typing only has its text checked; the style takes the gap when an entry is chosen or the
        // field loses focus.
        connect(c->lineEdit(), &QLineEdit::textEdited, this, [this, g] { gap_typed(g); });
        connect(c, qOverload<int>(&QComboBox::activated), this, [this, g] { gap_chosen(g); });
        // The inner line edit has the keyboard focus of an editable combo, so the filter goes
        // there and eventFilter compares with lineEdit().
        c->lineEdit()->installEventFilter(this);
    }
    fg->addWidget(new QLabel("※小問を含まない問題 ", form_box), 5, 0, 1, 3);
    auto* picture = basic_style_page_named(new QLabel(form_box), 1680);
    picture->setPixmap(gap_diagram());
    fg->addWidget(picture, 0, 3, 6, 1);
    pagebreak_ = basic_style_page_named(new QCheckBox(" 段（頁）ごとに1題ずつ配置する ", form_box), 1587);
    fg->addWidget(pagebreak_, 6, 0, 1, 4);
    root->addWidget(form_box);

    // 問題・答・解説の出力
    auto* out_box = new QGroupBox("問題・答・解説の出力", this);
    auto* og = new QGridLayout(out_box);
    og->addWidget(new QLabel("出力対象　：", out_box), 0, 0);
    const char* target_captions[3] = {" 問題", " 答", " 解説"};
    for (int t = 0; t < 3; ++t) {
        targets_[std::size_t(t)] = basic_style_page_named(new QCheckBox(target_captions[t], out_box), kTargetIds[t]);
        og->addWidget(targets_[std::size_t(t)], 0, t + 1);
        connect(targets_[std::size_t(t)], &QCheckBox::clicked, this, [this, t] { target_clicked(t); });
    }
    og->addWidget(new QLabel("出力条件　：", out_box), 1, 0);
    separate_ = basic_style_page_named(new QRadioButton(" 「問題」と「答・解説」とを別用紙に配置", out_box), 1137);
    each_ = basic_style_page_named(new QRadioButton(" 問題ごとに　「答・解説」　を配置", out_box), 1138);
    // With auto-exclusion off, code can clear both buttons, which Qt would otherwise refuse for
    // the checked one. The click handlers settle the pair through v_.
    separate_->setAutoExclusive(false);
    each_->setAutoExclusive(false);
    alternate_ = basic_style_page_named(new QCheckBox(" 小問ごとに　「答・解説」　を配置", out_box), 1140);
    kaigyo_ = basic_style_page_named(new QCheckBox(" 答・解説の任意改行を解除する", out_box), 1149);
    og->addWidget(separate_, 1, 1, 1, 3);
    og->addWidget(each_, 2, 1, 1, 3);
    og->addWidget(alternate_, 3, 1, 1, 3);
    og->addWidget(kaigyo_, 4, 0, 1, 4);
    root->addWidget(out_box);
    root->addStretch();

    for (QComboBox* c : {paper_, dansu_, dankan_, major_, minor_})
        connect(c, qOverload<int>(&QComboBox::activated), this, [this] { plain_handler(); });
    for (QCheckBox* c : {nombre_, rule_, alternate_, kaigyo_, pagebreak_, src_number_})
        connect(c, &QCheckBox::clicked, this, [this] { plain_handler(); });
    // A click on the checked button would clear it, so it is set again. The orientation goes
    // straight into the edited style before plain_handler, so the apply that follows already finds
    // it there.
    connect(portrait_, &QRadioButton::clicked, this, [this] {
        set_checked(portrait_, true);
        set_checked(landscape_, false);
        if (env_.edited) env_.edited->orientation = 1;
        plain_handler();
    });
    connect(landscape_, &QRadioButton::clicked, this, [this] {
        set_checked(landscape_, true);
        set_checked(portrait_, false);
        if (env_.edited) env_.edited->orientation = 2;
        plain_handler();
    });
    // from_values must come before plain_handler: ApplyCurrentStyle reads the controls afresh, and
    // changes left only in v_ would be overwritten.
    connect(separate_, &QRadioButton::clicked, this, [this] {
        to_values();
        if (env_.edited) OrderSeparateClicked(v_, *env_.edited);
        from_values();
        plain_handler();
    });
    connect(each_, &QRadioButton::clicked, this, [this] {
        to_values();
        if (env_.edited) OrderEachClicked(v_, *env_.edited);
        from_values();
        plain_handler();
    });
    connect(start_, &QLineEdit::textChanged, this, [this] { start_changed(); });
}

void CSetting2::fill_lists() {
    const std::filesystem::path options = env_.program_style_folder / "options.lst";
    FillOptionCombo(paper_, options, "paper_size", 10, lists_.paper, lists_.paper_default);
    FillOptionCombo(dansu_, options, "dansu", 5, lists_.dansu, lists_.dansu_default);
    FillOptionCombo(dankan_, options, "dankan", 16, lists_.dankan, lists_.dankan_default);
    // The three gap boxes are filled from the same option list and share lists_.gaps.
    for (QComboBox* g : gaps_) FillOptionCombo(g, options, "mondai_gap", 30, lists_.gaps, lists_.gap_default);
    std::vector<option_entry> major, minor;
    std::string msg;
    // When nothing is read, the codes already in lists_ stay and the combo is filled from those.
    if (read_option_list(major, kNumberingCodes, lists_.major_default, options, "num_format_major", msg) > 0)
        lists_.major_codes = numbering_codes(major);
    if (read_option_list(minor, kNumberingCodes, lists_.minor_default, options, "num_format_minor", msg) > 0)
        lists_.minor_codes = numbering_codes(minor);
    fill_numbering(major_, lists_.major_codes, lists_.major_default);
    fill_numbering(minor_, lists_.minor_codes, lists_.minor_default);
}

// Takes a full picture of the controls, including the enabled states that the model functions may
// change. numbers_enabled, start_enabled and sources_enabled are not read back; they keep the
// value last put into v_.
void CSetting2::to_values() {
    v_.paper = paper_->currentIndex();
    // Unlike the paper page of the answer sheet, there is no value for neither button: anything
    // but landscape counts as portrait.
    v_.orientation = landscape_->isChecked() ? 2 : 1;
    for (int m = 0; m < 4; ++m) v_.margins[std::size_t(m)] = wtext(margins_[std::size_t(m)]->text());
    v_.show_nombre = nombre_->isChecked();
    // A combo without a selection gives code 0.
    v_.daimon_num = major_->currentIndex() >= 0 ? major_->currentData().toInt() : 0;
    v_.shomon_num = minor_->currentIndex() >= 0 ? minor_->currentData().toInt() : 0;
    v_.start_number = wtext(start_->text());
    for (int i = 0; i < 7; ++i) v_.sources[std::size_t(i)] = sources_[std::size_t(i)]->isChecked();
    v_.src_number = src_number_->isChecked();
    v_.pagebreak = pagebreak_->isChecked();
    v_.dansu = dansu_->currentIndex();
    v_.dankan = dankan_->currentIndex();
    v_.dankan_kei = rule_->isChecked();
    v_.columns_enabled = rule_->isEnabled();
    for (int g = 0; g < 3; ++g) v_.gaps[std::size_t(g)] = wtext(gaps_[std::size_t(g)]->currentText());
    v_.mondai = targets_[0]->isChecked();
    v_.kotae = targets_[1]->isChecked();
    v_.kaisetsu = targets_[2]->isChecked();
    v_.order_separate = separate_->isChecked();
    v_.order_each = each_->isChecked();
    v_.alternate = alternate_->isChecked();
    // separate_ speaks for each_ as well, since from_values gives both the same enabled state.
    v_.conditions_enabled = separate_->isEnabled();
    v_.alternate_enabled = alternate_->isEnabled();
    v_.kaigyo = kaigyo_->isChecked();
    v_.kaigyo_enabled = kaigyo_->isEnabled();
}

// Writes v_ to the controls, both values and enabled states. A caller must have filled v_ with
// to_values first, or older contents would replace what the user entered.
void CSetting2::from_values() {
    set_index(paper_, v_.paper);
    set_checked(portrait_, v_.orientation != 2);
    set_checked(landscape_, v_.orientation == 2);
    for (int m = 0; m < 4; ++m) set_text(margins_[std::size_t(m)], v_.margins[std::size_t(m)]);
    set_checked(nombre_, v_.show_nombre);
    // A style may carry a code missing from the list; the selection then stays, and a later
    // to_values reads the code of that selection.
    if (const int i = index_of_code(major_, v_.daimon_num); i >= 0) set_index(major_, i);
    if (const int i = index_of_code(minor_, v_.shomon_num); i >= 0) set_index(minor_, i);
    // The casts give the braced list one element type; the loop could not deduce it from mixed
    // pointer types.
    for (QWidget* w : {static_cast<QWidget*>(major_), static_cast<QWidget*>(minor_), static_cast<QWidget*>(major_label_),
                       static_cast<QWidget*>(minor_label_), static_cast<QWidget*>(src_number_)})
        w->setEnabled(v_.numbers_enabled);
    set_text(start_, v_.start_number);
    for (QWidget* w : {static_cast<QWidget*>(start_), start_spin_, static_cast<QWidget*>(start_label_)})
        w->setEnabled(v_.start_enabled);
    for (int i = 0; i < 7; ++i) {
        set_checked(sources_[std::size_t(i)], v_.sources[std::size_t(i)]);
        sources_[std::size_t(i)]->setEnabled(v_.sources_enabled);
    }
    set_checked(src_number_, v_.src_number);
    set_checked(pagebreak_, v_.pagebreak);
    set_index(dansu_, v_.dansu);
    set_index(dankan_, v_.dankan);
    set_checked(rule_, v_.dankan_kei);
    rule_->setEnabled(v_.columns_enabled);
    dankan_->setEnabled(v_.columns_enabled);
    for (int g = 0; g < 3; ++g) set_combo_text(gaps_[std::size_t(g)], v_.gaps[std::size_t(g)]);
    set_checked(targets_[0], v_.mondai);
    set_checked(targets_[1], v_.kotae);
    set_checked(targets_[2], v_.kaisetsu);
    set_checked(separate_, v_.order_separate);
    set_checked(each_, v_.order_each);
    separate_->setEnabled(v_.conditions_enabled);
    each_->setEnabled(v_.conditions_enabled);
    set_checked(alternate_, v_.alternate);
    alternate_->setEnabled(v_.alternate_enabled);
    set_checked(kaigyo_, v_.kaigyo);
    kaigyo_->setEnabled(v_.kaigyo_enabled);
}

// Reading the controls first preserves what ShowBasicStyle does not set. Without a context
// callback a default context is used. The edited style is not touched here.
void CSetting2::ShowStyle(const varno_style& style) {
    to_values();
    const style_page_context ctx = env_.context ? env_.context() : style_page_context{};
    ShowBasicStyle(v_, style, lists_, ctx);
    // The caption of 1275 is set again on every showing.
    sources_[4]->setText("高校名/大学名");
    from_values();
}

// The one way by which handlers store the page. Returns false without an edited style, during a
// running apply, or when ReadBasicControls refuses; in the last case no undo step is pushed and
// nothing is recomposed.
bool CSetting2::ApplyCurrentStyle() {
    if (!env_.edited || applying_) return false;
    // from_values may change a margin or the start number, whose textChanged handlers would
    // otherwise come back here. The flag is dropped before the early return below, so a refused
    // read does not block later edits.
    applying_ = true;
    if (env_.set_modified) env_.set_modified();
    to_values();
    const bool read = ReadBasicControls(v_, lists_, state_, shared_, *env_.edited, env_.ui);
    from_values();
    applying_ = false;
    if (!read) return false;
    // The flag is cleared before the callback runs, so one change of the answer target is
    // announced once. The explanation target below works alike.
    if (state_.answer_target_changed) {
        state_.answer_target_changed = false;
        if (env_.show_answers) env_.show_answers(env_.edited->show_kotae == 1);
    }
    if (state_.explanation_target_changed) {
        state_.explanation_target_changed = false;
        if (env_.show_explanations) env_.show_explanations(env_.edited->show_kaisetsu == 1);
    }
    // The style already holds the new values at this point, and the undo step is pushed before the
    // view is recomposed.
    if (env_.push_undo) env_.push_undo();
    if (env_.recompose) env_.recompose();
    return true;
}

// Returns 1 for acceptable margins and 0 otherwise; before construction has finished it answers 1
// without a check. The :: reaches the free function of the same name.
int CSetting2::ValidateMargins() {
    if (!initialised_) return 1;
    to_values();
    return ::ValidateMargins(v_, shared_, env_.ui) ? 1 : 0;
}

void CSetting2::plain_handler() {
    if (!initialised_) return;
    ApplyCurrentStyle();
}

// Runs for changes made by code as well as by typing, hence the applying_ test.
void CSetting2::margin_changed(int margin) {
    if (!initialised_ || applying_ || !env_.edited) return;
    to_values();
    if (!MarginTextChanged(margin, v_, *env_.edited, state_, shared_, env_.ui)) return;
    // While the apply runs, shared_ names the margin being typed in, so ReadBasicControls can tell
    // it from the others. A code of EDIT_REPORTED is left standing until the reset below.
    if (shared_.margin_under_edit != EDIT_REPORTED) shared_.margin_under_edit = margin_edit_code(margin);
    ApplyCurrentStyle();
    shared_.margin_under_edit = EDIT_NONE;
}

// Checks the text without applying it, so a half-typed number does not recompose the sheet. The
// field is rewritten only when CheckTypedGap returns true.
void CSetting2::gap_typed(int gap) {
    if (!initialised_) return;
    std::u16string text = wtext(gaps_[std::size_t(gap)]->currentText());
    if (CheckTypedGap(text, env_.ui)) set_combo_text(gaps_[std::size_t(gap)], text);
}

void CSetting2::gap_chosen(int gap) {
    if (!initialised_) return;
    // Set before the apply, because ReadBasicControls receives state_ and has to find the choice
    // there.
    state_.gap_chosen[std::size_t(gap)] = true;
    ApplyCurrentStyle();
}

void CSetting2::gap_left(int gap) {
    if (!initialised_) return;
    // The default is filled in on leaving and not while typing, so the user can empty the field
    // and enter a new number.
    if (gaps_[std::size_t(gap)]->currentText().isEmpty()) set_combo_text(gaps_[std::size_t(gap)], u"0.5");
    ApplyCurrentStyle();
}

// from_values runs even if the click is not accepted, so the boxes show what OutputTargetClicked
// left in v_. Only an accepted click is applied.
void CSetting2::target_clicked(int target) {
    if (!initialised_) return;
    to_values();
    const bool go = OutputTargetClicked(target, v_, state_, env_.ui);
    from_values();
    if (go) ApplyCurrentStyle();
}

void CSetting2::start_changed() {
    if (!initialised_ || applying_ || !env_.edited) return;
    to_values();
    const bool go = StartNumberChanged(v_, *env_.edited);
    // Writes back this one field, as StartNumberChanged may have altered the text; the other
    // controls are left alone.
    set_text(start_, v_.start_number);
    if (go) ApplyCurrentStyle();
}

void CSetting2::start_left() {
    if (!initialised_ || !env_.edited) return;
    const int32_t value = c_atoi(start_->text().toStdString());
    // Applies only a number in range that the style does not have yet. With 5 in the style,
    // leaving the field at 12 applies it, while 5, 0 or 901 does nothing.
    if (value >= 1 && value <= 900 && value != env_.edited->start_questnum) ApplyCurrentStyle();
}

// A step stops at the ends: 900 plus 1 stays 900. setText raises textChanged when the number
// differs, so start_changed does the applying and this method need not.
void CSetting2::step_start(int delta) {
    if (!start_->isEnabled()) return;
    const int32_t value = std::clamp(c_atoi(start_->text().toStdString()) + delta, 1, 900);
    start_->setText(QString::number(value));
}

void CSetting2::keyPressEvent(QKeyEvent* event) {
    if (!swallow_page_keys(event)) QWidget::keyPressEvent(event);
}

// Only watches: the event goes on to the base class, so the fields still handle their loss of
// focus themselves.
bool CSetting2::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        for (int m = 0; m < 4; ++m)
            if (watched == margins_[std::size_t(m)] && initialised_) {
                to_values();
                // Raised just for the duration of MarginLeftField, so that code which runs
                // meanwhile and looks at shared_ can tell that a margin check is in progress. The
                // style is not stored here; margin_changed did that during typing.
                shared_.margin_message = 1;
                MarginLeftField(m, v_, env_.ui);
                shared_.margin_message = 0;
            }
        // The gap boxes apply on each loss of focus, whereas the start number applies only if it
        // differs from the style.
        for (int g = 0; g < 3; ++g)
            if (watched == gaps_[std::size_t(g)]->lineEdit()) gap_left(g);
        if (watched == start_) start_left();
    }
    return QWidget::eventFilter(watched, event);
}
