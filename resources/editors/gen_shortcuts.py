#!/usr/bin/env python3
"""Writes the built-in shortcut tables as C++ from the shortcut list.

Usage: gen_shortcuts.py SHORTCUTS.tsv OUT.cpp
Each line holds the table (reserved, formula, figure), the command id, its
name, the key code in hexadecimal, the Shift, Alt and Ctrl flags and the
category, separated by tabs; lines starting "#" are comments.
"""
import sys


def literal(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def main():
    src, dst = sys.argv[1], sys.argv[2]
    tables = {"reserved": [], "formula": [], "figure": []}
    with open(src, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            cols = line.split("\t")
            if len(cols) != 8 or cols[0] not in tables:
                sys.exit(f"{src}:{number}: not a shortcut line")
            table, command, name, key, shift, alt, ctrl, category = cols
            try:
                row = (int(command), name, int(key, 16), int(shift), int(alt), int(ctrl), int(category))
            except ValueError:
                sys.exit(f"{src}:{number}: not a shortcut line")
            if any(v not in (0, 1) for v in row[3:6]) or row[6] not in (0, 1, 2):
                sys.exit(f"{src}:{number}: flags are 0 or 1, categories 0 to 2")
            tables[table].append(row)
    for name in ("formula", "figure"):
        ids = [r[0] for r in tables[name]]
        if len(ids) != len(set(ids)):
            sys.exit(f"{src}: a command twice in the {name} table")
    with open(dst, "w", encoding="utf-8") as o:
        o.write("// Generated from resources/editors/shortcut_keys.tsv; do not edit.\n")
        o.write('#include "editors/formula/input/shortcut_table.h"\n\n')
        for name, rows in tables.items():
            o.write(f"static const zs_shortcut_row {name}_rows[] = {{\n")
            for r in rows:
                o.write(f"    {{{r[0]}, {literal(r[1])}, 0x{r[2]:02X}, {r[3]}, {r[4]}, {r[5]}, {r[6]}}},\n")
            o.write("};\n")
        o.write("\nstd::span<const zs_shortcut_row> zs_reserved_shortcuts() { return reserved_rows; }\n")
        o.write("std::span<const zs_shortcut_row> zs_formula_shortcuts() { return formula_rows; }\n")
        o.write("std::span<const zs_shortcut_row> zs_figure_shortcuts() { return figure_rows; }\n")


if __name__ == "__main__":
    main()
