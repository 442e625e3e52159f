/*
 * Implements the dialogs for statistics data: entering a series, naming data, choosing reference
 * series and editing class intervals. The entry dialog keeps its working state in an entry object:
 * handlers first copy the fields into it, then let it decide, and show it again when it has
 * changed. The class dialog works in the same way between its grid and its list of classes. Model
 * text is Shift-JIS and window text is Unicode, so strings pass through two conversion functions
 * on the way in and out. The name dialog is handed to the tools as a callback.
 */
#include "editors/plexa/ui/statistics_dialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "editors/plexa/ui/class_interval_grid.h"
#include "editors/tools/core/editor_messages.h"
#include "editors/tools/statistics_tools.h"
#include "platform/text/encoding.h"

// One value per column of the four-column class table; widths, alignments and heading alignments
// are passed together to the table's setup, so their lengths have to agree.
const int kZvClassColumnWidths[4] = {740, 300, 740, 740};
const int kZvClassPageColumnWidths[4] = {540, 300, 540, 480};
const int kZvClassAlignments[4] = {7, 4, 7, 7};
const int kZvClassHeadingAlignments[4] = {4, 4, 4, 4};

QString zv_from_model(const std::string& sjis) {
    return QString::fromStdString(sjis_to_utf8(sjis));
}

// Text that cannot be converted to Shift-JIS comes back as an empty string, not as a partial one.
std::string zv_to_model(const QString& text) {
    const std::string utf8 = text.toStdString();
    return utf8_to_sjis(utf8).value_or(std::string());
}

namespace {

QPushButton* button(const char* text, int id, QWidget* parent) {
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    // Qt makes push buttons in a dialog auto-default, so Enter in a field could press one of them;
    // this turns it off.
    b->setAutoDefault(false);
    ZvUncloseableDialog::SetControlId(b, id);
    return b;
}

QLineEdit* result_field(QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setReadOnly(true);
    // Focus by click alone keeps the read-only results out of the Tab order while their text can
    // still be selected and copied.
    e->setFocusPolicy(Qt::ClickFocus);
    return e;
}

// Turns CR LF and a lone CR into LF: "1\r\n2\r3" becomes "1\n2\n3". Going byte by byte works in
// Shift-JIS because the second byte of a character is never as low as CR or LF.
std::string values_for_window(const std::string& sjis) {
    std::string out;
    out.reserve(sjis.size());
    for (size_t i = 0; i < sjis.size(); ++i) {
        if (sjis[i] == '\r') {
            // The CR of a pair is dropped here, and its LF is copied by the next round.
            if (i + 1 < sjis.size() && sjis[i + 1] == '\n') continue;
            out += '\n';
        } else {
            out += sjis[i];
        }
    }
    return out;
}

// Leaves out untouched and returns false when the user picks no file, which ends the load in
// OnLoadFile.
bool open_csv_file(std::filesystem::path& out) {
    const QString f = QFileDialog::getOpenFileName(
        QApplication::activeWindow(), QString(), QString(),
        QString::fromUtf8("データファイル (*.csv);; すべてのファイル (*)"), nullptr, QFileDialog::ReadOnly);
    if (f.isEmpty()) return false;
    out = std::filesystem::path(f.toStdString());
    return true;
}

}  // namespace

// ---- データ入力 ----

std::function<bool(std::filesystem::path&)> ZvDrawStatisticsDataInputDialog::choose_file = open_csv_file;

// Builds the widgets and connects them before the entry is filled, then shows the entry last. The
// showing_ flag keeps that first filling from counting as the user's typing.
ZvDrawStatisticsDataInputDialog::ZvDrawStatisticsDataInputDialog(ZmStatisticsData* data, int limit,
                                                                 ZpStatisticsData* edited, QWidget* parent)
    : ZvUncloseableDialog(parent), entry_(data, limit, edited) {
    setWindowTitle(QString::fromUtf8("データ入力"));
    setModal(true);
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* head = new QHBoxLayout;
    chooser_ = new QComboBox(this);
    SetControlId(chooser_, 2930);
    head->addWidget(chooser_, 1);
    QPushButton* load = button("ファイル読込", 2931, this);
    head->addWidget(load);
    left->addLayout(head);
    auto* form = new QFormLayout;
    name_ = new QLineEdit(this);
    name_->setMaxLength(int(kZvMaxSeriesNameBytes));
    SetControlId(name_, 2932);
    form->addRow(QString::fromUtf8("データ名"), name_);
    left->addLayout(form);
    left->addWidget(new QLabel(QString::fromUtf8("観測値"), this));
    values_ = new QPlainTextEdit(this);
    SetControlId(values_, 2933);
    // Numbers are typed directly, never through the input method.
    values_->setAttribute(Qt::WA_InputMethodEnabled, false);
    values_->setTabChangesFocus(true);
    left->addWidget(values_, 1);
    top->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    // Labels, ids and result fields share one index with the entry's results: index 4 is the
    // median here, in ids and in ShowResults. Reordering one means reordering all of them.
    static const char* labels[12] = {"件数",         "最小値",       "最大値",       "平均値",
                                     "中央値",       "第１四分位数", "第２四分位数", "第３四分位数",
                                     "四分位範囲",   "四分位偏差",   "分散",         "標準偏差"};
    static const int ids[12] = {2934, 2935, 2560, 2559, 2563, 2564, 2565, 2566, 2567, 2568, 2569, 2570};
    // Takes a half-open range of that index, so 1 to 5 gives the four fields from minimum to
    // median. Index 0, the count, is placed separately above the groups.
    auto group = [&](const char* title, int from, int to) {
        auto* box = new QGroupBox(QString::fromUtf8(title), this);
        auto* f = new QFormLayout(box);
        for (int i = from; i < to; ++i) {
            results_[size_t(i)] = result_field(box);
            SetControlId(results_[size_t(i)], ids[i]);
            f->addRow(QString::fromUtf8(labels[i]), results_[size_t(i)]);
        }
        return box;
    };
    auto* info = new QGroupBox(QString::fromUtf8("観測値情報"), this);
    auto* info_layout = new QVBoxLayout(info);
    auto* count = new QFormLayout;
    results_[0] = result_field(info);
    SetControlId(results_[0], ids[0]);
    count->addRow(QString::fromUtf8(labels[0]), results_[0]);
    info_layout->addLayout(count);
    info_layout->addWidget(group("代表値", 1, 5));
    info_layout->addWidget(group("四分位数", 5, 10));
    info_layout->addWidget(group("分散と標準偏差", 10, 12));
    right->addWidget(info);
    auto* row = new QHBoxLayout;
    QPushButton* update = button("更新", 2936, this);
    QPushButton* apply = button("適用", 2937, this);
    QPushButton* cancel = button("キャンセル", 2, this);
    QPushButton* ok = button("OK", 2938, this);
    row->addWidget(update);
    row->addWidget(apply);
    row->addWidget(cancel);
    row->addWidget(ok);
    right->addLayout(row);
    top->addLayout(right);
    // Button finds only what is listed here, so a new button has to be added to be found by id.
    buttons_ = {load, update, apply, cancel, ok};

    connect(name_, &QLineEdit::textEdited, this, [this] {
        if (!showing_) entry_.modified = true;
    });
    // Unlike the name field's textEdited, textChanged also fires when the program sets the text,
    // so without the showing_ test merely showing a series would mark it as modified.
    connect(values_, &QPlainTextEdit::textChanged, this, [this] {
        if (!showing_) entry_.modified = true;
    });
    // activated fires only on a choice by the user, so the index set in ShowEntry does not come
    // back as a change of series.
    connect(chooser_, &QComboBox::activated, this, [this](int i) { OnSeriesChosen(i); });
    connect(load, &QPushButton::clicked, this, [this] { OnLoadFile(); });
    connect(update, &QPushButton::clicked, this, [this] { OnUpdate(); });
    connect(apply, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(ok, &QPushButton::clicked, this, [this] { OnOk(); });

    // The initialisation: the chooser, the edited series, its statistics.
    entry_.FillChoices();
    entry_.SelectSeries(entry_.chosen);
    ShowEntry();
}

QPushButton* ZvDrawStatisticsDataInputDialog::Button(int id) const {
    for (QPushButton* b : buttons_)
        if (ControlId(b) == id) return b;
    return nullptr;
}

// Rewrites all the fields from the entry, so typing not yet read by ReadFields is lost; the
// handlers read first. An item without a series takes the fixed text for a new one, which is UTF-8
// and so does not go through zv_from_model.
void ZvDrawStatisticsDataInputDialog::ShowEntry() {
    showing_ = true;
    chooser_->clear();
    for (const zv_series_item& item : entry_.choices)
        chooser_->addItem(item.series ? zv_from_model(item.text) : QString::fromUtf8(kZvNewSeriesItem));
    chooser_->setCurrentIndex(entry_.chosen);
    name_->setText(zv_from_model(entry_.name));
    values_->setPlainText(zv_from_model(values_for_window(entry_.values)));
    showing_ = false;
    ShowResults();
}

void ZvDrawStatisticsDataInputDialog::ShowResults() {
    for (size_t i = 0; i < results_.size(); ++i)
        results_[i]->setText(zv_from_model(entry_.results[i]));
}

// Typing only sets the modified flag, so the entry's name and values are out of date until this
// runs. That is why each button's handler starts with it.
void ZvDrawStatisticsDataInputDialog::ReadFields() {
    entry_.name = zv_to_model(name_->text());
    entry_.values = zv_to_model(values_->toPlainText());
}

// Recalculates without storing the series. When the statistics cannot be shown, the earlier
// results stay on the screen.
void ZvDrawStatisticsDataInputDialog::OnUpdate() {
    ReadFields();
    if (entry_.ShowStatistics()) ShowResults();
}

// When the entry refuses, the dialog stays as typed. Otherwise the whole window is shown again,
// since the list of series may have a new item or name.
void ZvDrawStatisticsDataInputDialog::OnApply() {
    ReadFields();
    if (!entry_.Apply()) return;
    entry_.ShowStatistics();
    ShowEntry();
}

// Closes only after a successful apply, so refused input keeps the dialog open with the typing in
// place.
void ZvDrawStatisticsDataInputDialog::OnOk() {
    ReadFields();
    if (!entry_.Apply()) return;
    QDialog::done(kResultOk);
}

// The entry can refuse, and then the dialog stays open. The result 2 is the cancel button's id and
// differs from Qt's Accepted (1) and Rejected (0).
void ZvDrawStatisticsDataInputDialog::OnCancel() {
    ReadFields();
    if (entry_.Cancel()) QDialog::done(2);
}

// The box already shows the new item when this runs, while entry_.chosen still holds the old one.
// If the entry is still marked as modified after SelectSeries, the change was refused: with 0
// chosen and 2 picked, the box is set back to 0.
void ZvDrawStatisticsDataInputDialog::OnSeriesChosen(int item) {
    ReadFields();
    entry_.SelectSeries(item);
    // Cancelled, the old item is chosen again and the typing stays.
    const bool kept = entry_.modified;
    if (kept) {
        showing_ = true;
        chooser_->setCurrentIndex(entry_.chosen);
        showing_ = false;
        return;
    }
    ShowEntry();
}

void ZvDrawStatisticsDataInputDialog::OnLoadFile() {
    ReadFields();
    if (!entry_.BeforeLoad()) return;
    // Shown before the file is chosen, so that what BeforeLoad did to the entry is visible even if
    // no file is picked.
    ShowEntry();
    std::filesystem::path path;
    if (!choose_file || !choose_file(path)) return;
    entry_.LoadFile(path);
    ShowEntry();
}

void ZvDrawStatisticsDataInputDialog::keyPressEvent(QKeyEvent* e) {
    // Qt's dialog would reject on Escape; going through OnCancel lets the entry refuse to close.
    if (e->key() == Qt::Key_Escape) {
        OnCancel();
        return;
    }
    ZvUncloseableDialog::keyPressEvent(e);
}

void ZvDrawStatisticsDataInputDialog::closeEvent(QCloseEvent* e) {
    // Ignored first, so that the window does not close by itself and OnCancel alone decides.
    e->ignore();
    OnCancel();
}

// ---- ﾃﾞｰﾀ名入力 ----

ZvDrawStatisticsDataNameInputDialog::ZvDrawStatisticsDataNameInputDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromUtf8("ﾃﾞｰﾀ名入力"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QString::fromUtf8("ﾃﾞｰﾀ名"), this));
    edit_ = new QLineEdit(this);
    ZvUncloseableDialog::SetControlId(edit_, 2932);
    row->addWidget(edit_, 1);
    layout->addLayout(row);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    box->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("キャンセル"));
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(box);
}

// The field is filled here and not in the constructor, because callers set name after creating the
// dialog.
int ZvDrawStatisticsDataNameInputDialog::exec() {
    edit_->setText(zv_from_model(name));
    return QDialog::exec();
}

// name changes only on OK; after a cancel it still holds what the caller put in.
void ZvDrawStatisticsDataNameInputDialog::accept() {
    name = zv_to_model(edit_->text());
    QDialog::accept();
}

// ---- 参照ﾃﾞｰﾀ選択 ----

ZvDrawStatisticsDataSelectDialog::ZvDrawStatisticsDataSelectDialog(std::vector<ZpStatisticsData*> candidates,
                                                                   QWidget* parent)
    : QDialog(parent), candidates_(std::move(candidates)) {
    setWindowTitle(QString::fromUtf8("参照ﾃﾞｰﾀ選択"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromUtf8("ﾃﾞｰﾀ"), this));
    list_ = new QListWidget(this);
    ZvUncloseableDialog::SetControlId(list_, 2581);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(list_, 1);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    box->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("キャンセル"));
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(box);
    // Two series of one name are two items, told apart by their data.
    for (size_t i = 0; i < candidates_.size(); ++i) {
        auto* item = new QListWidgetItem(zv_from_model(candidates_[i]->GetName()), list_);
        // The item carries its index into candidates_, which accept uses to get back to the
        // series.
        item->setData(Qt::UserRole, qulonglong(i));
    }
    // The first series starts selected, so pressing OK at once returns one series when there are
    // candidates.
    if (list_->count()) {
        list_->setCurrentRow(0);
        list_->item(0)->setSelected(true);
    }
}

// Collects in list order, not in the order of clicking: with the third and then the first
// selected, the first comes first. With nothing selected, chosen is empty although the dialog is
// accepted.
void ZvDrawStatisticsDataSelectDialog::accept() {
    chosen.clear();
    for (int r = 0; r < list_->count(); ++r)
        if (list_->item(r)->isSelected()) chosen.push_back(candidates_[list_->item(r)->data(Qt::UserRole).toULongLong()]);
    QDialog::accept();
}

// ---- 階級情報 ----

ZvDrawStatisticsClassInfoDialog::ZvDrawStatisticsClassInfoDialog(bool frequency_entry, const std::string& start,
                                                                 const std::string& width,
                                                                 const ZpObservedValue& maximum,
                                                                 std::vector<ZmClassInterval> classes,
                                                                 ZpStatisticsData* series, QWidget* parent)
    : QDialog(parent),
      frequency_entry_(frequency_entry),
      maximum_(maximum),
      classes_(std::move(classes)),
      series_(series) {
    setWindowTitle(QString::fromUtf8("階級情報"));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    start_ = new QLineEdit(zv_from_model(start), this);
    start_->setMaxLength(10);
    start_->setAttribute(Qt::WA_InputMethodEnabled, false);
    width_ = new QLineEdit(zv_from_model(width), this);
    width_->setMaxLength(10);
    width_->setAttribute(Qt::WA_InputMethodEnabled, false);
    ZvUncloseableDialog::SetControlId(start_, 2962);
    ZvUncloseableDialog::SetControlId(width_, 2946);
    form->addRow(QString::fromUtf8("開始値"), start_);
    form->addRow(QString::fromUtf8("階級の幅"), width_);
    layout->addLayout(form);
    build_ = button("下の表を更新", 2947, this);
    layout->addWidget(build_);
    auto* group = new QGroupBox(QString::fromUtf8("階級と度数"), this);
    auto* gl = new QVBoxLayout(group);
    grid_ = new ZvClassIntervalGrid(group);
    gl->addWidget(grid_, 1);
    auto* rows = new QHBoxLayout;
    QPushButton* insert = button("追加", 2949, group);
    QPushButton* remove = button("削除", 2950, group);
    rows->addWidget(insert);
    rows->addWidget(remove);
    rows->addStretch(1);
    gl->addLayout(rows);
    layout->addWidget(group, 1);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    box->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("キャンセル"));
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(box);

    zv_setup_class_table(*grid_, kZvClassColumnWidths, kZvClassAlignments, kZvClassHeadingAlignments);
    // The last column's kind depends on the mode: frequencies are the user's only in frequency
    // entry; otherwise ShowClasses counts them and would overwrite anything typed there.
    grid_->SetColumnKinds({1, 0, 1, frequency_entry_ ? 1 : 0});
    grid_->SetGrow(true);
    grid_->edited = [this] { OnCellEdited(); };
    // With frequencies entered by hand, the classes are not generated from a start and a width, so
    // those fields and the build button are disabled.
    if (frequency_entry_) {
        start_->setEnabled(false);
        width_->setEnabled(false);
        build_->setEnabled(false);
    }
    connect(build_, &QPushButton::clicked, this, [this] { BuildClasses(); });
    connect(insert, &QPushButton::clicked, this, [this] { InsertClass(); });
    connect(remove, &QPushButton::clicked, this, [this] { DeleteClass(); });
    ShowClasses();
    // Takes the larger value in each direction: a hint of 280 by 500 opens at 320 by 500. That
    // opening size then becomes the minimum.
    resize(sizeHint().expandedTo(QSize(320, 420)));
    setMinimumSize(size());
}

// Replaces classes_ by what the grid shows. It has to run before classes_ is changed, or cells
// typed since the last read would be lost.
void ZvDrawStatisticsClassInfoDialog::ReadClasses() {
    classes_ = zv_read_class_table(*grid_, true);
}

// Outside frequency entry the old counts are cleared and counted anew on every call, so they
// follow changed class limits. In frequency entry the typed values are shown as they are.
void ZvDrawStatisticsClassInfoDialog::ShowClasses() {
    if (!frequency_entry_) {
        // Counted from the series; without one the column stays empty.
        for (ZmClassInterval& c : classes_)
            c.frequency = ZpObservedValue();
        if (series_) series_->CountFrequencies(classes_);
    }
    zv_show_class_table(*grid_, classes_);
}

void ZvDrawStatisticsClassInfoDialog::BuildClasses() {
    std::vector<ZmClassInterval> built;
    // True when there is more than one row below the headings: with one heading row, 2 rows give
    // false and 3 give true.
    const bool has = grid_->GetFixedRows() + 1 < grid_->GetRows();
    if (zv_build_classes(zv_to_model(start_->text()), zv_to_model(width_->text()), maximum_, has, built) !=
        zv_class_build::built)
        return;
    // Reached only when the classes were built, so bad input or a refusal leaves the present table
    // alone.
    classes_ = std::move(built);
    ShowClasses();
}

// Puts an empty class above the current row: with three classes and row 1 current, the old rows 1
// and 2 become 2 and 3. A current row past the last class inserts nothing.
void ZvDrawStatisticsClassInfoDialog::InsertClass() {
    ReadClasses();
    int index = 0;
    if (zv_current_class_row(*grid_, index) && index < int(classes_.size()))
        classes_.insert(classes_.begin() + index, zv_empty_class());
    ShowClasses();
}

// Here the grid changes first and classes_ is read from it afterwards, the reverse of InsertClass,
// so the table need not be shown again.
void ZvDrawStatisticsClassInfoDialog::DeleteClass() {
    if (zv_delete_class_row(*grid_)) ReadClasses();
}

// Read and then shown again, so that a changed limit brings new counts at once.
void ZvDrawStatisticsClassInfoDialog::OnCellEdited() {
    ReadClasses();
    ShowClasses();
}

// ---- the tools' dialogs ----

void InstallStatisticsDialogs() {
    // Gives the tools a way to ask for a name without knowing the dialog. The string is both the
    // starting text and the answer, and it is left alone when the user cancels.
    zc_set_data_name_runner([](std::string& name) {
        ZvDrawStatisticsDataNameInputDialog dialog(QApplication::activeWindow());
        dialog.name = name;
        if (dialog.exec() != QDialog::Accepted) return false;
        name = dialog.name;
        return true;
    });
}
