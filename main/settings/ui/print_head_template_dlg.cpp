/*
 * Lists the print head templates, previews the selected one, and lets the user rename, delete or
 * apply it. OnInitDialog() fills templates_ and the list in the same order, so a row number is
 * also an index into templates_. The constructor doesn't call it: the caller sets open_mode and
 * id_to_select, then calls it. A selection runs through item_changed(), which records the row in
 * current_ and shows its picture; OnDelete() and OnApply() act on current_. While filling_ is set,
 * the list's signals are ignored because the code itself is writing to the list.
 */
#include "main/settings/ui/print_head_template_dlg.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "main/app/message_box.h"
#include "main/document/files/data_root.h"

namespace {

QString qt(const std::string& s) {
    return QString::fromStdString(s);
}

// The name editor takes at most 128 characters.
class name_delegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->setMaxLength(128);
        return w;
    }
};

// "2015/03/07" of a stamp "201503071105"; empty for a short stamp.
QString stamp_date(const std::string& stamp) {
    if (stamp.size() < 8) return {};
    return qt(stamp.substr(0, 4) + "/" + stamp.substr(4, 2) + "/" + stamp.substr(6, 2));
}

constexpr int kScrollWidth = 20;
// Both steps count picture rows, not screen pixels, because the scroll range is set in picture
// rows.
constexpr int kLineStep = 28, kPageStep = 40;

}  // namespace

CPrintHeadPicControl::CPrintHeadPicControl(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
}

// The previous picture is dropped before loading, so a failed load leaves the control blank and
// does not keep showing the old one.
bool CPrintHeadPicControl::Load(const std::filesystem::path& file) {
    source_top = 0;
    picture_ = QImage();
    if (!picture_.load(qt(file.string()))) picture_ = QImage();
    update();
    return loaded();
}

void CPrintHeadPicControl::Release() {
    picture_ = QImage();
    source_top = 0;
    update();
}

// The height the picture takes at this width with its proportions kept, rounded down: a 1000 x 500
// picture at width 400 gives 200. Without a picture it is 0.
int CPrintHeadPicControl::scaled_height(int width) const {
    if (picture_.isNull() || picture_.width() <= 0) return 0;
    return int(double(width) * picture_.height() / picture_.width());
}

void CPrintHeadPicControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    if (picture_.isNull()) return;
    const int wc = width(), hc = height();
    const int s = scaled_height(wc);
    if (s < hc) {
        p.drawImage(QRect(0, 0, wc, s), picture_);
        return;
    }
    // Taller than the area: the scroll bar takes the right edge, and the
    // rows from the scroll position that fill the area are drawn.
    const int w = std::max(1, wc - (kScrollWidth - 1));
    // At least 1, because the next line divides by it; a very flat picture can scale down to 0.
    const int sw = std::max(1, scaled_height(w));
    // How many picture rows fill the area. A 1000 x 2000 picture in an area 419 wide and 100 high
    // gets w = 400 and sw = 800, so 100 * 2000 / 800 = 250 rows are squeezed into 100 pixels. The
    // product is taken in 64 bits so that it can't overflow an int.
    const int rows = std::max(1, int(int64_t(hc) * picture_.height() / sw));
    p.drawImage(QRect(0, 0, w, hc), picture_, QRect(0, source_top, picture_.width(), rows));
}

CPrintHeadTemplateDlg::CPrintHeadTemplateDlg(const print_head_dialog_env& env, QWidget* parent)
    : QDialog(parent), env_(env) {
    setWindowTitle("プリントヘッドのテンプレート");
    setMinimumSize(400, 350);
    resize(480, 360);
    list_ = new QTreeWidget(this);
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // No click or key opens the name editor by itself; editing starts only from the editItem()
    // call in the double-click handler.
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setItemDelegateForColumn(0, new name_delegate(list_));
    list_->setHeaderLabels({"名称", "登録日"});
    list_->header()->resizeSection(0, 345);
    list_->header()->resizeSection(1, 80);
    preview_ = new CPrintHeadPicControl(this);
    preview_->setMinimumHeight(90);
    scroll_ = new QScrollBar(Qt::Vertical, this);
    scroll_->hide();
    delete_ = new QPushButton("削除", this);
    apply_ = new QPushButton("適用", this);
    close_ = new QPushButton("閉じる", this);
    apply_->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(delete_);
    buttons->addStretch(1);
    buttons->addWidget(apply_);
    buttons->addWidget(close_);
    auto* all = new QVBoxLayout(this);
    all->addWidget(list_, 2);
    all->addWidget(preview_, 1);
    all->addLayout(buttons);

    connect(list_, &QTreeWidget::currentItemChanged, this, [this] { item_changed(); });
    connect(list_, &QTreeWidget::itemPressed, this,
            [this](QTreeWidgetItem*, int column) { clicked_column_ = column; });
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int column) {
        clicked_column_ = column;
        // Rows 0 and 1 keep their names; a change starts from the name column.
        if (list_->indexOfTopLevelItem(item) >= 2 && column == 0) list_->editItem(item, 0);
    });
    connect(list_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        name_edited(item, column);
    });
    // The bar's value is the first picture row that paintEvent() draws.
    connect(scroll_, &QScrollBar::valueChanged, this, [this](int v) {
        preview_->source_top = v;
        preview_->update();
    });
    connect(delete_, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(apply_, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(close_, &QPushButton::clicked, this, [this] {
        preview_->Release();
        reject();
    });
    // Key events go to the focused widget first, and the name editor exists only while a name is
    // edited. A filter on the application sees the keys of every widget; eventFilter() narrows
    // them to this dialog.
    qApp->installEventFilter(this);
}

// Reads the templates again and rebuilds the list from nothing; OnDelete() also uses it to refresh
// after a removal.
void CPrintHeadTemplateDlg::OnInitDialog() {
    // clear() and setFlags() raise the list's signals, and without this flag the handlers would
    // run while list and templates_ don't match yet.
    filling_ = true;
    list_->clear();
    templates_.clear();
    std::string msg;
    LoadPrintHeadTemplates(data_folder_of(env_.data_root), templates_, msg);
    // The message doesn't end the filling: whatever was loaded is still listed.
    if (!msg.empty()) ShowMessage(79);
    int remembered = -1;
    for (std::size_t i = 0; i < templates_.size(); ++i) {
        const tagPrinthead& t = templates_[i];
        auto* item = new QTreeWidgetItem(list_, {qt(t.name), IsUserTemplate(t.id) ? stamp_date(t.stamp) : QString()});
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        if (t.id == id_to_select) remembered = int(i);
    }
    filling_ = false;
    if (templates_.empty()) {
        current_ = 0;
        delete_->setEnabled(false);
        preview_->Release();
        scroll_->hide();
        return;
    }
    // OPEN_ID falls back to row 0 when id_to_select is not in the list. OPEN_CURRENT clamps the
    // old row: 7 with five templates becomes 4. Any other mode leaves row at -1, and nothing is
    // selected.
    int row = -1;
    if (open_mode == OPEN_FIRST) row = 0;
    else if (open_mode == OPEN_ID) row = remembered >= 0 ? remembered : 0;
    else if (open_mode == OPEN_CURRENT) row = std::clamp(current_, 0, int(templates_.size()) - 1);
    if (row < 0) return;
    QTreeWidgetItem* item = list_->topLevelItem(row);
    list_->setCurrentItem(item);
    item->setSelected(true);
    list_->scrollToItem(item);
    list_->setFocus();
    current_ = row;
    // setCurrentItem() signals only when the current item really changes, so the direct call makes
    // sure that the delete button and the preview fit the row.
    item_changed();
}

// With no current item the row is -1, and current_ keeps its last value.
void CPrintHeadTemplateDlg::item_changed() {
    if (filling_) return;
    const int row = list_->indexOfTopLevelItem(list_->currentItem());
    if (row < 0 || row >= int(templates_.size())) return;
    current_ = row;
    delete_->setEnabled(IsUserTemplate(templates_[std::size_t(row)].id));
    ShowTemplatePreview(row);
}

// Runs for every change of an item, not only for typed names. The stored template is renamed
// first; t.name follows only on success, otherwise the row gets its old name back.
void CPrintHeadTemplateDlg::name_edited(QTreeWidgetItem* item, int column) {
    if (filling_ || column != 0) return;
    const int row = list_->indexOfTopLevelItem(item);
    if (row < 0 || row >= int(templates_.size())) return;
    tagPrinthead& t = templates_[std::size_t(row)];
    const std::string name = item->text(0).toStdString();
    if (name == t.name) return;
    std::string msg;
    // Rows 0 and 1 stop at the first condition, so the rename call is never reached for them and
    // their text is put back.
    const bool renamed = row >= 2 && RenamePrintHeadTemplate(data_folder_of(env_.data_root), name, t.id, msg);
    if (!msg.empty()) ShowMessage(79);
    // Keeps setText() below from entering this handler again.
    filling_ = true;
    if (renamed) t.name = name;
    else item->setText(0, qt(t.name));
    filling_ = false;
}

// Releases the old picture first, so a bad index or a missing file leaves the preview empty and
// not showing another template.
void CPrintHeadTemplateDlg::ShowTemplatePreview(int index) {
    preview_->Release();
    if (index < 0 || index >= int(templates_.size())) return;
    const std::string& id = templates_[std::size_t(index)].id;
    const std::filesystem::path folder = MakeTemplateFolder(env_.data_root, id, false);
    const std::filesystem::path picture = folder / (id + ".bmp");
    // For a template that is not the user's, a missing picture is first copied from the built-in
    // previews. The copy's error code isn't examined: if it fails, Load() below fails too and the
    // scroll bar is hidden.
    if (!folder.empty() && IsTemplateId(id) && !IsUserTemplate(id) && !env_.builtin_previews.empty()) {
        std::error_code ec;
        if (!std::filesystem::exists(picture, ec))
            std::filesystem::copy_file(env_.builtin_previews / (id + ".bmp"), picture, ec);
    }
    if (folder.empty() || !preview_->Load(picture)) {
        scroll_->hide();
        return;
    }
    LayoutPreviewScrollBar();
}

// The scroll bar is not in the layout but lies over the preview's right edge, so it has to be
// placed again after each new picture and each resize.
void CPrintHeadTemplateDlg::LayoutPreviewScrollBar() {
    const QRect area = preview_->geometry();
    // QRect::right() is the last column inside, hence the + 1. An area with left 10 and width 400
    // has right() = 409, so the bar starts at 390 and covers 390 to 409.
    scroll_->setGeometry(area.right() + 1 - kScrollWidth, area.top(), kScrollWidth, area.height());
    const int s = preview_->scaled_height(area.width());
    if (!preview_->loaded() || s <= area.height()) {
        scroll_->hide();
        preview_->source_top = 0;
        preview_->update();
        return;
    }
    // In picture rows: from the top row to the last screenful.
    const int w = std::max(1, area.width() - (kScrollWidth - 1));
    const int sw = std::max(1, preview_->scaled_height(w));
    const int h = preview_->picture_height();
    // The same sum as in paintEvent(), and the two must stay alike. For the 1000 x 2000 picture in
    // a 419 x 100 area, visible is 250 and maximum 1750, so the lowest position shows rows 1750 to
    // 1999.
    const int visible = int(int64_t(area.height()) * h / sw);
    const int maximum = std::max(0, h - visible);
    scroll_->setRange(0, maximum);
    scroll_->setPageStep(kPageStep);
    scroll_->setSingleStep(kLineStep);
    scroll_->setValue(std::min(preview_->source_top, maximum));
    scroll_->show();
    scroll_->raise();
}

void CPrintHeadTemplateDlg::OnDelete() {
    if (templates_.empty() || current_ < 0 || current_ >= int(templates_.size())) return;
    if (ShowMessage(386, MSG_YES_NO) != ANSWER_YES) return;
    const tagPrinthead t = templates_[std::size_t(current_)];
    // Checked again after the question, whatever state the delete button is in: a template that
    // isn't the user's is never deleted here.
    if (!IsUserTemplate(t.id)) return;
    const int rows = list_->topLevelItemCount();
    std::string msg;
    // The template's folder is removed only after this succeeded; on failure the folder and the
    // list stay as they are.
    if (!DeletePrintHeadTemplate(data_folder_of(env_.data_root), t.id, msg)) {
        if (!msg.empty()) ShowMessage(79);
        return;
    }
    preview_->Release();
    DeleteTemplateFolder(env_.data_root, t.id);
    open_mode = OPEN_CURRENT;
    // Deleting the last of five rows moves current_ from 4 to 3. For any other row it stays, and
    // the template that followed moves into its place.
    if (current_ == rows - 1) --current_;
    OnInitDialog();
}

void CPrintHeadTemplateDlg::OnApply() {
    if (templates_.empty() || current_ < 0 || current_ >= int(templates_.size())) return;
    // A result of 1 keeps the dialog open with its preview. Any other result closes it as
    // accepted, as does a missing callback, which counts as 2.
    const int r = env_.apply ? env_.apply(templates_[std::size_t(current_)]) : 2;
    if (r == 1) return;
    preview_->Release();
    accept();
}

// True means the key is used up and must go no further.
bool CPrintHeadTemplateDlg::key_swallowed(QKeyEvent* event) {
    // No copy or paste anywhere in the dialog, the name editor included.
    if ((event->modifiers() & Qt::ControlModifier) && (event->key() == Qt::Key_C || event->key() == Qt::Key_V))
        return true;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QWidget* focus = QApplication::focusWidget();
        // The name editor's Enter ends the editing.
        if (focus && qobject_cast<QLineEdit*>(focus) && list_->isAncestorOf(focus)) return false;
        // Enter acts by focus, not by the default button: anywhere else, the delete button
        // included, it does nothing.
        if (focus == apply_) OnApply();
        else if (focus == close_) close_->click();
        return true;
    }
    return false;
}

bool CPrintHeadTemplateDlg::eventFilter(QObject* watched, QEvent* event) {
    // isAncestorOf() holds only within one window, so a message box opened over the dialog keeps
    // its own keys.
    if (event->type() == QEvent::KeyPress)
        if (auto* w = qobject_cast<QWidget*>(watched); w && (w == this || isAncestorOf(w)))
            if (key_swallowed(static_cast<QKeyEvent*>(event))) return true;
    return QDialog::eventFilter(watched, event);
}

void CPrintHeadTemplateDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Goes through the button so that the preview is released before the dialog is rejected.
        close_->click();
        return;
    }
    if (key_swallowed(event)) return;
    QDialog::keyPressEvent(event);
}

void CPrintHeadTemplateDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The layout has placed the preview by now, so its geometry is already the new one.
    LayoutPreviewScrollBar();
}
