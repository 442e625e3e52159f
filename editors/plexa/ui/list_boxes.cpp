/*
 * Provides combo boxes that show colours, point styles and arrow heads as pictures. Items carry no
 * display text; their value sits in the item data, and selection goes by that value, not by row.
 * Each box supplies a DrawItem, which the delegate calls for rows of the open list and paintEvent
 * calls for the closed field, so both look alike.
 */
#include "editors/plexa/ui/list_boxes.h"

#include <QApplication>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <algorithm>

#include "editors/figure/shapes/shapes_arrow.h"
#include "platform/gdi/qt/qt_dc.h"

namespace {

// Holds the colour, the point style key or the arrow kind, depending on the box; the name role
// below is filled for colours only.
constexpr int kValueRole = Qt::UserRole;
constexpr int kNameRole = Qt::UserRole + 1;

// Red is in the lowest byte, the reverse of the usual RRGGBB order: 0x0080FF gives red 255, green
// 128, blue 0.
QColor from_colorref(uint32_t c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Hands the list's items to the list's own painter.
class owner_drawn_delegate : public QStyledItemDelegate {
  public:
    // The list is also the parent, so it deletes the delegate and the reference does not outlive
    // it.
    explicit owner_drawn_delegate(ZvOwnerDrawnList& list) : QStyledItemDelegate(&list), list_(list) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // DrawItem changes pen, brush and render hints; without the save and restore they would
        // carry over to the next row.
        p->save();
        list_.DrawItem(*p, option.rect, index.row(), option.state & QStyle::State_Selected);
        p->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        // At least 16 pixels high: a font height of 10 gives 14 and is raised to 16, while 18
        // gives 22.
        return {list_.width(), std::max(16, list_.fontMetrics().height() + 4)};
    }

  private:
    const ZvOwnerDrawnList& list_;
};

}  // namespace

const std::array<zv_color_entry, 16>& zv_standard_colors() {
    // Packs the bytes as from_colorref unpacks them: rgb(0, 128, 128) is 0x808000.
    auto rgb = [](int r, int g, int b) { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; };
    static const std::array<zv_color_entry, 16> colors = {{
        {rgb(0, 0, 0), "黒"},       {rgb(255, 0, 0), "赤"},     {rgb(0, 255, 0), "緑"},
        {rgb(0, 0, 255), "青"},     {rgb(128, 128, 128), "灰色"}, {rgb(255, 255, 255), "白"},
        {rgb(0, 128, 128), "色"},   {rgb(0, 255, 255), "色"},   {rgb(0, 0, 128), "色"},
        {rgb(0, 128, 0), "色"},     {rgb(128, 0, 0), "色"},     {rgb(128, 128, 0), "色"},
        {rgb(255, 255, 0), "色"},   {rgb(128, 0, 128), "色"},   {rgb(255, 0, 255), "色"},
        {rgb(192, 192, 192), "色"},
    }};
    return colors;
}

// Keys 1 to 5 are filled and 6 to 10 repeat the same diameters hollow; key 0 has no diameter and
// draws nothing. The first row also serves as the fallback for unknown keys, so its place matters.
const std::array<zv_point_style, 11>& zv_point_styles() {
    static const std::array<zv_point_style, 11> styles = {{
        {1, 100, true}, {2, 150, true}, {3, 200, true}, {4, 250, true}, {5, 300, true}, {6, 100, false},
        {7, 150, false}, {8, 200, false}, {9, 250, false}, {10, 300, false}, {0, 0, false},
    }};
    return styles;
}

// ---- the owner-drawn list ----

ZvOwnerDrawnList::ZvOwnerDrawnList(QWidget* parent) : QComboBox(parent) {
    setItemDelegate(new owner_drawn_delegate(*this));
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
}

void ZvOwnerDrawnList::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    p.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // The style has drawn only the frame and the arrow; the chosen item is painted into the edit
    // field here, highlighted while the box has the focus.
    if (currentIndex() >= 0) DrawItem(p, field, currentIndex(), hasFocus());
}

// Fills the whole row and returns the part left for the picture. The inset keeps a rim of the
// background visible, which is what marks a selected row when the picture covers the rest.
QRect ZvOwnerDrawnList::DrawBackground(QPainter& p, const QRect& r, bool selected, int inset) const {
    const QPalette& pal = palette();
    p.fillRect(r, selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base));
    return r.adjusted(inset, inset, -inset, -inset);
}

// ---- colours ----

ZvComboBox::ZvComboBox(QWidget* parent) : ZvOwnerDrawnList(parent) {
    AddStandardColors();
    setCurrentIndex(0);
}

void ZvComboBox::AddStandardColors() {
    // The constructor has already filled the list, so a later call adds no duplicates, nor does it
    // bring back a removed colour.
    if (filled_) return;
    filled_ = true;
    for (const zv_color_entry& e : zv_standard_colors())
        AddEntry(e);
}

int ZvComboBox::AddEntry(const zv_color_entry& entry) {
    addItem(QString());
    const int i = count() - 1;
    setItemData(i, uint(entry.color), kValueRole);
    setItemData(i, QString::fromStdString(entry.name), kNameRole);
    // This is the one kind of entry drawn as text, so only it can change the width the box needs.
    if (entry.color == kZvNoColor) updateGeometry();
    return i;
}

// Widens a size hint to fit the names of the no-colour entries; swatches need no room of their
// own. A name 40 pixels wide asks for a content width of 43, to which the style adds frame and
// arrow. The height stays as given.
QSize ZvComboBox::WithNames(QSize hint) const {
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        if (itemData(i, kValueRole).toUInt() == kZvNoColor)
            widest = std::max(widest, fontMetrics().horizontalAdvance(itemData(i, kNameRole).toString()));
    if (widest == 0) return hint;
    // The name stands one pixel inside the edit field (DrawItem's inset),
    // with a pixel to spare on the right.
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QSize needed =
        style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(widest + 3, fontMetrics().height()), this);
    return {std::max(hint.width(), needed.width()), hint.height()};
}

QSize ZvComboBox::sizeHint() const {
    return WithNames(ZvOwnerDrawnList::sizeHint());
}

QSize ZvComboBox::minimumSizeHint() const {
    return WithNames(ZvOwnerDrawnList::minimumSizeHint());
}

// Gives 0 when nothing is selected, which is also the value of black; GetSelectedEntry tells the
// two apart by its result.
uint32_t ZvComboBox::GetSelectedColor() const {
    return currentIndex() < 0 ? 0 : itemData(currentIndex(), kValueRole).toUInt();
}

bool ZvComboBox::GetSelectedEntry(zv_color_entry& out) const {
    if (currentIndex() < 0) return false;
    out.color = itemData(currentIndex(), kValueRole).toUInt();
    out.name = itemData(currentIndex(), kNameRole).toString().toStdString();
    return true;
}

bool ZvComboBox::Contains(uint32_t color) const {
    for (int i = 0; i < count(); ++i)
        if (itemData(i, kValueRole).toUInt() == color) return true;
    return false;
}

// Takes out the first match only and returns at once, so the shifted indices are not walked. The
// geometry is renewed because the entry may have been the one that set the width.
bool ZvComboBox::RemoveColor(uint32_t color) {
    for (int i = 0; i < count(); ++i)
        if (itemData(i, kValueRole).toUInt() == color) {
            removeItem(i);
            updateGeometry();
            return true;
        }
    return false;
}

// Does not stop at a match, so the last of several equal colours is selected; a colour not in the
// list leaves the selection as it was.
void ZvComboBox::SelectColor(uint32_t color) {
    for (int i = 0; i < count(); ++i)
        if (itemData(i, kValueRole).toUInt() == color) setCurrentIndex(i);
}

void ZvComboBox::DrawItem(QPainter& p, const QRect& r, int index, bool selected) const {
    const QRect inner = DrawBackground(p, r, selected, 1);
    const uint32_t color = itemData(index, kValueRole).toUInt();
    // A disabled box shows one flat colour in place of the swatch or name, so the choice cannot be
    // read from it.
    if (!isEnabled()) {
        p.fillRect(inner, palette().color(QPalette::Disabled, QPalette::WindowText));
    } else if (color == kZvNoColor) {
        p.setPen(selected ? palette().color(QPalette::HighlightedText) : palette().color(QPalette::Text));
        p.drawText(inner.adjusted(0, 4, 0, 0), Qt::AlignLeft | Qt::AlignTop, itemData(index, kNameRole).toString());
    } else {
        p.fillRect(inner, from_colorref(color));
    }
}

// ---- point styles ----

void ZvPointSizeComboBox::Fill() {
    for (const zv_point_style& s : zv_point_styles()) {
        // Only the key is stored with the item; diameter and fill are looked up in the table when
        // it is drawn.
        addItem(QString());
        setItemData(count() - 1, s.key, kValueRole);
    }
}

namespace {

// The style of an item: an unknown key counts as the first row.
const zv_point_style& style_of(int key) {
    for (const zv_point_style& s : zv_point_styles())
        if (s.key == key) return s;
    return zv_point_styles().front();
}

}  // namespace

// Falls back to key 1 with no selection or an unknown key, in line with style_of, whose first row
// has key 1.
int ZvPointSizeComboBox::GetSelectedKey() const {
    if (currentIndex() < 0) return 1;
    const int key = itemData(currentIndex(), kValueRole).toInt();
    for (const zv_point_style& s : zv_point_styles())
        if (s.key == key) return key;
    return 1;
}

// Selects the first item whose style has this key. An item with an unknown key counts as key 1
// here, and a key that no item has leaves the selection unchanged.
void ZvPointSizeComboBox::SelectKey(int key) {
    for (int i = 0; i < std::min(count(), 11); ++i)
        if (style_of(itemData(i, kValueRole).toInt()).key == key) {
            setCurrentIndex(i);
            return;
        }
}

// Draws the point centred and scaled to the row: with 18 pixels of inner height, diameter 150
// gives a circle of 9 pixels and 300 fills all 18.
void ZvPointSizeComboBox::DrawItem(QPainter& p, const QRect& r, int index, bool selected) const {
    const QRect inner = DrawBackground(p, r, selected, 2);
    const zv_point_style& s = style_of(itemData(index, kValueRole).toInt());
    if (s.diameter <= 0 || inner.height() <= 0) return;
    // The item's height stands for the largest diameter, 300.
    const double d = double(s.diameter) * inner.height() / 300.0;
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(s.filled ? Qt::black : Qt::white);
    p.drawEllipse(QRectF(inner.center().x() - d / 2, inner.center().y() - d / 2, d, d));
}

// ---- arrow heads ----

void ZvArrowHeadComboBox::AddKind(int kind) {
    addItem(QString());
    setItemData(count() - 1, kind, kValueRole);
}

// With nothing selected the answer is 0, the same as for an item of kind 0.
int ZvArrowHeadComboBox::GetSelectedKind() const {
    return currentIndex() < 0 ? 0 : itemData(currentIndex(), kValueRole).toInt();
}

bool ZvArrowHeadComboBox::SelectKind(int kind) {
    const int i = findData(kind, kValueRole);
    if (i < 0) return false;
    setCurrentIndex(i);
    return true;
}

void ZvArrowHeadComboBox::DrawItem(QPainter& p, const QRect& r, int index, bool selected) const {
    const QRect inner = DrawBackground(p, r, selected, 1);
    if (inner.width() <= 0 || inner.height() <= 0) return;
    // The head at screen size: one model unit is 0.01 mm at 96 dots an inch.
    gdi_bitmap image(inner.width(), inner.height(), 0xFFFFFFFFu);
    {
        // The inner block ends the drawing context before the bitmap is turned into a picture
        // below.
        gdi_qt_dc dc(image);
        // An inch is 2540 units, so 96 pixels give 2540 and 48 give 1270. The product is formed in
        // 64 bits so that it cannot overflow.
        const int32_t w = int32_t(int64_t(inner.width()) * 2540 / 96);
        const int32_t h = int32_t(int64_t(inner.height()) * 2540 / 96);
        dc.set_map_mode(GDI_MM_ANISOTROPIC);
        dc.set_window_ext(w, h);
        dc.set_viewport_ext(inner.width(), inner.height());
        gdi_pen pen;
        pen.style = GDI_PS_SOLID;
        // In GDI a width of 0 means one device pixel whatever the mapping, so the scaling does not
        // thicken or lose the line.
        pen.width = 0;
        pen.color = 0;
        dc.select_pen(pen);
        dc.move_to(w, h / 2);
        dc.line_to(0, h / 2);
        ZmArrowHead head(itemData(index, kValueRole).toInt());
        // The head gets the ends of the shaft just drawn, the left one first, both at half height.
        head.DrawAt(&dc, 0, h / 2, w, h / 2);
    }
    QImage picture = gdi_qt_image(image);
    // Black on white becomes white on black; the picture covers the inner area, so the highlight
    // colour remains only as the one-pixel rim.
    if (selected) picture.invertPixels();
    p.drawImage(inner.topLeft(), picture);
}
