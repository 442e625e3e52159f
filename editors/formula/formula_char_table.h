// The formula character table: every symbol that the formula palettes can
// insert, with its symbol code, the glyph and face that draw it, the faces
// that carry its italic and bold forms, and its MathML name. Faces are
// Shift-JIS bytes; an empty italic or bold face means the symbol has none.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct formula_char {
    uint16_t id = 0;
    int32_t code = 0;
    int32_t glyph = 0;
    std::string_view face;
    std::string_view italic_face;
    std::string_view bold_face;
    int32_t italic = 0;
    int32_t bold = 0;
    std::string_view name;
};

// The 264 records in table order.
std::span<const formula_char> formula_char_table();

const formula_char* FindFormulaChar(int32_t code);
const formula_char* FindFormulaCharById(uint16_t id);
// "Kelda-J Roman Italic" reads as "Kelda Roman Italic"; glyph 10 and glyphs
// of 256 and above answer the record for two-byte characters; then the
// records matching by glyph and face, by glyph and italic face, by glyph and
// bold face; else the default record.
const formula_char* FindFormulaCharByGlyph(int32_t glyph, std::string_view face);
const formula_char* FindFormulaCharByName(std::string_view name);
const formula_char* GetDefaultFormulaChar();
const formula_char* GetReturnCharEntry();
// Type 1: the record of "ＭＳ Ｐゴシック", any other the one of "ＭＳ Ｐ明朝".
const formula_char* GetJapaneseFontChar(int type);

// The face that draws a record with the requested styles; the requests that
// the face carries are cleared, the caller applies the others.
std::string ResolveFormulaFace(const formula_char& record, int32_t code, int& italic, int& bold);

// The symbol code of a typed ASCII character, 0 when it is none.
int32_t GetSymbolCodeForAscii(int character);

// The codes of the spaced operators (set relations and comparisons).
std::span<const int32_t> formula_spaced_operator_codes();
