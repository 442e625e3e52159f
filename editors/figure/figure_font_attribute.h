// Text handling shared by the figures that carry text.
//
// ZmFontAttribute gives a figure one font, two texts, a text colour and six
// further words (their meanings are the owning figure's), with their stored
// form. None of its operations updates the owner; owners run their own
// Update after changes.
//
// ZmMixedFontText draws and measures labels whose letters and digits use
// one font (an italic roman face, typically) while Japanese and the other
// characters use another. Texts are Shift-JIS bytes. The stored heights are
// negative point sizes (-10 for 10 pt), turned into the drawing's logical
// units (0.01 mm) for each call through the device's vertical resolution.
// Other names of its operations: MeasureAlnum for MeasureText, DrawAligned
// for Draw, DrawCaption for DrawWithRule with the flags 5; the heights are
// taken as they are stored, without enlarging them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/archive/archive.h"
#include "platform/gdi/gdi_dc.h"

// The largest font height a document may hold, either sign: far above any
// size the font boxes offer (1,638 pt), and small enough that the figures
// can scale it without leaving 32 bits.
constexpr int32_t kZmLargestFontHeight = 16384;

// The font record of the documents: the 60-byte single-byte form.
struct zm_logfont {
    int32_t lfHeight = 0;
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;
    int32_t lfOrientation = 0;
    int32_t lfWeight = 0;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 0;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    char lfFaceName[32] = {};
    bool operator==(const zm_logfont&) const = default;
    // The face name up to its terminating zero (Shift-JIS).
    std::string FaceName() const;
    void SetFaceName(std::string_view face);
};

class ZmFontAttribute {
  public:
    virtual ~ZmFontAttribute() = default;
    // The font's fields one by one in the alphabetical order of their
    // names, the two texts, word 1, the text colour, words 2 to 6.
    virtual void Serialize(arc_archive& ar);
    virtual void GetLogFont(zm_logfont& out) { out = font_; }
    virtual void SetLogFont(zm_logfont& old_out, const zm_logfont& font) {
        old_out = font_;
        font_ = font;
    }
    virtual void GetText1(std::string& out) { out = text1_; }
    virtual void SetText1(std::string& old_out, const std::string& text) {
        old_out = text1_;
        text1_ = text;
    }
    virtual void GetText2(std::string& out) { out = text2_; }
    virtual void SetText2(std::string& old_out, const std::string& text) {
        old_out = text2_;
        text2_ = text;
    }
    virtual int GetWord1() { return words_[0]; }
    virtual int SetWord1(int v) { return Exchange(0, v); }
    virtual gdi_color GetTextColor() { return colour_; }
    virtual gdi_color SetTextColor(gdi_color c) {
        gdi_color old = colour_;
        colour_ = c;
        return old;
    }
    virtual int GetWord2() { return words_[1]; }
    virtual int SetWord2(int v) { return Exchange(1, v); }
    virtual int GetWord3() { return words_[2]; }
    virtual int SetWord3(int v) { return Store(2, v); }
    virtual int GetWord4() { return words_[3]; }
    virtual int SetWord4(int v) { return Store(3, v); }
    virtual int GetWord5() { return words_[4]; }
    virtual int SetWord5(int v) { return Store(4, v); }
    virtual int GetWord6() { return words_[5]; }
    virtual int SetWord6(int v) { return Store(5, v); }

    void GetFont(zm_logfont& font, gdi_color& colour) const {
        font = font_;
        colour = colour_;
    }
    void SetFont(const zm_logfont& font, gdi_color colour) {
        font_ = font;
        colour_ = colour;
    }

  private:
    int Exchange(int i, int v) {
        int old = words_[i];
        words_[i] = v;
        return old;
    }
    int Store(int i, int v) {
        words_[i] = v;
        return 1;
    }
    zm_logfont font_;
    std::string text1_;
    std::string text2_;
    gdi_color colour_ = 0;
    int32_t words_[6] = {};  // words 1 to 6
};

// The fonts a label rule picks for single-byte characters.
enum : uint32_t {
    kZmRuleLetters = 1,        // letters (isalpha) in the letters font
    kZmRuleLettersDigits = 2,  // letters and digits (isalnum) in it
    kZmRuleFirstOnly = 4,      // only the first character is drawn
};

class ZmMixedFontText {
  public:
    void Set(const zm_logfont& letters, const zm_logfont& other);
    bool IsValid() const { return valid_; }
    const zm_logfont& LettersFont() const { return letters_; }
    const zm_logfont& OtherFont() const { return other_; }

    // Sum of the character widths and the largest character height, letters
    // and digits in the letters font.
    gdi_size MeasureText(gdi_dc* dc, const std::string& text) const;
    // The same with only the letters (not the digits) in the letters font
    // (the axis captions).
    gdi_size MeasureLetters(gdi_dc* dc, const std::string& text) const;
    // The first character alone, letters (not digits) in the letters font;
    // (0, 0) for an empty text.
    gdi_size MeasureFirstChar(gdi_dc* dc, const std::string& text) const;
    // The extent in the device's current font; in picture mode (8) measured
    // on the view's own device instead, so a label in a picture advances as
    // on screen.
    static gdi_size MeasureChar(int mode, const std::string& text, gdi_dc* dc);
    // Character by character from (left, top) with a transparent background
    // in the device's text colour; right and bottom are not used.
    void Draw(int mode, gdi_dc* dc, int32_t left, int32_t top, int32_t right, int32_t bottom,
              const std::string& text) const {
        DrawWithRule(mode, dc, left, top, right, bottom, text, kZmRuleLettersDigits);
    }
    void DrawWithRule(int mode, gdi_dc* dc, int32_t left, int32_t top, int32_t right, int32_t bottom,
                      const std::string& text, uint32_t flags) const;

    // A stored font as a device font of the drawing's units on this device.
    static gdi_font MakeFont(gdi_dc* dc, const zm_logfont& font);

  private:
    gdi_size MeasureWithRule(gdi_dc* dc, const std::string& text, uint32_t rule) const;
    template <class Each>
    void Walk(const std::string& text, uint32_t rule, Each each) const;
    bool valid_ = false;
    zm_logfont other_;
    zm_logfont letters_;
};

// The extent of a text in the device's current font; in picture mode (8)
// on the view's own device with that font.
gdi_size ZmMeasureString(int mode, const std::string& text, gdi_dc* dc);
