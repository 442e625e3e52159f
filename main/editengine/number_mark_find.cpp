/*
 * Walks the markup elements from the start of a text and gives up at the first that does not fit
 * the shape. Each recogniser notes where its first element begins and takes the end from mark_end
 * at its last font element. start and end are written on success only, so a caller can try the
 * shapes in turn with the same variables.
 */
#include "main/editengine/number_mark_find.h"

#include <string>

#include "main/editengine/markup_cursor.h"
#include "main/editengine/wide_text.h"

namespace {

struct element_walk {
    CMarkupCursor cursor;
    std::u16string tag, content;

    explicit element_walk(std::u16string_view text) {
        cursor.text = text;
        cursor.Rewind();
    }
    bool next() { return cursor.FindAnyElement(tag, content) == 1; }
    bool next_named(std::u16string_view name) { return next() && cursor.TagName() == name; }
};

// The last index of the mark whose last font element starts at font_start.
int mark_end(std::u16string_view text, int font_start) {
    // Starting one past font_start skips the font tag's own "<". In "<font ... />）*<tab />" the
    // mark so ends on the "*"; with no later tag it runs to the last character.
    int lt = wfind(text, u'<', font_start + 1);
    return lt >= 0 ? lt - 1 : static_cast<int>(text.size()) - 1;
}

}  // namespace

int find_bracket_number_mark(std::u16string_view text, int& start, int& end) {
    element_walk walk(text);
    int first = -1;
    for (int i = 0; i < 3; ++i) {
        if (!walk.next_named(u"font") || walk.tag.rfind(u"<font size=", 0) != 0) return 0;
        if (i == 0) first = walk.cursor.TagBegin();
    }
    start = first;
    end = mark_end(text, walk.cursor.TagBegin());
    return 1;
}

int find_boxed_number_mark(std::u16string_view text, int& start, int& end) {
    element_walk walk(text);
    if (!walk.next_named(u"kakomi") || wfind(walk.tag, u"frame=\"double\"") < 0) return 0;
    const int first = walk.cursor.TagBegin();
    element_walk box(walk.content);
    if (!box.next()) return 0;
    element_walk inner(box.content);
    // The element inside the box may hold bare text or one font element; another tag name or a
    // second element rejects the mark.
    if (inner.next() && (inner.cursor.TagName() != u"font" || inner.next())) return 0;
    if (!walk.next_named(u"font")) return 0;
    start = first;
    end = mark_end(text, walk.cursor.TagBegin());
    return 1;
}

int find_enclosed_number_mark(std::u16string_view text, int& start, int& end) {
    element_walk walk(text);
    if (!walk.next_named(u"font")) return 0;
    const int first = walk.cursor.TagBegin();
    if (!walk.next_named(u"enc")) return 0;
    element_walk enc(walk.content);
    // The font has to open the enc content at index 0, so a character before it rejects the mark.
    if (!enc.next_named(u"font") || enc.cursor.TagBegin() != 0) return 0;
    if (!walk.next_named(u"font")) return 0;
    start = first;
    end = mark_end(text, walk.cursor.TagBegin());
    return 1;
}
