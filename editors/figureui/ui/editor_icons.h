// The editors' icons by resource id, drawn at build time from
// resources/editors/icons.tsv (the cut, copy and paste marks of the edit
// bar among them).
#pragma once

#include <QCursor>
#include <QIcon>
#include <cstddef>

struct zv_icon_entry {
    int id;
    const unsigned char* png;
    size_t size;
};
extern const zv_icon_entry zv_icon_table[];
extern const int zv_icon_table_size;

// The icon of an id at 32 by 32; a null icon for an id without one.
QIcon zv_load_icon(int id);
// A further table a program adds (the figure editor's palette icons),
// looked up after the editors' own; adding a table again changes nothing.
void zv_add_icon_table(const zv_icon_entry* table, int size);

// The program's own cursors by resource id (32 by 32, the hot spot in the
// middle), from the tables a program adds; the arrow for an id without one.
void zv_add_cursor_table(const zv_icon_entry* table, int size);
QCursor zv_load_cursor(int id);
