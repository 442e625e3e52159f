// The numeric string (type id 26): a text figure whose content is a formula,
// the one class both editors keep their formulas in. The formula control's
// part file holds one, and the figure editor places them as formula labels.
//
// Its content container holds the root formula, which wraps a one-box
// construct whose box is the editable area of the whole formula. The
// character size (tenths of a point) is not stored; it is taken from the
// formula's end mark when the string is read.
//
// Stored form after the text figure's part: in the figure editor's form,
// the fill colour and the fill pattern (read from version 111 on; older
// documents have neither). The formula control's form stores nothing more.
#pragma once

#include <string>

#include "editors/figure/figure_base_string.h"
#include "editors/formula/formula_root.h"

class ZmNumericString : public ZmBaseString {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    static constexpr int kTypeId = 26;
    // The size a new figure starts with before its formula is built (the
    // control sets it from its profile's "FontSize").
    static inline int construct_font_size = 105;
    // An empty figure, as the factory and loading make it.
    ZmNumericString();
    // The formula control's new formula at the origin (10, 10): the content
    // and an empty formula. The control's formulas stand with the side
    // margin beside them.
    static ZmNumericString* New();

    // The content's root formula and, in it, the one-box construct's box.
    CENumericalFormula* RootFormula() const;
    CEContainer* TopBox() const;

    // With the flag: the size of the formula's end mark when there is one;
    // otherwise the stored size.
    int GetFontSize(bool from_end_mark) const;
    // Rescales every character from the old size to a new one.
    void SetFontSize(int size);
    // The formula tree's broadcast attribute operations, handed to every
    // part: the two-byte face, the school type, whether the blank frames
    // show their formulas, and the blank frames' margins.
    void SetDoubleByteFontType(int type);
    void SetSchoolType(int type);
    void SetBlankFrameContentShown(int shown) {
        if (question_) question_->SetBlankFrameContentShown(shown);
    }
    void SetBlankFrameMargins(int top, int bottom, int right, int left, int equal_vertical, int equal_horizontal) {
        if (question_) question_->SetBlankFrameMargins(top, bottom, right, left, equal_vertical, equal_horizontal);
    }
    // The text as roman characters of a size and colour, the formula-wide
    // settings set to the school type and side space; laid out and updated.
    int SetPlainText(const std::string& text, gdi_color colour, int size, int school_type, int side_space);
    void MoveText(int32_t dx, int32_t dy) { Move(dx, dy); }

    // The margin beside the formula for the side-space setting: the average
    // character width w of "Kelda Roman" at the formula's size on the
    // device, times 1, 2/3, 1/2, 1/3, 1/4 or 1/5 for settings 1 to 6; 0
    // otherwise.
    int32_t GetSideMargin(gdi_dc* dc) const;
    static int32_t SideMarginOf(int side_space, int32_t average_width);

    // ---- the text figure's contract ----
    void BuildText() override;
    CEPart* GetInsertionPart() override;
    CEPart* GetEndPart() override;
    CEPart* CreateCharacterPart(int32_t code) override;
    int32_t LayoutMargin(gdi_dc* dc) override { return control_margin_ && dc ? GetSideMargin(dc) : 0; }

    // ---- ZmObject and ZmFigure ----
    void Serialize(arc_archive& ar) override;
    void Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) override;
    // The text drawn as the formula draws it, in the database's draw mode.
    void Draw(gdi_dc* dc) override;
    bool AfterLoad(const zm_store_context& ctx) override;

  private:
    int font_size_ = construct_font_size;
    bool control_margin_ = false;
};
