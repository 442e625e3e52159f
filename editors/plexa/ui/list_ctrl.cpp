/*
 * Draws the function list's rows: a delegate hands the painting and measuring of an item back to
 * the list, which looks up the row's group and renders its formula through a device context set up
 * in 0.01 mm units. The formulas are the groups' own objects, not copies, so drawing recolours and
 * moves them for a moment and then puts colour and place back. A row holds its group as a bare
 * pointer in the item data, so a group has to outlive its row.
 */
#include "editors/plexa/ui/list_ctrl.h"

#include <QEvent>
#include <QFontInfo>
#include <QPainter>
#include <QStyledItemDelegate>

#include "editors/figure/graphs/function_group.h"
#include "editors/figure/graphs/function_string.h"
#include "editors/formula/formula_root.h"
#include "platform/gdi/qt/qt_dc.h"
#include "platform/text/encoding.h"

namespace {

constexpr int kPreviewMode = 9;
constexpr int32_t kSecondFormulaGap = 100;  // 1 mm between the two formulas of a curve

// Forwards to the list, so that the row height and the drawing stay in ZvListCtrl and can be
// called without a view pass.
class list_delegate : public QStyledItemDelegate {
  public:
    // The list is also the delegate's Qt parent, which has to be non-const; the parent deletes the
    // delegate, as setItemDelegate takes no ownership.
    explicit list_delegate(const ZvListCtrl& list) : QStyledItemDelegate(const_cast<ZvListCtrl*>(&list)), list_(list) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        list_.DrawItem(*p, index.row(), option.rect, option.state & QStyle::State_Selected,
                       option.state & QStyle::State_HasFocus);
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {list_.viewport()->width(), list_.MeasureItem()};
    }

  private:
    const ZvListCtrl& list_;
};

// Packs red into the lowest byte: QColor(255, 128, 0) becomes 0x0080FF.
gdi_color colorref_of(const QColor& c) {
    return gdi_color(c.red()) | gdi_color(c.green()) << 8 | gdi_color(c.blue()) << 16;
}

// A string without a question object reads as 0, and set_colour leaves such a string alone, so
// saving and restoring need no check of their own.
gdi_color colour_of(ZmFunctionNumericString* s) {
    return s->Question() ? s->Question()->GetColour() : 0;
}

void set_colour(ZmFunctionNumericString* s, gdi_color c) {
    if (s->Question()) s->Question()->SetColour(c);
}

// Moves a formula and keeps the way back.
struct moved {
    // The destructor undoes the sum of the moves, so each shift has to go through by(): (0, 20)
    // after (-300, -50) is taken back as (300, 30).
    ZmFunctionNumericString* s;
    int32_t dx = 0, dy = 0;
    void by(int32_t x, int32_t y) {
        s->Move(x, y);
        dx += x, dy += y;
    }
    ~moved() {
        if (dx || dy) s->Move(-dx, -dy);
    }
};

}  // namespace

ZvListCtrl::ZvListCtrl(QWidget* parent) : QListWidget(parent) {
    setItemDelegate(new list_delegate(*this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

int ZvListCtrl::AddGroup(ZmFunctionGroup* group) {
    // Constructing the item with the list as parent already appends it; no addItem call is needed.
    auto* item = new QListWidgetItem(this);
    item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(group)));
    return row(item);
}

ZmFunctionGroup* ZvListCtrl::GroupAt(int r) const {
    // item() gives null for a row outside the list, which comes back as a null group.
    const QListWidgetItem* it = item(r);
    return it ? reinterpret_cast<ZmFunctionGroup*>(it->data(Qt::UserRole).value<quintptr>()) : nullptr;
}

void ZvListCtrl::SetSingleLineScale(double scale) {
    scale_ = scale > 0 ? scale : 1.0;
    viewport()->update();
}

int ZvListCtrl::MeasureItem() const {
    // At least 1, so a row never has zero height.
    return std::max(1, QFontInfo(font()).pixelSize());
}

void ZvListCtrl::changeEvent(QEvent* event) {
    QListWidget::changeEvent(event);
    // A new font: the rows are measured again at once.
    if (event->type() == QEvent::FontChange) doItemsLayout();
}

void ZvListCtrl::DrawItem(QPainter& p, int r, const QRect& rect, bool selected, bool focused) const {
    const QPalette& pal = palette();
    p.fillRect(rect, selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base));
    if (focused) {
        p.setPen(QPen(pal.color(QPalette::Text), 1, Qt::DotLine));
        p.drawRect(rect.adjusted(0, 0, -1, -1));
    }
    // A disabled list shows its empty rows: background and focus frame, no formula.
    if (!isEnabled()) return;
    ZmFunctionGroup* group = GroupAt(r);
    if (!group) return;
    ZmFunctionNumericString* formula = group->GetNumericString(group->kind);
    if (!formula) return;
    ZmFunctionNumericString* second = nullptr;
    if (group->kind == 3) {
        std::vector<ZmObject*> members = group->GetMembers();
        // The second formula of a parametric curve is the group's eighth member. If it is absent
        // or of another type, second stays null and the first formula is drawn alone.
        if (members.size() > 7) second = dynamic_cast<ZmFunctionNumericString*>(members[7]);
    }
    const QRect inner = rect.adjusted(1, 1, -1, -1);
    // Model units (0.01 mm, y down) at the scale, the row's top left the
    // formula's top left.
    const int dpi = std::max(1, logicalDpiY());
    gdi_device_caps caps;
    caps.dpi_x = caps.dpi_y = dpi;
    caps.mm_per_pixel_x = caps.mm_per_pixel_y = 25.4 / dpi;
    gdi_qt_dc dc(p, caps);
    const double s = scale_ * 0.75;
    constexpr int32_t kUnits = 254000;  // 2.54 m in 0.01 mm: a hundred inches
    dc.set_map_mode(GDI_MM_ANISOTROPIC);
    dc.set_window_ext(kUnits, kUnits);
    // At 96 dpi and scale 1, s is 0.75 and 254000 units map to 7200 pixels, so an inch (2540
    // units) takes 72 pixels instead of 96.
    const int32_t px = int32_t(double(dpi) * 100.0 * s);
    dc.set_viewport_ext(px, px);
    dc.set_viewport_org(inner.left(), inner.top());

    const gdi_color text = colorref_of(selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
    // Saved before the row's text colour is set; there is no return between here and the restoring
    // at the end.
    const gdi_color saved = colour_of(formula);
    set_colour(formula, text);
    moved place{formula};
    const gdi_rect box = formula->BoundingRect();
    // Brings the formula's top left to (0, 0), which the viewport origin puts at the row's inner
    // corner.
    place.by(-box.left, -box.top);
    if (second) {
        const gdi_color saved_second = colour_of(second);
        set_colour(second, text);
        moved beside{second};
        const gdi_rect b2 = second->BoundingRect();
        place.s->Update();
        // Puts the second formula's left edge 1 mm after the first one's right: with a width of
        // 900 and b2.left 250 it moves by 750, to 1000.
        beside.by(box.width() + kSecondFormulaGap - b2.left, -b2.top);
        // The two on one baseline: the higher one goes down.
        const int32_t base1 = formula->Origin().y, base2 = second->Origin().y;
        // y grows downwards: with baselines at 80 and 100 the first formula is the higher one and
        // moves down by 20.
        if (base1 < base2) place.by(0, base2 - base1);
        else if (base2 < base1) beside.by(0, base1 - base2);
        formula->RenderPlain(kPreviewMode, &dc);
        second->RenderPlain(kPreviewMode, &dc);
        set_colour(second, saved_second);
    } else {
        formula->RenderPlain(kPreviewMode, &dc);
        if (group->kind == 2 && !(inverse_flag && inverse_flag(formula) != 0)) {
            // "の逆関数" after the formula, on its line.
            gdi_font font;
            font.face = "ＭＳ ゴシック";
            font.height = -int32_t(9 * 2540 / 72);
            font.charset = GDI_SHIFTJIS_CHARSET;
            dc.select_font(font);
            dc.set_text_color(text);
            dc.set_bk_mode(GDI_TRANSPARENT);
            const std::u16string suffix = utf8_to_ucs2("の逆関数").value_or(u"");
            // Measured again after the move, since the suffix is placed from where the formula
            // stands now: 0.5 mm to its right, centred on its height. For a height of 517 the 317
            // unit text starts 100 below the top.
            const gdi_rect now = formula->BoundingRect();
            dc.text_out(now.right + 50, now.top + (now.height() - (9 * 2540 / 72)) / 2, suffix);
        }
    }
    set_colour(formula, saved);
}
