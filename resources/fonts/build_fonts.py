#!/usr/bin/python3
"""Builds the publisher fonts font1.ttf ... font11.ttf and their width tables,
or the symbol faces the program stands in for.

Each face of faces.tsv is made from a free font installed by the setup
script: the glyphs that glyphs.tsv fixes for the face are copied (or drawn)
at their codes, the face gets its own names, and the result is a small
TrueType font. The width tables of the composer (the built-in texts that
makePseudoPitchTable reads) are written from the same fonts, so measured
widths always match the glyphs drawn.

Usage: build_fonts.py FACES GLYPHS OUT_DIR [WIDTHS_CPP]
Without WIDTHS_CPP no width tables are written (the symbol faces, which no
built-in width table measures).
"""

import array
import math
import os
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.recordingPen import DecomposingRecordingPen
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont, newTable
from fontTools.ttLib.tables import ttProgram
from fontTools.ttLib.tables._c_m_a_p import CmapSubtable

VERSION = "Version 1.000"


def read_tsv(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line and not line.startswith("#"):
                rows.append(line.split("\t"))
    return rows


def windows_latin_repertoire():
    """Byte to character of the Windows Latin code page (1252), 0x20-0xFF."""
    out = {}
    for b in range(0x20, 0x100):
        if b == 0x7F:
            continue
        try:
            out[b] = bytes([b]).decode("cp1252")
        except UnicodeDecodeError:
            pass
    return out


class Source:
    """A source font: its glyphs drawn as decomposed outlines."""

    def __init__(self, path):
        self.font = TTFont(path)
        self.glyphs = self.font.getGlyphSet()
        self.cmap = self.font.getBestCmap()
        self.hmtx = self.font["hmtx"]
        self.upem = self.font["head"].unitsPerEm
        self.ascent = self.font["hhea"].ascent
        self.descent = self.font["hhea"].descent

    def outline(self, code):
        name = self.cmap.get(code)
        if name is None:
            raise SystemExit("build_fonts: U+%04X is not in %s" % (code, self.font.reader.file.name))
        rec = DecomposingRecordingPen(self.glyphs)
        self.glyphs[name].draw(rec)
        return rec, self.hmtx[name][0]

    def notdef(self):
        rec = DecomposingRecordingPen(self.glyphs)
        self.glyphs[".notdef"].draw(rec)
        return rec, self.hmtx[".notdef"][0]


def bounds(rec):
    pen = BoundsPen(None)
    rec.replay(pen)
    return pen.bounds


def transformed(rec, matrix):
    out = DecomposingRecordingPen(None)
    rec.replay(TransformPen(out, matrix))
    return out


# Drawn marks. Coordinates are font units of a 2048-unit em; outer contours run
# clockwise and holes counter-clockwise, as TrueType fills by the non-zero rule.

def _circle_points(cx, cy, rx, ry, n=16):
    """Off-curve points of an ellipse, clockwise, for an all-off-curve contour."""
    k = 1 / math.cos(math.pi / n)
    return [(round(cx + rx * k * math.cos(-2 * math.pi * i / n)), round(cy + ry * k * math.sin(-2 * math.pi * i / n)))
            for i in range(n)]


def ellipse(pen, cx, cy, rx, ry, clockwise=True):
    pts = _circle_points(cx, cy, rx, ry)
    if not clockwise:
        pts.reverse()
    pen.qCurveTo(*pts, None)
    pen.closePath()


def polygon(pen, pts, clockwise=True):
    # The points are given clockwise; a hole reverses them.
    if not clockwise:
        pts = list(reversed(pts))
    pen.moveTo(pts[0])
    for p in pts[1:]:
        pen.lineTo(p)
    pen.closePath()


def rounded_rect(pen, x0, y0, x1, y1, r, clockwise=True):
    # Clockwise from the bottom of the left side: up, across the top, down.
    pts = [("l", (x0, y0 + r)), ("l", (x0, y1 - r)), ("q", (x0, y1), (x0 + r, y1)), ("l", (x1 - r, y1)),
           ("q", (x1, y1), (x1, y1 - r)), ("l", (x1, y0 + r)), ("q", (x1, y0), (x1 - r, y0)), ("l", (x0 + r, y0)),
           ("q", (x0, y0), (x0, y0 + r))]
    if clockwise:
        pen.moveTo(pts[0][1])
        for seg in pts[1:]:
            if seg[0] == "l":
                pen.lineTo(seg[1])
            else:
                pen.qCurveTo(seg[1], seg[2])
    else:
        # The same outline backwards: every corner's control point stays.
        pen.moveTo((x0, y0 + r))
        pen.qCurveTo((x0, y0), (x0 + r, y0))
        pen.lineTo((x1 - r, y0))
        pen.qCurveTo((x1, y0), (x1, y0 + r))
        pen.lineTo((x1, y1 - r))
        pen.qCurveTo((x1, y1), (x1 - r, y1))
        pen.lineTo((x0 + r, y1))
        pen.qCurveTo((x0, y1), (x0, y1 - r))
    pen.closePath()


def draw_answer(pen):
    """The answer mark: a check mark in a rounded square, one em wide."""
    rounded_rect(pen, 140, -126, 1908, 1642, 300)
    rounded_rect(pen, 270, 4, 1778, 1512, 190, clockwise=False)
    polygon(pen, [(470, 820), (820, 420), (1600, 1260), (1470, 1380), (820, 700), (600, 940)])
    return 2048


def draw_explanation(pen):
    """The explanation mark: a black tab, two ems wide, with a pointer and
    three lines of text cut out of it."""
    rounded_rect(pen, 100, -126, 3996, 1642, 300)
    polygon(pen, [(420, 300), (420, 1216), (900, 758)], clockwise=False)
    for y in (1180, 720, 260):
        polygon(pen, [(1150, y), (1150, y + 140), (3650, y + 140), (3650, y)], clockwise=False)
    return 4096


DRAWN = {"answer": draw_answer, "explanation": draw_explanation}


class FaceBuilder:
    def __init__(self, face, kind, source, weight, italic):
        self.face = face
        self.kind = kind
        self.src = source
        self.weight = int(weight)
        self.italic = int(italic)
        self.order = [".notdef"]
        self.glyphs = {}
        self.advances = {}
        self.cmap = {}  # Unicode code point to glyph name
        rec, adv = source.notdef()
        self._add(".notdef", rec, adv)
        if kind == "symbol":
            # An icon face is one em square; the symbol faces keep the
            # source's line height, which the tall brackets fill.
            self.ascent, self.descent = (1802, -246) if "icon" in face else (source.ascent, source.descent)
        else:
            self.ascent, self.descent = source.ascent, source.descent

    def _add(self, name, rec, advance):
        pen = TTGlyphPen(None)
        rec.replay(pen)
        self.glyphs[name] = pen.glyph()
        self.advances[name] = (advance, 0)
        if name not in self.order:
            self.order.append(name)

    def glyph_from_spec(self, name, spec):
        words = spec.split()
        if words[0].startswith("draw:"):
            rec = DecomposingRecordingPen(None)
            advance = DRAWN[words[0][5:]](rec)
            self._add(name, rec, advance)
            return
        code = int(words[0][2:], 16)
        rec, advance = self.src.outline(code)
        for option in words[1:]:
            if option == "tall":
                # Over the whole line height, a little narrower, so that the
                # bracket glyph stays slim when it is set large.
                b = bounds(rec)
                top, bottom = self.ascent - 40, self.descent + 40
                sy = (top - bottom) / (b[3] - b[1])
                sx = 0.8
                rec = transformed(rec, (sx, 0, 0, sy, 0, bottom - b[1] * sy))
                advance = round(advance * sx)
            elif option == "skew":
                b = bounds(rec)
                slant = 0.35
                rec = transformed(rec, (1, 0, slant, 1, -slant * (b[1] + b[3]) / 2, 0))
            elif option == "marksheet":
                b = bounds(rec)
                s = 0.5
                cx, cy = 1024, 758
                ring = DecomposingRecordingPen(None)
                ellipse(ring, cx, cy, 560, 860)
                ellipse(ring, cx, cy, 470, 770, clockwise=False)
                if b is not None:
                    ox = cx - s * (b[0] + b[2]) / 2
                    oy = cy - s * (b[1] + b[3]) / 2
                    rec.replay(TransformPen(ring, (s, 0, 0, s, ox, oy)))
                rec = ring
                advance = 2048
            else:
                raise SystemExit("build_fonts: unknown glyph option " + option)
        self._add(name, rec, advance)

    def build(self, lines):
        """lines: (code, glyph spec) of glyphs.tsv for this face."""
        fixed = {code: spec for code, spec in lines}
        if self.kind == "roman":
            for b, ch in windows_latin_repertoire().items():
                if b in fixed:
                    continue
                if ord(ch) in self.src.cmap:
                    name = "uni%04X" % ord(ch)
                    rec, adv = self.src.outline(ord(ch))
                    self._add(name, rec, adv)
                    self.cmap[ord(ch)] = name
            for b, spec in fixed.items():
                name = "byte%02X" % b
                self.glyph_from_spec(name, spec)
                self.cmap[ord(bytes([b]).decode("cp1252"))] = name
        else:
            if self.face.startswith("Kelda Kigou") and 0x20 not in fixed:
                fixed[0x20] = "U+0020"
            for b, spec in sorted(fixed.items()):
                name = "byte%02X" % b
                self.glyph_from_spec(name, spec)
                self.cmap[b] = name

    def save(self, path, licence_text):
        fb = FontBuilder(self.src.upem, isTTF=True)
        fb.setupGlyphOrder(self.order)
        fb.setupCharacterMap(self.cmap)
        if self.kind == "symbol":
            # Text drawn in a symbol face reaches its glyphs through the
            # symbol cmap at U+F000 + byte.
            sub = CmapSubtable.newSubtable(4)
            sub.platformID, sub.platEncID, sub.language = 3, 0, 0
            sub.cmap = {0xF000 + code: name for code, name in self.cmap.items()}
            fb.font["cmap"].tables.append(sub)
        fb.setupGlyf(self.glyphs)
        fb.setupHorizontalMetrics({n: (self.advances[n][0], self._lsb(n)) for n in self.order})
        fb.setupHorizontalHeader(ascent=self.ascent, descent=self.descent)
        ps_name = self.face.replace(" ", "")
        copyright_text = self.src.font["name"].getDebugName(0) or ""
        fb.setupNameTable({
            "copyright": copyright_text,
            "familyName": self.face,
            "styleName": "Regular",
            "uniqueFontIdentifier": ps_name + " " + VERSION,
            "fullName": self.face,
            "version": VERSION,
            "psName": ps_name,
            "licenseDescription": licence_text,
        })
        fb.setupOS2(sTypoAscender=self.ascent, sTypoDescender=self.descent, sTypoLineGap=0,
                    usWinAscent=self.ascent, usWinDescent=-self.descent, usWeightClass=self.weight,
                    fsSelection=0x40, achVendID="VARN",
                    ulCodePageRange1=(1 << 31) if self.kind == "symbol" else 1)
        fb.setupPost(italicAngle=-12 if self.italic else 0)
        # Empty hinting programs: the PDF writer's subsets copy these tables.
        for tag in ("fpgm", "prep"):
            table = newTable(tag)
            table.program = ttProgram.Program()
            table.program.fromBytecode(b"")
            fb.font[tag] = table
        cvt = newTable("cvt ")
        cvt.values = array.array("h")
        fb.font["cvt "] = cvt
        fb.font["head"].fontRevision = 1.0
        fb.save(path)

    def _lsb(self, name):
        g = self.glyphs[name]
        return getattr(g, "xMin", 0) if g.numberOfContours else 0


def width_text(path):
    """The built-in width text of one font: N, units per em, then code, left
    side bearing and advance of every code of its Unicode cmap."""
    font = TTFont(path)
    cmap = font["cmap"].getcmap(3, 1).cmap
    hmtx = font["hmtx"]
    triples = []
    for code in sorted(c for c in cmap if c <= 0xFFFF):
        adv, lsb = hmtx[cmap[code]]
        triples.append("%d,%d,%d" % (code, lsb, adv))
    return "%d,%d,%s" % (len(triples), font["head"].unitsPerEm, ",".join(triples))


def main():
    faces_path, glyphs_path, out_dir = sys.argv[1:4]
    widths_cpp = sys.argv[4] if len(sys.argv) > 4 else None
    here = os.path.dirname(os.path.abspath(faces_path))
    faces = read_tsv(faces_path)
    glyph_lines = {}
    for face, code, spec, _what in read_tsv(glyphs_path):
        glyph_lines.setdefault(face, []).append((int(code, 16), spec))
    os.makedirs(out_dir, exist_ok=True)
    sources = {}
    texts = []
    for index, (file, face, kind, glyph_face, source, weight, italic, licence) in enumerate(faces, 1):
        if source not in sources:
            sources[source] = Source(source)
        builder = FaceBuilder(face, kind, sources[source], weight, italic)
        builder.build(glyph_lines.get(glyph_face, []))
        with open(os.path.join(here, licence), encoding="utf-8") as f:
            licence_text = f.read()
        path = os.path.join(out_dir, file)
        builder.save(path, licence_text)
        if widths_cpp:
            texts.append(("_font%d" % index, width_text(path)))
    for licence in sorted({row[7] for row in faces}):
        with open(os.path.join(here, licence), encoding="utf-8") as f, \
                open(os.path.join(out_dir, licence), "w", encoding="utf-8") as out:
            out.write(f.read())
    if not widths_cpp:
        return
    with open(widths_cpp + ".tmp", "w", encoding="utf-8") as out:
        out.write("// Generated by resources/fonts/build_fonts.py from the publisher fonts.\n")
        out.write("#include \"main/compose/fonts.h\"\n\n")
        out.write("const pseudo_pitch_text pseudo_pitch_texts[11] = {\n")
        for key, text in texts:
            out.write("    {\"%s\", \"%s\"},\n" % (key, text))
        out.write("};\n")
    os.replace(widths_cpp + ".tmp", widths_cpp)


if __name__ == "__main__":
    main()
