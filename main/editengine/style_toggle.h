// Style-run toggling: bold, italic, superscript, subscript and the underline
// kinds applied to or removed from the marked range, over the three pieces
// of the marked document (before the range, the range, behind it) that the
// formatting body cut. A style is a run between an empty start marker and an
// empty end marker; the rewrite moves, adds and deletes markers of the
// requested pair only, never the text, and writes one <caret />.
//
// The rules, the same for every pair (an underline start marker names its
// kind, and any underline start marker opens the pair):
//   apply   the range loses the pair's markers and is styled whole, paragraph
//           by paragraph; a run open at its start goes on (one of another
//           underline kind is closed first), a run open at its end is closed
//           at the range end and reopened behind the caret in its own kind
//           (or goes on, in the same kind); an empty run at the very end of
//           the text before the range goes;
//   remove  the range loses the pair's markers; a run open at its start is
//           closed at the range start (its start marker goes when only tags
//           stand between it and the range), a run open at its end is
//           reopened behind the caret in its own kind (its end marker goes
//           when only tags stand before it).
// A run never crosses a paragraph end, and runs of one pair never nest.
//
// Texts are UTF-8; positions are byte offsets.
#pragma once

#include <string>
#include <string_view>

// One style pair: the start marker to write, the end marker, and the name
// every start marker of the pair begins with ("<ul-s" for all underline
// kinds and the bare "<ul-s />" of older title frames).
struct style_pair {
    std::string start, end;
    std::string name;
};
style_pair make_style_pair(std::string_view start, std::string_view end);

// Where the caret goes: behind the range's new text, or, with behind_tab
// (a selection end stands right after a number or source run) behind the
// first <tab /> of the text after the range when that tab lies in the
// paragraph the range ends in.
struct caret_rule {
    bool behind_tab = false;
};

// The start marker of the run of the pair that is open at the end of the
// text, or empty.
std::string open_style_marker(std::string_view text, const style_pair& pair);
// The text without any marker of the pair.
std::string strip_style_markers(std::string_view text, const style_pair& pair);
// 1 when the part is empty or nothing but tags.
bool tags_only(std::string_view part);

// The toggle over the three pieces (rewritten in place): the new document,
// before + range + after with its caret, in result. apply 1 applies, 0
// removes. Select All (select_all 1) goes to style_tag_filter_selectAll.
// 0, or -1 with "Insufficient memory to process(upd_TextStyle)".
int upd_TextStyle(std::string_view start, std::string& after, std::string& result, std::string& before,
                  std::string& range, std::string_view end, std::string& msg, int apply, int select_all,
                  const caret_rule& caret = {});

// The same over a Select All range (the whole text of the blocks): 0, or -1
// with "Insufficient memory to process(style_tag_filter_selectAll)" and the
// result untouched, so that the command keeps its document.
int style_tag_filter_selectAll(std::string& result, std::string& before, std::string& range, std::string& after,
                               std::string_view start, std::string_view end, std::string& msg, int apply);

// The edges of a range whose markers of the pair go: `prefix` closes the
// run open at the range start (or its start marker is cut from before when
// only tags follow it), `reopen` reopens the run open at the range end in
// its own kind behind the caret (or its end marker is cut from after when
// only tags precede it).
struct run_edges {
    std::string prefix, reopen;
};
run_edges cut_run_edges(std::string& before, std::string_view range, std::string& after, const style_pair& pair);

// before + body + caret + reopen + after into result, the caret moved by the
// caret rule.
void assemble_toggle(std::string_view before, std::string_view body, std::string_view reopen,
                     std::string_view after, const caret_rule& caret, std::string& result);

// The toggle itself for any pair, over pieces rewritten in place.
void apply_style_run(std::string& before, std::string_view range, std::string& after, const style_pair& pair,
                     const caret_rule& caret, std::string& result);
void remove_style_run(std::string& before, std::string_view range, std::string& after, const style_pair& pair,
                      const caret_rule& caret, std::string& result);
