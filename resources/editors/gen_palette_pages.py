#!/usr/bin/env python3
"""Writes the formula palettes' page table as C++ from the page list.

Usage: gen_palette_pages.py PAGES.txt OUT.cpp
The list's own comment says how a page and its controls are written.
"""
import sys

KINDS = {"button": 0, "text": 1, "box": 2, "spin": 3, "check": 4, "group": 5, "static": 6}


def literal(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def fail(where, what):
    sys.exit(f"{where}: {what}")


def ids_of(words, where):
    out = set()
    for w in words:
        lo, _, hi = w.partition("-")
        try:
            a, b = int(lo), int(hi or lo)
        except ValueError:
            fail(where, "not an id or a range of ids")
        out.update(range(a, b + 1))
    return out


def main():
    src, dst = sys.argv[1], sys.argv[2]
    pages = []  # (program, name, template, w, h, font, controls)
    page = None
    with open(src, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            where = f"{src}:{number}"
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            words = line.split()
            head = words[0]
            if head in ("page", "figure"):
                if len(words) < 5:
                    fail(where, "a page needs its class, template and size")
                name, nums = words[1], words[2:5]
                try:
                    template, w, h = (int(v) for v in nums)
                except ValueError:
                    fail(where, "the template and size are numbers")
                if head == "figure":
                    if len(words) < 6 or words[5] != "lacks":
                        fail(where, "a figure page says what it lacks")
                    base = [p for p in pages if p[0] == 0 and p[1] == name]
                    if not base:
                        fail(where, "a figure page of a page not listed before")
                    lacks = ids_of(words[6:], where)
                    controls = [c for c in base[0][6] if c[1] not in lacks or c[0] in (5, 6)]
                    pages.append((1, name, template, w, h, base[0][5], controls))
                    page = None
                    continue
                cols, gap = [1, 16, 31, 46, 61], 17
                rest = words[5:]
                if rest and rest[0] == "cols":
                    cols = [int(v) for v in rest[1:]]
                page = (0, name, template, w, h, "", [])
                pages.append(page)
                continue
            if page is None:
                fail(where, "a control before its page")
            controls = page[6]
            if head == "font":
                pages[-1] = page = page[:5] + (line[5:].strip(),) + page[6:]
                continue
            if head.endswith(":"):
                try:
                    y = int(head[:-1])
                except ValueError:
                    fail(where, "a row starts with its y")
                if len(words) - 1 > len(cols):
                    fail(where, "more buttons than columns")
                for col, item in zip(cols, words[1:]):
                    item, _, text = item.partition("=")
                    dy = 0
                    if "+" in item:
                        item, _, more = item.partition("+")
                        dy = int(more)
                    wide = item.endswith("w")
                    if wide:
                        item = item[:-1]
                    try:
                        cid = int(item)
                    except ValueError:
                        fail(where, f"not a button: {item}")
                    controls.append((1 if text else 0, cid, col, y + dy, 21 if wide else 13, 15, text, 0))
                continue
            if head not in KINDS:
                fail(where, f"not a control: {head}")
            kind = KINDS[head]
            numbers = 5 if kind <= 4 else 4
            try:
                vals = [int(v) for v in words[1:1 + numbers]]
            except ValueError:
                fail(where, "a control's id and rectangle are numbers")
            if len(vals) != numbers:
                fail(where, "a control needs its id and rectangle")
            text_words = words[1 + numbers:]
            hidden = 0
            if text_words and text_words[-1] == "hidden":
                hidden, text_words = 1, text_words[:-1]
            text = " ".join(text_words)
            if kind <= 4:
                cid, x, y, w, h = vals
                if kind == 0 and text:
                    kind = 1
            else:
                cid, (x, y, w, h) = 0, vals
            controls.append((kind, cid, x, y, w, h, text, hidden))
    for p in pages:
        seen = [c[1] for c in p[6] if c[1]]
        if len(seen) != len(set(seen)):
            fail(src, f"an id twice on {p[1]}")
    with open(dst, "w", encoding="utf-8") as o:
        o.write("// Generated from resources/editors/palette_pages.txt; do not edit.\n")
        o.write('#include "editors/formula/input/palette_pages.h"\n\n')
        o.write("const zv_palette_control zv_palette_controls[] = {\n")
        first = []
        for p in pages:
            first.append(sum(len(q[6]) for q in pages[:len(first)]))
            for c in p[6]:
                o.write("    {%d, %d, %d, %d, %d, %d, %s, %d},\n" % (c[0], c[1], c[2], c[3], c[4], c[5],
                                                                    literal(c[6]), c[7]))
        o.write("};\n\n")
        o.write("const zv_palette_page zv_palette_pages[] = {\n")
        for p, start in zip(pages, first):
            o.write("    {%d, %s, %d, %d, %d, %s, %d, %d},\n" % (p[0], literal(p[1]), p[2], p[3], p[4],
                                                                 literal(p[5]), start, len(p[6])))
        o.write("};\n")
        o.write("const int zv_palette_page_count = %d;\n" % len(pages))


if __name__ == "__main__":
    main()
