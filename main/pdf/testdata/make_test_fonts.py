#!/usr/bin/env python3
"""Fonts for the PDF export's tests, made with fontTools.

usage: make_test_fonts.py OUTDIR

  cid.otf        CID-keyed CFF (Adobe-Japan1 CIDs): two font dicts, each with
                 local subroutines, a real number in a Private DICT, and an
                 unused glyph whose subroutine a subset leaves out
  badsubr.otf    the same, one charstring calling a subroutine past its INDEX
  plain.otf      CFF that is not CID-keyed
  textcff.otf    CFF that is not CID-keyed with the outlines of a text face
                 ("Test Cff Text": ASCII and a few characters past U+00FF)
  pair.otc       a collection of two CFF fonts (plain and cid)
  many.ttc       a collection of fourteen TrueType faces ("Test Many 1" ...)
  nohint.ttf     TrueType without cvt, fpgm and prep; "é" a composite of
                 "e" and an accent, "ê" a composite of "é" and the accent
  loop.ttf       the same as "Test Loop", its "é" naming itself as a
                 component
  cut.ttf        the same as "Test Cut" with glyf stored last, cut inside
                 glyf
"""
import os
import sys

from fontTools.cffLib import (CFFFontSet, FDArrayIndex, FDSelect, FontDict, GlobalSubrsIndex,
                              PrivateDict, SubrsIndex, TopDict, TopDictIndex, CharStrings, IndexedStrings)
from fontTools.fontBuilder import FontBuilder
from fontTools.misc.psCharStrings import T2CharString
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont, newTable
from fontTools.ttLib.ttFont import reorderFontTables
from fontTools.ttLib.ttCollection import TTCollection

# Characters of the CID font with their Adobe-Japan1 CIDs (UniJIS-UCS2-H):
# space 1, A 34, U+3001 634 (vertical form 7887), U+3042 843, U+4E00 1200;
# U+4E9C 1125 is in the font but never used.
CID_CHARS = [(0x20, 1), (0x41, 34), (0x3001, 634), (0x3042, 843), (0x4E00, 1200), (0x4E9C, 1125)]
EXTRA_CIDS = [7887]


def box_program(x0, y0, x1, y1, width):
    pen = T2CharStringPen(width, None)
    pen.moveTo((x0, y0))
    pen.lineTo((x1, y0))
    pen.lineTo((x1, y1))
    pen.lineTo((x0, y1))
    pen.closePath()
    return pen.getCharString().program


def build_cid(path, bad_subr=False):
    cids = sorted({0} | {c for _, c in CID_CHARS} | set(EXTRA_CIDS))
    names = [".notdef" if c == 0 else "cid%05d" % c for c in cids]
    fb = FontBuilder(1000, isTTF=False)
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap({u: "cid%05d" % c for u, c in CID_CHARS})
    # First set up a plain CFF, then make it CID-keyed.
    cs = {n: T2CharString(program=box_program(50, 0, 450, 700, 1000) + ["endchar"]) for n in names}
    fb.setupCFF("TestCID", {"FullName": "Test CID"}, cs, {})
    fb.setupHorizontalMetrics({n: (1000 if n != "cid00034" else 500, 50) for n in names})
    fb.setupHorizontalHeader(ascent=880, descent=-120)
    family = "Test BadSubr" if bad_subr else "Test CID"
    fb.setupNameTable({"familyName": family, "styleName": "Regular", "fullName": family})
    fb.setupOS2(sTypoAscender=880, usWinAscent=880, usWinDescent=120)
    fb.setupPost()
    import io
    buf = io.BytesIO()
    fb.font.save(buf)
    buf.seek(0)
    font = TTFont(buf, recalcBBoxes=False)
    cff = font["CFF "].cff
    top = cff.topDictIndex[0]
    top.ROS = ("Adobe", "Japan1", 6)
    top.CIDCount = 65535
    top.charset = names
    fdarray = FDArrayIndex()
    fdarray.strings = cff.strings
    for k in range(2):
        fd = FontDict()
        fd.setCFF2(False)
        fd.strings = cff.strings
        priv = PrivateDict(strings=cff.strings)
        priv.BlueScale = 0.0396 + k * 0.001  # a real operand
        priv.BlueValues = [-12, 0, 700, 712]
        priv.nominalWidthX = 0
        priv.defaultWidthX = 0
        subrs = SubrsIndex()
        # Subr 0: the box; subr 1: a second box, used only by the unused glyph.
        subrs.append(T2CharString(program=box_program(60 + k, 10, 440, 690, 0)[1:] + ["return"]))
        subrs.append(T2CharString(program=[300, 300, "rmoveto", 100, 0, 0, 100, -100, 0, "rlineto", "return"]))
        priv.Subrs = subrs
        fd.Private = priv
        fd.FontName = "TestCID-%d" % k
        fdarray.append(fd)
    top.FDArray = fdarray
    top.FDSelect = FDSelect()
    top.FDSelect.format = 3
    gsubrs = GlobalSubrsIndex()
    cff.GlobalSubrs = gsubrs
    charstrings = top.CharStrings
    select = []
    for i, n in enumerate(names):
        cid = cids[i]
        fd = 0 if cid < 1000 else 1
        select.append(fd)
        priv = fdarray[fd].Private
        if cid == 1125:
            program = [1000, 0, 0, "rmoveto", -107 + 1, "callsubr", "endchar"]
        elif bad_subr and cid == 843:
            program = [1000, 0, 0, "rmoveto", 40, "callsubr", "endchar"]
        else:
            program = [1000, 0, 0, "rmoveto", -107, "callsubr", "endchar"]
        charstrings[n] = T2CharString(program=program, private=priv, globalSubrs=gsubrs)
    top.FDSelect.gidArray = select
    if hasattr(top, "Private"):
        del top.rawDict["Private"]
        del top.Private
    font.save(path)


def build_plain(path, family="Test Plain"):
    fb = FontBuilder(1000, isTTF=False)
    names = [".notdef", "space", "A", "B"]
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap({0x20: "space", 0x41: "A", 0x42: "B"})
    cs = {n: T2CharString(program=box_program(50, 0, 450, 700, 500) + ["endchar"]) for n in names}
    fb.setupCFF(family.replace(" ", ""), {"FullName": family}, cs, {})
    fb.setupHorizontalMetrics({n: (500, 50) for n in names})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": family, "styleName": "Regular", "fullName": family})
    fb.setupOS2(sTypoAscender=800, usWinAscent=800, usWinDescent=200)
    fb.setupPost()
    fb.font.save(path)


def build_text_cff(path, source="/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf",
                   family="Test Cff Text"):
    src = TTFont(source)
    glyphset = src.getGlyphSet()
    cmap = src.getBestCmap()
    codes = list(range(0x20, 0x7F)) + [0xE9, 0x2013, 0x03A9, 0x2192]
    chars = {c: cmap[c] for c in codes if c in cmap}
    names = [".notdef"] + sorted(set(chars.values()) - {".notdef"})
    fb = FontBuilder(src["head"].unitsPerEm, isTTF=False)
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap(chars)
    charstrings, metrics = {}, {}
    hmtx = src["hmtx"].metrics
    for n in names:
        pen = T2CharStringPen(hmtx[n][0], glyphset)
        glyphset[n].draw(pen)
        charstrings[n] = pen.getCharString()
        metrics[n] = hmtx[n]
    fb.setupCFF(family.replace(" ", ""), {"FullName": family}, charstrings, {})
    fb.setupHorizontalMetrics(metrics)
    hhea = src["hhea"]
    fb.setupHorizontalHeader(ascent=hhea.ascent, descent=hhea.descent)
    fb.setupNameTable({"familyName": family, "styleName": "Regular", "fullName": family})
    os2 = src["OS/2"]
    fb.setupOS2(sTypoAscender=os2.sTypoAscender, sTypoDescender=os2.sTypoDescender, usWinAscent=os2.usWinAscent,
                usWinDescent=os2.usWinDescent, xAvgCharWidth=os2.xAvgCharWidth)
    fb.setupPost()
    fb.font.save(path)


def build_nohint(path, family="Test NoHint"):
    fb = FontBuilder(1000, isTTF=True)
    names = [".notdef", "space", "e", "acute", "eacute", "A", "ecircumflex"]
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap({0x20: "space", 0x65: "e", 0xB4: "acute", 0xE9: "eacute", 0x41: "A",
                          0xEA: "ecircumflex"})
    glyphs = {}
    for n in names:
        pen = TTGlyphPen({k: None for k in names})
        if n == "eacute":
            pen.addComponent("e", (1, 0, 0, 1, 0, 0))
            pen.addComponent("acute", (1, 0, 0, 1, 100, 0))
        elif n == "ecircumflex":
            pen.addComponent("eacute", (1, 0, 0, 1, 0, 0))
            pen.addComponent("acute", (1, 0, 0, 1, -100, 0))
        elif n != "space":
            pen.moveTo((50, 0))
            pen.lineTo((450, 0))
            pen.lineTo((450, 300 if n == "acute" else 700))
            pen.closePath()
        glyphs[n] = pen.glyph()
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics({n: (500, 50) for n in names})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": family, "styleName": "Regular", "fullName": family})
    fb.setupOS2(sTypoAscender=800, usWinAscent=800, usWinDescent=200)
    fb.setupPost()
    fb.font.save(path)


def build_loop(path):
    source = path + ".source"
    build_nohint(source, family="Test Loop")
    font = TTFont(source, recalcBBoxes=False)
    font["glyf"]["eacute"].components[0].glyphName = "eacute"
    font.save(path)
    os.remove(source)


def build_cut(path):
    source = path + ".source"
    build_nohint(source, family="Test Cut")
    order = [t for t in TTFont(source).keys() if t not in ("GlyphOrder", "glyf")] + ["glyf"]
    with open(source, "rb") as src, open(path, "wb") as dst:
        reorderFontTables(src, dst, tableOrder=order)
    os.remove(source)
    with open(path, "r+b") as f:
        f.truncate(os.path.getsize(path) - 40)


def main():
    out = sys.argv[1]
    build_cid(out + "/cid.otf")
    build_cid(out + "/badsubr.otf", bad_subr=True)
    build_plain(out + "/plain.otf")
    build_text_cff(out + "/textcff.otf")
    build_nohint(out + "/nohint.ttf")
    build_loop(out + "/loop.ttf")
    build_cut(out + "/cut.ttf")
    collection = TTCollection()
    collection.fonts = [TTFont(out + "/plain.otf"), TTFont(out + "/cid.otf", recalcBBoxes=False)]
    collection.save(out + "/pair.otc")
    many = TTCollection()
    for k in range(1, 15):
        build_nohint(out + "/many.source", family="Test Many %d" % k)
        many.fonts.append(TTFont(out + "/many.source"))
    many.save(out + "/many.ttc")
    os.remove(out + "/many.source")


if __name__ == "__main__":
    main()
