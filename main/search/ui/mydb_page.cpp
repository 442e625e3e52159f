/*
 * Collects up to four conditions for searching the teacher's own problems and runs the search.
 * Start has to be called after construction: it restores the saved checks, then loads the
 * categories, headings, level names and first key list. Selecting keys in one list fills the next
 * from the database, and keys_ holds the records behind the rows of each list. SearchOwnProblems
 * turns the widgets into own_search_conditions, with the chosen keys expanded to a flat list of
 * ids, and emits results_changed if the search succeeds. The checks, the AND/OR choice and the
 * category live in one static object shared by every page, whereas level limits, dates and text
 * belong to the page.
 */
#include "main/search/ui/mydb_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <charconv>
#include <cstdio>
#include <set>

#include "main/app/message_box.h"
#include "main/app/ui/common/vn_list_ctrl.h"
#include "main/database/mydb_search_access.h"
#include "main/search/own_search.h"
#include "platform/text/encoding.h"

namespace {

const char* const kCheckTexts[4] = {"カテゴリ", "検索文字", "レベル", "登録日"};

// Leading zeros are dropped, so "00210000" gives 210000. Text that does not start with a number,
// or a number too large for int, leaves 0, and nothing is thrown.
int key_number(const std::string& id) {
    int n = 0;
    std::from_chars(id.data(), id.data() + id.size(), n);
    return n;
}

// Turns a number back into the zero-padded id that the key queries take: 210000 becomes
// "00210000". The buffer has room for any int.
std::string eight(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08d", n);
    return buf;
}

int32_t yyyymmdd(const QDate& d) {
    return d.year() * 10000 + d.month() * 100 + d.day();
}

// A failed key read: the access object's M0079 first, then M0395.
void report_key_failure(const std::string& access_message) {
    if (!access_message.empty()) ShowMessageText(access_message, MSG_OK, 79);
    ShowMessage(395);
}

}  // namespace

own_search_settings& OwnSearchSettings() {
    // Created at the first call and kept until the program ends, so the settings outlive the page
    // that changed them.
    static own_search_settings s;
    return s;
}

void ResetOwnSearchSettings() {
    OwnSearchSettings() = {};
}

CQuestMyDB::CQuestMyDB(quest_state& q, QWidget* parent) : QWidget(parent), q_(q) {
    setObjectName("CQuestMyDB");
    auto* grid = new QGridLayout(this);
    for (int n = 0; n < 4; ++n) checks_[std::size_t(n)] = new QCheckBox(QString::fromUtf8(kCheckTexts[n]), this);
    category_ = new QComboBox(this);
    auto* top = new QHBoxLayout;
    top->addWidget(checks_[0]);
    top->addWidget(category_, 1);
    grid->addLayout(top, 0, 0, 1, 4);
    for (int n = 0; n < 4; ++n) {
        headings_[std::size_t(n)] = new QLabel(this);
        lists_[std::size_t(n)] = new CVNListCtrl(this);
        lists_[std::size_t(n)]->setObjectName(QStringLiteral("keys%1").arg(n));
        // The search column is narrow: a long key wraps within its list
        // rather than hiding behind a scroll bar across.
        lists_[std::size_t(n)]->setWordWrap(true);
        lists_[std::size_t(n)]->setTextElideMode(Qt::ElideNone);
        lists_[std::size_t(n)]->setResizeMode(QListView::Adjust);
        lists_[std::size_t(n)]->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid->setColumnStretch(n, 1);
        grid->addWidget(headings_[std::size_t(n)], 1, n);
        grid->addWidget(lists_[std::size_t(n)], 2, n);
        // The last list has no list below it to fill, so it gets no handler.
        if (n < 3) {
            connect(lists_[std::size_t(n)], &QListWidget::itemSelectionChanged, this, [this, n] { OnKeyListClick(n); });
            connect(lists_[std::size_t(n)], &CVNListCtrl::blank_double_clicked, this, [this, n] { OnKeyListClick(n); });
        }
    }
    text_ = new QLineEdit(this);
    text_->setMaxLength(128);
    and_ = new QRadioButton(QStringLiteral("AND"), this);
    or_ = new QRadioButton(QStringLiteral("OR"), this);
    auto* words = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(checks_[1]), static_cast<QWidget*>(text_), static_cast<QWidget*>(and_),
                       static_cast<QWidget*>(or_)})
        words->addWidget(w);
    grid->addLayout(words, 3, 0, 1, 4);
    lower_ = new QComboBox(this);
    upper_ = new QComboBox(this);
    auto* levels = new QHBoxLayout;
    levels->addWidget(checks_[2]);
    levels->addWidget(lower_);
    levels->addWidget(new QLabel(QStringLiteral("～"), this));
    levels->addWidget(upper_);
    levels->addStretch();
    grid->addLayout(levels, 4, 0, 1, 4);
    from_ = new QDateEdit(QDate::currentDate(), this);
    to_ = new QDateEdit(QDate::currentDate(), this);
    for (QDateEdit* d : {from_, to_}) {
        d->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        d->setCalendarPopup(true);
    }
    search_ = new QPushButton(QStringLiteral("検索実行"), this);
    search_->setObjectName("search");
    auto* dates = new QHBoxLayout;
    dates->addWidget(checks_[3]);
    dates->addWidget(from_);
    dates->addWidget(new QLabel(QStringLiteral("～"), this));
    dates->addWidget(to_);
    dates->addStretch();
    dates->addWidget(search_);
    grid->addLayout(dates, 5, 0, 1, 4);
    // clicked is emitted for the user's clicks but not for setChecked, so RestoreConditions can
    // set the boxes without writing to the settings it is reading. The AND and OR buttons are
    // connected in the same way.
    for (int n = 0; n < 4; ++n) connect(checks_[std::size_t(n)], &QCheckBox::clicked, this, [this, n] { OnCheck(n); });
    connect(and_, &QRadioButton::clicked, this, [] { OwnSearchSettings().or_mode = 0; });
    connect(or_, &QRadioButton::clicked, this, [] { OwnSearchSettings().or_mode = 1; });
    // activated is likewise limited to choices by the user, so filling the combos in Start does
    // not change the saved category or the level limits.
    connect(category_, &QComboBox::activated, this, &CQuestMyDB::OnCategoryChanged);
    connect(lower_, &QComboBox::activated, this, [this] { OnLevelChanged(true); });
    connect(upper_, &QComboBox::activated, this, [this] { OnLevelChanged(false); });
    connect(from_, &QDateEdit::dateChanged, this, &CQuestMyDB::OnDateChanged);
    connect(to_, &QDateEdit::dateChanged, this, &CQuestMyDB::OnDateChanged);
    connect(search_, &QPushButton::clicked, this, &CQuestMyDB::SearchOwnProblems);
}

void CQuestMyDB::Start(const std::vector<std::string>& level_names) {
    // Matches the level combos, which are set to entry 0 further down: an entry below 1 is stored
    // as -1, meaning no limit.
    lower_level_ = upper_level_ = -1;
    // The check boxes have to be right before UpdateKeyHeadings runs, as it looks at the first one
    // to decide whether lists may be enabled.
    RestoreConditions();
    // The categories.
    {
        const QSignalBlocker block(category_);
        category_->clear();
        CMydbQuestSerchDBAccess access;
        std::string msg;
        if (access.SelectKeyList(categories_, msg) < 0) {
            categories_.clear();
            report_key_failure(msg);
        }
        // If the saved category code is not among the loaded ones, the first category is shown;
        // the saved code itself is left alone.
        int chosen = 0;
        for (std::size_t i = 0; i < categories_.size(); ++i) {
            const int id = key_number(categories_[i].MydbKeyID);
            category_->addItem(QString::fromStdString(categories_[i].MydbKeyName), id);
            if (id == OwnSearchSettings().category_code) chosen = int(i);
        }
        if (category_->count()) category_->setCurrentIndex(chosen);
    }
    // Works from the text of the category combo, so it has to follow the filling above.
    UpdateKeyHeadings();
    for (QComboBox* c : {lower_, upper_}) {
        const QSignalBlocker block(c);
        c->clear();
        // At most six names are taken, and each entry carries its position as its level: with
        // eight names the entries are 0 to 5.
        for (std::size_t i = 0; i < level_names.size() && i < 6; ++i)
            c->addItem(QString::fromStdString(level_names[i]), int(i));
        c->setCurrentIndex(c->count() ? 0 : -1);
    }
    FillFirstKeyList();
    UpdateSearchButton();
}

void CQuestMyDB::RestoreConditions() {
    const own_search_settings& s = OwnSearchSettings();
    const int on[4] = {s.category, s.words, s.level, s.date};
    for (int n = 0; n < 4; ++n) {
        checks_[std::size_t(n)]->setChecked(on[n] != 0);
        enable_for(n);
    }
    and_->setChecked(s.or_mode == 0);
    or_->setChecked(s.or_mode == 1);
}

void CQuestMyDB::enable_for(int n) {
    const bool on = checks_[std::size_t(n)]->isChecked();
    switch (n) {
    case 0:
        category_->setEnabled(on);
        // Enables all four lists, even for a category that uses only two. Both callers therefore
        // run UpdateKeyHeadings afterwards to switch the last two off again.
        for (CVNListCtrl* l : lists_) l->setEnabled(on);
        break;
    case 1:
        for (QWidget* w : {static_cast<QWidget*>(text_), static_cast<QWidget*>(and_), static_cast<QWidget*>(or_)})
            w->setEnabled(on);
        break;
    case 2:
        lower_->setEnabled(on);
        upper_->setEnabled(on);
        break;
    default:
        from_->setEnabled(on);
        to_->setEnabled(on);
        break;
    }
}

void CQuestMyDB::OnCheck(int n) {
    own_search_settings& s = OwnSearchSettings();
    int* const settings[4] = {&s.category, &s.words, &s.level, &s.date};
    *settings[n] = checks_[std::size_t(n)]->isChecked() ? 1 : 0;
    enable_for(n);
    if (n == 0) UpdateKeyHeadings();
    UpdateSearchButton();
}

void CQuestMyDB::OnCategoryChanged() {
    if (!category_->count()) return;
    OwnSearchSettings().category_code = category_->currentData().toInt();
    UpdateKeyHeadings();
    FillFirstKeyList();
}

// Fits the headings to the category name and decides whether the third and fourth lists can be
// used. An empty combo, as after a failed load, changes nothing.
void CQuestMyDB::UpdateKeyHeadings() {
    if (!category_->count()) return;
    const QString name = category_->currentText();
    std::array<const char*, 4> texts{"章", "節", "項", "内容"};
    if (name == QStringLiteral("高校受験")) {
        // This category has only two levels of keys, so the lower two lists are switched off and
        // their headings left blank.
        lists_[2]->setEnabled(false);
        lists_[3]->setEnabled(false);
        texts = {"学年", "内容", "", ""};
    } else {
        // Without this test, changing the category would enable two lists while the category
        // condition is unticked.
        if (checks_[0]->isChecked()) {
            lists_[2]->setEnabled(true);
            lists_[3]->setEnabled(true);
        }
        if (name == QStringLiteral("大学受験")) texts = {"科目", "領域", "項", "内容"};
    }
    for (std::size_t n = 0; n < 4; ++n) headings_[n]->setText(QString::fromUtf8(texts[n]));
}

// Starts the key selection over: all four lists are emptied, because the lower ones depend on keys
// of the category shown before. Rows and records are cleared together, as the search finds the
// record of row i at keys_[n][i].
void CQuestMyDB::FillFirstKeyList() {
    for (std::size_t n = 0; n < 4; ++n) {
        const QSignalBlocker block(lists_[n]);
        lists_[n]->clear();
        keys_[n].clear();
    }
    if (!category_->count()) return;
    CMydbQuestSerchDBAccess access;
    std::string msg;
    if (access.SelectChildKeys(category_->currentData().toInt(), keys_[0], msg) < 0) {
        keys_[0].clear();
        report_key_failure(msg);
        return;
    }
    // Rows are added in the order of the records, which keeps row and index in step.
    const QSignalBlocker block(lists_[0]);
    for (const mydbKeyInfo& k : keys_[0]) lists_[0]->add_row(QString::fromStdString(k.MydbKeyName), key_number(k.MydbKeyID));
}

void CQuestMyDB::OnKeyListClick(int n) {
    // A new selection in list 0 empties lists 1, 2 and 3, since their keys hang on the old
    // selection. Clearing can change a list's own selection, and the blocker keeps that from
    // calling this method again for the lower list.
    for (std::size_t below = std::size_t(n) + 1; below < 4; ++below) {
        const QSignalBlocker block(lists_[below]);
        lists_[below]->clear();
        keys_[below].clear();
    }
    std::vector<int> parents;
    // Several rows may be selected, and the next list then shows the children of all of them.
    // Negative row data does not stand for a key and is left out.
    for (int id : lists_[std::size_t(n)]->selected_data())
        if (id >= 0) parents.push_back(id);
    FillChildKeyList(n + 1, parents);
}

// Expects n from 1 to 3 and a list the caller has already emptied, as only the records are cleared
// here.
void CQuestMyDB::FillChildKeyList(int n, const std::vector<int>& parents) {
    // The set sorts the parents and removes duplicates: 300, 100, 300 is queried as "00000100",
    // "00000300".
    const std::set<int> ordered(parents.begin(), parents.end());
    std::vector<std::string> ids;
    for (int id : ordered) ids.push_back(eight(id));
    keys_[std::size_t(n)].clear();
    // With nothing selected above, the list stays empty and the database is not asked.
    if (ids.empty()) return;
    CMydbQuestSerchDBAccess access;
    std::string msg;
    if (access.SelectKeyInfoList(ids, keys_[std::size_t(n)], msg) < 0) {
        keys_[std::size_t(n)].clear();
        report_key_failure(msg);
        return;
    }
    CVNListCtrl* l = lists_[std::size_t(n)];
    const QSignalBlocker block(l);
    for (const mydbKeyInfo& k : keys_[std::size_t(n)]) l->add_row(QString::fromStdString(k.MydbKeyName), key_number(k.MydbKeyID));
}

// Limits are compared only when both are set, that is above 0. A lower limit of 4 against an upper
// limit of 2 shows message 40, but the new value is stored all the same; the message does not undo
// the choice.
void CQuestMyDB::OnLevelChanged(bool lower_side) {
    QComboBox* c = lower_side ? lower_ : upper_;
    int32_t v = c->currentData().toInt();
    if (v < 1) v = -1;
    if (lower_side) {
        if (v > 0 && upper_level_ > 0 && upper_level_ < v) ShowMessage(40);
        lower_level_ = v;
    } else {
        if (v > 0 && lower_level_ > 0 && v < lower_level_) ShowMessage(40);
        upper_level_ = v;
    }
}

void CQuestMyDB::OnDateChanged() {
    if (from_->date() <= to_->date()) return;
    // Both dates are read before either picker is written, otherwise the second would get its own
    // value back: 10 March to 1 March becomes 1 March to 10 March. The blockers keep the two
    // writes from calling this handler again.
    const QDate from = from_->date(), to = to_->date();
    const QSignalBlocker b1(from_), b2(to_);
    from_->setDate(to);
    to_->setDate(from);
}

void CQuestMyDB::UpdateSearchButton() {
    // One ticked condition is enough to allow a search. Start and OnCheck both call this, so the
    // button follows the boxes.
    bool any = false;
    for (QCheckBox* c : checks_) any = any || c->isChecked();
    search_->setEnabled(any);
}

void CQuestMyDB::SearchOwnProblems() {
    own_search_conditions c;
    // Limits and dates are copied even when their box is unticked; the flag beside them says
    // whether the condition is on.
    c.level = checks_[2]->isChecked();
    c.level_low = lower_level_;
    c.level_high = upper_level_;
    c.date = checks_[3]->isChecked();
    c.date_from = yyyymmdd(from_->date());
    c.date_to = yyyymmdd(to_->date());
    // A ticked word condition with an empty text field is treated as off.
    c.words = checks_[1]->isChecked() && !text_->text().isEmpty();
    c.text = text_->text().toStdString();
    c.and_mode = and_->isChecked();
    if (checks_[0]->isChecked() && category_->count()) {
        CMydbQuestSerchDBAccess access;
        std::string msg;
        // The first list decides: with no row selected there, the lower lists are empty too and
        // the category as a whole is meant.
        if (lists_[0]->selected_data().empty()) {
            // The whole category: every key below it.
            std::set<int32_t> numbers;
            if (access.SelectKeyNumberSet(category_->currentData().toInt(), numbers, msg) == 0)
                for (int32_t k : numbers)
                    if (k > 0) c.key_ids.push_back(eight(k));
        } else {
            own_key_lists lists;
            for (std::size_t n = 0; n < 4; ++n) {
                lists.keys[n] = keys_[n];
                // The index is checked against both the rows and the records, so a difference in
                // length cannot read past either.
                for (int i = 0; i < lists_[n]->count() && std::size_t(i) < keys_[n].size(); ++i)
                    if (lists_[n]->item(i)->isSelected()) lists.selected[n].push_back(keys_[n][std::size_t(i)].MydbKeyID);
            }
            // Gives BuildOwnKeySet the children of one key at a time. A failed read counts as a
            // key without children and shows no message. The lambda borrows access, so it must not
            // be kept beyond this block.
            const auto children = [&access](const std::string& id) {
                std::vector<mydbKeyInfo> keys;
                std::string ignored;
                if (access.SelectKeyInfoList({id}, keys, ignored) < 0) keys.clear();
                return keys;
            };
            for (const own_key& k : BuildOwnKeySet(lists, children)) c.key_ids.push_back(k.key.MydbKeyID);
        }
        c.category = !c.key_ids.empty();
    }
    own_search_result out;
    std::string msg;
    // The leading :: selects the free function; without it the name would find this method, which
    // takes no arguments.
    const int r = ::SearchOwnProblems(q_, c, out, msg);
    if (r) {
        // The database's own message comes first, then the one for the search. Returning here
        // leaves results_changed unsent, so listeners are not told of a failed search.
        if (!out.access_message.empty()) ShowMessageText(out.access_message, MSG_OK, 79);
        ShowMessageText(msg, MSG_OK, r);
        return;
    }
    emit results_changed();
}
