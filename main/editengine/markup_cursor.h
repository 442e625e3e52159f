// A forward-moving scanner over one UTF-16 markup text (a worksheet
// document, one frame of it or a fragment): find the next element of a name
// or of any name, read its start tag and content, replace either or remove
// the element, and go on. It is a positional string scan, not an XML
// parser: nesting, quoting and comments are not tracked.
//
// Positions are indexes of UTF-16 units, ends inclusive, -1 for none.
#pragma once

#include <string>
#include <string_view>

struct MarkupCursorState {
    int resume = 0;
    int tag_begin = 0, tag_end = 0;
    int content_begin = 0, content_end = 0;
    int end_tag_begin = 0, end_tag_end = 0;
    std::u16string tag_name;
    std::u16string start_tag;  // text[tag_begin .. tag_end], empty when either is negative
};

class CMarkupCursor {
  public:
    CMarkupCursor() { Rewind(); }

    // The markup; a caller that holds UTF-16 text assigns it and rewinds.
    std::u16string text;

    // Clears the found positions, the modified flag and the tag name; the
    // search resumes behind an XML declaration of the worksheet document's
    // form when the text holds one, else at 0.
    void Rewind();
    // Takes a UTF-8 text (empty when it is not UTF-8) and rewinds.
    void SetText(std::string_view utf8);

    // The next element of that name from the resume position: 1 with its
    // start tag (through "/>" in empty-element mode) and its content, or 0.
    int FindElement(std::string_view name, int empty_mode, std::u16string& start_tag,
                    std::u16string& content);
    // The next element of any name; its name becomes the tag name. 1 or 0.
    int FindAnyElement(std::u16string& start_tag, std::u16string& content);
    // The next empty `font` element; boxed is 1 when it stands directly
    // behind "<kakomi>" or "<enc>".
    int FindFontTag(int& boxed, std::u16string& start_tag, std::u16string& content);

    // Replace the last found start tag or content, or remove the element;
    // the stored positions follow the change and the modified flag is set.
    void ReplaceStartTag(std::u16string_view tag);
    void ReplaceContent(std::u16string_view content);
    void RemoveElement();
    // Joins the next `p` element into the last found one: the old end tag,
    // anything between and the next start tag go. The out texts are the
    // first paragraph's start tag and former content.
    void JoinNextParagraph(std::u16string& start_tag, std::u16string& content);
    // Removes a CR LF directly before the resume position.
    void RemoveLineBreakBeforeResume();

    void GetState(MarkupCursorState& state) const;
    // The text with every tag removed; a "<" without a later ">" ends it.
    std::u16string& GetPlainText(std::u16string& out) const;

    // The search steps: the index of the next "<name" followed by a blank,
    // ">" or "/" (the resume position moves past near-matches), and the index
    // of the next tag of any name with its name and empty flag. -1 when none.
    int FindTagStart(std::u16string_view pattern);
    int FindAnyTagStart(std::u16string& name, int& empty);

    int Resume() const { return resume_; }
    int TagBegin() const { return tag_begin_; }
    int TagEnd() const { return tag_end_; }
    int ContentBegin() const { return content_begin_; }
    int ContentEnd() const { return content_end_; }
    int EndTagBegin() const { return end_tag_begin_; }
    int EndTagEnd() const { return end_tag_end_; }
    int Modified() const { return modified_; }
    const std::u16string& TagName() const { return tag_name_; }

  private:
    void set_found(int tag_begin, int tag_end, int content_begin, int content_end, int end_begin, int end_end,
                   int resume);
    void clear_found();
    // The element whose "<" is at begin: its start tag (through "/>" when
    // empty) and, for a start tag, its end tag and content.
    int take_element(int begin, int after_name, bool empty, bool any, std::u16string& start_tag,
                     std::u16string& content);

    int resume_ = 0;
    int tag_begin_ = 0, tag_end_ = 0;
    int content_begin_ = 0, content_end_ = 0;
    int end_tag_begin_ = 0, end_tag_end_ = 0;
    int modified_ = 0;
    std::u16string tag_name_;
};
