/*
 * Paints the items of menus, combo boxes and lists by hand from small records. A menu item is a
 * QWidgetAction whose drawn_item widget calls a paint lambda; the lambda reads the record and the
 * menu's shared state, such as the widest name, at paint time, so a changed record shows at the
 * next repaint. Combo box and list items go through delegates, which find their data by row or by
 * item role. The two clear_items methods remove the items before the records, because the lambdas
 * refer to those records. The other classes replace a button's painting and a list's mouse and key
 * handling.
 */
#include "main/app/ui/common/owner_drawn.h"

#include <QColorDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QWidgetAction>
#include <cmath>

#include "main/view/border_line.h"
#include "platform/gdi/qt/qt_dc.h"

namespace {

// A menu item drawn by a function: a widget inside the menu that triggers
// its action on a click and shows the hover as the selection.
class drawn_item : public QWidget {
  public:
    using draw_fn = std::function<void(QPainter&, const QRect&, bool hover)>;
    drawn_item(QWidgetAction* action, QSize size, draw_fn draw) : action_(action), draw_(std::move(draw)) {
        setMinimumSize(size);
        setMouseTracking(true);
        setAttribute(Qt::WA_Hover);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        draw_(p, rect(), underMouse());
    }
    // A click closes the menu, as a plain item's does, before the action
    // runs (which may open a dialog).
    void mouseReleaseEvent(QMouseEvent*) override {
        // Walks the whole parent chain and closes each QMenu on it, so a click in a submenu also
        // closes the menus it is parented to.
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (auto* menu = qobject_cast<QMenu*>(w)) menu->close();
        action_->trigger();
    }
    // paintEvent takes the hover from underMouse() and not from a stored flag, so entering and
    // leaving only have to ask for a repaint.
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }

  private:
    QWidgetAction* action_;
    draw_fn draw_;
};

// The menu owns the action and the action owns its default widget, so QMenu::clear() deletes both,
// together with the lambda and what it captured.
QAction* add_drawn(QMenu* menu, QSize size, drawn_item::draw_fn draw) {
    auto* action = new QWidgetAction(menu);
    action->setDefaultWidget(new drawn_item(action, size, std::move(draw)));
    menu->addAction(action);
    return action;
}

int text_width(QWidget* w, const QString& text) {
    return w->fontMetrics().horizontalAdvance(text);
}

}  // namespace

// The width w equals right - x0 when x0 is left + widest + 3, as the underline menu passes it.
// With left 0, right 187 and widest 100, w is 84 and the points run from x = 103 to 103 + 87 * 84
// / 88 = 186. The sine makes 13 half waves, and the truncation puts the points on the four pixel
// rows top + 7 to top + 10, starting at top + 9.
std::vector<std::pair<int, int>> wavy_sample_points(int x0, int left, int right, int widest, int top) {
    std::vector<std::pair<int, int>> points;
    const int w = right - (left + widest + 2) - 1;
    for (int i = 0; i < 88; ++i) {
        const double s = std::sin(i * 3.1415926 * 13 / 88);
        points.push_back({x0 + i * w / 88, top + 7 + int(std::trunc(2 * (1 - s)))});
    }
    return points;
}

CColorListMenu::CColorListMenu(QWidget* parent) : QMenu(parent) {}

// The position is the number of actions before the new one is added, so it counts whatever else
// the menu holds, separators included. The lambda keeps this position and looks the record up at
// each paint, which lets SetItemInfo replace it later.
QAction* CColorListMenu::add_item(const _COLOR_SELECTION_INFO& record) {
    const int position = int(actions().size());
    SetItemInfo(position, record);
    QAction* a = add_drawn(this, QSize(70, 20), [this, position](QPainter& p, const QRect& r, bool hover) {
        const _COLOR_SELECTION_INFO* rec = this->record(position);
        if (!rec || rec->name.isEmpty()) return;
        p.fillRect(r, hover ? palette().highlight() : palette().window());
        // A QRect built from two points includes both corners, so this swatch is 20 pixels wide. A
        // custom item takes the menu's custom_colour and ignores the colour in its record;
        // otherwise the mask drops the top byte and leaves the three colour bytes.
        p.fillRect(QRect(QPoint(r.left() + 1, r.top()), QPoint(r.left() + 20, r.bottom() - 1)),
                   qcolor(rec->custom ? custom_colour : rec->colour & 0xFFFFFF));
        p.setPen(hover ? palette().highlightedText().color() : palette().text().color());
        p.drawText(QRect(QPoint(r.left() + 23, r.top() + 1), QPoint(r.right() - 1, r.bottom() - 1)),
                   Qt::AlignVCenter | Qt::TextSingleLine, rec->name);
    });
    a->setText(record.name);
    return a;
}

// An existing record is overwritten in place, so pointers handed out by record() stay valid and
// see the new fields. No repaint is requested here.
void CColorListMenu::SetItemInfo(int position, const _COLOR_SELECTION_INFO& record) {
    auto it = records_.find(position);
    if (it != records_.end()) *it->second = record;
    else records_[position] = std::make_unique<_COLOR_SELECTION_INFO>(record);
}

const _COLOR_SELECTION_INFO* CColorListMenu::record(int position) const {
    const auto it = records_.find(position);
    return it == records_.end() ? nullptr : it->second.get();
}

void CColorListMenu::clear_items() {
    clear();
    records_.clear();
    current = -1;
}

CUnderlineListMenu::CUnderlineListMenu(QWidget* parent) : QMenu(parent) {}

// The records are held by unique_ptr so that the address captured by the lambda survives the
// growth of the vector. The lambda reads widest through the menu, so items added early also place
// their sample behind the longest name of the finished menu, and the samples line up.
QAction* CUnderlineListMenu::add_item(const _LINE_SELECTION_INFO& record) {
    records_.push_back(std::make_unique<_LINE_SELECTION_INFO>(record));
    const _LINE_SELECTION_INFO* rec = records_.back().get();
    widest = std::max(widest, text_width(this, rec->name));
    QAction* a = add_drawn(this, QSize(widest + 88, 22), [this, rec](QPainter& p, const QRect& r, bool hover) {
        p.fillRect(r, palette().window());
        if (hover) {
            p.setPen(Qt::DotLine);
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
        p.setPen(palette().text().color());
        p.drawText(QRect(QPoint(r.left() + 1, r.top() + 1), QPoint(r.left() + widest, r.bottom() - 1)),
                   Qt::AlignCenter | Qt::TextSingleLine, rec->name);
        const int kind = rec->kind;
        // A kind outside 0 to 4, such as -1 for none, leaves the name without a sample.
        if (kind >= 0 && kind <= 4) {
            QPen pen(Qt::black, 1, kind == 2 ? Qt::DotLine : kind == 3 ? Qt::DashLine : Qt::SolidLine);
            p.setPen(pen);
            // The sample starts 3 pixels past the name column, which wavy_sample_points also
            // assumes. In an item 22 pixels high with top 0, h is (21 - 1 - 1) / 2 = 9 and y is
            // 10, so the double underline lies on rows 9 and 11.
            const int x0 = r.left() + widest + 3, x1 = r.right() - 2;
            const int h = (r.bottom() - 1 - (r.top() + 1)) / 2, y = r.top() + 1 + h;
            if (kind == 1) {
                p.drawLine(x0, y - 1, x1, y - 1);
                p.drawLine(x0, y + 1, x1, y + 1);
            } else if (kind == 4) {
                QPolygon poly;
                for (const auto& [x, py] : wavy_sample_points(x0, r.left(), r.right(), widest, r.top()))
                    poly << QPoint(x, py);
                p.drawPolyline(poly);
            } else {
                p.drawLine(x0, y, x1, y);
            }
        }
        if (rec->selected) {
            p.setPen(QColor(kMenuSelectionFrame));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRect(QPoint(r.left() + 1, r.top() + 1), QPoint(r.right() - 1, r.bottom() - 1)));
        }
    });
    a->setText(rec->name);
    return a;
}

const _LINE_SELECTION_INFO* CUnderlineListMenu::record(int position) const {
    return position >= 0 && std::size_t(position) < records_.size() ? records_[std::size_t(position)].get() : nullptr;
}

// Rewrites the flag of every record, so at most one item stays marked, and a position that matches
// none, such as -1, clears them all. The old and the new item both change their look, so all item
// widgets are repainted.
void CUnderlineListMenu::set_selected(int position) {
    for (std::size_t i = 0; i < records_.size(); ++i) records_[i]->selected = int(i) == position;
    for (QAction* a : actions())
        if (auto* w = qobject_cast<QWidgetAction*>(a); w && w->defaultWidget()) w->defaultWidget()->update();
}

// Resetting widest matters because add_item only ever raises it; without that, a refilled menu
// would keep the column width of its old names.
void CUnderlineListMenu::clear_items() {
    clear();
    records_.clear();
    widest = 0;
}

CBorderlineListMenu::CBorderlineListMenu(QWidget* parent) : QMenu(parent) {}

// Eleven icons repeat: position 10 gives 673, position 11 gives 652 again and position 12 gives k
// = 1 and so 664.
int CBorderlineListMenu::icon_of_position(int n) {
    const int k = n % 11;
    return k == 0 ? 652 : 663 + k;
}

// The icon number is fixed when the item is added and also stored as the action's data. The
// picture is looked up at each paint, so icons may be filled after the items.
QAction* CBorderlineListMenu::add_item(const _LINE_SELECTION_INFO& record) {
    records_.push_back(std::make_unique<_LINE_SELECTION_INFO>(record));
    const _LINE_SELECTION_INFO* rec = records_.back().get();
    const int position = int(records_.size()) - 1;
    const int icon = icon_of_position(position);
    widest = std::max(widest, text_width(this, rec->name));
    // The icon's 32 pixels, the name and a margin behind it.
    QAction* a = add_drawn(this, QSize(33 + widest + 8, 32), [this, rec, icon](QPainter& p, const QRect& r, bool hover) {
        p.fillRect(r, palette().window());
        if (auto it = icons.find(icon); it != icons.end()) p.drawPixmap(r.left(), r.top() + 1, it->second);
        p.setPen(palette().windowText().color());
        p.drawText(QRect(QPoint(r.left() + 33, r.top() + 1), QPoint(r.left() + 33 + widest, r.bottom() - 1)),
                   Qt::AlignCenter | Qt::TextSingleLine, rec->name);
        if (hover) {
            p.setPen(Qt::DotLine);
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
        // Drawn last and on the same rectangle as the hover's dots, so the solid frame covers them
        // on the marked item.
        if (rec->selected) {
            p.setPen(QColor(kMenuSelectionFrame));
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
    });
    a->setText(rec->name);
    a->setData(icon);
    return a;
}

const _LINE_SELECTION_INFO* CBorderlineListMenu::record(int position) const {
    return position >= 0 && std::size_t(position) < records_.size() ? records_[std::size_t(position)].get() : nullptr;
}

// add_item copies the record's own mark, so several items can be marked until set_selected is
// called; the lowest position is returned then.
int CBorderlineListMenu::selected_position() const {
    for (std::size_t i = 0; i < records_.size(); ++i)
        if (records_[i]->selected) return int(i);
    return -1;
}

void CBorderlineListMenu::set_selected(int position) {
    for (std::size_t i = 0; i < records_.size(); ++i) records_[i]->selected = int(i) == position;
    for (QAction* a : actions())
        if (auto* w = qobject_cast<QWidgetAction*>(a); w && w->defaultWidget()) w->defaultWidget()->update();
}

Cbs_imgstyle::Cbs_imgstyle(QWidget* parent) : QPushButton(parent) {
    setCheckable(true);
}

// The picture is scaled into a square as wide as the button, and the text gets the strip below it.
// A button of 60 by 80 pixels has a 60 by 60 picture and 20 rows of text, so the button must be
// taller than it is wide for the text to have room.
void Cbs_imgstyle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int w = width();
    p.fillRect(rect(), palette().button());
    p.setPen(isEnabled() ? palette().buttonText().color() : QColor(192, 192, 192));
    p.drawText(QRect(0, w, w, height() - w), Qt::AlignCenter, text());
    if (!picture_.isNull()) p.drawPixmap(QRect(0, 0, w, w), picture_);
    if (isChecked()) {
        p.setPen(QPen(isEnabled() ? QColor(0, 153, 255) : QColor(192, 192, 192), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(QPoint(1, 1), QPoint(w, w)));
    }
}

namespace {

// The swatch and name of a colour record in a combo box's list.
class colour_delegate : public QStyledItemDelegate {
  public:
    explicit colour_delegate(CColorSelectionComboBox* box) : QStyledItemDelegate(box), box_(box) {}
    // The row is used directly as the index of the record, and record() checks no range. Items
    // must therefore enter the box through add_colour, which keeps rows and records in step.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QRect r = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        p->fillRect(r, selected ? option.palette.highlight() : option.palette.base());
        const _COLOR_SELECTION_INFO& rec = box_->record(index.row());
        p->fillRect(QRect(QPoint(r.left() + 2, r.top() + 1), QPoint(r.left() + 16, r.bottom() - 2)),
                    qcolor(rec.custom ? box_->custom_colour : rec.colour));
        p->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
        p->drawText(QRect(QPoint(r.left() + 22, r.top() + 2), QPoint(r.right() - 2, r.bottom() - 2)),
                    Qt::AlignVCenter | Qt::TextSingleLine, rec.name);
    }

  private:
    CColorSelectionComboBox* box_;
};

// A line-style sample drawn after the item's text.
class line_style_delegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QRect r = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        p->fillRect(r, selected ? QColor(0, 0, 128) : option.palette.base().color());
        const QColor ink = selected ? Qt::white : Qt::black;
        p->setPen(ink);
        p->drawText(r.adjusted(5, 0, 0, 0), Qt::AlignVCenter | Qt::TextWordWrap, index.data().toString());
        const int style = index.data(Qt::UserRole).toInt();
        // Styles count from 1 while DrawBorderLine is given a number from 0, so style 6 is drawn
        // as 5. An item without a style reads as 0 and shows only its text.
        if (style >= 1 && style <= 6) {
            gdi_device_caps caps;
            // Wraps the painter in a device context so that DrawBorderLine can draw the sample
            // straight into the list.
            gdi_qt_dc dc(*p, caps);
            const int y = r.top() + r.height() / 2;
            DrawBorderLine(style - 1, {r.left() + 60, y}, {r.right() - 5, y}, dc,
                           gdi_rgb(ink.red(), ink.green(), ink.blue()));
        }
    }
};

}  // namespace

CColorSelectionComboBox::CColorSelectionComboBox(QWidget* parent) : QComboBox(parent) {
    setItemDelegate(new colour_delegate(this));
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // selecting an item in code neither moves the mark nor opens the colour dialog.
    connect(this, qOverload<int>(&QComboBox::activated), this, &CColorSelectionComboBox::choose);
}

void CColorSelectionComboBox::add_colour(const _COLOR_SELECTION_INFO& record) {
    // The record goes in first, so it already exists when the new row can be painted.
    records_.push_back(record);
    addItem(record.name);
}

void CColorSelectionComboBox::choose(int index) {
    if (index < 0 || size_t(index) >= records_.size()) return;
    for (std::size_t i = 0; i < records_.size(); ++i) records_[i].selected = int(i) == index;
    if (records_[size_t(index)].custom) {
        const QColor c = QColorDialog::getColor(qcolor(custom_colour), this);
        // A cancelled dialog returns an invalid colour, and the former custom colour stays. Red
        // goes into the lowest byte: red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023.
        if (c.isValid()) custom_colour = uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16;
        records_[size_t(index)].colour = custom_colour;
    }
    update();
}

Clbs_linestyle::Clbs_linestyle(QWidget* parent) : QListWidget(parent) {
    setItemDelegate(new line_style_delegate(this));
}

void Clbs_linestyle::AddItem(const QString& text, int style) {
    // Passing the list as parent appends the item and hands its ownership to the list.
    auto* item = new QListWidgetItem(text, this);
    item->setData(Qt::UserRole, style);
}

// Returns 0, which is no drawable style, for a row that does not exist.
int Clbs_linestyle::style_of(int row) const {
    const QListWidgetItem* i = item(row);
    return i ? i->data(Qt::UserRole).toInt() : 0;
}

CMListCtrl::CMListCtrl(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::MultiSelection);
}

// Accepting without acting keeps the keys from changing the selection and from travelling on to
// the parent widget.
void CMListCtrl::keyPressEvent(QKeyEvent* event) {
    event->accept();
}

// The base class is not called, so a press does not move the current item. A press on empty space
// keeps the selection as it is.
void CMListCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) return;
    // A plain click acts as Ctrl+click: it toggles the item alone.
    if (QListWidgetItem* i = itemAt(event->pos())) i->setSelected(!i->isSelected());
}

void CMListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) return;
    QListWidget::mouseDoubleClickEvent(event);
}
