// Inserting a table: a complete table element from a fixed template (its
// columns of equal width, one paragraph with a font element in every cell)
// written at the insertion point or in place of the selected range, the
// paragraph around it closed before it and reopened behind it as the frame
// and the selection require; the caret stands directly behind the table.
#pragma once

#include <string>
#include <string_view>

#include "main/editengine/edit_context.h"

// The largest table the command builds.
constexpr int kTableColumnLimit = 30;
constexpr int kTableRowLimit = 20;

// The table element of the template: columns and rows held to 1 up to the
// limits, each column column_width points wide, the cells' font named
// cell_font (characters that would end the attribute dropped), aligned by
// the view's paragraph alignment; <caret /> behind it.
std::string make_table_template(int columns, int rows, float column_width, std::string_view cell_font,
                                int32_t text_align);

// The entry (no dumps): marking, the range end over a whole table
// (range_at_table), the range end over a border box it starts with, the
// body. 0, or 1 with a message (none when the view could not answer). With
// markers_reversed set on return the command stores nothing.
int fcmini_update_text_table(std::string_view cell_font, fcmini_edit_ctx& ctx, std::string& out,
                             std::string_view internal, std::string& msg, float column_width, const edit_env& env);
