// The formula control's editing tool (code 71): the base's editing plus
// typed characters (single-byte, double-byte Shift-JIS lead then trail,
// half-width katakana) with typed symbols turned into formula characters,
// the palettes' input codes and settings, the frame's commands and their
// states, the colour, bold and italic, the character size and the face of
// double-byte characters, part-list files, blank frames and the editor's
// settings. A formula part may not go into an arrow frame unless it is a
// space.
#pragma once

#include <filesystem>

#include "editors/formula/formula_input.h"
#include "editors/formula/formula_root.h"
#include "editors/formula/input/edit_controller.h"
#include "editors/formula/input/editor_settings.h"
#include "editors/tools/core/tool_table.h"

class CNfBlankFrameContainer;

// How the figure editor's formula tools differ from the control's: they
// edit a formula figure of the drawing, keep their settings in the figure
// editor's profile (read when made, written back when they go), answer only
// their own commands (back to the selection tool, the blank frames) and the
// figure editor's zoom commands, end the editing on a click outside the
// figure, type line breaks only at the formula's top level, leave new
// letters upright in the science mode, and take the function dialog's
// buttons as their id minus 3500.
struct zc_edit_variant {
    bool figure_editor = false;
    // The code the tool has in its table (made current again when the
    // school type changes, so the palettes follow).
    int tool_code = kZcControlEditNumericString;
    // The settings file; empty: the module's.
    std::filesystem::path profile;
    // The function dialog's buttons arrive as input code + this.
    int function_code_base = 4000;
};

class ZcEditNumericStringController : public ZcEditController,
                                      public ZvNumStringDlgEventReceiver,
                                      public ZvGuidanceStepDlgEventReceiver {
  public:
    // The settings are read from the profile when the tool is made; the
    // control's are never written back, the figure editor's are when the
    // tool goes.
    explicit ZcEditNumericStringController(zc_edit_variant variant = {});
    ~ZcEditNumericStringController() override;

    void Activate() override;
    void Deactivate() override;
    int OnCommand(uint32_t id) override;
    int OnUpdateCommand(uint32_t id, ZcCmdUI* ui) override;
    int CanPaste() override;
    int CanRegisterFormula() override;
    int RegisterFormula() override;

    // ---- typing ----
    void OnChar(uint32_t code, uint32_t repeat, uint32_t flags, gdi_dc* dc) override;
    void OnRButtonDown(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    // The figure editor's: a click outside the figure ends the editing.
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    // The attribute of a typed text of a table entry.
    CEAttributeRef MakeCharacterAttribute(const std::string& text, const formula_char* entry);
    // Formula character n of the table (n in 400-425 and 200-223 raised by
    // 100 with the small-letter flags).
    int InsertFormulaCharacter(int code);
    // A character in its face for the italic and bold asked for, at the
    // current size.
    int InsertStyledCharacter(int code, int italic, int bold);

    // ---- the palettes ----
    void OnInputCode(int code) override;
    void OnInputText(int id, std::string text) override;
    void OnSettingChanged(int id, int value) override;
    void OnSelectionChanged(int id, int value) override;
    void OnButtonRightUp(void* button, int) override;
    void OnBlankFrameSettings(int top, int bottom, int right, int left, int equal_tb, int equal_lr) override;
    // The guidance bar's steps mean nothing here.
    void OnCancelDrawing() override {}

    // ---- the commands ----
    // A palette command (input code - 1500); 1 when handled.
    virtual int OnPaletteCommand(int command);
    void SetBoldOrItalic(bool bold, int value);
    void SetCharacterSize(int tenths);
    void SetTwoByteFace(int face);
    void SetFormulaColour(gdi_color colour);
    void ApplySchoolType(int type);
    // The part-list files: the selected parts written at 9.5 pt; a file's
    // parts inserted at the caret at the current size.
    int WritePartList(const std::filesystem::path& path);
    int InsertPartFile(const std::filesystem::path& path);

    // ---- blank frames ----
    // The innermost blank frame around the caret (noted as the current one).
    CNfBlankFrameContainer* EnclosingBlankFrame();
    int InsertBlankFrame();
    int SetBlankFrameOnSelection();
    int ReleaseBlankFrame();
    int ToggleBlankFrameShown();
    int SetAllBlankFramesShown(int shown);
    int FormatBlankFrame();

    // ---- the settings ----
    int TwoByteFace() const { return settings_.two_byte_font_type; }
    int CapitalItalic() const { return input_.capital_alphabet_italic; }
    void SetCapitalItalic(int on) { input_.capital_alphabet_italic = on ? 1 : 0; }
    int Convert() const { return convert_; }
    int FontSize() const { return font_size_; }
    // The module-wide values while the caret has a root formula, else the
    // defaults.
    int SchoolType() const;
    int SideSpace() const;
    int LinesMargin() const;
    const zs_blank_frame_format& LastBlankFrame() const { return last_frame_; }
    int GreekSmall() const { return greek_small_; }
    int LatinSmall() const { return latin_small_; }
    int TableFlag() const { return table_flag_; }
    const zc_edit_variant& EditVariant() const { return variant_; }
    // New letters are upright (the figure editor's science mode).
    int ScienceMode() const { return science_; }

  protected:
    bool CanDrop(CEPart* part) override;
    bool CanDropList(const std::vector<CEPart*>& list) override;
    CEPart* CreatePartForText(const std::string& text, const CEAttributeRef& attribute,
                              const formula_char* entry) override;
    void GetImeFont(gdi_font& font) override;
    void AddReceivers() override;
    void RemoveReceivers() override;
    // A construct of a class wrapped at the current size and inserted with
    // left moves; 0 when it cannot be built or inserted.
    int WrapConstruct(const arc_class& cls, int left_moves = 1);
    // A construct a wrap operation builds in a new formula part, inserted
    // with left moves; the part is deleted when either fails.
    template <class Wrap>
    int WrapWith(Wrap wrap, int left_moves = 1) {
        auto* w = new CENumericalFormula;
        if (wrap(*w) != 1 || !InsertPart(w, left_moves, nullptr)) {
            delete w;
            return 0;
        }
        return 1;
    }
    int InsertUnits(int command);
    int InsertLineBreak();
    bool HasRootFormula() const;
    // The current size as a construct's level (1 the normal size).
    int CurrentLevel() const;

    // The figure editor's zoom commands: the layout, zoom and caret renewed.
    void RenewAfterZoom();

    zc_edit_variant variant_;
    int science_ = 0;
    zs_editor_settings settings_;
    formula_input_settings input_;
    int pending_lead_ = 0;
    int convert_ = 1;
    int font_size_ = 105;
    int plural_lines_ = 0;
    int matrix_columns_ = 0, matrix_rows_ = 0;
    int table_columns_ = 0, table_rows_ = 0;
    int greek_small_ = 0, latin_small_ = 0;
    int multiplication_rows_ = 0, division_rows_ = 0, addition_rows_ = 0;
    int table_flag_ = 0;
    zs_blank_frame_format last_frame_;
    CNfBlankFrameContainer* current_frame_ = nullptr;
};

// The colours of the colour menu's 16 commands (32985 black to 33000 white).
gdi_color zc_menu_colour(int command);
