// The function list of the graph list page: one row per function graph of
// an axis, each row showing the graph's formula as a small rendered formula
// (the one-line formula scale times 0.75). Rows are as high as the list's
// font; changing the font measures them again. An inverse function (kind 2)
// is followed by "の逆関数" unless its formula already says so; a
// parametric curve (kind 3) shows its two formulas side by side on their
// common baseline. Drawing a row leaves each formula where and as it was.
#pragma once

#include <QListWidget>
#include <functional>

class ZmFunctionGroup;
class ZmFunctionNumericString;
class gdi_dc;

class ZvListCtrl : public QListWidget {
  public:
    explicit ZvListCtrl(QWidget* parent = nullptr);

    // Appends a row for a group (not owned).
    int AddGroup(ZmFunctionGroup* group);
    ZmFunctionGroup* GroupAt(int row) const;
    // The one-line formula scale the rows are drawn at (times 0.75).
    void SetSingleLineScale(double scale);
    double SingleLineScale() const { return scale_; }
    // The row height: the list font's character height in pixels.
    int MeasureItem() const;
    // Draws one row into its rectangle.
    void DrawItem(QPainter& p, int row, const QRect& rect, bool selected, bool focused) const;

    // The formula string's flag that says it is written as an inverse
    // already (no "の逆関数" then); unset: the suffix is always drawn.
    std::function<int(ZmFunctionNumericString*)> inverse_flag;

  protected:
    void changeEvent(QEvent* event) override;

  private:
    double scale_ = 1.0;
};
