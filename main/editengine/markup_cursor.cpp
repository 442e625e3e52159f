/*
 * Walks a markup text held in memory and edits it in place, one element at a time. A search starts
 * at resume_, records where the start tag, content and end tag lie, and moves resume_ behind the
 * element; the editing methods then work on those recorded positions and shift them with the text.
 * Positions are indices of char16_t units with inclusive ends, and -1 stands for a part that is
 * absent. So a search has to succeed before an edit, and an edit sets modified_, which Rewind
 * clears.
 */
#include "main/editengine/markup_cursor.h"

#include <algorithm>

#include "main/editengine/wide_text.h"

namespace {

constexpr std::u16string_view kDeclaration = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// A name has to be followed by one of these, so that a search for "<p" does not stop at "<pend
// />".
bool ends_name(char16_t c) {
    return c == u' ' || c == u'>' || c == u'/';
}

}  // namespace

void CMarkupCursor::Rewind() {
    tag_begin_ = tag_end_ = content_begin_ = content_end_ = end_tag_begin_ = end_tag_end_ = 0;
    modified_ = 0;
    tag_name_.clear();
    // The search starts behind the declaration, whose own "<" would otherwise be found as a tag.
    // The offset is the declaration's length, which presupposes that it stands at the front of the
    // text.
    resume_ = text.find(kDeclaration) != std::u16string::npos ? static_cast<int>(kDeclaration.size()) : 0;
}

void CMarkupCursor::SetText(std::string_view utf8) {
    text = to_wide(utf8);
    Rewind();
}

void CMarkupCursor::set_found(int tag_begin, int tag_end, int content_begin, int content_end, int end_begin,
                              int end_end, int resume) {
    tag_begin_ = tag_begin;
    tag_end_ = tag_end;
    content_begin_ = content_begin;
    content_end_ = content_end;
    end_tag_begin_ = end_begin;
    end_tag_end_ = end_end;
    resume_ = resume;
}

void CMarkupCursor::clear_found() {
    tag_begin_ = tag_end_ = content_begin_ = content_end_ = end_tag_begin_ = end_tag_end_ = -1;
}

// Completes a search once the tag's start is known. On 0 the recorded positions and resume_ are
// left as they were, though the callers have already changed tag_name_.
int CMarkupCursor::take_element(int begin, int after_name, bool empty, bool any, std::u16string& start_tag,
                                std::u16string& content) {
    if (empty) {
        int m = wfind(text, u"/>", after_name);
        if (m < 0) return 0;
        // m is the slash, so the tag ends at m + 1: "<tab />" at 0 gives m 5, tag 0 to 6 and
        // resume 7.
        set_found(begin, m + 1, -1, -1, -1, -1, m + 2);
        start_tag = text.substr(begin, m + 2 - begin);
        content.clear();
        return 1;
    }
    int g = wfind(text, u'>', after_name);
    if (g < 0) return 0;
    const std::u16string close = u"</" + tag_name_ + u">";
    // The first matching end tag closes the element; nesting of the same name is not counted. For
    // "<p>ab</p>" at 0 the content is 3 to 4, the end tag 5 to 8 and resume 9, so the next search
    // passes over whatever lies inside.
    int f = wfind(text, close, g + 1);
    if (f < 0) return 0;
    const int end_end = f + static_cast<int>(close.size()) - 1;
    start_tag = text.substr(begin, g + 1 - begin);
    content = text.substr(g + 1, f - g - 1);
    // A search by name reports an element without content as having none;
    // a search for any element gives its (empty) content positions.
    if (any || !content.empty())
        set_found(begin, g, g + 1, f - 1, f, end_end, end_end + 1);
    else
        set_found(begin, g, -1, -1, f, end_end, end_end + 1);
    return 1;
}

int CMarkupCursor::FindTagStart(std::u16string_view pattern) {
    const int length = static_cast<int>(text.size());
    if (resume_ < 0 || resume_ > length) return -1;
    for (;;) {
        int hit = wfind(text, pattern, resume_);
        if (hit < 0) return -1;
        int behind = hit + static_cast<int>(pattern.size());
        if (behind < length && ends_name(text[behind])) return hit;
        // Rejected hits move resume_ for good, even when the search ends without a match.
        resume_ = behind;
    }
}

int CMarkupCursor::FindElement(std::string_view name, int empty_mode, std::u16string& start_tag,
                               std::u16string& content) {
    tag_name_ = to_wide(name);
    const std::u16string open = u"<" + tag_name_;
    int b = FindTagStart(open);
    if (b < 0) {
        start_tag.clear();
        return 0;
    }
    return take_element(b, b + static_cast<int>(open.size()), empty_mode != 0, false, start_tag, content);
}

int CMarkupCursor::FindAnyTagStart(std::u16string& name, int& empty) {
    const int length = static_cast<int>(text.size());
    if (resume_ < 0 || resume_ > length) return -1;
    int l = wfind(text, u'<', resume_);
    if (l < 0) return -1;
    bool named = false;
    for (int i = l + 1; i < length; ++i) {
        char16_t c = text[i];
        if (!ends_name(c)) continue;
        if (!named) {
            name = text.substr(l + 1, i - l - 1);
            named = true;
        }
        if (c == u'>' || c == u'/') {
            // The first ">" or "/" decides the kind: "<p>" gives 0, "<tab />" gives 1.
            empty = c == u'/' ? 1 : 0;
            return l;
        }
    }
    return -1;
}

int CMarkupCursor::FindAnyElement(std::u16string& start_tag, std::u16string& content) {
    std::u16string name;
    int empty = 0;
    int l = FindAnyTagStart(name, empty);
    tag_name_ = name;
    if (l < 0) {
        start_tag.clear();
        return 0;
    }
    return take_element(l, l + 1 + static_cast<int>(name.size()), empty != 0, true, start_tag, content);
}

int CMarkupCursor::FindFontTag(int& boxed, std::u16string& start_tag, std::u16string& content) {
    if (!FindElement("font", 1, start_tag, content)) return 0;
    const int b = tag_begin_;
    std::u16string_view t(text);
    // Only a box tag directly in front of the font tag counts; a single character between them
    // gives 0. The length checks keep substr from a start before the text.
    boxed =
        (b >= 8 && t.substr(b - 8, 8) == u"<kakomi>") || (b >= 5 && t.substr(b - 5, 5) == u"<enc>") ? 1 : 0;
    return 1;
}

void CMarkupCursor::ReplaceStartTag(std::u16string_view tag) {
    if (tag_begin_ < 0 || tag_end_ < 0 || tag_end_ >= static_cast<int>(text.size()) || tag_end_ < tag_begin_)
        return;
    // d is how much the tag shrinks, negative when it grows. Everything behind the tag moves by
    // it: "<p>" replaced by five characters gives d = -2, and tag_end_ goes from 2 to 4. Parts at
    // -1 must stay -1, hence the tests below.
    const int d = (tag_end_ - tag_begin_ + 1) - static_cast<int>(tag.size());
    text.replace(tag_begin_, tag_end_ - tag_begin_ + 1, tag);
    resume_ -= d;
    tag_end_ = tag_begin_ + static_cast<int>(tag.size()) - 1;
    if (content_begin_ >= 0 && content_end_ >= 0) {
        content_begin_ -= d;
        content_end_ -= d;
    }
    if (end_tag_begin_ >= 0 && end_tag_end_ >= 0) {
        end_tag_begin_ -= d;
        end_tag_end_ -= d;
    }
    modified_ = 1;
}

void CMarkupCursor::ReplaceContent(std::u16string_view content) {
    const int n = static_cast<int>(content.size());
    if (content_begin_ >= 0 && content_end_ >= 0) {
        // Empty content has its end one before its begin and passes here, giving an old length of
        // 0.
        if (content_begin_ > static_cast<int>(text.size()) || content_end_ + 1 < content_begin_) return;
        const int old_length =
            std::min(content_end_ - content_begin_ + 1, static_cast<int>(text.size()) - content_begin_);
        const int d = old_length - n;
        text.replace(content_begin_, old_length, content);
        // This equals begin + n - 1: content 3 to 4 replaced by three characters ends at 5, and by
        // none at 2.
        content_end_ = content_begin_ + old_length - 1 - d;
        resume_ -= d;
        if (end_tag_begin_ >= 0 && end_tag_end_ >= 0) {
            end_tag_begin_ -= d;
            end_tag_end_ -= d;
        }
    } else {
        if (tag_end_ < 0 || tag_end_ >= static_cast<int>(text.size())) return;
        // Without content positions the text goes directly behind the start tag, which then has
        // content positions of its own.
        text.insert(tag_end_ + 1, content);
        resume_ += n;
        content_begin_ = tag_end_ + 1;
        content_end_ = tag_end_ + n;
        if (end_tag_begin_ >= 0 && end_tag_end_ >= 0) {
            end_tag_begin_ += n;
            end_tag_end_ += n;
        }
    }
    modified_ = 1;
}

void CMarkupCursor::RemoveElement() {
    if (tag_begin_ < 0 || tag_end_ < 0) return;
    const int length = static_cast<int>(text.size());
    int last;
    // An element without an end tag has -1 here, so the removal falls back to the end of its only
    // tag.
    if (tag_begin_ < end_tag_end_)
        last = end_tag_end_;
    else if (tag_begin_ < tag_end_)
        last = tag_end_;
    else
        return;
    if (tag_begin_ >= length) return;
    if (last >= length) last = length - 1;
    text.erase(tag_begin_, last - tag_begin_ + 1);
    // What followed the element now stands at its start, so the next search misses nothing.
    // Clearing the positions keeps a second edit from touching that text.
    resume_ = tag_begin_;
    clear_found();
    modified_ = 1;
}

void CMarkupCursor::JoinNextParagraph(std::u16string& start_tag, std::u16string& content) {
    // The search for the next paragraph overwrites the cursor, so the state is kept to be put back
    // when there is nothing to join.
    const MarkupCursorState kept{resume_,        tag_begin_,   tag_end_,
                                 content_begin_, content_end_, end_tag_begin_,
                                 end_tag_end_,   tag_name_,    {}};
    std::u16string next_tag, next_content;
    if (kept.end_tag_begin < 0 || !FindElement("p", 0, next_tag, next_content) ||
        tag_end_ < kept.end_tag_begin) {
        set_found(kept.tag_begin, kept.tag_end, kept.content_begin, kept.content_end, kept.end_tag_begin,
                  kept.end_tag_end, kept.resume);
        tag_name_ = kept.tag_name;
        return;
    }
    // Everything from this paragraph's end tag through the next start tag goes, including text
    // between them. In "<p>ab</p><p>cd</p>" that is 5 to 11, seven units, leaving "<p>abcd</p>"
    // with the end tag at 7 to 10 and resume 11. The content positions still cover "ab" alone.
    const int removed = tag_end_ - kept.end_tag_begin + 1;
    text.erase(kept.end_tag_begin, removed);
    set_found(kept.tag_begin, kept.tag_end, kept.content_begin, kept.content_end, end_tag_begin_ - removed,
              end_tag_end_ - removed, resume_ - removed);
    start_tag = text.substr(kept.tag_begin, kept.tag_end - kept.tag_begin + 1);
    if (kept.content_begin >= 0 && kept.content_end >= kept.content_begin)
        content = text.substr(kept.content_begin, kept.content_end - kept.content_begin + 1);
    else
        content.clear();
    modified_ = 1;
}

void CMarkupCursor::RemoveLineBreakBeforeResume() {
    // Two units have to stand before resume_ for the look back.
    if (resume_ <= 1 || resume_ > static_cast<int>(text.size())) return;
    if (text[resume_ - 2] != u'\r' || text[resume_ - 1] != u'\n') return;
    text.erase(resume_ - 2, 2);
    resume_ -= 2;
    clear_found();
    modified_ = 1;
}

void CMarkupCursor::GetState(MarkupCursorState& state) const {
    state.resume = resume_;
    state.tag_begin = tag_begin_;
    state.tag_end = tag_end_;
    state.content_begin = content_begin_;
    state.content_end = content_end_;
    state.end_tag_begin = end_tag_begin_;
    state.end_tag_end = end_tag_end_;
    state.tag_name = tag_name_;
    if (tag_begin_ >= 0 && tag_end_ >= tag_begin_ && tag_end_ < static_cast<int>(text.size()))
        state.start_tag = text.substr(tag_begin_, tag_end_ - tag_begin_ + 1);
    else
        state.start_tag.clear();
}

// Drops everything from "<" to the next ">" and leaves escapes such as "&lt;" as they are. A "<"
// that is never closed ends the output there. The cursor does not move.
std::u16string& CMarkupCursor::GetPlainText(std::u16string& out) const {
    out.clear();
    std::size_t pos = 0;
    for (;;) {
        std::size_t lt = text.find(u'<', pos);
        if (lt == std::u16string::npos) {
            out.append(text, pos);
            break;
        }
        out.append(text, pos, lt - pos);
        std::size_t gt = text.find(u'>', lt + 1);
        if (gt == std::u16string::npos) break;
        pos = gt + 1;
    }
    return out;
}
