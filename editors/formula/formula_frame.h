// Constructs drawn around, across or under one content: the frame, the
// blank answer frame of a worksheet (a box that can hide its content and
// show a short text instead), the arrow whose length follows an invisible
// content, the circle, the rising and the falling strike-through line and
// the underline. Their margins scale with the nominal character size of
// the construct's end mark (half the font's cell height, the cell height).
#pragma once

#include "editors/formula/formula_construct.h"

class CNfFrameContainer : public CNfNumericalFormula {
    FORMULA_CLASS(CNfFrameContainer)
  public:
    bool Draw(gdi_dc* dc, CECharacterAttribute** current) override;
    void ArrangeHorizontal(gdi_dc* dc, CECharacterAttribute** current) override;

    // Margins in percent of the nominal character size.
    int TopMargin() const { return top_; }
    int BottomMargin() const { return bottom_; }
    int LeftMargin() const { return left_; }
    int RightMargin() const { return right_; }
    int EqualTopBottom() const { return equal_tb_; }
    int EqualLeftRight() const { return equal_lr_; }

  protected:
    // The end mark's nominal character size.
    gdi_size Nominal() const;
    int32_t top_ = 0, left_ = 0, right_ = 0, bottom_ = 0;
    int32_t equal_tb_ = 0, equal_lr_ = 0;
};

// Display types of the blank frame: 10 the box only, 11 the box with its
// text small at the top left, 12 the box with its text centred.
enum : int { kBlankBoxOnly = 10, kBlankTextTopLeft = 11, kBlankTextCentred = 12 };
// The largest margin of a blank frame (percent), as its dialog allows.
constexpr int32_t kBlankFrameMarginMax = 200;

class CNfBlankFrameContainer : public CNfFrameContainer {
    FORMULA_CLASS(CNfBlankFrameContainer)
  public:
    void serialize(arc_archive& ar) override;
    void Measure(gdi_dc* dc, CECharacterAttribute** current) override;
    bool Draw(gdi_dc* dc, CECharacterAttribute** current) override;
    void SetBlankFrameContentShown(int shown) override { shown_ = shown; }
    int HasBlankFrame() override { return 1; }
    void SetBlankFrameMargins(int top, int bottom, int right, int left, int equal_tb, int equal_lr) override;

    int ContentShown() const { return shown_; }
    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    int DisplayType() const { return type_; }
    void SetDisplayType(int type) { type_ = type; }
    const CEAttributeRef& TextAttribute() const { return text_attribute_; }
    // The text's extent in its font, measured with the layout.
    gdi_size TextExtent() const { return text_extent_; }

  private:
    int32_t shown_ = 1;
    std::string text_;
    int32_t type_ = kBlankBoxOnly;
    CEAttributeRef text_attribute_;
    gdi_size text_extent_{};
};

class CNfArrowFrameContainer : public CNfFrameContainer {
    FORMULA_CLASS(CNfArrowFrameContainer)
  public:
    void serialize(arc_archive& ar) override;
    bool Draw(gdi_dc* dc, CECharacterAttribute** current) override;
    // Nonzero: the head at the right end; 0: at the left end.
    int Direction() const { return direction_; }
    void SetDirection(int d) { direction_ = d; }

  private:
    int32_t direction_ = 0;
};

class CNfCircleContainer : public CNfNumericalFormula {
    FORMULA_CLASS(CNfCircleContainer)
  public:
    bool Draw(gdi_dc* dc, CECharacterAttribute** current) override;
    void ArrangeHorizontal(gdi_dc* dc, CECharacterAttribute** current) override;
    // Always at the script size of the large size (level 5).
    int Init(int level) override;
};

// Direction 0: the line rises to the right; 1: it falls.
class CNfCancelLineContainer : public CNfNumericalFormula {
    FORMULA_CLASS(CNfCancelLineContainer)
  public:
    bool Draw(gdi_dc* dc, CECharacterAttribute** current) override;
    void ArrangeHorizontal(gdi_dc* dc, CECharacterAttribute** current) override;
    int Direction() const { return direction_; }

  protected:
    int32_t direction_ = 0;
};

class CNfReverseCancelLineContainer : public CNfCancelLineContainer {
    FORMULA_CLASS(CNfReverseCancelLineContainer)
  public:
    CNfReverseCancelLineContainer() { direction_ = 1; }
};

class CNfUnderLineContainer : public CNfNumericalFormula {
    FORMULA_CLASS(CNfUnderLineContainer)
  public:
    bool Draw(gdi_dc* dc, CECharacterAttribute** current) override;
    void ArrangeHorizontal(gdi_dc* dc, CECharacterAttribute** current) override;
};

// A double computed by a layout, truncated toward zero and held to the
// layout range.
int32_t formula_trunc(double v);
