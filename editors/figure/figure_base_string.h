// The base of the figures whose text is formula content (the numeric
// strings): it owns a small formula structure placed at an anchor point, a
// layout frame (A4), a frame line at the anchor, the line of the content
// and the content container, lays the content out on the view's device and
// draws it with the formula model's own drawing. Text figures are moved but
// never resized, rotated or flipped: a scaling only moves them by the
// scaled top-left corner of their bounds.
//
// Stored form after the ZmFigure part (which has no attribute words): the
// anchor (8 bytes), then the layout frame, the frame line, the line and the
// content container as objects. After the whole archive is read the content
// is tidied and linked again (AfterLoad), as the stored form leaves it.
#pragma once

#include "editors/figure/figure_base.h"
#include "editors/formula/formula_container.h"
#include "editors/formula/formula_lines.h"

class ZmBaseString : public ZmFigure {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    ZmBaseString();
    ~ZmBaseString() override;

    // anchor <- p; the content skeleton, the text, the layout; Update.
    void SetPosition(const gdi_point& p);
    // Creates and links the four owned objects at the anchor.
    void BuildContent();
    // Lays the content out on the view's device and turns the matrix into
    // the translation to the centre of the bounds.
    void UpdateLayout();
    // Lays the content out on a device in the drawing's mapping (0.01 mm,
    // y down) and computes the bounds: the content's box with the side
    // margin on its left and its right.
    virtual void Layout(gdi_dc* dc);
    // Draws the text in picture mode with its line at (x, y), without moving
    // the figure.
    void DrawAt(gdi_dc* dc, int32_t x, int32_t y);
    // Draws the content with its formula drawing; false without content.
    bool DrawFormula(gdi_dc* dc);

    CEQuestionContainer* Question() const { return question_; }
    CELine* FrameLine() const { return line_; }
    gdi_point Origin() const { return anchor_; }
    gdi_color Colour() const { return question_ ? question_->GetColour() : 0; }

    // ---- the contract of the text figures ----
    virtual void BuildText() {}
    virtual void RelinkContent();
    // The formula model's after-load steps over the content; false when a
    // part refuses its data.
    virtual bool TidyContent();
    virtual CEPart* GetInsertionPart() { return nullptr; }
    virtual CEPart* GetEndPart() { return GetInsertionPart(); }
    virtual CEPart* CreateCharacterPart(int32_t code);
    virtual void GetContentOrigin(gdi_point& out);
    // The blank room beside the content, measured on the layout's device.
    virtual int32_t LayoutMargin(gdi_dc* dc) {
        (void)dc;
        return 0;
    }

    // ---- ZmObject and ZmFigure ----
    void Serialize(arc_archive& ar) override;
    int HighlightsOnHover() override { return 0; }
    void Move(int32_t dx, int32_t dy) override;
    int CanScale() override { return 0; }
    void Scale(int32_t cx, int32_t cy, float sx, float sy) override;
    int CanRotate() override { return 0; }
    void Rotate(int32_t cx, int32_t cy, float degrees) override { (void)cx, (void)cy, (void)degrees; }
    int HitTest(int32_t x, int32_t y) override;
    int HitTestNear(int32_t x, int32_t y) override { return HitTest(x, y); }
    void ComputeBoundingRect() override;
    void Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) override;
    int HasAttributes() override { return 0; }
    bool AfterLoad(const zm_store_context& ctx) override;
    void release_owned() override;
    void owned_objects(std::vector<arc_object*>& out) const override;

  protected:
    // The checks of a loaded content: one frame line in one layout frame,
    // the line the content's first, a tree the formula model accepts.
    virtual bool CheckLoaded();
    gdi_point anchor_{};
    int32_t layout_mode_ = 2;
    int32_t container_mode_ = 1;
    CELayoutFrame* frame_ = nullptr;
    CELine* line_ = nullptr;
    CEContainerLine* container_line_ = nullptr;
    CEQuestionContainer* question_ = nullptr;
    int32_t side_margin_ = 0;
    // The load read content that waits for its links.
    bool loaded_ = false;

  private:
    void DeleteContent();
};

// Runs the formula model's after-load step over a loaded tree, parents
// after their children, without recursion. False when a part refuses its
// data.
bool formula_after_load(CEPart* root);
