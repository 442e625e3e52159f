// The property pages' owner-drawn drop-down lists: colours (a swatch per
// entry, or the entry's name for "no colour"), point styles (a circle of
// the style's size, filled or not) and arrow heads (a line ending in the
// head). Each item keeps its value as item data; the texts are empty.
#pragma once

#include <QComboBox>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

// An entry of the colour list: 0x00BBGGRR, or kZvNoColor.
inline constexpr uint32_t kZvNoColor = 0xff000000u;
struct zv_color_entry {
    uint32_t color = 0;
    std::string name;
};
// The 16 standard colours, black first.
const std::array<zv_color_entry, 16>& zv_standard_colors();

// A point style: its key, its circle's diameter in model units, filled.
struct zv_point_style {
    int key;
    int diameter;
    bool filled;
};
const std::array<zv_point_style, 11>& zv_point_styles();

// The base of the three lists: a drop-down list whose items and closed
// field are drawn by the list's painter.
class ZvOwnerDrawnList : public QComboBox {
  public:
    explicit ZvOwnerDrawnList(QWidget* parent);
    // Draws one item (its index) into the rectangle; selected: highlighted.
    virtual void DrawItem(QPainter& p, const QRect& r, int index, bool selected) const = 0;

  protected:
    void paintEvent(QPaintEvent* event) override;
    // The highlight or window background; the rectangle left inside.
    QRect DrawBackground(QPainter& p, const QRect& r, bool selected, int inset) const;
};

class ZvComboBox : public ZvOwnerDrawnList {
  public:
    // The control as a page makes it: the standard colours, the first one
    // selected.
    explicit ZvComboBox(QWidget* parent = nullptr);
    // Adds the standard colours once; later calls add nothing.
    void AddStandardColors();
    int AddEntry(const zv_color_entry& entry);
    // The selected colour; 0 when nothing is selected.
    uint32_t GetSelectedColor() const;
    bool GetSelectedEntry(zv_color_entry& out) const;
    bool Contains(uint32_t color) const;
    // Deletes the first item of that colour.
    bool RemoveColor(uint32_t color);
    // Selects every item of that colour in turn: the last one wins.
    void SelectColor(uint32_t color);
    void DrawItem(QPainter& p, const QRect& r, int index, bool selected) const override;
    // Wide enough for the names it draws (the "no colour" entries): the
    // items' texts are empty, so the list's own hint leaves them no room.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  private:
    QSize WithNames(QSize hint) const;
    bool filled_ = false;
};

class ZvPointSizeComboBox : public ZvOwnerDrawnList {
  public:
    explicit ZvPointSizeComboBox(QWidget* parent = nullptr) : ZvOwnerDrawnList(parent) {}
    // One item per style, in table order.
    void Fill();
    // The selected item's key; 1 when nothing or an unknown key is selected.
    int GetSelectedKey() const;
    void SelectKey(int key);
    void DrawItem(QPainter& p, const QRect& r, int index, bool selected) const override;
};

class ZvArrowHeadComboBox : public ZvOwnerDrawnList {
  public:
    explicit ZvArrowHeadComboBox(QWidget* parent = nullptr) : ZvOwnerDrawnList(parent) {}
    void AddKind(int kind);
    // The selected kind; 0 when nothing is selected.
    int GetSelectedKind() const;
    // Selects the first item of that kind; false when there is none.
    bool SelectKind(int kind);
    void DrawItem(QPainter& p, const QRect& r, int index, bool selected) const override;
};
