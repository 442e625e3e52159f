// The number line (type id 32): a horizontal line for the integers from a
// lower to an upper bound at a length in millimetres per unit, an arrow head
// at its right end, ticks with numbers at an interval, the origin tick with
// its character ("0" or "O"), a guide letter under the right end, and up to
// five domains: brackets above the line that show inequalities such as
// 2 ≦ x < 5, x < -1 or the two rays x < a, b < x, with open or filled
// circles at their ends. A new number line starts from the settings last
// chosen for number lines in this program run.
//
// Stored after the arrow-head part (two ends): the left end, the bounds, the
// unit length, the colours and flags, the interval, the guide text, the
// five domains (seven int32 each), the plus-sign flag (from version 110) and
// the origin character (from 111).
#pragma once

#include <functional>
#include <string>

#include "editors/figure/figure_font_attribute.h"
#include "editors/figure/shapes/shapes_arrow.h"
#include "editors/figure/shapes/shapes_common.h"

struct ZmNumberLineDomain {
    int32_t on = 0;
    int32_t from = 0;
    int32_t to = 0;
    // 0 strict (an open circle), 1 inclusive (a filled one), 2 no bound.
    int32_t fromKind = 0;
    int32_t toKind = 0;
    int32_t fromSlant = 0;
    int32_t toSlant = 0;
};

class ZmNumberLine : public ZmArrowHeadBase {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    static constexpr int kTypeId = 32;
    static constexpr int kDomainCount = 5;
    ZmNumberLine();

    void SetPosition(int32_t x, int32_t y);

    // ---- the settings; each also becomes the default of new lines ----
    void SetRange(int32_t lower, int32_t upper);
    int SetUnitLength(double mm);
    int SetTickInterval(double v);
    void SetAxisColour(gdi_color c);
    void SetDomainColour(gdi_color c);
    void SetShowNumbers(int v);
    void SetArrow(int v);
    void SetShowOrigin(int v);
    void SetShowTicks(int v);
    void SetGuideText(const std::string& text);
    void SetShowPlusSigns(int v);
    void SetOriginCharacter(int v);

    void GetRange(int32_t& lower, int32_t& upper) const {
        lower = lower_;
        upper = upper_;
    }
    double GetUnitLength() const { return unit_length_; }
    double GetTickInterval() const { return tick_interval_; }
    std::string GetGuideText() const { return guide_text_; }
    int GetArrow() const { return show_arrow_; }
    int GetShowOrigin() const { return show_origin_; }
    int GetShowNumbers() const { return show_domain_numbers_; }
    int GetShowTicks() const { return show_ticks_; }
    gdi_color GetAxisColour() const { return axis_colour_; }
    gdi_color GetDomainColour() const { return domain_colour_; }
    int GetOriginCharacter() const { return origin_character_; }
    int GetShowPlusSigns() const { return show_plus_signs_; }

    // ---- the domains (0 to 4); no defaults kept ----
    void SetDomain(int i, int32_t from, int32_t to, int32_t from_kind, int32_t to_kind);
    void SetDomainSlants(int i, int32_t from_slant, int32_t to_slant);
    void SetDomainOn(int i, int32_t on);
    void GetDomain(int i, int32_t& from, int32_t& to, int32_t& from_kind, int32_t& to_kind) const;
    void GetDomainSlants(int i, int32_t& from_slant, int32_t& to_slant) const;
    int IsDomainOn(int i) const;

    // The school type sets the default origin character: "0" in the junior
    // high school, "O" in the high school.
    static void ApplySchoolTypeDefaults();
    static void SetDefaultOriginCharacter(int v);
    // The defaults of a program start.
    static void ResetDefaults();

    // ---- ZmObject and ZmFigure ----
    void Serialize(arc_archive& ar) override;
    int HighlightsOnHover() override { return 0; }
    void DrawScaleFeedback(int32_t cx, int32_t cy, float sx, float sy, gdi_dc* dc) override;
    int CanScaleAtHandle(int handle) override { return handle == 1 || handle == 2 || handle == 6; }
    void Scale(int32_t cx, int32_t cy, float sx, float sy) override;
    int CanRotate() override { return 0; }
    void Rotate(int32_t, int32_t, float) override {}
    int CanFlip() override { return 0; }
    void ApplySchoolType() override;
    int GetPartCount() override { return kDomainCount; }
    int GetRegion(unsigned part, gdi_region& out, const gdi_point area[4]) override;
    void Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) override;
    int IsFillTransparent() override { return 1; }

  private:
    struct geometry {
        gdi_point a, b, z;
        int top;  // the highest shown domain
    };
    geometry GeometryFor(const zm_render_args& r) const;
    gdi_point PointOf(double v, const zm_render_args& r) const;
    // The figure-local x of the value v, before any limit.
    double ModelXOf(double v) const;
    // A domain's start (raised) and end (on the line).
    void DomainEnds(int i, const zm_render_args& r, gdi_point& start, gdi_point& end) const;
    void DrawDomain(int mode, int i, const geometry& g, const zm_render_args& r, gdi_dc* dc);
    void DrawTexts(int mode, const geometry& g, const zm_render_args& r, gdi_dc* dc);
    bool TicksShown() const;
    // Calls `each` with the value of every tick strictly between the bounds
    // that the drawing in `mode` can show (0 too when `with_zero`).
    void ForEachTick(int mode, const geometry& g, const zm_render_args& r, gdi_dc* dc, bool with_zero,
                     const std::function<void(double)>& each) const;

    gdi_point corner_{};
    int32_t lower_, upper_;
    double unit_length_;
    gdi_color axis_colour_, domain_colour_;
    int32_t show_domain_numbers_, show_arrow_, show_origin_, show_ticks_;
    double tick_interval_;
    std::string guide_text_;
    ZmNumberLineDomain domains_[kDomainCount];
    int32_t show_plus_signs_;
    ZmMixedFontText roman_label_text_, school_label_text_, number_text_;
    const ZmMixedFontText* label_text_ = nullptr;
    int32_t origin_character_;
};
