#include "editors/figureui/ui/font_size_dialog.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "editors/figureui/font_choice.h"
#include "editors/figureui/ui/uncloseable_dialog.h"

ZvFontSizeDialog::ZvFontSizeDialog(int size, QWidget* parent)
    : QDialog(parent), size_(size), list_(new QListWidget(this)) {
    setWindowTitle(QString::fromUtf8("文字サイズ"));
    ZvUncloseableDialog::SetControlId(list_, kListId);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("キャンセル"));
    auto* column = new QVBoxLayout(this);
    column->addWidget(list_);
    column->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
}

void ZvFontSizeDialog::OnInitDialog() {
    if (initialized_) return;
    initialized_ = true;
    for (const zv_font_size_entry& e : zv_font_size_list()) {
        auto* item = new QListWidgetItem(QString::fromStdString(e.text), list_);
        item->setData(Qt::UserRole, e.tenths);
    }
    const int index = zv_font_size_list_index(size_);
    list_->setCurrentRow(index);
    list_->scrollToItem(list_->item(index), QAbstractItemView::PositionAtTop);
}

void ZvFontSizeDialog::OnOK() {
    if (QListWidgetItem* item = list_->currentItem()) size_ = item->data(Qt::UserRole).toInt();
    accept();
}

int ZvFontSizeDialog::DoModal() {
    OnInitDialog();
    return exec() == QDialog::Accepted ? 1 : 2;
}
