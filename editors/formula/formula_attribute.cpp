/*
 * Turns a face, size, bold flag and italic flag into GDI fonts, and keeps one shared object per
 * look in a single manager. Requests go through GetAttribute, which builds a candidate, searches
 * the registered list and adds the candidate only when no equal one is found; loaded objects take
 * the same path through Intern. The manager also holds the current base size with its seven
 * derived levels, the class table and the writing direction. Changing the base size affects later
 * requests, while RecreateFonts and RescaleLegacyScriptSizes alter the registered objects in
 * place, so each holder sees the change.
 */
#include "editors/formula/formula_attribute.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/gdi/gdi_mapping.h"
#include "platform/text/encoding.h"

namespace {

bool same_face_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The metric mapping of the screen the fonts are made for: 96 pixels per
// inch, 0.01 mm a unit, y down.
gdi_mapping screen_himetric() {
    gdi_mapping m;
    gdi_mapping_set_mode(m, GDI_MM_HIMETRIC);
    return m;
}

// Subtracting two mapped points cancels any origin, and the absolute value drops the sign that the
// y axis gives. 14 pixels become 14 × 2540 / 96 = 370.4, rounded to 370.
int32_t pixels_to_himetric(double px) {
    static const gdi_mapping m = screen_himetric();
    gdi_pointf a = gdi_mapping_to_logical(m, 0, 0), b = gdi_mapping_to_logical(m, 0, px);
    return int32_t(std::lround(std::fabs(b.y - a.y)));
}

}  // namespace

const arc_class CECharacterAttribute::klass{"CECharacterAttribute", 100, nullptr,
                                            []() -> arc_object* { return new CECharacterAttribute; }};

// The division is in integers, so the height is cut to whole pixels before it is converted: size
// 100 gives 13 pixels, not 13.3, and thus 344.
int32_t formula_font_height(int size) {
    return pixels_to_himetric(size * 96 / 720);
}

CECharacterAttribute::CECharacterAttribute() : face_(kFaceMincho) {
    CreateFonts();
}

CECharacterAttribute::CECharacterAttribute(std::string face, int size, int bold, int italic)
    : face_(std::move(face)), size_(size), bold_(bold), italic_(italic) {
    CreateFonts();
}

// Just these four fields are stored, in this order. The fonts are derived from them and must be
// rebuilt after loading.
void CECharacterAttribute::serialize(arc_archive& ar) {
    ar.string(face_);
    ar.i32(size_);
    ar.i32(bold_);
    ar.i32(italic_);
    if (ar.is_loading()) {
        // Sizes beyond 1,600 points are no formula's.
        if (size_ < 1 || size_ > 16000) ar.fail(arc_fault::bad_data, "Character size");
        CreateFonts();
    }
}

std::string CECharacterAttribute::GetFaceName() const {
    if (face_ == "@EUDC" && CECharacterAttributeManager::GetInstance().GetWritingDirection() == 0) return "EUDC";
    return face_;
}

// What "@EUDC" resolves to depends on the writing direction, which can change after the fonts were
// made, so its fonts are rebuilt at each call. The reference is to a member that the next
// CreateFonts overwrites.
const gdi_font& CECharacterAttribute::GetFont() {
    if (face_ == "@EUDC") CreateFonts();
    return screen_font_;
}

bool CECharacterAttribute::CreateFonts() {
    std::string face = GetFaceName();
    // The substitution touches the local name alone; face_ keeps the stored name for saving and
    // for SameLook.
    if (face == "Times New Roman") face = std::string(kFaceRoman);
    gdi_font f;
    f.face = sjis_to_utf8(face);
    f.charset = GDI_DEFAULT_CHARSET;
    int32_t h = formula_font_height(size_);
    // In GDI a negative height is a character height and a positive one a cell height. At size 105
    // Symbol gets 370 and other faces -370.
    f.height = same_face_ignoring_case(face, "Symbol") ? h : -h;
    f.italic = italic_ != 0;
    f.weight = bold_ ? GDI_FW_BOLD : GDI_FW_NORMAL;
    screen_font_ = f;
    // The second font: the character height as a cell height and the
    // average width made explicit (half the height, the proportion of the
    // faces without their metrics at hand).
    second_font_ = f;
    second_font_.height = -f.height;
    second_font_.width = std::abs(f.height) / 2;
    return true;
}

// Starts from the screen font for its face and charset, then puts the height in pixels: -14 at
// size 105, negative for Symbol too.
void CECharacterAttribute::GetLogFont(gdi_font& out) const {
    out = screen_font_;
    out.height = -(size_ * 96 / 720);
    out.escapement = out.orientation = 0;
    out.weight = bold_ ? GDI_FW_BOLD : GDI_FW_NORMAL;
    out.italic = italic_ != 0;
}

// The flags are compared as numbers, so bold 1 and bold 2 are different looks although both draw
// bold.
bool CECharacterAttribute::SameLook(const CECharacterAttribute& o) const {
    return face_ == o.face_ && size_ == o.size_ && bold_ == o.bold_ && italic_ == o.italic_;
}

// ---- the manager ----

CECharacterAttributeManager& CECharacterAttributeManager::GetInstance() {
    static CECharacterAttributeManager manager;
    return manager;
}

// Class n sits at index n - 1; class 10, which the brackets and the brace use, is therefore the
// tenth face. The bold flags stay 0 from their initialiser.
CECharacterAttributeManager::CECharacterAttributeManager() {
    static const std::string_view faces[14] = {kFaceRoman, kFaceMincho, kFaceRoman,     kFaceRoman, "Symbol",
                                               "Symbol",   kFaceKigou1New, kFaceRoman, kFaceRoman, kFaceKigou1New,
                                               kFaceRomanItalic, kFaceKigou2New, kFaceRoman, kFaceRoman};
    static const int italic[14] = {0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    for (int i = 0; i < 14; ++i) {
        class_faces_[i] = std::string(faces[i]);
        class_italic_[i] = italic[i];
    }
    SizeLevels(105, sizes_);
}

// Each script level is taken from the already truncated level before it, so the order matters.
// Base 105 gives 105, 63, 37, 113, 67, 192, 115.
void CECharacterAttributeManager::SizeLevels(int s, int out[7]) {
    out[0] = s;
    out[1] = s * 60 / 100;
    out[2] = out[1] * 60 / 100;
    out[3] = s * 130 / 120;
    out[4] = out[3] * 60 / 100;
    out[5] = s * 220 / 120;
    out[6] = out[5] * 60 / 100;
}

void CECharacterAttributeManager::SetBaseFontSize(int s) {
    SizeLevels(s, GetInstance().sizes_);
}

int CECharacterAttributeManager::SizeOfLevel(int level) const {
    return sizes_[std::clamp(level, 1, 7) - 1];
}

// Finds the level that the size had under the old base and answers the same level of the new one:
// from base 105 to 210, size 63 becomes 126. A size that matches no level comes back unchanged.
int CECharacterAttributeManager::MapSize(int new_base, int old_base, int size) const {
    int n[7], o[7];
    SizeLevels(new_base, n);
    SizeLevels(old_base, o);
    for (int i = 0; i < 7; ++i)
        if (o[i] == size) return n[i];
    return size;
}

const std::string& CECharacterAttributeManager::ClassFace(int cls) const {
    return class_faces_[std::clamp(cls, 1, 14) - 1];
}
int CECharacterAttributeManager::ClassBold(int cls) const {
    return class_bold_[std::clamp(cls, 1, 14) - 1];
}
int CECharacterAttributeManager::ClassItalic(int cls) const {
    return class_italic_[std::clamp(cls, 1, 14) - 1];
}
void CECharacterAttributeManager::SetClassFace(int cls, std::string face) {
    class_faces_[std::clamp(cls, 1, 14) - 1] = std::move(face);
}

CEAttributeRef CECharacterAttributeManager::ClassAttribute(int cls, int level) {
    return MakeAttribute(ClassFace(cls), SizeOfLevel(level), ClassBold(cls), ClassItalic(cls));
}

// A linear search by address or by look; the argument must not be null once something is
// registered.
CEAttributeRef CECharacterAttributeManager::FindEqual(const CECharacterAttribute* a) const {
    for (const auto& r : registered_)
        if (r.get() == a || r->SameLook(*a)) return r;
    return nullptr;
}

CEAttributeRef CECharacterAttributeManager::GetAttribute(const std::string* face, int size, int bold, int italic) {
    auto candidate = std::make_shared<CECharacterAttribute>(face ? *face : std::string(kFaceMincho), size, bold,
                                                            italic);
    if (CEAttributeRef found = FindEqual(candidate.get())) return found;
    candidate->adopted_ = true;
    registered_.push_back(candidate);
    return candidate;
}

CEAttributeRef CECharacterAttributeManager::MakeAttribute(std::string_view face, int size, int bold, int italic) {
    std::string f(face);
    return GetAttribute(&f, size, bold, italic);
}

// The registered list holds its own reference, so an attribute stays registered after its last
// character lets go, until DeleteAllAttributes.
void CECharacterAttributeManager::ReleaseAttribute(const CEAttributeRef&) {}

void CECharacterAttributeManager::DeleteAttributes() {}

void CECharacterAttributeManager::DeleteAllAttributes() {
    registered_.clear();
}

void CECharacterAttributeManager::RecreateFonts(int direction) {
    // Must precede the loop, since CreateFonts reads the direction back through GetFaceName.
    direction_ = direction;
    for (auto& r : registered_)
        r->CreateFonts();
}

CEAttributeRef CECharacterAttributeManager::Intern(CECharacterAttribute* loaded) {
    // Also finds the object itself if it is already registered; a second shared pointer made from
    // the raw one would delete it twice. When another equal object is found, the loaded one stays
    // unadopted.
    if (CEAttributeRef found = FindEqual(loaded)) return found;
    // The archive made the attribute; from here on the shared pointer owns it.
    loaded->adopted_ = true;
    CEAttributeRef ref(loaded);
    registered_.push_back(ref);
    return ref;
}

// Compares sizes with levels made at 55 percent and moves them to the 60 percent levels of the
// current base, which must be set beforehand. At base 105, size 57 becomes 63 and 31 becomes 37;
// 62 becomes 67 for the two Kigou faces alone. The old seventh level is 105 as well, so without
// stopping at the first match base-size symbols would grow to 115.
void CECharacterAttributeManager::RescaleLegacyScriptSizes() {
    int s = sizes_[0];
    int old[7];
    old[0] = s;
    old[1] = s * 55 / 100;
    old[2] = old[1] * 55 / 100;
    old[3] = s * 130 / 120;
    old[4] = old[3] * 55 / 100;
    old[5] = s * 220 / 120;
    old[6] = old[5] * 55 / 100;
    // A size equal to several old levels takes the first one, as MapSize
    // does: the base size stays the base size.
    for (auto& r : registered_) {
        for (int i = 0; i < 7; ++i) {
            if (r->size_ != old[i]) continue;
            bool symbol = same_face_ignoring_case(r->face_, kFaceKigou1New) || r->face_ == kFaceKigou2New;
            if (i == 1 || i == 2 || ((i == 4 || i == 6) && symbol)) {
                r->size_ = sizes_[i];
                r->CreateFonts();
            }
            break;
        }
    }
}
