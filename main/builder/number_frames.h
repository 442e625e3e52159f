// A large problem's number put into a single frame, for the block commands
// that build frames of a problem from its stored or generated texts (the
// merge of large problems, the copied block): the frame of a small problem
// turned into its large problem's frame that holds nothing but the number
// mark, and a number paragraph put in front of a frame's content. Both take
// one `frame` element (UTF-16, as the problem entries hold it) and give it
// back printed on one line; the number is the large problem's displayed
// number in its print (the print's numbering restarted where its head
// says so) in the print style's large-problem number style.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class TiXmlElement;

struct builder_env;
struct mondai_array;
struct Mondai;
struct varno_style;

struct number_frame_env {
    builder_env& env;
    const varno_style& style;
    mondai_array& problems;
};

// `MakeNumberOnlyFrame`: the frame without `seq`, holding one paragraph
// with the attributes of its last paragraph (or a hanging one of 2em when
// its last child is no paragraph) and the number mark of position 1 in it.
std::u16string MakeNumberOnlyFrame(number_frame_env& e, Mondai& entry, std::u16string_view frame);

// `InsertNumberParagraph`: a new first paragraph (margin-left 2em, indent
// -2.0em) holding the number mark of position k, the frame's attributes and
// content kept; a frame without content comes back unchanged.
std::u16string InsertNumberParagraph(number_frame_env& e, Mondai& entry, std::u16string_view frame, int32_t k);

// The pass the frame rewrites share: "<fctext>" + frame + "</fctext>"
// parsed with TinyXML (the blanks behind empty elements protected first
// when protect is set), change applied to the first child when it is a
// `frame` element (false: the frame is left out, the result empty), the
// whole printed on one line and the part inside the root given back (each
// "<w />" one blank again when protected). A text of several frames passes
// its later frames through as they are.
std::u16string RewriteFrameText(std::u16string_view frame, bool protect,
                                const std::function<bool(TiXmlElement& frame)>& change);
