#include "main/editengine/object_replace.h"

#include <cmath>
#include <new>

#include "main/editengine/edit_entry.h"
#include "main/editengine/insert_common.h"
#include "main/editengine/marked_text.h"
#include "main/editengine/marking.h"
#include "main/editengine/view_answers.h"
#include "main/editengine/wide_text.h"

namespace {

// Marks the document for a test or a query: 0, or -1 with the entry's text.
int mark_for_query(std::string_view internal, fcmini_edit_ctx& ctx, const edit_env& env, std::string& marked,
                   std::string& msg) {
    try {
        return mark_and_restore(&ctx, &env.segs, internal, marked, msg);
    } catch (const std::bad_alloc&) {
        msg = kEntryNoMemory;
        return -1;
    }
}

// The range of a marked document: 1 with the text between the markers, 0
// without a range end, -1 (out given the marked text) without a start.
int marked_range(std::string& marked, std::string& out, std::string_view& range) {
    remove_every(marked, kMarkCaret);
    const std::size_t s = find_at(marked, kMarkRepS);
    if (s == npos) {
        out = marked;
        return -1;
    }
    const std::size_t e = find_at(marked, kMarkRepE, s);
    if (e == npos) return 0;
    range = std::string_view(marked).substr(s + kMarkRepS.size(), e - s - kMarkRepS.size());
    return 1;
}

int range_holds(std::string_view internal, std::string& out, fcmini_edit_ctx& ctx, std::string& msg,
                const edit_env& env, std::string_view what) {
    std::string marked;
    if (mark_for_query(internal, ctx, env, marked, msg) != 0) return 0;
    std::string_view range;
    if (marked_range(marked, out, range) != 1) return 0;
    return holds(range, what) ? 1 : 0;
}

bool starts_element(std::string_view text, std::size_t at, std::string_view open) {
    if (!text_at(text, at, open)) return false;
    const std::size_t after = at + open.size();
    return after < text.size() && (text[after] == ' ' || text[after] == '>' || text[after] == '/');
}

// The start of the innermost element of the name that is still open at pos
// (a start tag before it whose end tag does not come before pos); npos.
std::size_t open_element_before(std::string_view text, std::size_t pos, std::string_view name) {
    const std::string open = "<" + std::string(name);
    const std::string close = "</" + std::string(name) + ">";
    int depth = 0;
    while (pos != npos && pos > 0) {
        std::size_t a = find_last_before(text, pos, open);
        while (a != npos && !starts_element(text, a, open))
            a = a > 0 ? find_last_before(text, a, open) : npos;
        const std::size_t b = find_last_before(text, pos, close);
        if (a == npos) return npos;
        if (b != npos && b > a) {
            ++depth;
            pos = b;
            continue;
        }
        if (depth == 0) return a;
        --depth;
        pos = a;
    }
    return npos;
}

std::string attribute_of(std::string_view tag, std::string_view name) {
    const std::string pattern = " " + std::string(name) + "=\"";
    const std::size_t at = tag.find(pattern);
    if (at == npos) return {};
    const std::size_t close = tag.find('"', at + pattern.size());
    if (close == npos) return {};
    return std::string(tag.substr(at + pattern.size(), close - at - pattern.size()));
}

std::string_view tag_from(std::string_view text, std::size_t at) {
    const std::size_t gt = find_at(text, ">", at);
    return gt == npos ? text.substr(at) : text.substr(at, gt + 1 - at);
}

// The number of cells of the row before the cell at `cell` (the cells of
// tables nested in them not counted).
int cells_before(std::string_view text, std::size_t row, std::size_t cell) {
    int count = 0;
    std::size_t pos = row;
    while (pos < cell) {
        const std::size_t a = find_at(text, "<entry", pos);
        if (a == npos || a >= cell) break;
        if (!starts_element(text, a, "<entry")) {
            pos = a + 1;
            continue;
        }
        ++count;
        // Past this cell's end, nested cells included.
        int depth = 1;
        std::size_t p = a + 1;
        while (depth > 0 && p < cell) {
            const std::size_t o = find_at(text, "<entry", p), c = find_at(text, "</entry>", p);
            if (c == npos) return count;
            if (o != npos && o < c && starts_element(text, o, "<entry")) {
                ++depth;
                p = o + 1;
            } else if (o != npos && o < c) {
                p = o + 1;
            } else {
                --depth;
                p = c + 8;
            }
        }
        pos = p;
    }
    return count;
}

int column_width_mm(std::string_view colspec) {
    const std::string width = attribute_of(colspec, "colwidth");
    if (width.find("pt") == std::string::npos) return 0;
    const int points = leading_int(std::string_view(width));
    return int(std::trunc(points / 2.84571));
}

}  // namespace

int range_column_width(std::string_view head) {
    const std::size_t cell = open_element_before(head, head.size(), "entry");
    if (cell == npos) return 0;
    const std::size_t group = open_element_before(head, cell, "tgroup");
    if (group == npos) return 0;
    const std::size_t row = open_element_before(head, cell, "row");
    // The column: the cell's colname, else its place in the row.
    const std::string name = attribute_of(tag_from(head, cell), "colname");
    const int place = row == npos ? 0 : cells_before(head, row, cell) + 1;
    std::size_t body = find_at(head, "<tbody", group);
    const std::size_t thead = find_at(head, "<thead", group);
    if (body == npos || (thead != npos && thead < body)) body = thead;
    const std::size_t end = body == npos ? cell : body;
    int n = 0;
    for (std::size_t at = find_at(head, "<colspec", group); at != npos && at < end;
         at = find_at(head, "<colspec", at + 1)) {
        const std::string_view spec = tag_from(head, at);
        ++n;
        const bool match = !name.empty() ? attribute_of(spec, "colname") == name || attribute_of(spec, "colnum") == name
                                         : attribute_of(spec, "colnum") == std::to_string(place) ||
                                               (attribute_of(spec, "colnum").empty() && n == place);
        if (match) return column_width_mm(spec);
    }
    return 0;
}

int fcmini_selection_has_figure(std::string_view internal, std::string& out, fcmini_edit_ctx& ctx,
                                std::string& msg, const edit_env& env) {
    return range_holds(internal, out, ctx, msg, env, "<figure src=\"");
}

int fcmini_selection_has_table(std::string_view internal, std::string& out, fcmini_edit_ctx& ctx,
                               std::string& msg, const edit_env& env) {
    return range_holds(internal, out, ctx, msg, env, "<table");
}

int fcmini_get_range_column_width(std::string_view internal, std::string& out, fcmini_edit_ctx& ctx,
                                  std::string& msg, const edit_env& env) {
    std::string marked;
    if (mark_for_query(internal, ctx, env, marked, msg) != 0) return 0;
    remove_every(marked, kMarkCaret);
    const std::size_t s = find_at(marked, kMarkRepS);
    if (s == npos) {
        out = marked;
        return 0;
    }
    return range_column_width(std::string_view(marked).substr(0, s));
}

int fcmini_update_text_object(const std::filesystem::path& mid, std::string_view internal, std::string& out,
                              fcmini_edit_ctx& ctx, const std::filesystem::path& fin, std::string& msg, int width,
                              int height, const edit_env& env) {
    if (object_element_name(ctx.object_kind).empty() || !is_part_id(ctx.text)) {
        msg = kObjectRefused;
        return 1;
    }
    return run_edit_entry(mid, internal, out, ctx, fin, msg, env,
                          [&](std::string& marked, std::string& text, std::size_t, fcmini_edit_ctx& c,
                              const edit_env& e, std::string& m) {
                              insert_split parts;
                              if (!split_for_insert(marked, parts)) {
                                  text = std::move(marked);
                                  return 0;
                              }
                              flag_insertion_frame(parts.head);
                              if (!e.answers) {
                                  m.clear();
                                  return -1;
                              }
                              const float x = object_caret_size(e);
                              std::string element = make_object_element(c.object_kind, c.text, width, height, x, x);
                              std::string result = parts.head + parts.sel + std::string(kMarkCaret) + parts.rest;
                              const std::string start =
                                  "<" + std::string(object_element_name(c.object_kind)) + " id=\"" + c.text + "\"";
                              const std::size_t old = find_at(result, start);
                              const std::size_t gt = old == npos ? npos : find_at(result, ">", old);
                              if (gt != npos && result[gt - 1] == '/') {
                                  const std::string_view tag = std::string_view(result).substr(old, gt + 1 - old);
                                  const std::string before = attribute_of(tag, "cr-size");
                                  if (!before.empty())
                                      element = make_object_element(c.object_kind, c.text, width, height, x,
                                                                    float(leading_double(to_wide(before))));
                                  result.replace(old, gt + 1 - old, element);
                              } else {
                                  result = parts.head + element + std::string(kMarkCaret) + parts.sel + parts.rest;
                              }
                              remove_every(result, kMarkPend);
                              text = std::move(result);
                              return 0;
                          });
}
