#!/usr/bin/env python3
"""Writes the program's message table as C++ from the message list.

Usage: gen_messages.py MESSAGES.tsv OUT.cpp
       gen_messages.py --strings STRINGS.tsv OUT.cpp [TABLE HEADER]
Each line of the main program's list holds the four-digit number, a tab and
the text as the program shows it. With --strings the list is the editors'
string table: the string id, a tab and the text ("prompt\\ntool tip" for a
command); TABLE and HEADER name another program's table of the same shape
(TABLE and TABLE_size, declared in HEADER). "\\n" in a text is a line break; lines starting "#" are comments.
"""
import sys


def literal(text):
    out = []
    for ch in text:
        if ch == '"':
            out.append('\\"')
        elif ch == '\\':
            out.append('\\')  # the list's escapes ("\n") are C escapes too
        else:
            out.append(ch)
    return '"' + "".join(out) + '"'


def read_rows(src, check):
    rows = []
    with open(src, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            code, sep, text = line.partition("\t")
            if not sep or not code.isdigit() or not check(code, text):
                sys.exit(f"{src}:{number}: not a table line")
            rows.append((int(code), text))
    rows.sort()
    for a, b in zip(rows, rows[1:]):
        if a[0] == b[0]:
            sys.exit(f"{src}: id {a[0]} twice")
    return rows


def write_strings(src, dst, table="zv_string_table", header="editors/tools/core/editor_strings.h"):
    rows = read_rows(src, lambda code, text: True)
    name = src.replace("\\", "/").rsplit("/", 1)[-1]
    with open(dst, "w", encoding="utf-8") as o:
        o.write(f"// Generated from resources/messages/{name}; do not edit.\n")
        o.write(f'#include "{header}"\n\n')
        o.write(f"const zv_string_entry {table}[] = {{\n")
        for code, text in rows:
            o.write(f"    {{{code}, {literal(text)}}},\n")
        o.write("};\n")
        o.write(f"const int {table}_size = {len(rows)};\n")


def main():
    if len(sys.argv) in (4, 6) and sys.argv[1] == "--strings":
        write_strings(*sys.argv[2:])
        return
    src, dst = sys.argv[1], sys.argv[2]
    rows = read_rows(src, lambda code, text: text.startswith(f"[M{code}] "))
    with open(dst, "w", encoding="utf-8") as o:
        o.write("// Generated from resources/messages/varno_messages.tsv; do not edit.\n")
        o.write('#include "main/text/messages.h"\n\n')
        o.write("const message_entry message_table[] = {\n")
        for code, text in rows:
            o.write(f"    {{{code}, {literal(text)}}},\n")
        o.write("};\n")
        o.write(f"const int message_table_size = {len(rows)};\n")


if __name__ == "__main__":
    main()
