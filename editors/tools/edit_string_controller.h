// The text-editing tool (code 89), made current by a double click on a
// text figure or by the text tool after it placed one: the text stays
// selected while the teacher writes it on the text page, which reads the
// text and font from here; a click beside the text leaves the tool with
// nothing selected. The vertex-name tool derives from it.
#pragma once

#include <string>

#include "editors/figure/figure_font_attribute.h"
#include "editors/tools/guided_tool.h"

class ZmString;

// A text figure's text with its font and colour, as the text page shows it.
struct zc_text_record {
    std::string text;
    zm_logfont font;
    gdi_color colour = 0;
};

class ZcEditStringController : public zc_guided_tool {
  public:
    static constexpr int kCode = 89;
    static constexpr uint32_t kCommand = 32824;
    static constexpr uint32_t kCommandAlias = 32841;
    static constexpr int kGuidance = 32966;

    void Activate() override;
    void Deactivate() override;
    int OnCommand(uint32_t id) override;
    int OnUpdateCommand(uint32_t id, ZcCmdUI* ui) override;
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;

    // The text figure the tool's text and font come from (none: false and
    // the record untouched).
    virtual bool GetTextRecord(zc_text_record& out);
    ZmString* Edited() const { return edited_; }

  protected:
    static bool RecordOf(ZmString* s, zc_text_record& out);

  private:
    ZmString* edited_ = nullptr;
};
