/*
 * Feeds typed bytes, palette codes and settings changes into the formula being edited. Typed and
 * palette characters are both matched to a formula_char record, styled by MakeCharacterAttribute
 * and passed to InsertText, while CreatePartForText decides where a line break may stand. School
 * type, side space, lines margin and base font size live outside the object and are shared with
 * other code, so the constructor and Activate set what this tool needs and Deactivate resets the
 * base size. In the figure editor the destructor writes several settings back to the profile.
 */
#include "editors/formula/input/numeric_string_controller.h"

#include <charconv>

#include "editors/figure/figure_database.h"
#include "editors/figureui/view_manager.h"
#include "editors/formula/formula_bracket.h"
#include "editors/formula/formula_character.h"
#include "editors/formula/formula_construct.h"
#include "editors/formula/formula_frame.h"
#include "editors/formula/formula_root.h"
#include "editors/formula/input/edit_windows.h"
#include "editors/formula/input/part_lists.h"
#include "editors/formula/input/settings_folder.h"
#include "platform/profile/profile.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/tool_table.h"
#include "editors/tools/core/window_port.h"

namespace {

ZvViewManager& numeric_string_controller_views() {
    return *ZvViewManager::GetInstance();
}

bool printable(uint32_t c) {
    return c >= 0x20 && c <= 0x7E;
}

// In code page 932 these bytes are complete characters, and no lead byte falls in the range, so
// OnChar can tell the two apart.
bool half_width_katakana(uint32_t c) {
    return c >= 0xA1 && c <= 0xDF;
}

// The codes whose face and style follow the character's class.
bool class_styled(int code) {
    return (code >= 0 && code <= 3) || (code >= 150 && code <= 160) || (code >= 400 && code <= 525);
}

}  // namespace

// settings_ is read through variant_, because the parameter is already moved from; variant_ must
// therefore stay declared before settings_ in the class.
ZcEditNumericStringController::ZcEditNumericStringController(zc_edit_variant variant)
    : variant_(std::move(variant)),
      settings_(zs_read_editor_settings(variant_.figure_editor ? variant_.profile : zs_module_profile())) {
    input_.two_byte_font_type = settings_.two_byte_font_type;
    input_.capital_alphabet_italic = settings_.capital_alphabet_italic;
    convert_ = settings_.convert;
    last_frame_ = settings_.blank_frame;
    SetLinesMargin(settings_.lines_margin);
    if (variant_.figure_editor) {
        // The figure editor keeps its school type itself; its formulas
        // start at 10.5 pt and take their size from the figure.
        const profile_file p(variant_.profile);
        greek_small_ = p.get_int(kZsSettingsSection, "GreeceSmall", 0);
        latin_small_ = p.get_int(kZsSettingsSection, "AlphabetSmall", 0);
    } else {
        // Outside the figure editor the stored school type, side space and font size take effect
        // for the whole module as soon as the tool is constructed.
        font_size_ = settings_.font_size;
        SetCurrentSchoolType(settings_.school_type);
        SetSideSpace(settings_.side_space);
        CECharacterAttributeManager::SetBaseFontSize(font_size_);
    }
    // Registers the address of a member, which is why the destructor has to withdraw it.
    set_formula_input(&input_);
}

ZcEditNumericStringController::~ZcEditNumericStringController() {
    // Another tool may have registered its own input since; only this tool's pointer is cleared.
    if (formula_input() == &input_) set_formula_input(nullptr);
    if (!variant_.figure_editor || variant_.profile.empty()) return;
    profile_file p(variant_.profile);
    auto put = [&](const char* key, int value) {
        const std::string text = std::to_string(value);
        p.set(kZsSettingsSection, key, text);
    };
    // Takes the shared margin, not this class's LinesMargin(), which gives 0 when the caret has no
    // root formula and would overwrite the stored value.
    put("LinesMargin", GetLinesMargin());
    put("GreeceSmall", greek_small_);
    put("AlphabetSmall", latin_small_);
    put("Convert", convert_);
    put("CapitalAlphabetItalic", input_.capital_alphabet_italic);
    std::error_code ec;
    // The error_code overload keeps a folder that cannot be created from throwing out of the
    // destructor.
    std::filesystem::create_directories(variant_.profile.parent_path(), ec);
    std::string msg;
    p.save(msg);
}

// ZcEditFunctionController overrides this pair to register for function dialog events instead.
void ZcEditNumericStringController::AddReceivers() {
    ZcEditController::AddReceivers();
    numeric_string_controller_views().AddNumStringReceiver(this);
}

void ZcEditNumericStringController::RemoveReceivers() {
    ZcEditController::RemoveReceivers();
    numeric_string_controller_views().RemoveNumStringReceiver(this);
}

void ZcEditNumericStringController::Activate() {
    // Registered again at each activation, since another tool may have put its own input in place
    // meanwhile.
    set_formula_input(&input_);
    // New letters stay upright in the figure editor's science mode.
    science_ = variant_.figure_editor && zc_window().application_mode() == 2 ? 1 : 0;
    ZcEditController::Activate();
    // The string's own size and colour are taken over, so that new letters match it and the bars
    // show its values. Without a string, font_size_ stays as it was.
    if (object_) {
        font_size_ = object_->GetFontSize(false);
        CECharacterAttributeManager::SetBaseFontSize(font_size_);
        zs_bars().SelectFontSize(font_size_);
        zs_bars().SetColorButton(object_->Colour());
    }
}

void ZcEditNumericStringController::Deactivate() {
    // Sizes are in tenths of a point, so 105 is 10.5 pt.
    CECharacterAttributeManager::SetBaseFontSize(105);
    zs_bars().SelectFontSize(105);
    ZcEditController::Deactivate();
}

// ---- the module-wide settings while the caret has a root formula ----

bool ZcEditNumericStringController::HasRootFormula() const {
    return caret_ && caret_->GetRootFormula();
}

// Without a root formula the shared value is hidden and 3 is reported. OnSelectionChanged compares
// against this, so choosing 3 then does nothing, while choosing 1 calls ApplySchoolType.
int ZcEditNumericStringController::SchoolType() const {
    return HasRootFormula() ? GetCurrentSchoolType() : 3;
}

int ZcEditNumericStringController::SideSpace() const {
    return HasRootFormula() ? GetSideSpace() : 0;
}

int ZcEditNumericStringController::LinesMargin() const {
    return HasRootFormula() ? GetLinesMargin() : 0;
}

// Walks outward from the caret and takes the first container with a positive level; containers at
// level 0 are passed over. With levels 0 and then 2 on the way up, the result is 2. Without a
// caret or such a container it is 1.
int ZcEditNumericStringController::CurrentLevel() const {
    for (CEPart* p = caret_ ? caret_->CurrentPart() : nullptr; p; p = p->GetParent())
        if (auto* c = dynamic_cast<CNfContainer*>(p))
            if (c->Level() > 0) return c->Level();
    return 1;
}

// ---- typed characters ----

void ZcEditNumericStringController::OnChar(uint32_t code, uint32_t, uint32_t, gdi_dc*) {
    code &= 0xFF;
    // No conversion while a lead byte waits: the second byte of a pair can look like ASCII. In
    // 0x83 0x41 the 0x41 belongs to a katakana and must not be taken for the letter A.
    if (convert_ && !pending_lead_ && (printable(code) || half_width_katakana(code)))
        if (const int symbol = GetSymbolCodeForAscii(int(code))) {
            InsertFormulaCharacter(symbol);
            return;
        }
    // The first half of a double-byte character is only remembered; nothing is inserted until the
    // next call brings the second half.
    if (!pending_lead_ && formula_is_lead_byte(uint8_t(code))) {
        pending_lead_ = int(code);
        return;
    }
    std::string text;
    const formula_char* entry = nullptr;
    // The pair is joined here, 0x82 and 0xA0 giving the two-byte text of "あ". The pending byte is
    // then cleared, so the next character starts afresh.
    if (pending_lead_) {
        text = {char(pending_lead_), char(code)};
        entry = GetJapaneseFontChar(settings_.two_byte_font_type);
        pending_lead_ = 0;
    } else if (printable(code)) {
        text = std::string(1, char(code));
        entry = GetDefaultFormulaChar();
    } else if (half_width_katakana(code)) {
        text = std::string(1, char(code));
        // Half-width katakana use entry 2 whatever the two-byte font setting is.
        entry = GetJapaneseFontChar(2);
    } else if (code == 13) {
        // Enter becomes "\n", the text CreatePartForText tests for.
        text = "\n";
        entry = GetReturnCharEntry();
    } else {
        return;
    }
    InsertText(text, MakeCharacterAttribute(text, entry), entry);
}

CEAttributeRef ZcEditNumericStringController::MakeCharacterAttribute(const std::string& text,
                                                                     const formula_char* entry) {
    auto& m = CECharacterAttributeManager::GetInstance();
    if (!entry) entry = GetDefaultFormulaChar();
    std::string face(entry->face);
    int italic = entry->italic, bold = entry->bold;
    // For these codes the surrounding box, not the record, decides the style. The class comes from
    // the container two parents above the caret's part; without one, class 1 is used.
    if (class_styled(entry->code)) {
        CEPart* at = caret_ ? caret_->CurrentPart() : nullptr;
        CEPart* two_up = at && at->GetParent() ? at->GetParent()->GetParent() : nullptr;
        auto* box = dynamic_cast<CNfContainer*>(two_up);
        const int cls = box ? box->GetCharClass(text) : 1;
        // A double-byte character keeps the face of its record: the
        // two-byte face setting chose it.
        if (cls != 2) face = m.ClassFace(cls);
        bold = m.ClassBold(cls);
        // Science mode keeps letters upright whatever their class says; bold still follows the
        // class.
        italic = science_ ? 0 : m.ClassItalic(cls);
    }
    // A copy takes the chosen face, so the record itself, which later characters use too, stays
    // unchanged.
    formula_char styled = *entry;
    styled.face = face;
    // The cast keeps bytes above 0x7F positive where char is signed: 0x82 must give 130, not -126.
    const int byte = text.empty() ? 0 : static_cast<unsigned char>(text[0]);
    face = ResolveFormulaFace(styled, byte, italic, bold);
    return m.MakeAttribute(face, GetCurrentSize(), bold, italic);
}

CEPart* ZcEditNumericStringController::CreatePartForText(const std::string& text, const CEAttributeRef& attribute,
                                                         const formula_char* entry) {
    if (text == "\n" && variant_.figure_editor) {
        // The figure editor's formulas break lines only at their top level:
        // the caret's box is the formula's own, three steps below its root
        // container.
        CEPart* at = caret_ ? caret_->CurrentPart() : nullptr;
        CEPart* up = at ? at->GetParent() : nullptr;
        // The parent and three more steps reach the fourth ancestor, the same one the other branch
        // tests. If the chain ends sooner, up is null and the break is refused.
        for (int i = 0; i < 3 && up; ++i)
            up = up->GetParent();
        if (!up || up->GetSubKind() != kSubKindQuestion) return nullptr;
    } else if (text == "\n") {
        // A line break only at the formula's top level or directly inside
        // parentheses or absolute-value bars.
        CEPart* at = caret_ ? caret_->CurrentPart() : nullptr;
        CEPart* up = at;
        for (int i = 0; i < 4 && up; ++i)
            up = up->GetParent();
        CEPart* box = at ? at->GetParent() : nullptr;
        CEPart* construct = box ? box->GetParent() : nullptr;
        const bool top = up && up->GetSubKind() == kSubKindQuestion;
        // Only the caret's grandparent counts, so a box nested deeper inside the brackets does not
        // allow a break.
        const bool bracketed =
            dynamic_cast<CNfParentheses*>(construct) != nullptr || dynamic_cast<CNfAbsolute*>(construct) != nullptr;
        if (!top && !bracketed) return nullptr;
    }
    return ZcEditController::CreatePartForText(text, attribute, entry);
}

// Inside an arrow frame only space parts may be dropped; elsewhere this check lets everything
// through.
bool ZcEditNumericStringController::CanDrop(CEPart* part) {
    return !zc_inside_arrow_frame(caret_ ? caret_->CurrentPart() : nullptr) || zc_is_space_part(part);
}

bool ZcEditNumericStringController::CanDropList(const std::vector<CEPart*>& list) {
    if (!zc_inside_arrow_frame(caret_ ? caret_->CurrentPart() : nullptr)) return true;
    // One part that is not a space refuses the whole list; an empty list is accepted.
    for (CEPart* p : list)
        if (!zc_is_space_part(p)) return false;
    return true;
}

void ZcEditNumericStringController::GetImeFont(gdi_font& font) {
    // A sample double-byte character makes MakeCharacterAttribute choose the two-byte face, at the
    // size and style typing would use at the caret.
    const std::string a = "\x82\xA0";  // "あ"
    CEAttributeRef attribute = MakeCharacterAttribute(a, GetJapaneseFontChar(settings_.two_byte_font_type));
    if (!attribute) return;
    attribute->GetLogFont(font);
    // Scaled to the view's zoom and cut to a whole number: 15 at zoom 1.5 gives 22. If no
    // attribute was made, the caller's font is left untouched.
    font.height = int32_t(double(font.height) * zoom_);
}

// The two small-letter switches move a code up by 100: 400 becomes 500 and 223 becomes 323. The
// shifted ranges do not overlap the tested ones, so no code moves twice. A code without a record
// inserts nothing and returns 0.
int ZcEditNumericStringController::InsertFormulaCharacter(int code) {
    if (code >= 400 && code <= 425 && latin_small_ == 1) code += 100;
    if (code >= 200 && code <= 223 && greek_small_ == 1) code += 100;
    const formula_char* r = FindFormulaChar(code);
    if (!r) return 0;
    const std::string text(1, char(r->glyph));
    return InsertText(text, MakeCharacterAttribute(text, r), r);
}

// Uses the caller's italic and bold as given: neither the character class, science mode nor the
// small-letter switches apply.
int ZcEditNumericStringController::InsertStyledCharacter(int code, int italic, int bold) {
    const formula_char* r = FindFormulaChar(code);
    if (!r) return 0;
    const std::string face = ResolveFormulaFace(*r, r->glyph, italic, bold);
    CEAttributeRef a = CECharacterAttributeManager::GetInstance().MakeAttribute(face, GetCurrentSize(), bold, italic);
    return InsertText(std::string(1, char(r->glyph)), a, r);
}

// Passes the same text and record as the Enter key in OnChar.
int ZcEditNumericStringController::InsertLineBreak() {
    const formula_char* entry = GetReturnCharEntry();
    return InsertText("\n", MakeCharacterAttribute("\n", entry), entry);
}

// ---- the palettes ----

void ZcEditNumericStringController::OnInputCode(int code) {
    // Button ids lie 1500 above the palette codes: button 2500 gives 1000, the superscript.
    OnPaletteCommand(code - 1500);
}

void ZcEditNumericStringController::OnInputText(int id, std::string text) {
    if (id == 2903) {
        // Points, as a decimal number; the field keeps tenths.
        double points = 0;
        auto r = std::from_chars(text.data(), text.data() + text.size(), points);
        // "10.5" is stored as 105 and "12.34" as 123, the rest being cut off. Text that does not
        // start with a number gives 0.
        font_size_ = r.ec == std::errc() ? int(points * 10.0) : 0;
        return;
    }
    int value = 0;
    // Reads the leading digits only: "3x" gives 3, and text without a number leaves value at 0,
    // which is then stored.
    std::from_chars(text.data(), text.data() + text.size(), value);
    switch (id) {
        case 2103: plural_lines_ = value; break;
        case 2209: matrix_columns_ = value; break;
        case 2210: matrix_rows_ = value; break;
        case 2213: table_columns_ = value; break;
        case 2214: table_rows_ = value; break;
        case 3104: multiplication_rows_ = value; break;
        case 3106: division_rows_ = value; break;
        case 3108: addition_rows_ = value; break;
        default: break;
    }
}

// Of the values stored here, the two small-letter switches, convert_ and the capital italic
// setting are written to the profile by the figure editor's destructor; table_flag_ is not.
void ZcEditNumericStringController::OnSettingChanged(int id, int value) {
    switch (id) {
        case 1799: greek_small_ = value; break;
        case 1999: latin_small_ = value; break;
        case 2900: SetBoldOrItalic(true, value); break;
        case 2901: SetBoldOrItalic(false, value); break;
        case 2905: convert_ = value; break;
        case 2906: input_.capital_alphabet_italic = value; break;
        case 2909: table_flag_ = value; break;
        default: break;
    }
}

void ZcEditNumericStringController::OnSelectionChanged(int id, int value) {
    // An unchanged choice is skipped, which spares the redraw and the tool restart in
    // ApplySchoolType.
    if (id == 2910 && value != SchoolType()) ApplySchoolType(value);
    if (id == 2911 && value != SideSpace()) {
        if (HasRootFormula()) SetSideSpace(value);
        if (object_ && object_->GetInsertionPart() != object_->GetEndPart())
            if (ZmObjectDatabase* db = ZmModelManager::GetObjectDatabase()) db->NotifyChanged(object_);
    }
}

void ZcEditNumericStringController::OnButtonRightUp(void* button, int) {
    zs_windows().PaletteButtonMenu(button);
}

void ZcEditNumericStringController::OnClick(int32_t x, int32_t y, uint32_t, gdi_dc*) {
    // Only in the figure editor does a click outside the string end the editing; elsewhere clicks
    // are ignored here.
    if (!variant_.figure_editor || !object_) return;
    ZvViewWindow* view = View();
    if (view && view->IsChildView()) return;
    // The rectangle is normalized first, since its corners may be stored in either order and the
    // hit test would then miss.
    if (zm_in_rect(zm_normalized(object_->BoundingRect()), x, y)) return;
    ZcControllerManager* tools = ZcControllerManager::GetInstance();
    tools->GetSelection()->SelectOnly(nullptr);
    tools->SetNeutral();
}

void ZcEditNumericStringController::OnRButtonDown(int32_t x, int32_t y, uint32_t, gdi_dc*) {
    ZvViewWindow* view = View();
    // Without a view the point is passed on unconverted.
    zs_windows().FormulaContextMenu(view ? view->ToScreen({x, y}) : gdi_point{x, y});
}

// The shared school type changes only while the caret has a root formula, but the edited string
// takes the new type in either case and is laid out again through CommonTail.
void ZcEditNumericStringController::ApplySchoolType(int type) {
    if (HasRootFormula()) SetCurrentSchoolType(type);
    if (object_) {
        object_->SetSchoolType(type);
        std::unique_ptr<gdi_dc> dc = ViewDC();
        CommonTail(dc.get());
    }
    // The tool is set again only if it is still the current one, so a change arriving while
    // another tool is active does not displace that tool.
    ZcControllerManager* tools = ZcControllerManager::GetInstance();
    // The tool again, so that the palettes of the school type show.
    if (ZcController* self = tools->GetControllerTable()->GetController(variant_.tool_code))
        if (self == tools->GetCurrentController()) tools->SetController(self);
    // The database is told last, after the string has its new type, and only when one exists.
    if (object_ && object_->GetInsertionPart() != object_->GetEndPart())
        if (ZmObjectDatabase* db = ZmModelManager::GetObjectDatabase()) db->NotifyChanged(object_);
}
