/*
 * Connects the style list, the two setting pages and the callbacks in env_, which is held by
 * reference and must outlive the pane. A loaded style goes into env_.edited, then to the pages,
 * and last into env_.reference; env_.document is what a load is compared with before the teacher
 * is asked. The style pointers and most callbacks may be null, so the commands test them before
 * use. Rows of the combo match list_.entries by index, and FillStyleList must keep them so.
 */
#include "main/settings/ui/setting_tab.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabWidget>

#include "main/settings/ui/settings_controls.h"
#include "platform/text/encoding.h"

namespace {

QScrollArea* scrolled(QWidget* page, QWidget* parent) {
    auto* area = new QScrollArea(parent);
    // setWidget gives the page to the area, which is why the pages can be created without a
    // parent.
    area->setWidget(page);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    return area;
}

}  // namespace

SettingTab::SettingTab(style_pages_env& env, QWidget* parent) : QWidget(parent), env_(env) {
    setObjectName("166");
    // Set before the pages are built, because both receive shared_.
    shared_.pending = env.pending;
    std::error_code ec;
    // With the error_code form, a folder that cannot be made does not throw out of the
    // constructor; one that exists already is no error.
    std::filesystem::create_directories(env.user_style_folder, ec);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    combo_ = new QComboBox(this);
    combo_->setObjectName("1263");
    auto* save = new QPushButton("設定を保存", this);
    save->setObjectName("1264");
    auto* remove = new QPushButton("設定を削除", this);
    remove->setObjectName("1265");
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("1268");
    auto* apply = new QPushButton("適用", this);
    apply->setObjectName("1266");
    auto* cancel = new QPushButton("キャンセル", this);
    cancel->setObjectName("1267");
    grid->addWidget(new QLabel("設定名称", this), 0, 0);
    grid->addWidget(combo_, 0, 1, 1, 3);
    grid->addWidget(save, 1, 2);
    grid->addWidget(remove, 1, 3);
    grid->addWidget(tabs_, 2, 0, 1, 4);
    grid->addWidget(apply, 3, 2);
    grid->addWidget(cancel, 3, 3);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(2, 1);

    // Without a reference style, the name of a default-built one is used. The conditional yields a
    // temporary, which the const reference keeps alive to the end of the constructor.
    const varno_style& reference = env.reference ? *env.reference : varno_style();
    FillStyleList(reference.name);
    basic_ = new CSetting2(env, shared_);
    advanced_ = new CSetAdv(env, shared_);
    tabs_->addTab(scrolled(basic_, tabs_), "基本設定");
    tabs_->addTab(scrolled(advanced_, tabs_), "詳細設定");
    tabs_->setCurrentIndex(0);
    ShowStyles();
    settle();

    // `activated` fires only for the user's own choice, so selecting a row from code never loads a
    // style.
    connect(combo_, qOverload<int>(&QComboBox::activated), this, &SettingTab::OnLoadStyle);
    connect(save, &QPushButton::clicked, this, &SettingTab::OnSave);
    connect(remove, &QPushButton::clicked, this, &SettingTab::OnDelete);
    connect(apply, &QPushButton::clicked, this, &SettingTab::OnApply);
    connect(cancel, &QPushButton::clicked, this, &SettingTab::OnCancel);
    // Connected after the tabs are added, as the first addTab already emits currentChanged.
    connect(tabs_, &QTabWidget::currentChanged, this, &SettingTab::OnTabChanged);
}

void SettingTab::settle() {
    if (env_.settle) env_.settle();
}

void SettingTab::ShowStyles() {
    if (!env_.edited) return;
    basic_->ShowStyle(*env_.edited);
    advanced_->ShowStyle(*env_.edited);
}

void SettingTab::FillStyleList(const std::u16string& select) {
    const QSignalBlocker block(combo_);
    combo_->clear();
    ::FillStyleList(list_, env_.program_style_folder, env_.user_style_folder, select);
    for (const style_list_entry& e : list_.entries) combo_->addItem(qtext(style_label(e)));
    combo_->setCurrentIndex(list_.current);
    if (env_.remember_style_index) env_.remember_style_index(list_.current);
    // Makes the dropped list wide enough for its longest name beside a scroll bar. With a widest
    // name of 120 px, an average character of 7, a frame of 1 and a scroll bar of 16, the minimum
    // is 120 + 7 + 2 + 16 = 145.
    const QFontMetrics fm(combo_->font());
    int widest = 0;
    for (int i = 0; i < combo_->count(); ++i) widest = std::max(widest, fm.horizontalAdvance(combo_->itemText(i)));
    combo_->view()->setMinimumWidth(widest + fm.averageCharWidth() +
                                    2 * combo_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) +
                                    combo_->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

void SettingTab::OnLoadStyle(int index) {
    if (!env_.edited || !env_.reference || !env_.document) return;
    if (env_.push_undo) env_.push_undo();
    if (index < 0 || index >= int(list_.entries.size())) return;
    const style_list_entry entry = list_.entries[std::size_t(index)];
    // Read into a local first, so a failed read or a declined question leaves the edited style
    // untouched.
    varno_style loaded;
    std::string msg;
    if (read_varno_style(loaded, style_folder_of(entry, env_.program_style_folder, env_.user_style_folder), entry.name,
                         msg) != 1) {
        env_.ui.show(50);
        return;
    }
    loaded.name = entry.name;
    // The question comes only when the style differs from the document's. After a no, the combo
    // already shows the declined row, so it is set back; a negative index leaves it there.
    if (compare_varno_style(loaded, *env_.document) != 0 && !env_.ui.ask(49)) {
        bool fallback = false;
        const std::u16string set_name = env_.settings ? utf8_to_ucs2(env_.settings->SetName).value_or(u"") : u"";
        const int back = ReselectAfterDecline(list_, env_.reference->name, set_name, fallback);
        if (back >= 0) set_index(combo_, back);
        return;
    }
    copy_varno_style(*env_.edited, loaded, msg);
    env_.edited->name = entry.name;
    list_.current = index;
    if (env_.remember_style_index) env_.remember_style_index(index);
    if (env_.settings) env_.settings->SetName = ucs2_to_utf8(entry.name);
    // Must precede ShowStyles, which sets the boxes from the new style and would hide the
    // difference. With show_kotae 1 and the box clear, the flag is set; with 0 and the box clear,
    // it keeps its value.
    if ((loaded.show_kotae == 1) != basic_->answer_box_checked()) basic_->state().answer_target_changed = true;
    if ((loaded.show_kaisetsu == 1) != basic_->explanation_box_checked())
        basic_->state().explanation_target_changed = true;
    ShowStyles();
    basic_->ApplyCurrentStyle();
    advanced_->ApplyToCurrentStyle();
    settle();
    // Compared before the reference is overwritten below; afterwards the two orders would agree
    // and the rebuild would be skipped.
    if (env_.edited->order != env_.reference->order && env_.rebuild_from_document) env_.rebuild_from_document();
    if (env_.rebuild_print) env_.rebuild_print();
    copy_varno_style(*env_.reference, *env_.edited, msg);
    if (env_.push_undo) env_.push_undo();
}

// The edited style takes the new name only once the file is written. An empty name or a failed
// save changes neither the list nor the settings. Refilling selects the saved style without
// loading it, as it is already the one under edit.
void SettingTab::OnSave() {
    if (!env_.edited || !env_.ask_style_name) return;
    const std::u16string name = env_.ask_style_name(env_.edited->name);
    if (name.empty()) return;
    if (SaveStyleFile(*env_.edited, env_.user_style_folder, name, env_.ui) != 1) return;
    FillStyleList(name);
    env_.edited->name = name;
    if (env_.settings) env_.settings->SetName = ucs2_to_utf8(name);
}

void SettingTab::OnDelete() {
    if (list_.current < 0 || list_.current >= int(list_.entries.size())) return;
    const style_list_entry entry = list_.entries[std::size_t(list_.current)];
    // A style of the teacher's that bears a built-in name is refused as well.
    if (entry.flag == 0 || is_builtin_style_name(entry.name)) {
        env_.ui.show(52);
        return;
    }
    if (!env_.ui.ask(53, {ucs2_to_utf8(entry.name)})) return;
    delete_varno_style(env_.user_style_folder, entry.name);
    const int32_t mode = env_.settings ? env_.settings->SetMode : 0;
    if (mode == 2) FillStyleList(u"高校");
    else if (mode == 1) FillStyleList(u"中学");
    // Called directly, because the refill only selects a row. The load can still ask its own
    // question.
    OnLoadStyle(combo_->currentIndex());
}

void SettingTab::OnApply() {
    // Zero means no margin error; otherwise the value is the margin's index plus one, so 1 names
    // margin_name(0). Nothing is applied while an error stands.
    const int32_t error = basic_->state().margin_error;
    if (error == 0) {
        if (env_.apply_style_settings) env_.apply_style_settings();
        env_.ui.show(360);
        return;
    }
    env_.ui.show(58, {margin_name(error - 1)});
}

void SettingTab::OnCancel() {
    const int done = env_.cancel_print_settings ? env_.cancel_print_settings() : 0;
    if (done && env_.edited && env_.reference && env_.document) {
        // The tab does not change here, so no signal would refresh the advanced page's source
        // controls.
        OnTabChanged(tabs_->currentIndex());
        if (env_.edited->show_kotae != env_.reference->show_kotae && env_.show_answers)
            env_.show_answers(env_.edited->show_kotae == 1);
        if (env_.edited->show_kaisetsu != env_.reference->show_kaisetsu && env_.show_explanations)
            env_.show_explanations(env_.edited->show_kaisetsu == 1);
        basic_->ShowStyle(*env_.edited);
        advanced_->ShowStyle(*env_.document);
    }
    // Cleared even when the cancel step is absent or returns 0.
    if (env_.pending) env_.pending->pending = 0;
}

void SettingTab::OnTabChanged(int tab) {
    if (tab == 1) advanced_->UpdateSourceControls();
    update();
}
