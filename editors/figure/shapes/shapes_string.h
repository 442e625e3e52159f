// The text figure (type id 25): one line of text in a font of its own (the
// font attribute's LOGFONT, its height a size in points, and its text
// colour), its top-left corner at an origin held in the matrix, with a
// background and a frame drawn from the attribute words. The box follows
// the text: every drawing measures the text again and makes the box its
// extent (an empty text keeps a box of 2 by 4 mm, so it can still be
// picked). A text figure is moved but never resized, turned or mirrored.
// Its attribute defaults are its own: no fill, no frame.
//
// Stored form (not the figure part's): the object part, the five attribute
// words (read from version 105; older files hold none and read as a white
// frame without pattern; the older forms are written so too), the font
// attribute, the box (16 bytes), the
// origin (8 bytes) and the text (code page 932).
#pragma once

#include <string>

#include "editors/figure/figure_base.h"
#include "editors/figure/figure_font_attribute.h"

class ZmString : public ZmFigure, public ZmFontAttribute {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    static constexpr int kTypeId = 25;
    ZmString();

    // Places the box: the origin is the rectangle's integer centre, the box
    // the rectangle about it, the matrix the translation to the origin.
    void SetTextRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // The text in code page 932.
    void SetTextAndUpdate(const std::string& text);
    const std::string& Text() const { return text_; }
    void SetText(const std::string& text) { text_ = text; }
    gdi_rect TextRect() const { return rect_; }
    gdi_point Origin() const { return origin_; }
    // The device font of the font attribute on the view's screen: the size in
    // points at its vertical resolution in whole pixels, as 0.01 mm. False for
    // a size no font can be made of.
    bool MakeTextFont(gdi_font& out);
    // The text back to the text figures' own defaults (a fresh program).
    static void ResetTextDefaults();

    // One override for both stored forms: the figure's and the font
    // attribute's archive operations store the whole text figure.
    void Serialize(arc_archive& ar) override;
    int HighlightsOnHover() override { return 0; }
    int CanScale() override { return 0; }
    void Scale(int32_t cx, int32_t cy, float sx, float sy) override { MoveByScaledCorner(cx, cy, sx, sy); }
    int CanRotate() override { return 0; }
    void Rotate(int32_t cx, int32_t cy, float degrees) override { (void)cx, (void)cy, (void)degrees; }
    void ComputeBoundingRect() override;
    void Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) override;
    ZmFigure* Clone(ZmObject* source) override;

    int SetDefaultFillColor(gdi_color c) override;
    gdi_color GetDefaultFillColor() override;
    int SetDefaultLineStyle(int style) override;
    int GetDefaultLineStyle() override;
    int SetDefaultLineWidth(int32_t width) override;
    int32_t GetDefaultLineWidth() override;
    int SetDefaultLineColor(gdi_color c) override;
    int32_t GetDefaultFillPattern() override;
    int SetDefaultFillPattern(int32_t pattern) override;
    gdi_color GetDefaultLineColor() override;

  private:
    gdi_rect rect_{};
    std::string text_;
    gdi_point origin_{};
};
