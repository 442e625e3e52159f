/*
 * Shows a formula library as tabs of clickable entries and hands back the file of the entry
 * clicked. Page records come from an index file or from the teacher's collection; BuildPages turns
 * them into tabs and page widgets. A click goes from the button through its page's callback to
 * Choose, which stores the file and accepts the dialog. current_page_ is shared by the tab row,
 * the click check and the collection's arithmetic from button to entry, so it has to follow the
 * visible page. Renaming and deleting change the collection first and then rebuild the pages,
 * which destroys the buttons that started them.
 */
#include "editors/formula/ui/library_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <cstdio>
#include <QPushButton>
#include <QResizeEvent>
#include <QTabBar>

#include "editors/figureui/button_layout.h"
#include "editors/figureui/ui/tool_tab_page.h"
#include "editors/figureui/ui/uncloseable_dialog.h"
#include "editors/formula/input/formula_original.h"
#include "editors/formula/input/palette_pages.h"
#include "editors/formula/ui/dialog_fields.h"
#include "editors/tools/core/editor_messages.h"
#include "editors/tools/core/editor_strings.h"
#include "platform/text/encoding.h"

namespace {

constexpr int kMsgTitleTooLong = 63001;
constexpr int kMsgDeleteCollectionEntry = 63502;

// Dialog units become pixels first and are then scaled for the screen's resolution; the pixel
// constants below, such as the side margin of 3, go through the same scaling.
int scaled(int px) {
    return zv_scale_for_dpi(px, zv_screen_scale());
}

// Dialog units of the library's 9-point faces.
int du_x(int units) {
    return scaled(zv_dialog_x(units));
}
int du_y(int units) {
    return scaled(zv_dialog_y(units));
}

}  // namespace

// ---- the entry button ----

ZvIntFileButton::ZvIntFileButton(int control_id, QWidget* parent) : QAbstractButton(parent), control_id_(control_id) {
    setProperty("control_id", control_id);
    setFocusPolicy(Qt::NoFocus);
}

// With a picture the caption starts at x = 0 and is as wide as its text, because paintEvent begins
// the picture's frame where the caption ends. Without one it is centred: a 40 pixel caption in a
// 100 pixel button starts at 30.
QRect ZvIntFileButton::CaptionRect() const {
    const QFontMetrics fm(font());
    const int w = fm.horizontalAdvance(text());
    const QRect r = rect();
    if (HasBitmap()) return QRect(0, (r.height() - fm.height()) / 2, w, fm.height());
    return QRect((r.width() - w) / 2, (r.height() - fm.height()) / 2, w, fm.height());
}

void ZvIntFileButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, Qt::white);
    const QRect caption = CaptionRect();
    // QRect::right() is the last pixel inside, so a 30 pixel caption in a 100 pixel button ends at
    // 29 and the frame covers 30 to 99, 70 pixels wide.
    const QRect frame = HasBitmap() ? QRect(caption.right() + 1, 0, r.width() - caption.right() - 1, r.height()) : r;
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    // A one pixel pen draws the right and bottom edges just outside the given rectangle, so it is
    // shrunk by one to keep them inside the button.
    p.drawRect(frame.adjusted(0, 0, -1, -1));
    const int shift = isDown() ? 1 : 0;
    if (!text().isEmpty()) {
        p.setPen(isEnabled() ? Qt::black : Qt::gray);
        p.drawText(caption.translated(shift, shift), Qt::AlignLeft | Qt::AlignVCenter, text());
    }
    if (HasBitmap()) {
        QImage shown = isEnabled() ? bitmap_ : bitmap_.convertToFormat(QImage::Format_Grayscale8);
        // The picture is only ever shrunk: one that fits inside the one pixel border keeps its
        // size, a larger one is scaled with its proportions kept.
        if (shown.width() > frame.width() - 2 || shown.height() > frame.height() - 2)
            shown = shown.scaled(frame.size() - QSize(2, 2), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        p.drawImage(frame.left() + (frame.width() - shown.width()) / 2 + shift,
                    frame.top() + (frame.height() - shown.height()) / 2 + shift, shown);
    }
}

// ---- the page ----

ZvIntFileTabPage::ZvIntFileTabPage(QWidget* parent) : QWidget(parent) {
    setFont(QFont(QString::fromUtf8("ＭＳ ゴシック"), 9));
}

// The record is copied, so the page stays valid after the caller's list is gone.
void ZvIntFileTabPage::SetPage(const zs_library_page& page) {
    page_ = page;
    RebuildButtons();
}

// Buttons are deleted at once, not later, so this must not run inside an event of one of them. The
// result counts the page's entries, not its buttons: 14 entries give 12 buttons and the result 14.
int ZvIntFileTabPage::RebuildButtons() {
    for (ZvIntFileButton* b : buttons_)
        delete b;
    buttons_.clear();
    // The template button's place: (5, 5), 265 by 40 units; each next
    // button one pixel below the one before.
    QRect r(du_x(5), du_y(5), du_x(265), du_y(40));
    const int side = scaled(3);
    // The page's real width replaces the template's once it leaves room for both margins, so the
    // page needs its geometry before SetPage is called.
    if (width() > 2 * side) r.setWidth(width() - 2 * side), r.moveLeft(side);
    const int n = std::min<int>(int(page_.entries.size()), kButtons);
    for (int i = 0; i < n; ++i) {
        const zs_library_entry& e = page_.entries[size_t(i)];
        ZvIntFileButton* b = MakeButton(kFirstButton + i);
        b->setGeometry(r);
        if (!e.bitmap.empty()) b->SetBitmap(QImage(QString::fromStdString(e.bitmap.string())));
        b->setText(QString::fromStdString(e.caption));
        // The index is captured by value, and the callback is looked up at the click, so
        // BuildPages can set it after the buttons exist.
        connect(b, &QAbstractButton::clicked, this, [this, i] {
            if (chosen) chosen(i);
        });
        // Qt does not show a child by itself when it is added to a parent that is already visible.
        b->show();
        buttons_.push_back(b);
        // QRect::bottom() is top + height - 1, so the next button touches this one without a gap
        // or an overlap.
        r.moveTop(r.bottom() + 1);
    }
    return int(page_.entries.size());
}

void ZvIntFileTabPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int side = scaled(3);
    // Only the width follows the page; the rows keep the places RebuildButtons gave them. The
    // width stays at least 1 even on a page narrower than its margins.
    for (ZvIntFileButton* b : buttons_)
        b->setGeometry(side, b->y(), std::max(1, width() - 2 * side), b->height());
}

void ZvIntFileTabPage::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), Qt::white);
}

// ---- the dialog ----

ZvIntFileDialog::ZvIntFileDialog(QWidget* parent)
    : QDialog(parent),
      tabs_(new QTabBar(this)),
      ok_(new QPushButton(QString::fromUtf8("OK"), this)),
      close_(new QPushButton(QString::fromUtf8("閉じる"), this)) {
    setWindowTitle(QString::fromUtf8("公式集"));
    setFixedSize(du_x(259), du_y(475));
    tabs_->setFocusPolicy(Qt::NoFocus);
    tabs_->setGeometry(du_x(4), du_y(4), du_x(251), du_y(14));
    ok_->setGeometry(du_x(142), du_y(455), du_x(50), du_y(14));
    close_->setGeometry(du_x(202), du_y(455), du_x(50), du_y(14));
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    // This connection makes a click on a tab switch the page; SelectTab also works when called
    // directly.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int i) { SelectTab(i); });
}

void ZvIntFileDialog::SetSource(const std::filesystem::path& folder, const std::string& index_name, int start_page) {
    folder_ = folder;
    index_name_ = index_name;
    current_page_ = start_page;
}

bool ZvIntFileDialog::OnInitDialog() {
    // The index is read once per dialog. Callers may run this before exec(), which runs it again,
    // and the second call just repeats the answer.
    if (initialised_) return !pages_.empty();
    initialised_ = true;
    BuildPages(zs_read_library_index(folder_, index_name_));
    return !pages_.empty();
}

void ZvIntFileDialog::BuildPages(const std::vector<zs_library_page>& records) {
    // deleteLater leaves the old pages alive until control is back in the event loop, so a caller
    // still working with one does not lose it here.
    for (ZvIntFileTabPage* p : pages_)
        p->deleteLater();
    pages_.clear();
    // Removing and adding tabs changes the current index; without the blocker SelectTab would run
    // while pages_ is empty or half filled and overwrite current_page_.
    const QSignalBlocker quiet(tabs_);
    while (tabs_->count())
        tabs_->removeTab(0);
    for (const zs_library_page& page : records)
        tabs_->addTab(QString::fromStdString(page.name));
    // The pages fill the white area below the tabs' row.
    const QRect area(du_x(4), tabs_->geometry().bottom() + 1, du_x(251), du_y(450) - tabs_->geometry().bottom());
    for (const zs_library_page& record : records) {
        ZvIntFileTabPage* page = MakePage();
        page->setGeometry(area);
        page->SetPage(record);
        const int index = int(pages_.size());
        page->chosen = [this, index](int entry) {
            // The entry index means something only together with its page, and Choose looks it up
            // on current_page_, so a click from another page is dropped.
            if (index == current_page_) Choose(entry);
        };
        page->hide();
        pages_.push_back(page);
    }
    if (pages_.empty()) return;
    // A click on an entry accepts the dialog by itself, so OK is neither shown nor usable once
    // there are pages.
    ok_->setEnabled(false);
    ok_->hide();
    // The start page may be out of range, and a deletion can remove the last tab: with 11 entries
    // on two tabs, deleting the eleventh leaves one tab and page 1 becomes 0.
    if (current_page_ < 0) current_page_ = 0;
    if (current_page_ >= int(pages_.size())) current_page_ = int(pages_.size()) - 1;
    tabs_->setCurrentIndex(current_page_);
    // The signals are still blocked here, so the page has to be shown by an explicit call.
    SelectTab(current_page_);
}

int ZvIntFileDialog::TabCount() const {
    return tabs_->count();
}

ZvIntFileTabPage* ZvIntFileDialog::TabPage(int i) const {
    return i >= 0 && i < int(pages_.size()) ? pages_[size_t(i)] : nullptr;
}

void ZvIntFileDialog::SelectTab(int i) {
    if (!TabPage(i)) return;
    for (ZvIntFileTabPage* p : pages_)
        p->hide();
    pages_[size_t(i)]->show();
    current_page_ = i;
    // Moving the tab row emits currentChanged and enters this method again; by then the index
    // matches, so the second pass ends here.
    if (tabs_->currentIndex() != i) tabs_->setCurrentIndex(i);
}

void ZvIntFileDialog::Choose(int entry) {
    const ZvIntFileTabPage* page = TabPage(current_page_);
    if (!page || entry < 0 || entry >= int(page->Page().entries.size())) return;
    selected_file_ = page->Page().entries[size_t(entry)].file_name;
    accept();
}

std::filesystem::path ZvIntFileDialog::GetSelectedPath() const {
    // The reader made the name a path inside the library folder.
    return selected_file_;
}

int ZvIntFileDialog::exec() {
    OnInitDialog();
    return QDialog::exec();
}

// ---- the teacher's collection ----

ZvFormulaOriginalDialog::ZvFormulaOriginalDialog(CZsFormulaOriginalManager& collection, QWidget* parent)
    : ZvIntFileDialog(parent), collection_(collection) {
    // Title and flag travel separately: on cancel the caller's string is left untouched.
    ask_title = [this](std::string& title) {
        CZvFormulaSettingDialog dialog(this);
        dialog.title = title;
        if (dialog.exec() != QDialog::Accepted) return false;
        title = dialog.title;
        return true;
    };
    confirm_delete = [] { return zv_show_string(kMsgDeleteCollectionEntry, ZV_MB_YESNO) == ZV_ID_YES; };
}

// Nothing is read from an index and nothing is remembered, so each run starts on the first tab
// with the collection as it is now.
bool ZvFormulaOriginalDialog::OnInitDialog() {
    current_page_ = 0;
    RebuildPages();
    return true;
}

void ZvFormulaOriginalDialog::RebuildPages() {
    selected_file_.clear();
    const int k = collection_.Count();
    std::vector<zs_library_page> records;
    // The first page is made even for an empty collection, and ten pages are the limit, which
    // shows 100 entries. With k = 10 there is one page with a plain name; with k = 11 there are
    // two numbered ones, the second holding entry 10.
    for (int p = 0; p < 10 && (p == 0 || p * 10 < k); ++p) {
        zs_library_page page;
        page.name = k <= 10 ? "オリジナル" : "オリジナル(" + std::to_string(p + 1) + ")";
        for (int j = p * 10; j < std::min(k, p * 10 + 10); ++j)
            page.entries.push_back({collection_.At(j).GetTitle(), {}, collection_.At(j).GetPath()});
        records.push_back(std::move(page));
    }
    BuildPages(records);
}

ZvIntFileTabPage* ZvFormulaOriginalDialog::MakePage() {
    return new ZvFormulaOriginalTabPage(this);
}

// The position is worked out before the title is asked for, from the tab then current. The rebuild
// keeps current_page_, so the user stays on the same tab.
void ZvFormulaOriginalDialog::Rename(int control_id) {
    const int i = EntryOf(control_id);
    if (i < 0 || i >= collection_.Count()) return;
    std::string title = collection_.At(i).GetTitle();
    if (!ask_title || !ask_title(title)) return;
    collection_.At(i).SetTitle(title);
    RebuildPages();
}

void ZvFormulaOriginalDialog::Delete(int control_id) {
    if (!confirm_delete || !confirm_delete()) return;
    const int i = EntryOf(control_id);
    // Entries behind the removed one move up a place, so the rebuild is needed to make button ids
    // and list positions agree again.
    if (i >= 0 && i < collection_.Count()) collection_.Remove(i);
    RebuildPages();
}

ZvFormulaOriginalTabPage::ZvFormulaOriginalTabPage(ZvFormulaOriginalDialog* dialog)
    : ZvIntFileTabPage(dialog), dialog_(dialog) {}

ZvIntFileButton* ZvFormulaOriginalTabPage::MakeButton(int control_id) {
    return new ZvFormulaOriginalButton(control_id, dialog_, this);
}

ZvFormulaOriginalButton::ZvFormulaOriginalButton(int control_id, ZvFormulaOriginalDialog* dialog, QWidget* parent)
    : ZvIntFileButton(control_id, parent), dialog_(dialog) {}

void ZvFormulaOriginalButton::mouseReleaseEvent(QMouseEvent* event) {
    ZvIntFileButton::mouseReleaseEvent(event);
    // The base class has already handled the release; a left click therefore still chooses the
    // entry, and just the right button opens the menu.
    if (event->button() != Qt::RightButton) return;
    QMenu menu(this);
    menu.addAction(QString::fromUtf8("タイトル変更"))->setData(33052);
    menu.addAction(QString::fromUtf8("削除"))->setData(33054);
    QAction* chosen = menu.exec(QCursor::pos());
    if (!chosen) return;
    // After this button's own event: the rebuild deletes the buttons.
    const int command = chosen->data().toInt(), id = ControlId();
    ZvFormulaOriginalDialog* dialog = dialog_;
    QMetaObject::invokeMethod(
        dialog, [dialog, command, id] { command == 33052 ? dialog->Rename(id) : dialog->Delete(id); },
        Qt::QueuedConnection);
}

CZvFormulaSettingDialog::CZvFormulaSettingDialog(QWidget* parent) : QDialog(parent), edit_(new QLineEdit(this)) {
    setWindowTitle(QString::fromUtf8("オリジナル公式：タイトル入力"));
    auto* column = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QString::fromUtf8("タイトル"), this));
    row->addWidget(edit_, 1);
    ZvUncloseableDialog::SetControlId(edit_, 2556);
    column->addLayout(row);
    column->addWidget(zs_ok_cancel(this));
    resize(360, sizeHint().height());
}

int CZvFormulaSettingDialog::exec() {
    edit_->setText(QString::fromStdString(title));
    return QDialog::exec();
}

void CZvFormulaSettingDialog::accept() {
    const std::string text = edit_->text().toStdString();
    // The length is counted in Shift_JIS, where a kanji takes two bytes instead of the three of
    // UTF-8: 30 of them are 60 bytes and pass. Text that cannot be converted is measured in its
    // UTF-8 bytes.
    const size_t bytes = utf8_to_sjis(text).value_or(text).size();
    if (bytes > 60) {
        char buf[160];
        // The message text is itself the format and takes both limits, 30 full-width and 60
        // half-width characters.
        std::snprintf(buf, sizeof buf, std::string(zv_string(kMsgTitleTooLong)).c_str(), 30, 60);
        zv_show_message(buf);
        edit_->setFocus();
        edit_->selectAll();
        return;
    }
    title = text;
    QDialog::accept();
}
