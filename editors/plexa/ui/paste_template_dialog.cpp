/*
 * Fills a tab bar with the pages read once at construction and shows one page's items at a time in
 * an icon list. A tab change runs ShowPage, which rebuilds the rows and stores each item's parts
 * path in its row. A selection change runs OnSelection, which copies that path into chosen_ and
 * sets the OK button from it, so the button and the answer stay in step.
 */
#include "editors/plexa/ui/paste_template_dialog.h"

#include <QDialogButtonBox>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

constexpr int kPicture = 64;
// Pictures larger than this are no clip-art pictures and are not decoded.
constexpr qint64 kMaxPictureFile = 1 << 20;

QIcon picture_of(const std::filesystem::path& path) {
    // The error code keeps a missing file from throwing. It gives a null icon here, and the item
    // is still listed with its caption alone.
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > uint64_t(kMaxPictureFile)) return {};
    QImage image;
    if (!image.load(QString::fromStdString(path.string()), "BMP")) return {};
    // The longer side becomes 64 pixels: a 128 x 64 picture is shown as 64 x 32.
    return QIcon(QPixmap::fromImage(image.scaled(kPicture, kPicture, Qt::KeepAspectRatio)));
}

}  // namespace

ZvPasteTemplateDialog::ZvPasteTemplateDialog(const std::filesystem::path& science_int, int app_mode, int school,
                                             QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QString::fromUtf8("素材集・実験器具"));
    pages_ = ReadClipArtPages(science_int, app_mode, school, refused_);
    tabs_ = new QTabBar(this);
    for (const plexa_clip_page& p : pages_)
        tabs_->addTab(QString::fromStdString(p.name));
    list_ = new QListWidget(this);
    list_->setViewMode(QListView::IconMode);
    list_->setIconSize(QSize(kPicture, kPicture));
    list_->setResizeMode(QListView::Adjust);
    list_->setMovement(QListView::Static);
    list_->setMinimumSize(420, 260);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons_->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("ｷｬﾝｾﾙ"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(list_);
    layout->addWidget(buttons_);
    // Connected after the tabs are added, so the change signal of the first tab goes unheard;
    // ShowPage(0) below fills the list instead.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int i) { ShowPage(i); });
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] { OnSelection(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] {
        if (OkEnabled()) accept();
    });
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    ShowPage(0);
    // With no pages ShowPage(0) returns at once, and this call is what disables OK.
    OnSelection();
}

void ZvPasteTemplateDialog::ShowPage(int index) {
    if (index < 0 || index >= int(pages_.size())) return;
    list_->clear();
    for (const plexa_clip_item& item : pages_[size_t(index)].items) {
        // Giving list_ as the parent appends the row and makes the list its owner; clear() then
        // deletes it.
        auto* row = new QListWidgetItem(picture_of(item.bitmap), QString::fromStdString(item.caption), list_);
        row->setData(Qt::UserRole, QString::fromStdString(item.file.string()));
    }
    OnSelection();
}

void ZvPasteTemplateDialog::OnSelection() {
    const QList<QListWidgetItem*> chosen = list_->selectedItems();
    chosen_ = chosen.isEmpty() ? std::filesystem::path{}
                               : std::filesystem::path(chosen.front()->data(Qt::UserRole).toString().toStdString());
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(!chosen_.empty());
}

bool ZvPasteTemplateDialog::OkEnabled() const {
    return buttons_->button(QDialogButtonBox::Ok)->isEnabled();
}
