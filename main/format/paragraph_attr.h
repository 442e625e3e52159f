// `CParagraphAttr`, the working copy of the paragraph attributes of a marked
// piece of worksheet text (the document, or a table cell's paragraphs, with
// <rep-s /> and <rep-e /> around the range): it finds the paragraph that
// holds the range start, reads its attributes into numbers a dialog or a
// step command can use, and writes new values into the start tag of every
// paragraph of the range. It edits the tags as text and never parses the
// document as XML; it composes and stores nothing.
//
// Paragraph spacing is kept in the document in points and shown in lines of
// the frame's line height: the line gap of its frame kind (question or
// answer) plus the base text size, as the last composition recorded them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct fcmini_ctx;
struct varno_style;

// The managed attributes, in the order of the value texts.
enum : int {
    PA_ID = 0,
    PA_ANCHORED_FIG,
    PA_SPACE_BEFORE,
    PA_SPACE_AFTER,
    PA_TEXT_ALIGN,
    PA_INDENT,
    PA_INDENT2,
    PA_MARGIN_LEFT,
    PA_GYOKAN,
    PA_CBREAK,
    PA_TEXT_VALIGN,
    PA_COUNT
};

// The attribute name of a managed attribute.
std::u16string_view paragraph_attribute_name(int which);

// What the record reads of the composition and the print style: the three
// line values of the last composition (points) and the frame line gaps of
// the document's print style; and whether the view edits an answer sheet.
struct paragraph_context {
    float question_line_gap = 0.0f, answer_line_gap = 0.0f, base_text_size = 0.0f;
    float question_style_gap = 0.0f, answer_style_gap = 0.0f;
    int32_t answer_sheet_mode = 0;
};
// The context of a composition and a print style (null: gaps 0).
paragraph_context paragraph_context_of(const fcmini_ctx& ctx, const varno_style* style, int32_t answer_sheet_mode);

// One paragraph of the range: the eleven texts by the managed attributes.
struct _TParagraph {
    std::array<std::u16string, PA_COUNT> values;
};

// 1 "justify", 2 "left", 3 "right", 4 "center"; other codes an empty text.
std::u16string ParagraphAlignName(int32_t code);
// Without regard to case: "left" 2, "right" 3, "center" 4, "justify" 1, else 0.
int32_t ParagraphAlignCode(std::u16string_view name);
// Frames "kotae", "zenkaito" and "kaito" are answer frames; every other type
// (the empty one too) a question frame.
bool is_answer_frame_type(std::u16string_view type);
// The frame kind's line gap plus the base text size, in points; 15.5 when
// the two add up to 0.
double FrameLineHeight(std::u16string_view frame_type, const paragraph_context& pc);
// The frame kind's line gap of the print style, in points.
double FrameLineGap(std::u16string_view frame_type, const paragraph_context& pc);
// "%0.2fpt" of the lines times the frame's line height; empty for an empty
// lines text.
std::u16string LinesToPoints(std::u16string_view lines, std::u16string_view frame_type, const paragraph_context& pc);
// Points as lines of the line height, cut towards zero to a hundredth; a
// quotient within floating error of a hundredth counts as that hundredth.
double PointsToLines(double points, double line_height);
// Moves the common part of indent and indent2 into margin-left ("%0.2f").
void NormalizeParagraphIndents(_TParagraph& p);
// The decimal number at the start of a value ("1.50em" 1.5); 0 when none.
double leading_number(std::u16string_view value);
// "%0.2f" of a value, locale-independent.
std::u16string format_hundredths(double value);

class CParagraphAttr {
  public:
    CParagraphAttr();

    void Reset();
    void ParseSelection(const std::u16string& marked);
    void ParseSelectionUtf8(std::string_view marked);
    // Locates the range start's paragraph and frame (part of parsing).
    void LocateParagraph();
    // 0, or -1 without a paragraph start before the range (list untouched).
    int BuildParagraphList();
    // The index of the range start paragraph's "<", or -1.
    int FindParagraphStart() const;

    double GetIndent();
    double GetIndent2();
    double GetMarginLeft();
    double GetSpaceBefore();
    double GetSpaceAfter();
    int32_t GetAlignment();
    int32_t GetVerticalAlignment();
    double GetLineGap() const;

    void SetAlignment(int32_t code);

    // --- The table cells' variants: a cell's paragraphs carry their
    // spacing as plain numbers.
    // `SplitParagraphs`: the range's paragraphs, each with its attribute
    // texts (BuildParagraphList).
    int SplitParagraphs() { return BuildParagraphList(); }
    // `ParagraphAlignCode` of the first paragraph's `text-align`; 0 without
    // one.
    int32_t GetTextAlignCode() const;
    void SetTextAlignCode(int32_t code) { SetAlignment(code); }
    // The number of the range start paragraph's `space-before` or
    // `space-after`; 0 when absent.
    double GetCellSpaceBefore() const;
    double GetCellSpaceAfter() const;
    // 0, or -1 (text unchanged) without a paragraph start, or in
    // per-paragraph mode with a list shorter than the edited paragraphs.
    int ApplyToSelection();
    // The text to store: with moveCaret one <caret /> where <rep-s /> stood;
    // the range markers and paragraph-end markers removed.
    std::u16string GetResultText(bool moveCaret) const;

    // Writes a managed attribute to the front of the tag (an empty value
    // moves an existing attribute there); other names leave the tag alone.
    void SetAttribute(std::u16string_view name, const std::u16string& value, std::u16string& tag) const;

    paragraph_context context;

    std::u16string managedList;
    std::u16string paragraphTag;
    std::u16string elementName;
    std::u16string frameType;
    std::array<std::u16string, PA_COUNT> valueText;
    double spaceBefore = 0.0, spaceAfter = 0.0;
    int32_t alignment = 1;
    double indent = 0.0, indent2 = 0.0, marginLeft = 0.0;
    int32_t verticalAlignment = 0;
    std::u16string text;
    std::vector<_TParagraph> paragraphs;
    int32_t perParagraph = 0;
    // 1: ApplyToSelection writes the spacing texts as they stand (a table
    // cell's paragraphs), not as lines of the frame's line height.
    int32_t cellValues = 0;

  private:
    bool read_attribute(std::u16string_view name, std::u16string& value) const;
    int frame_start(int start) const;
    bool is_paragraph_piece(std::u16string_view text, std::size_t at, std::size_t piece_end) const;
};
