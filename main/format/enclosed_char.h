// Enclosed characters ("囲い文字の設定"): up to three half-width units of
// text drawn inside one of the shapes "○□●■". The command reads the
// selection (an existing enclosed character, plain characters, or the caret
// alone), marks the worksheet and prepares what the enclosed-character
// dialog edits (`TextBorderState::EditEnclosedChar`); every Apply builds the
// enclosure markup in the marked range with TinyXML and commits the
// worksheet through the editing commands' frame
// (`TextBorderState::ApplyEnclosedChar`). The dialog stays open and the next
// Apply edits the character it has just written.
//
// The markup: the enclosure's `font` (name "ＭＳ 明朝", its size, colour),
// its `fscale` (x the width in percent, y 100), the shape as text, then
// `enc` holding the text as runs, each a `font` (and for the two enclosure
// styles an `fscale`) followed by its characters. A run is the characters
// of one face: full-width characters and the half-width kana in
// "ＭＳ 明朝", the other half-width characters in "Kelda Roman".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Styles: 0 none (plain runs), 1 the frame takes the size (the text is
// base / 1.4), 2 the text takes the size (the frame is base x 1.4).
enum : int32_t { ENCLOSED_STYLE_NONE = 0, ENCLOSED_STYLE_FRAME_SIZE = 1, ENCLOSED_STYLE_CHAR_SIZE = 2 };
// Modes: what the marked range holds: 0 the caret only, 1 plain characters,
// 2 an enclosed character.
enum : int32_t { ENCLOSED_MODE_CARET = 0, ENCLOSED_MODE_PLAIN = 1, ENCLOSED_MODE_ENCLOSED = 2 };

inline constexpr std::u16string_view kEnclosureShapes = u"○□●■";
constexpr int32_t kEnclosedWidthMin = 33, kEnclosedWidthMax = 200;
constexpr int kEnclosedUnits = 3;

// What `CEncPropertyDlg` holds between its Applies.
struct EnclosedCharState {
    int32_t caret_flag = 0;  // the command already put <caret /> into the source
    std::u16string target;
    std::u16string start_shape = u"○", shape = u"○";
    int32_t start_style = ENCLOSED_STYLE_CHAR_SIZE, style = ENCLOSED_STYLE_CHAR_SIZE;
    int32_t width = 100;
    std::u16string source;          // the marked worksheet with <rep-s /> and <rep-e />
    std::u16string font_to_repeat;  // written again after the markup (modes 0 and 1)
    int32_t mode = ENCLOSED_MODE_CARET;
    int32_t colour = 0;  // red + green·256 + blue·65536
    float size = 10.5f;  // points
    std::u16string half_font = u"Kelda Roman", enclosure_font = u"ＭＳ 明朝";
    int32_t target_length = 0;
    int32_t not_applied = 1;
};

// The shape's position in "○□●■" (0 when it is none of them).
int enclosed_shape_position(std::u16string_view shape);
// The width box's value held to 33 … 200.
int32_t enclosed_width_clamp(int32_t width);
// `LimitToThreeHalfWidths`.
std::u16string LimitToThreeHalfWidths(std::u16string_view text);
// `IsInlineTag`: false for the block tags (p, fctext, frame, the breaks,
// para, the table's tags), true for any other tag text.
bool IsInlineTag(std::u16string_view tag);
// `HasStyleStartTag`: the text holds a bold, italic, superscript,
// subscript or underline start tag.
bool HasStyleStartTag(std::u16string_view text);
// `FormatEnclosureSize`: "%.1fpt" of the base for style 1, of base x 1.4
// for style 2, "0.0pt" otherwise.
std::string FormatEnclosureSize(int32_t style, float base);
// `FormatColor`: "%d,%d,%d".
std::string FormatColor(int32_t colour);

// The enclosure markup for the state's target, shape, style and width,
// built into the span of the source between `start` and `end` (the
// `rep` fragment of Apply steps 4 to 8): 0 with the replacement text, -1
// when the fragment cannot be parsed.
int BuildEnclosedMarkup(const EnclosedCharState& state, std::u16string_view fragment, std::u16string& out);

struct fcmini_ctx;
// `SelectionBlocksEnclosedCharacters`: 1 when the range from the lower to
// the higher end starts at a paragraph mark or an object, picture, box,
// table or cell, or mixes a character with nested content and other
// content; 0 otherwise (also for an unset end).
int SelectionBlocksEnclosedCharacters(const fcmini_ctx& ctx, int lower, int lower_side, int higher, int higher_side);

// `CEncPropertyDlg::MarkFrameUpdated`: the last frame start tag at or
// before the position carries update-flg="1" exactly once.
void MarkFrameUpdated(std::u16string& text, std::size_t position);
