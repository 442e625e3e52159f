#include "main/app/ui/common/vn_list_ctrl.h"

#include <QMouseEvent>

CVNListCtrl::CVNListCtrl(QWidget* parent) : CMListCtrl(parent) {
    set_colours();
}

void CVNListCtrl::set_colours() {
    QPalette p = palette();
    // White cells when enabled, the button face when disabled; the selection
    // drawn alike with and without the focus.
    p.setColor(QPalette::Active, QPalette::Base, Qt::white);
    p.setColor(QPalette::Inactive, QPalette::Base, Qt::white);
    p.setColor(QPalette::Disabled, QPalette::Base, p.color(QPalette::Active, QPalette::Button));
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(g, QPalette::Text, Qt::black);
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);
}

std::vector<int> CVNListCtrl::selected_data() const {
    std::vector<int> out;
    for (int i = 0; i < count(); ++i)
        if (item(i)->isSelected()) out.push_back(item(i)->data(Qt::UserRole).toInt());
    return out;
}

void CVNListCtrl::add_row(const QString& text, int data) {
    auto* i = new QListWidgetItem(text, this);
    i->setData(Qt::UserRole, data);
}

void CVNListCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    QListWidgetItem* hit = itemAt(event->pos());
    if (single_ && hit) {
        const bool was = hit->isSelected();
        clearSelection();
        hit->setSelected(!was);
    } else {
        CMListCtrl::mousePressEvent(event);
    }
    if (hit) emit row_clicked(row(hit));
}

void CVNListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (itemAt(event->pos())) return;
    clearSelection();
    emit blank_double_clicked();
}
