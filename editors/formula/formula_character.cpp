/*
 * Characters of a formula load, measure, draw and store themselves here, each built from up to two
 * code bytes and an interned attribute that holds face, size, bold and italic. A style change
 * never edits an attribute in place: it asks the attribute manager for another one and swaps the
 * reference. Measure must run before Draw, because drawing reuses the measured size and origin,
 * and both pass along the caller's record of the font currently selected. Palette characters also
 * consult the character table, where a style may be carried by a separate face instead of a flag.
 * Strings, prime marks, breaks, end marks and tabs replace the metrics, while spaces keep the
 * ordinary ones.
 */
#include "editors/formula/formula_character.h"

#include <cmath>

#include "editors/formula/formula_char_table.h"
#include "editors/formula/formula_class_record.h"
#include "editors/formula/formula_container.h"
#include "editors/formula/formula_input.h"
#include "editors/formula/formula_mathml.h"
#include "editors/formula/formula_store.h"

FORMULA_CLASS_RECORD(CECharacter, &CEPart::klass, 100);
FORMULA_CLASS_RECORD(CNfCharacter, &CECharacter::klass, 101);
FORMULA_CLASS_RECORD(CNfDash, &CECharacter::klass, 100);
FORMULA_CLASS_RECORD(CEString, &CECharacter::klass, 100);
FORMULA_CLASS_RECORD(CEReturnChar, &CECharacter::klass, 100);
FORMULA_CLASS_RECORD(CEEoc, &CEReturnChar::klass, 100);
FORMULA_CLASS_RECORD(CESpaceChar, &CECharacter::klass, 100);
FORMULA_CLASS_RECORD(CETabChar, &CECharacter::klass, 100);

// Static, so loading any line break overwrites the pair for all of them, and the next store writes
// whatever was loaded last.
int32_t CEReturnChar::shared_pair[2] = {20, 20};

namespace {

// The widest tab a stored formula may set (1 m).
constexpr int32_t kMaxTabWidth = 100000;

}  // namespace

bool formula_is_lead_byte(uint8_t b) {
    // The gap from 0xA0 to 0xDF matters: half-width katakana lie there and take one byte, so 0xB1
    // stands alone while 0x82 starts a pair.
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

namespace {

// Folds the J variant into the plain face name, so comparisons with table records see one name for
// both.
std::string read_face(const std::string& face) {
    return face == kFaceRomanItalicJ ? std::string(kFaceRomanItalic) : face;
}

}  // namespace

// ---- CECharacter ----

void CECharacter::serialize(arc_archive& ar) {
    CEPart::serialize(ar);
    ar.block(code_, 3);
    if (ar.is_storing()) {
        ar.put_object(attribute_.get());
        return;
    }
    // The third byte is stored with the code but reset on load, which keeps the code
    // zero-terminated whatever the archive held.
    code_[2] = 0;
    auto* loaded = ar.get<CECharacterAttribute>(CECharacterAttribute::klass);
    if (!loaded) ar.fail(arc_fault::bad_data, "Character without attribute");
    attribute_ = char_attributes().Intern(loaded);
    // Adapts the loaded face to the current input settings; without settings the stored face
    // stays. This can replace attribute_, so the face below is read only afterwards.
    if (const formula_input_settings* input = formula_input()) SetTwoByteFontType(input->two_byte_font_type);
    const std::string& face = attribute_->Face();
    if (face == kFaceKigou1 || face == kFaceKigou2)
        ReplaceAttribute(face == kFaceKigou1 ? kFaceKigou1New : kFaceKigou2New, attribute_->Size(),
                         attribute_->Bold(), attribute_->Italic());
    // Reads attribute_ again because the step above may have replaced it. Only the single-byte
    // code 0xB7 in this exact face is remapped, and a later store writes 0xC4.
    if (attribute_->Face() == kFaceRomanItalic && code_[0] == 0xB7 && code_[1] == 0) code_[0] = 0xC4;
}

std::string CECharacter::Code() const {
    // The length comes from the zero bytes: {0x41, 0} gives one byte, {0x82, 0xA0} two, and a zero
    // first byte gives an empty string whatever follows.
    return std::string(reinterpret_cast<const char*>(code_), code_[0] ? (code_[1] ? 2 : 1) : 0);
}

void CECharacter::ReplaceAttribute(std::string_view face, int size, int bold, int italic) {
    // The new attribute is made before the old one is released, since the face passed in may be a
    // view into the old attribute, as when RescaleFontSize passes its Face().
    CEAttributeRef next = char_attributes().MakeAttribute(face, size, bold, italic);
    char_attributes().ReleaseAttribute(attribute_);
    attribute_ = next;
}

std::string CECharacter::LookupFace() const {
    return attribute_ ? read_face(attribute_->GetFaceName()) : std::string();
}

void CECharacter::SelectFont(gdi_dc* dc, CECharacterAttribute** current) {
    if (!attribute_) return;
    // *current is shared by the parts of one pass and must match the font selected in dc; a caller
    // that selects another font itself has to reset it. An equal look skips the selection even
    // when the attribute objects differ.
    if (*current && (*current == attribute_.get() || (*current)->SameLook(*attribute_))) return;
    dc->select_font(attribute_->GetFont());
    *current = attribute_.get();
}

std::string CECharacter::DrawnText() const {
    const CEContainer* p = GetParent();
    // Only the drawn bytes change; Code() and AppendText still give the stored 0x81 0x7F.
    if (code_[0] == 0x81 && code_[1] == 0x7F && p && p->GetKind() == kPartKindFormula &&
        p->GetSubKind() == kSubKindConstruct)
        return "\x81\x45";
    return Code();
}

void CECharacter::Measure(gdi_dc* dc, CECharacterAttribute** current) {
    SelectFont(dc, current);
    std::string text = DrawnText();
    gdi_size ext = dc->text_extent(dc->decode_bytes(text));
    gdi_text_metrics tm = dc->text_metrics();
    size_ = {ext.cx, ext.cy};
    // Despite its name, this GDI flag is set for variable-pitch fonts. The branch therefore
    // handles fixed pitch, giving lead-byte characters the maximum width and others the average
    // width in place of the measured extent.
    if (!(tm.pitch_and_family & GDI_TMPF_FIXED_PITCH))
        size_.cx = formula_is_lead_byte(code_[0]) ? tm.max_char_width : tm.ave_char_width;
    origin_ = {0, tm.ascent};
    // This code gets the narrow average width although 0xF9 is a lead byte, and a baseline at
    // 34/40 of the ascent: an ascent of 40 gives 34.
    if (code_[0] == 0xF9 && code_[1] == 0xA4) {
        size_.cx = tm.ave_char_width;
        origin_.y = tm.ascent * 34 / 40;
    }
}

bool CECharacter::Draw(gdi_dc* dc, CECharacterAttribute** current) {
    SelectFont(dc, current);
    gdi_rect r;
    GetBoxRect(r);
    int32_t x = r.left;
    // Shifts the glyph left by nine tenths of the width set in Measure, so a width of 10 moves it
    // by 9.
    if (code_[0] == 0xF9 && code_[1] == 0xA4) x = r.left - size_.cx * 9 / 10;
    dc->text_out_bytes(x, r.top, DrawnText());
    return true;
}

void CECharacter::AppendText(std::string& text) {
    text += Code();
}

void CECharacter::SetBold(int flag) {
    if (attribute_) ReplaceAttribute(LookupFace(), attribute_->Size(), flag, attribute_->Italic());
}

void CECharacter::SetItalic(int flag) {
    if (attribute_) ReplaceAttribute(LookupFace(), attribute_->Size(), attribute_->Bold(), flag);
}

int CECharacter::IsBold(int* all) {
    int b = attribute_ ? attribute_->Bold() : 0;
    if (all) *all = b;
    return b;
}

int CECharacter::IsItalic(int* all) {
    int i = attribute_ ? attribute_->Italic() : 0;
    // A single character is uniform, so the answer for "all of it" equals the answer itself.
    if (all) *all = i;
    return i;
}

CEPart* CECharacter::CloneLook() {
    // The snapshot is a plain CECharacter even for derived classes and carries the attribute
    // alone, not the code. CopyLook takes it back and ignores a part of any other type.
    auto* c = new CECharacter;
    c->attribute_ = attribute_;
    return c;
}

void CECharacter::CopyLook(CEPart* snapshot) {
    if (auto* c = dynamic_cast<CECharacter*>(snapshot)) attribute_ = c->attribute_;
}

void CECharacter::RescaleFontSize(int new_base, int old_base) {
    if (!attribute_) return;
    ReplaceAttribute(attribute_->Face(), char_attributes().MapSize(new_base, old_base, attribute_->Size()),
                     attribute_->Bold(), attribute_->Italic());
}

void CECharacter::SetTwoByteFontType(int type) {
    if (!attribute_) return;
    const std::string& f = attribute_->Face();
    if (type == 1 && f == kFacePMincho)
        ReplaceAttribute(kFacePGothic, attribute_->Size(), attribute_->Bold(), attribute_->Italic());
    else if (type == 2 && f == kFacePGothic)
        ReplaceAttribute(kFacePMincho, attribute_->Size(), attribute_->Bold(), attribute_->Italic());
}

void CECharacter::SetSchoolType(int type) {
    if (!attribute_) return;
    const std::string& f = attribute_->Face();
    if ((type == 3 || type == 4) && f == kFaceRomanItalicJ)
        ReplaceAttribute(kFaceRomanItalic, attribute_->Size(), attribute_->Bold(), attribute_->Italic());
    else if (type == 2 && f == kFaceRomanItalic)
        ReplaceAttribute(kFaceRomanItalicJ, attribute_->Size(), attribute_->Bold(), attribute_->Italic());
}

void CECharacter::GetMaxFontSize(int* size) {
    if (attribute_ && attribute_->Size() > *size) *size = attribute_->Size();
}

int CECharacter::SetCharacter(std::string_view bytes, const CEAttributeRef& attribute) {
    code_[0] = bytes.size() > 0 ? uint8_t(bytes[0]) : 0;
    // A zero first byte also drops the second, so a code is either empty or starts with a nonzero
    // byte. Bytes past the second are ignored.
    code_[1] = bytes.size() > 1 && code_[0] ? uint8_t(bytes[1]) : 0;
    code_[2] = 0;
    attribute_ = attribute;
    return 1;
}

int CECharacter::SetCode(uint8_t byte, const CEAttributeRef& attribute) {
    code_[0] = byte;
    code_[1] = code_[2] = 0;
    attribute_ = attribute;
    return 1;
}

int CECharacter::WriteMathMLText(CZpXMLDocument document, CZpXMLElement element) {
    return formula_write_mathml_text(this, document, element);
}

int CECharacter::IsSpacedOperator() {
    std::string face = LookupFace();
    if (face != kFaceKigou1New && face != kFaceKigou2New) return 0;
    for (int32_t code : formula_spaced_operator_codes()) {
        const formula_char* r = FindFormulaChar(code);
        // Glyph, face and both style flags must all agree with the record; the same glyph in bold
        // does not match a record that is not bold.
        if (r && r->glyph == code_[0] && r->face == face && r->italic == attribute_->Italic() &&
            r->bold == attribute_->Bold())
            return 1;
    }
    return 0;
}

// ---- CNfCharacter ----

void CNfCharacter::serialize(arc_archive& ar) {
    CECharacter::serialize(ar);
    if (ar.is_storing()) {
        // An archive version below 101 gets no id, matching the load branch, which then derives
        // it.
        if (formula_archive_version(ar) >= 101) ar.put_u16(id_);
        return;
    }
    if (formula_archive_version(ar) >= 101) {
        id_ = ar.get_u16();
    } else {
        // The first byte is the low one, so a single-byte code equals its glyph number, while 0x82
        // 0xA0 becomes 0xA082, above 255, and finds the two-byte record. The base class has
        // already updated face and code, so the lookup sees the new values.
        const formula_char* r = FindFormulaCharByGlyph(code_[0] | code_[1] << 8, attribute_->Face());
        id_ = r ? r->id : 0;
    }
}

namespace {

const formula_char& record_of(uint16_t id) {
    const formula_char* r = FindFormulaCharById(id);
    // An id absent from the table falls back to the default record, so callers can use the
    // reference without a check.
    return r ? *r : *GetDefaultFormulaChar();
}

}  // namespace

int CNfCharacter::IsBold(int* all) {
    int b = attribute_ ? attribute_->Bold() : 0;
    const formula_char& r = record_of(id_);
    // Bold may sit in the face with the flag at 0. The empty test keeps a record without a bold
    // face from matching the empty name that LookupFace returns for a missing attribute.
    if (!b && !r.bold_face.empty() && r.bold_face == LookupFace()) b = 1;
    if (all) *all = b;
    return b;
}

int CNfCharacter::IsItalic(int* all) {
    int i = attribute_ ? attribute_->Italic() : 0;
    const formula_char& r = record_of(id_);
    if (!i && !r.italic_face.empty() && r.italic_face == LookupFace()) i = 1;
    if (all) *all = i;
    return i;
}

void CNfCharacter::SetBold(int flag) {
    if (!attribute_) return;
    const formula_char& r = record_of(id_);
    // The present italic state is collected from flag or face first, because the new face depends
    // on both styles together.
    int italic = attribute_->Italic() || (!r.italic_face.empty() && r.italic_face == LookupFace());
    int bold = flag;
    // Clears each style that the chosen face carries, so only the rest goes into the attribute. If
    // the bold face is chosen, bold returns as 0 and IsBold later recognizes the face instead.
    std::string face = ResolveFormulaFace(r, code_[0], italic, bold);
    ReplaceAttribute(face, attribute_->Size(), bold, italic);
}

void CNfCharacter::SetItalic(int flag) {
    if (!attribute_) return;
    const formula_char& r = record_of(id_);
    int bold = attribute_->Bold() || (!r.bold_face.empty() && r.bold_face == LookupFace());
    int italic = flag;
    std::string face = ResolveFormulaFace(r, code_[0], italic, bold);
    ReplaceAttribute(face, attribute_->Size(), bold, italic);
}

int CNfCharacter::WriteMathMLText(CZpXMLDocument document, CZpXMLElement element) {
    return formula_write_mathml_text(this, document, element);
}

// ---- CNfDash ----

void CNfDash::serialize(arc_archive& ar) {
    CECharacter::serialize(ar);
    ar.i32(count_);
    formula_coordinates(ar, &unit_, 1);
    // Draw paints at most three marks, so a loaded count outside 1 to 3 is refused.
    if (ar.is_loading() && (count_ < 1 || count_ > 3)) ar.fail(arc_fault::bad_data, "Prime count");
}

namespace {

int32_t trunc_f(float v) {
    // Truncates toward zero for both signs, so the step taken from -0.4 in Measure equals the one
    // from 0.4 in Draw: a unit of 13 gives -5 and 5.
    return int32_t(v);
}

}  // namespace

void CNfDash::Measure(gdi_dc* dc, CECharacterAttribute** current) {
    CECharacter::Measure(dc, current);
    // Height and baseline come from the preceding part, which must therefore be measured first.
    if (CEPart* prev = GetPrevious()) {
        size_.cy = prev->GetSize().cy;
        origin_.y = prev->GetOrigin().y;
    }
    unit_ = size_.cx;
    float u = float(unit_);
    // Trims a tenth of the unit on both sides and adds four tenths for each further mark. A unit
    // of 100 gives 80, 120 and 160 for one, two and three marks.
    size_.cx = unit_ + trunc_f(u * -0.1f * 2) - (count_ - 1) * trunc_f(u * -0.4f);
}

bool CNfDash::Draw(gdi_dc* dc, CECharacterAttribute** current) {
    int32_t d = trunc_f(float(unit_) * 0.4f);
    // The base Draw takes its position from the box, so the marks are placed by changing
    // origin_.x, for a unit of 100 to 10, -30 and -70. The measured origin must be put back
    // afterwards.
    gdi_point saved = origin_;
    origin_.x = trunc_f(float(unit_) * 0.1f);
    CECharacter::Draw(dc, current);
    for (int i = 1; i < count_ && i < 3; ++i) {
        origin_.x -= d;
        CECharacter::Draw(dc, current);
    }
    origin_ = saved;
    return true;
}

// ---- CEString ----

void CEString::serialize(arc_archive& ar) {
    CECharacter::serialize(ar);
    ar.string(text_);
}

int CEString::InitCharacter(std::string_view text, const CEAttributeRef& attribute) {
    // Sets the base code to 0 and the attribute; the virtual call also writes a one-byte text_, so
    // the real text has to be assigned after it.
    SetCode(0, attribute);
    text_ = std::string(text);
    return 1;
}

int CEString::SetCharacter(std::string_view bytes, const CEAttributeRef& attribute) {
    CECharacter::SetCode(0, attribute);
    size_t n = bytes.find('\0');
    // Cuts at the first NUL; without one, n is npos and the whole input is kept. InitCharacter
    // makes no such cut.
    text_ = std::string(bytes.substr(0, n));
    return 1;
}

int CEString::SetCode(uint8_t byte, const CEAttributeRef& attribute) {
    CECharacter::SetCode(0, attribute);
    text_ = std::string(1, char(byte));
    return 1;
}

// Measures when box is null and draws otherwise; one loop serves both, so drawn positions agree
// with the measured width. Only measuring changes size_ and origin_.
int32_t CEString::Walk(gdi_dc* dc, gdi_rect* box) {
    gdi_text_metrics tm = dc->text_metrics();
    bool variable = tm.pitch_and_family & GDI_TMPF_FIXED_PITCH;
    int32_t advance = 0, height = 0;
    for (size_t i = 0; i < text_.size();) {
        // A lead byte at the very end of the text counts as a single byte, so the loop never reads
        // past the end.
        size_t n = formula_is_lead_byte(uint8_t(text_[i])) && i + 1 < text_.size() ? 2 : 1;
        std::string ch = text_.substr(i, n);
        gdi_size ext = dc->text_extent(dc->decode_bytes(ch));
        if (box) dc->text_out_bytes(box->left + advance, box->top, ch);
        // In a fixed-pitch font a single byte advances by the average width and a pair by its
        // extent: widths 10 and 20 make 30 for 0x41 0x82 0xA0. Empty text leaves advance and
        // height at 0.
        advance += variable || n == 2 ? ext.cx : tm.ave_char_width;
        height = ext.cy;
        i += n;
    }
    if (!box) {
        size_ = {advance, height};
        origin_ = {0, tm.ascent};
    }
    return advance;
}

void CEString::Measure(gdi_dc* dc, CECharacterAttribute** current) {
    SelectFont(dc, current);
    Walk(dc, nullptr);
}

bool CEString::Draw(gdi_dc* dc, CECharacterAttribute** current) {
    SelectFont(dc, current);
    gdi_rect r;
    GetBoxRect(r);
    Walk(dc, &r);
    return true;
}

void CEString::AppendText(std::string& text) {
    text += text_;
}

// ---- CEReturnChar, CEEoc ----

void CEReturnChar::serialize(arc_archive& ar) {
    CECharacter::serialize(ar);
    ar.i32(value_a_);
    formula_coordinates(ar, &line_offset_.x, 2);
    ar.i32(value_b_);
    ar.i32_block(shared_pair, 2);
    ar.i32_block(values_cde_, 3);
}

void CEReturnChar::Measure(gdi_dc* dc, CECharacterAttribute** current) {
    SelectFont(dc, current);
    gdi_text_metrics tm = dc->text_metrics();
    size_ = {1, tm.height};
    origin_ = {1, tm.ascent};
}

bool CEReturnChar::Draw(gdi_dc*, CECharacterAttribute**) {
    return true;
}

void CEReturnChar::AppendText(std::string& text) {
    text += "\r\n";
}

int CEReturnChar::InitCharacter(const CEAttributeRef& attribute) {
    return SetCode(10, attribute);
}

CEEoc::CEEoc() {
    SetEndMarkFlag(0);
}

void CEEoc::Measure(gdi_dc* dc, CECharacterAttribute** current) {
    SelectFont(dc, current);
    gdi_text_metrics tm = dc->text_metrics();
    // The nominal size is kept whichever branch follows, so GetNominalCharSize still reports a
    // usable box when the mark itself has zero width.
    nominal_ = {tm.height / 2, tm.height};
    CEPart* prev = GetPrevious();
    // After such a part the mark takes no width and adopts its height and baseline. Otherwise, as
    // in an empty container, it keeps a visible box: a font height of 40 gives 20 by 40.
    if (prev && prev->GetStop() == 1 && prev->GetKind() != kPartKindContainer) {
        size_ = {0, prev->GetSize().cy};
        origin_ = {0, prev->GetOrigin().y};
    } else {
        size_ = {tm.height / 2, tm.height};
        origin_ = {0, tm.ascent};
    }
}

// Overrides the line break's text, so an end mark adds no CR LF.
void CEEoc::AppendText(std::string&) {}

int CEEoc::InitCharacter(const CEAttributeRef& attribute) {
    return SetCode(0, attribute);
}

// ---- spaces and tabs ----

void CESpaceChar::SetRect(const gdi_rect& r) {
    CEPart::SetRect(r);
    // Holds only until the next Measure, which computes the width from the font again.
    size_.cx = r.right - r.left;
}

int CESpaceChar::InitCharacter(const CEAttributeRef& attribute) {
    return SetCode(32, attribute);
}

void CETabChar::serialize(arc_archive& ar) {
    CECharacter::serialize(ar);
    ar.i32(tab_width_);
    // Both limits are allowed: 0 and 100000 load, -1 and 100001 fail.
    if (ar.is_loading() && (tab_width_ < 0 || tab_width_ > kMaxTabWidth))
        ar.fail(arc_fault::bad_data, "Tab width");
}

void CETabChar::Measure(gdi_dc* dc, CECharacterAttribute** current) {
    SelectFont(dc, current);
    gdi_text_metrics tm = dc->text_metrics();
    size_ = {tab_width_, tm.height};
    origin_ = {0, tm.ascent};
}

void CETabChar::SetRect(const gdi_rect& r) {
    CEPart::SetRect(r);
    // tab_width_ stays as it was, so the next Measure returns to the stored width.
    size_.cx = r.right - r.left;
}

int CETabChar::InitCharacter(const CEAttributeRef& attribute) {
    return SetCode(9, attribute);
}
