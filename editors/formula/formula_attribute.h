// Character attributes: the face, size (tenths of a point), bold and italic
// flags of formula characters, with the fonts made from them. Attributes are
// shared: the manager registers one attribute per distinct look and every
// character holds the registered one. An attribute lives while something
// holds it, so emptying the manager (when a document is loaded) never leaves
// another live formula pointing at a deleted attribute.
//
// Face names are Shift-JIS bytes, as the documents store them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/archive/archive.h"
#include "platform/gdi/gdi_types.h"

class gdi_dc;

// Faces the model names (Shift-JIS).
inline constexpr std::string_view kFaceMincho = "\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9";  // ＭＳ 明朝
inline constexpr std::string_view kFacePMincho = "\x82\x6C\x82\x72\x20\x82\x6F\x96\xBE\x92\xA9";  // ＭＳ Ｐ明朝
inline constexpr std::string_view kFacePGothic =
    "\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E";  // ＭＳ Ｐゴシック
inline constexpr std::string_view kFaceRoman = "Kelda Roman";
inline constexpr std::string_view kFaceRomanItalic = "Kelda Roman Italic";
inline constexpr std::string_view kFaceRomanItalicJ = "Kelda-J Roman Italic";
inline constexpr std::string_view kFaceRomanBold = "Kelda Roman Bold";
inline constexpr std::string_view kFaceKigou1 = "Kelda Kigou1";
inline constexpr std::string_view kFaceKigou2 = "Kelda Kigou2";
inline constexpr std::string_view kFaceKigou1New = "Kelda Kigou1 New";
inline constexpr std::string_view kFaceKigou2New = "Kelda Kigou2 New";
inline constexpr std::string_view kFaceOmbrelKigou = "Ombrel Kigou";
inline constexpr std::string_view kFaceOmbrelIcon = "Ombrel icon";

class CECharacterAttribute : public arc_object {
  public:
    static const arc_class klass;
    const arc_class& runtime_class() const override { return klass; }

    // The default attribute: "ＭＳ 明朝", 10.5 pt, upright, regular.
    CECharacterAttribute();
    CECharacterAttribute(std::string face, int size, int bold, int italic);
    void serialize(arc_archive& ar) override;
    bool adopted() const override { return adopted_; }

    // The face, "@EUDC" read as "EUDC" in horizontal writing.
    std::string GetFaceName() const;
    const std::string& Face() const { return face_; }
    int Size() const { return size_; }
    int Bold() const { return bold_; }
    int Italic() const { return italic_; }
    // The screen font, in MM_HIMETRIC of a 96-dpi device.
    const gdi_font& GetFont();
    // The same face with a cell height and an explicit average width.
    const gdi_font& GetSecondFont() const { return second_font_; }
    bool CreateFonts();
    // The font of an input-method composition window, in device pixels.
    void GetLogFont(gdi_font& out) const;
    // Same face (byte for byte), size and flags.
    bool SameLook(const CECharacterAttribute& o) const;

  private:
    friend class CECharacterAttributeManager;
    std::string face_;
    int size_ = 105;
    int bold_ = 0;
    int italic_ = 0;
    gdi_font screen_font_;
    gdi_font second_font_;
    bool adopted_ = false;
};

using CEAttributeRef = std::shared_ptr<CECharacterAttribute>;

// The character height of a size in tenths of a point on a 96-dpi device in
// MM_HIMETRIC: size × 96 / 720 whole pixels in 0.01 mm (10.5 pt: 14 px, 370).
int32_t formula_font_height(int size);

class CECharacterAttributeManager {
  public:
    static CECharacterAttributeManager& GetInstance();

    // The registered attribute of that look; with no face, "ＭＳ 明朝".
    CEAttributeRef GetAttribute(const std::string* face, int size, int bold, int italic);
    CEAttributeRef MakeAttribute(std::string_view face, int size, int bold, int italic);
    CEAttributeRef FindEqual(const CECharacterAttribute* a) const;
    // A character lets go of an attribute; it lives on while used.
    void ReleaseAttribute(const CEAttributeRef& a);
    static void DeleteAttributes();
    // Forgets every registered attribute (those in use stay alive).
    void DeleteAllAttributes();
    static void SetBaseFontSize(int s);
    int GetBaseFontSize() const { return sizes_[0]; }
    // Size level 1 to 7 of the current base.
    int SizeOfLevel(int level) const;
    static void SizeLevels(int base, int out[7]);
    int MapSize(int new_base, int old_base, int size) const;
    void RecreateFonts(int direction);
    void RescaleLegacyScriptSizes();
    int GetWritingDirection() const { return direction_; }

    // The class table: face, bold and italic of character classes 1 to 14.
    const std::string& ClassFace(int cls) const;
    int ClassBold(int cls) const;
    int ClassItalic(int cls) const;
    void SetClassFace(int cls, std::string face);
    // The attribute of a character class at a size level.
    CEAttributeRef ClassAttribute(int cls, int level);

    // An attribute read from an archive: the registered equal one, or the
    // loaded one itself, registered.
    CEAttributeRef Intern(CECharacterAttribute* loaded);
    std::vector<CEAttributeRef> Registered() const { return registered_; }
    void RestoreRegistered(std::vector<CEAttributeRef> list) { registered_ = std::move(list); }

  private:
    CECharacterAttributeManager();
    std::vector<CEAttributeRef> registered_;
    std::string class_faces_[14];
    int class_bold_[14] = {};
    int class_italic_[14] = {};
    int sizes_[7] = {};
    int direction_ = 0;
};

// The one manager of the character attributes.
inline CECharacterAttributeManager& char_attributes() {
    return CECharacterAttributeManager::GetInstance();
}
