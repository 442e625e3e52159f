// The editors' string table: the text of a string id, as the programs show
// it. A command's string is "prompt\ntool tip": the status bar shows the
// text before the first line break, a tool tip the text after it. The
// table is generated at build time from resources/messages/editor_strings.tsv.
#pragma once

#include <string>
#include <string_view>

struct zv_string_entry {
    int id;
    const char* text;
};
// Sorted by id.
extern const zv_string_entry zv_string_table[];
extern const int zv_string_table_size;

// The text of an id (UTF-8), empty when there is none. A program's own
// table, when one is installed, is looked up first: the figure editor's ids
// of its tools' guidance stand for other texts in the formula control.
std::string_view zv_string(int id);
// Installs a program's table (sorted by id; none: only the editors').
void zv_set_program_strings(const zv_string_entry* table, int size);
// The text before its first line break (all of it when it has none).
std::string zv_string_prompt(int id);

// The idle prompt of the status bar ("ﾚﾃﾞｨ").
constexpr int kZvIdlePrompt = 57345;
// The control's title ("Zentrel").
constexpr int kZvControlTitle = 57344;
