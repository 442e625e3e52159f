// `CCellEdit`, one cell of a worksheet table as the table model holds it:
// the cell's paragraph markup, the attributes of its `entry` start tag
// (borders, alignments, edge flags, merge flag, background colour,
// paddings), and its place in the horizontal and vertical merges of the
// table. A merge is a master and its covered cells: every covered cell
// points to its master and stands in the master's list, in column (row)
// order; a master has no master of its own. A merged rectangle has its
// top-left cell as the horizontal master of the rest of its first row, and
// each cell of that first row as the vertical master of the cells below it.
//
// Texts are UTF-16, as the table model reads the marked frame text. A cell
// that gets the default text takes the new-cell font the table commands
// left in the table-cell font record the model hands its cells.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The font of new and emptied cells (the table commands fill it from the
// formatting bar's boxes before they load a table).
struct table_cell_font {
    std::string name;         // UTF-8, empty when the box chose none
    std::string latin_name;   // UTF-8
    float size = 10.5f;       // points
    std::string colour;       // "%d,%d,%d"
};

// The default paragraph of a new or emptied cell in the font.
std::u16string MakeDefaultCellText(const table_cell_font& font);

// The line type names of the `frame` attribute: 0 "none", 1 "thin",
// 2 "thick", 3 "double", 4 "dotted", 6 "dashed"; any other code "thin".
std::u16string BorderLineName(int32_t code);
// "thin" 1, "thick" 2, "double" 3, "dotted" 4, "dashed" 6, "none" 0, any
// other name 1.
int32_t BorderLineCode(std::u16string_view name);

enum : int {
    BORDER_TOP = 0,
    BORDER_RIGHT = 1,
    BORDER_BOTTOM = 2,
    BORDER_LEFT = 3,
    BORDER_RISING = 4,   // lower left to upper right
    BORDER_FALLING = 5,  // upper left to lower right
    BORDER_THIRD = 6,    // carried by the markup only
    BORDER_COUNT = 7
};

class CCellEdit {
  public:
    explicit CCellEdit(const table_cell_font* font = nullptr) : font_(font) {}
    CCellEdit(const CCellEdit&) = delete;
    CCellEdit& operator=(const CCellEdit&) = delete;

    // A new cell with this cell's borders, extra value, alignments, edge
    // flags, merge flag, diagonal kind, background colour and paddings, and
    // this text passed through SetText; no lists, no masters. The caller
    // owns it.
    CCellEdit* Clone() const;

    // The text reduced to its leading paragraph format: the leading
    // "<para", "<font" and "<fsca" tags kept and the paragraph closed with
    // "<pend /></para>"; the default paragraph when nothing is kept. An
    // empty text reduces the cell's current text.
    void SetText(const std::u16string& text);
    // The text from the entry's first "<para" up to its "</entry>"; without
    // "<para" the reduction of the current text.
    void SetTextFromEntry(std::u16string_view entry);
    const std::u16string& GetText() const { return text; }
    // The default paragraph in the table-cell font.
    void SetDefaultText();
    // 1 when the text holds neither character content nor a figure,
    // formula or drawing object (the cell shows nothing), else 0.
    int FindObjectTags() const;

    // Reads an entry start tag; the start tag of the entry before it in the
    // row (or an empty text) says which sides its neighbour leaves open.
    void ReadEntryAttributes(const std::u16string& tag, const std::u16string& second);
    // The entry start tag of the cell at the 0-based column, followed by
    // its diagonal markers.
    std::u16string BuildEntryTag(int column) const;
    std::u16string GetBorderText() const;
    void SetBorderText(std::u16string_view text);
    // One border (BORDER_*) and, for the four sides, its edge flag; a
    // negative type changes nothing.
    void SetBorder(int side, int32_t type);
    void SetAlignFromText(std::u16string_view value);
    void SetVAlignFromText(std::u16string_view value);
    std::u16string GetAlignText() const;
    std::u16string GetVAlignText() const;
    void SetDiagonalFromText(std::u16string_view text);
    void SetPaddingFromText(std::u16string_view text, bool found);
    // "%.1fmm" of the four paddings joined by ","; negative ones become 0.
    std::u16string GetPaddingText();

    void EnsureCaretMarker();
    void WrapParagraphContent(std::u16string_view before, std::u16string_view after);
    // Removes every tag whose name begins with the text.
    void RemoveTags(std::u16string_view name);

    // --- Merges.
    CCellEdit* GetVerticalMaster() { return verticalMaster ? verticalMaster : this; }
    CCellEdit* GetHorizontalMaster() { return horizontalMaster ? horizontalMaster : this; }
    const CCellEdit* GetVerticalMaster() const { return verticalMaster ? verticalMaster : this; }
    const CCellEdit* GetHorizontalMaster() const { return horizontalMaster ? horizontalMaster : this; }
    int GetHorizontalCoveredCount() const { return int(GetHorizontalMaster()->horizontalList.size()); }
    int GetVerticalCoveredCount() const { return int(GetVerticalMaster()->verticalList.size()); }
    int GetHorizontalRootSpan() const;
    int IsVerticalSpanFilled() const;
    void IncrementSpan();
    void DecrementSpan();
    CCellEdit* CloneCoveredBelow();
    CCellEdit* CloneCoveredRight();
    void AddVerticallyCovered(CCellEdit* cell);
    void AddHorizontallyCovered(CCellEdit* cell);
    // The cell placed in this cell's merge directly before `before` (a
    // cell of the list; at the end when it is not listed).
    void AddHorizontallyCoveredBefore(CCellEdit* cell, CCellEdit* before);
    void AddVerticallyCoveredBefore(CCellEdit* cell, CCellEdit* before);
    int ReleaseVerticalMerge();
    int ReleaseHorizontalMerge();
    void SplitVerticalMerge();
    void SplitHorizontalMerge();

    // A covered cell of a merge writes no entry of its own.
    bool IsHorizontallyCovered() const { return horizontallyMerged && horizontalMaster; }
    bool IsVerticallyCovered() const { return verticallyMerged && verticalMaster; }
    bool IsHorizontalMaster() const { return horizontallyMerged && !horizontalMaster; }
    bool IsVerticalMaster() const { return verticallyMerged && !verticalMaster; }

    const table_cell_font* font() const { return font_; }

    std::vector<CCellEdit*> horizontalList;  // the cells this master covers to its right
    std::vector<CCellEdit*> verticalList;    // the cells this master covers below it
    int32_t secondCount = 0;
    int32_t spanCount = 0;  // a vertical master's row span (`morerows`)
    CCellEdit* verticalMaster = nullptr;
    CCellEdit* horizontalMaster = nullptr;
    int32_t verticallyMerged = 0;
    int32_t horizontallyMerged = 0;
    std::u16string text;
    std::u16string entryTag;
    int32_t borders[BORDER_COUNT] = {1, 1, 1, 1, 0, 0, 0};
    int32_t extraValue = 0;
    int32_t align = 2;   // 1 justify, 2 left, 3 right, 4 center
    int32_t valign = 4;  // 2 top, 3 bottom, 4 middle
    int32_t rowsepTop = 1, rowsep = 1, colsepLeft = 1, colsep = 1;
    int32_t mergeFlag = 0;
    int32_t diagonalKind = 0;  // 0 none, 1 diag-a, 2 diag-d, 3 diag-c
    std::u16string backgroundColour;
    double padding[4] = {0.0, 0.0, 0.0, 0.0};  // top, right, bottom, left (mm)

  private:
    const table_cell_font* font_ = nullptr;
};
