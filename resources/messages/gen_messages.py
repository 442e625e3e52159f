#!/usr/bin/env python3
"""Writes the program's message table as C++ from the message list.

Usage: gen_messages.py MESSAGES.tsv OUT.cpp
Each line of the list holds the four-digit number, a tab and the text as the
program shows it; "\\n" in a text is a line break; lines starting "#" are
comments.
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


def main():
    src, dst = sys.argv[1], sys.argv[2]
    rows = []
    with open(src, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            code, sep, text = line.partition("\t")
            if not sep or not code.isdigit() or not text.startswith(f"[M{code}] "):
                sys.exit(f"{src}:{number}: not a message line")
            rows.append((int(code), text))
    rows.sort()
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
