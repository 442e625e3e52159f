/*
 * Lets the user pick classification keys by walking down four dependent lists, and keeps the
 * controls in step with s_ and record_. Each handler first calls a free function from class_info.h
 * that changes the state, then redraws from s_ the controls that may have changed. The widgets are
 * therefore only a picture of s_, and a change made to them alone is lost at the next redraw.
 * OnInitDialog has to run after construction, because the constructor leaves the lists empty.
 */
#include "main/mydb/ui/class_info_page.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QTreeWidget>

#include "main/app/ui/common/vn_list_ctrl.h"

namespace {

QString class_info_page_q(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), int(utf8.size()));
}

// Both tables are indexed by level, 0 for the leftmost list, and become the object names of the
// lists and their headings.
constexpr int kLevelIds[4] = {1592, 1595, 1596, 1597};
constexpr int kHeadingIds[4] = {1709, 1710, 1711, 1712};

}  // namespace

// The record is held by reference, so it must outlive the page; the options path is copied.
CMydbQuestClassInfo::CMydbQuestClassInfo(tagFcminiMydbQuestInfo& record, const std::filesystem::path& options_file,
                                         QWidget* parent)
    : QWidget(parent), record_(record), options_file_(options_file) {
    setObjectName("717");
    setWindowTitle("分類情報");
    setMinimumSize(520, 400);
    auto* caption = new QLabel("カテゴリ", this);
    caption->setGeometry(5, 8, 60, 20);
    category_ = new QComboBox(this);
    category_->setObjectName("1594");
    category_->setGeometry(70, 5, 200, 24);
    for (int n = 0; n < 4; ++n) {
        headings_[std::size_t(n)] = new QLabel(this);
        headings_[std::size_t(n)]->setObjectName(QString::number(kHeadingIds[n]));
        levels_[std::size_t(n)] = new CVNListCtrl(this);
        levels_[std::size_t(n)]->setObjectName(QString::number(kLevelIds[n]));
        levels_[std::size_t(n)]->set_single_selection(true);
        // n is captured by value, so each list reports its own level after the loop has ended.
        connect(levels_[std::size_t(n)], &CVNListCtrl::row_clicked, this, [this, n](int row) { OnClickLevel(n, row); });
    }
    add_ = new QPushButton("追加", this);
    add_->setObjectName("1705");
    chosen_ = new QTreeWidget(this);
    chosen_->setObjectName("1706");
    chosen_->setRootIsDecorated(false);
    chosen_->setSelectionMode(QAbstractItemView::SingleSelection);
    chosen_->setAllColumnsShowFocus(true);
    chosen_->setHeaderLabels({"章・科目・学年", "節・領域・内容", "項", "内容"});
    clear_ = new QPushButton("クリア", this);
    clear_->setObjectName("1708");
    delete_ = new QPushButton("削除", this);
    delete_->setObjectName("1694");
    // activated is raised by a choice of the user and not by setCurrentIndex, so code that sets
    // the category has to call OnCategoryChange itself.
    connect(category_, &QComboBox::activated, this, &CMydbQuestClassInfo::OnCategoryChange);
    connect(add_, &QPushButton::clicked, this, &CMydbQuestClassInfo::OnAdd);
    connect(chosen_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int) { OnClickChosen(chosen_->indexOfTopLevelItem(item)); });
    connect(delete_, &QPushButton::clicked, this, &CMydbQuestClassInfo::OnDelete);
    connect(clear_, &QPushButton::clicked, this, &CMydbQuestClassInfo::OnClear);
}

void CMydbQuestClassInfo::OnInitDialog() {
    for (CVNListCtrl* l : levels_) l->clear();
    chosen_->clear();
    // Without any category the combo box is not refilled and the lists stay cleared, but the
    // columns are still laid out below.
    if (FillCategoryList(s_, record_) > 0) {
        category_->clear();
        for (const mydbKeyInfo& c : s_.categories) category_->addItem(class_info_page_q(c.MydbKeyName));
        category_->setCurrentIndex(s_.selected_category);
        OnCategoryChange(s_.selected_category);
        FillChosenList(s_, record_);
        show_chosen();
        update_add_button();
    }
    delete_->setEnabled(false);
    LayoutColumns();
}

// The leading :: selects the free function of the same name; a plain call would find this method
// instead. Headings, lists and the add button are refreshed from the state it leaves.
// LayoutColumns comes last because the column rates depend on s_.school_kind.
void CMydbQuestClassInfo::OnCategoryChange(int index) {
    ::OnCategoryChange(s_, record_, index);
    for (int n = 0; n < 4; ++n) headings_[std::size_t(n)]->setText(QString::fromStdU16String(s_.headings[std::size_t(n)]));
    // The two deepest lists are usable only when the state says that the category has those
    // levels.
    levels_[2]->setEnabled(s_.deep_levels);
    levels_[3]->setEnabled(s_.deep_levels);
    show_levels(0);
    update_add_button();
    LayoutColumns();
}

// Redraws the lists from the given level down to the last and leaves those above untouched, so the
// selections there survive.
void CMydbQuestClassInfo::show_levels(int from) {
    for (int n = from; n < 4; ++n) {
        CVNListCtrl* l = levels_[std::size_t(n)];
        l->clear();
        for (const mydbKeyInfo& k : s_.levels[std::size_t(n)]) l->add_row(class_info_page_q(k.MydbKeyName), std::atoi(k.MydbKeyID.c_str()));
    }
}

void CMydbQuestClassInfo::OnClickLevel(int level, int row) {
    ::OnClickLevel(s_, level, row);
    // A click on level 1 redraws levels 2 and 3 and keeps the clicked list itself. Level 3 is the
    // last, so nothing lies below it.
    if (level < 3) show_levels(level + 1);
    update_add_button();
}

void CMydbQuestClassInfo::update_add_button() {
    add_->setEnabled(AddEnabled(s_));
}

void CMydbQuestClassInfo::OnAdd() {
    ::OnAdd(s_, record_);
    show_chosen();
    update_add_button();
}

// Rebuilds the tree in the order of s_.chosen, so a tree row number is also an index into that
// vector. OnClickChosen and OnDelete rely on this.
void CMydbQuestClassInfo::show_chosen() {
    chosen_->clear();
    for (const chosen_key_row& r : s_.chosen) {
        auto* item = new QTreeWidgetItem(chosen_);
        for (int c = 0; c < 4; ++c) item->setText(c, class_info_page_q(r.names[std::size_t(c)]));
        item->setData(0, Qt::UserRole, r.key);
    }
}

void CMydbQuestClassInfo::OnClickChosen(int row) {
    if (chosen_->topLevelItemCount() == 0) return;
    s_.chosen_row = row;
    // A row of -1, for a click that hit no top-level item, switches the button off.
    delete_->setEnabled(row >= 0);
}

void CMydbQuestClassInfo::OnDelete() {
    // 削除 acts on the chosen row clicked last and is then disabled until
    // another row is clicked.
    if (s_.chosen_row >= 0) DeleteChosenKey(s_, record_, s_.chosen_row);
    // The remaining rows may have moved up, so the old index must not be used for a second
    // deletion.
    s_.chosen_row = -1;
    show_chosen();
    delete_->setEnabled(false);
}

void CMydbQuestClassInfo::OnClear() {
    // A false result means that nothing is redrawn.
    if (!::OnClear(s_, record_)) return;
    show_chosen();
    show_levels(0);
    update_add_button();
}

void CMydbQuestClassInfo::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutColumns();
}

// At 520 x 400 the inset area is 510 x 380 with its bottom at 384. The lists get max(80, 340 / 2 -
// 30) = 140 pixels, the add button starts at 206, the chosen keys at 236 with a height of 118, and
// the lower buttons at 360.
void CMydbQuestClassInfo::LayoutColumns() {
    // Four columns across the page, each as wide as its rate of the width;
    // the chosen keys below them.
    const QRect r = rect().adjusted(5, 5, -5, -15);
    const std::array<double, 4> rates = ReadColumnRates(s_.school_kind, options_file_);
    int x = r.left();
    const int top = 40, list_height = std::max(80, (r.height() - 40) / 2 - 30);
    for (int n = 0; n < 4; ++n) {
        // The cast cuts off fractions, so the four widths may add up to slightly less than the
        // area. The tree below takes x - r.left() as its width and so ends flush with the last
        // list.
        const int w = int(r.width() * rates[std::size_t(n)]);
        headings_[std::size_t(n)]->setGeometry(x, top, w, 18);
        levels_[std::size_t(n)]->setGeometry(x, top + 20, w, list_height);
        chosen_->setColumnWidth(n, std::max(10, w - (n == 0 || n == 3 ? 5 : 0)));
        x += w;
    }
    const int below = top + 20 + list_height + 6;
    add_->setGeometry(r.left(), below, 80, 24);
    chosen_->setGeometry(r.left(), below + 30, x - r.left(), std::max(60, r.bottom() - below - 60));
    clear_->setGeometry(r.left(), r.bottom() - 24, 80, 24);
    delete_->setGeometry(r.left() + 90, r.bottom() - 24, 80, 24);
}
