#include "main/pdf/pdf_file.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <new>
#include <random>
#include <system_error>
#include <thread>

#include "main/pdf/cff_subset.h"
#include "main/pdf/cid_cmaps.h"
#include "main/pdf/face_meanings.h"
#include "main/pdf/font_fallback.h"
#include "main/pdf/page_content.h"
#include "main/pdf/pdf_commands.h"
#include "main/pdf/pdf_images.h"
#include "main/pdf/pdf_writer.h"
#include "main/pdf/ttf_subset.h"
#include "main/text/text_helpers.h"
#include "platform/fonts/font_aliases.h"
#include "platform/text/encoding.h"
#include "platform/text/text_encoding.h"

namespace fs = std::filesystem;

std::string subset_tag(int n) {
    std::string tag = "IBSUEA";
    // The last letters count on in base 26, so the tag stays six capitals.
    for (int i = 5; i >= 0 && n > 0; --i) {
        int v = (tag[std::size_t(i)] - 'A') + n;
        tag[std::size_t(i)] = char('A' + v % 26);
        n = v / 26;
    }
    return tag;
}

std::string pdf_name(const std::string& name) {
    std::string out;
    for (unsigned char c : name) {
        if (c < 0x21 || c > 0x7E || c == '#' || std::string_view("()<>[]{}/%").find(char(c)) != std::string_view::npos) {
            char buf[4];
            std::snprintf(buf, sizeof buf, "#%02X", c);
            out += buf;
        } else {
            out += char(c);
        }
    }
    return out;
}

namespace {

uint16_t ucs2_char_to_ansi(char16_t u) {
    std::string s = ucs2_to_sjis(std::u16string(1, u));
    if (s.size() == 1) return uint8_t(s[0]);
    if (s.size() == 2) return uint16_t(uint8_t(s[0]) << 8 | uint8_t(s[1]));
    return 0;
}

void mark_used(std::vector<uint8_t>& used, std::string_view field) {
    std::string ignored;
    if (auto u = utf8_to_ucs2_strict(field, ignored))
        for (char16_t c : *u)
            used[c] = 1;
}

}  // namespace

int make_codelist(std::vector<pdf_font_use>& fonts, const folioset_ctx& ctx, std::string& msg) {
    fonts.clear();
    std::vector<std::vector<uint8_t>> used;
    int current = -1;
    std::vector<page_command> scratch;
    for (const folioset_page& page : ctx.pages) {
        for (const page_command& line : page_lines(page, scratch)) {
            const int code = line.code;
            const std::string_view ops = line.operands(page.text);
            if (code == CMD_SETFONT) {
                setfont_operands f;
                parse_setfont(ops, f);
                auto it = std::find_if(fonts.begin(), fonts.end(), [&](const pdf_font_use& u) { return u.font_name == f.name; });
                if (it == fonts.end()) {
                    if (int(fonts.size()) >= kMaxPdfFonts) {
                        msg = "Too many fonts to process(make_codelist)";
                        return -1;
                    }
                    pdf_font_use u;
                    u.font_name = f.name;
                    fonts.push_back(std::move(u));
                    used.emplace_back(65536, 0);
                    it = fonts.end() - 1;
                }
                current = int(it - fonts.begin());
            } else if (code == CMD_SHOW && current >= 0) {
                mark_used(used[std::size_t(current)], command_field(ops, 0));
            } else if (code == CMD_ASHOW && current >= 0) {
                std::size_t last = ops.rfind('\t');
                if (last != std::string_view::npos) mark_used(used[std::size_t(current)], ops.substr(last + 1));
            }
        }
    }
    for (std::size_t k = 0; k < fonts.size(); ++k) {
        fonts[k].chars.assign(1, used_char{});
        for (uint32_t c = 0; c < 65536; ++c)
            if (used[k][c]) {
                if (fonts[k].count() >= kMaxUsedChars) {
                    msg = "Too many characters are used(Font name=\"" + fonts[k].font_name + "\")";
                    return -1;
                }
                used_char u;
                u.code = uint16_t(c);
                u.ansi_code = ucs2_char_to_ansi(char16_t(c));
                fonts[k].chars.push_back(u);
            }
    }
    return int(fonts.size());
}

namespace {

bool pdf_file_cjk(uint16_t language) {
    return language == 1028 || language == 1041 || language == 1042 || language == 2052;
}

}  // namespace

int find_font_file(pdf_font_use& font, const std::vector<pdf_font_entry>& dir, std::string& msg, bool* substituted) {
    bool other = false;
    const pdf_font_entry* e = resolve_face(dir, font.font_name, other);
    if (substituted) *substituted = other;
    if (!e) {
        msg = "Font \"" + font.font_name + "\" doesn't exist in the font directory";
        return -1;
    }
    use_font_entry(font, *e, dir);
    return 0;
}

void use_font_entry(pdf_font_use& font, const pdf_font_entry& e, const std::vector<pdf_font_entry>& dir) {
    font.path = e.path;
    font.face_index = e.index;
    font.kind = e.cff ? FONT_KIND_CFF : FONT_KIND_TRUETYPE;
    font.language = e.language;
    font.units_per_em = e.units_per_em > 0 ? e.units_per_em : 1000;
    font.symbol_cmap = e.symbol;
    // A name found through an alias takes the language of the font's own
    // CJK name, so that the document's Japanese face stays a CID font.
    if (!pdf_file_cjk(font.language))
        for (const pdf_font_entry& o : dir)
            if (o.path == e.path && o.index == e.index && pdf_file_cjk(o.language) && find_face_alias(font.font_name)) {
                font.language = o.language;
                break;
            }
    font.face = e.name;
    font.base_name = e.name;
    for (const pdf_font_entry& o : dir)
        if ((o.language == 1033 || o.language == 0) && o.index == e.index && o.path == e.path) {
            font.base_name = o.name;
            break;
        }
    std::replace(font.base_name.begin(), font.base_name.end(), ' ', '-');
}

std::string tounicode_cmap(const pdf_font_use& font) {
    const bool cid = shown_by_glyph(font);
    std::string s =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n/CIDSystemInfo\n<< /Registry (Adobe)\n"
        "/Ordering (UCS)\n/Supplement 0\n>> def\n/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n";
    s += cid ? "1 begincodespacerange\n<0000><FFFF>\nendcodespacerange\n"
             : "1 begincodespacerange\n<00><FF>\nendcodespacerange\n";
    // What each shown code stands for: a CID font's glyph (its first
    // character; glyph 0 shows nothing and stands for none), a simple
    // font's byte.
    std::vector<std::pair<uint16_t, uint16_t>> map;
    std::vector<uint8_t> seen(65536, 0);
    for (std::size_t i = 1; i < font.chars.size(); ++i) {
        const used_char& c = font.chars[i];
        const uint16_t shown = cid ? c.glyph : c.code;
        if ((cid && shown == 0) || (!cid && shown > 0xFF) || seen[shown]) continue;
        seen[shown] = 1;
        // A publisher face's glyph stands for the character it shows.
        const char32_t meaning = face_glyph_meaning(font.face, c.code);
        map.push_back({shown, meaning > 0 && meaning <= 0xFFFF ? uint16_t(meaning) : c.code});
    }
    const int n = int(map.size());
    char line[40];
    for (int start = 0; start < n; start += 100) {
        int size = std::min(100, n - start);
        s += std::to_string(size) + " beginbfrange\n";
        for (int i = start; i < start + size; ++i) {
            const auto [shown, code] = map[std::size_t(i)];
            if (cid)
                std::snprintf(line, sizeof line, "<%04x><%04x><%04x>\n", shown, shown, code);
            else
                std::snprintf(line, sizeof line, "<%02x><%02x><%04x>\n", shown, shown, code);
            s += line;
        }
        s += "endbfrange\n";
    }
    s += "endcmap\nCMapName currentdict /CMap defineresource pop\nend end\n";
    return s;
}

namespace {

// CFF fonts: each character's CID from the horizontal table, and its
// vertical form appended.
int add_vertical_forms(pdf_font_use& font, const std::vector<uint16_t>& cmap_h, const std::vector<uint16_t>& cmap_v,
                       std::string& msg) {
    const std::size_t n = font.chars.size();
    for (std::size_t i = 1; i < n; ++i) {
        used_char& c = font.chars[i];
        // A character without a CID shows .notdef.
        c.glyph = cmap_h[c.code] == 0xFFFF ? 0 : cmap_h[c.code];
        if (cmap_v[c.code] != 0xFFFF) {
            if (font.count() >= kMaxUsedChars) {
                msg = "Too many characters are used(Font name=\"" + font.font_name + "\")";
                return -1;
            }
            used_char v = c;
            v.glyph = cmap_v[c.code];
            v.vertical = 1;
            font.chars[i].vertical = 2;
            font.chars.push_back(v);
        }
    }
    return font.count();
}

int subset_font(pdf_font_use& font, const std::vector<uint16_t>& cmap_h, const std::vector<uint16_t>& cmap_v,
                std::string& msg) {
    mapped_file file;
    if (file.open(font.path, msg) < 0) return -1;
    const std::span<const uint8_t> bytes = file.bytes();
    const std::string name = font.path.string();
    if (font.kind == FONT_KIND_CFF) {
        if (enum_cff_font_glyphs(bytes, name, font, font.face_index, msg) < 0) return -1;
        // The glyph numbers of the font's own cmap: those of a CFF table
        // that is not CID-keyed, which is written whole.
        std::vector<used_char> by_gid = font.chars;
        if (add_vertical_forms(font, cmap_h, cmap_v, msg) < 0) return -1;
        int r = make_subset(bytes, name, font.face_index, font, font.subset, msg);
        if (r == CFF_SUBSET_FAILED) return -1;
        if (r == CFF_WHOLE_WRITTEN) {
            font.kind = FONT_KIND_WHOLE_CFF;
            font.chars = std::move(by_gid);
        }
        return 0;
    }
    return make_ttf_subset(bytes, name, font.face_index, font, font.subset, msg);
}

std::string width_list(const pdf_font_use& font) {
    std::vector<used_char> c(font.chars.begin() + 1, font.chars.end());
    std::sort(c.begin(), c.end(), [](const used_char& a, const used_char& b) { return a.code < b.code; });
    if (c.empty()) return {};
    std::string s;
    std::size_t k = 0;
    for (uint32_t code = c.front().code; code <= c.back().code; ++code) {
        uint16_t w = 0;
        while (k < c.size() && c[k].code < code) ++k;
        if (k < c.size() && c[k].code == code) w = uint16_t(uint32_t(c[k].advance) * 1000 / uint32_t(font.units_per_em));
        if (!s.empty()) s += ' ';
        s += std::to_string(w);
    }
    return s;
}

std::pair<int, int> code_range(const pdf_font_use& font) {
    int lo = 0xFFFF, hi = 0;
    for (std::size_t i = 1; i < font.chars.size(); ++i) {
        lo = std::min<int>(lo, font.chars[i].code);
        hi = std::max<int>(hi, font.chars[i].code);
    }
    return {lo > hi ? 32 : lo, lo > hi ? 32 : hi};
}

// The ToUnicode stream of a font as object n.
int write_tounicode(pdf_writer& w, const pdf_font_use& font, int n, std::string& msg) {
    std::vector<uint8_t> packed;
    const std::string cmap = tounicode_cmap(font);
    if (zlib_deflate(packed, {reinterpret_cast<const uint8_t*>(cmap.data()), cmap.size()}, msg) < 0) return -1;
    w.stream_object(n, "", packed);
    return 0;
}

// The objects of font k from object b; its dictionary is object f + k.
int write_font(pdf_writer& w, const pdf_font_use& font, int dict_object, int b, std::string& msg) {
    std::vector<uint8_t> packed;
    if (zlib_deflate(packed, font.subset, msg) < 0) return -1;
    const bool cid = shown_by_glyph(font);
    const std::string subset = pdf_name(font.subset_name), base = pdf_name(font.base_name);
    const int upem = font.units_per_em;
    auto scaled = [upem](int v) { return std::to_string(int64_t(v) * 1000 / upem); };
    const std::string bbox = scaled(font.bbox[0]) + " " + scaled(font.bbox[1]) + " " + scaled(font.bbox[2]) + " " +
                             scaled(font.bbox[3]);
    std::string file_key;
    if (font.kind == FONT_KIND_TRUETYPE) {
        w.stream_object(b, "/Length1 " + std::to_string(font.subset.size()), packed);
        file_key = "/FontFile2";
    } else {
        // A CFF table shown by glyph is a CIDFont program: CID-keyed, or
        // (written whole) one whose glyphs the CIDs number directly.
        w.stream_object(b, cid ? "/Subtype/CIDFontType0C" : "/Subtype/Type1C", packed);
        file_key = "/FontFile3";
    }
    const int flags = font.kind == FONT_KIND_WHOLE_CFF && !cid ? 262176 : 32;
    const std::string suffix = font.kind == FONT_KIND_CFF ? "-Identity-H" : "";
    w.begin_object(b + 1);
    w.write(std::to_string(b + 1) + " 0 obj<</FontBBox[" + bbox + "]/CapHeight " + scaled(font.ascender) +
            "/Type/FontDescriptor" + file_key + " " + std::to_string(b) + " 0 R/StemV " +
            std::to_string((upem * 8 + 50) / 100) + "/Descent " + scaled(font.descender) + "/Flags " +
            std::to_string(flags) + "/FontName/" + subset + suffix + "/Ascent " + scaled(font.ascender) +
            "/ItalicAngle 0>>\nendobj\n");
    if (cid) {
        w.begin_object(b + 2);
        // Widths of the glyphs shown, in the font's units scaled to 1000.
        std::string widths;
        std::vector<used_char> c(font.chars.begin(), font.chars.end());
        std::sort(c.begin(), c.end(), [](const used_char& a, const used_char& b2) { return a.glyph < b2.glyph; });
        int last = -1;
        for (const used_char& u : c)
            if (int(u.glyph) != last) {
                widths += std::to_string(u.glyph) + "[" + scaled(u.advance) + "]";
                last = u.glyph;
            }
        w.write(std::to_string(b + 2) + " 0 obj<</BaseFont/" + subset +
                "/CIDSystemInfo<</Ordering(Identity)/Registry(Adobe)/Supplement 0>>/Type/Font/Subtype/" +
                (font.kind == FONT_KIND_TRUETYPE ? "CIDFontType2" : "CIDFontType0") + "/FontDescriptor " +
                std::to_string(b + 1) + " 0 R/DW 1000/W[" + widths + "]" +
                (font.kind == FONT_KIND_TRUETYPE ? "/CIDToGIDMap/Identity" : "") + ">>\nendobj\n");
        if (write_tounicode(w, font, b + 3, msg) < 0) return -1;
        w.begin_object(dict_object);
        w.write(std::to_string(dict_object) + " 0 obj<</DescendantFonts[" + std::to_string(b + 2) + " 0 R]/BaseFont/" +
                subset + "/Type/Font/Encoding/Identity-H/Subtype/Type0/ToUnicode " + std::to_string(b + 3) +
                " 0 R>>\nendobj\n");
        return b + 4;
    }
    auto [first, last] = code_range(font);
    w.begin_object(dict_object);
    w.write(std::to_string(dict_object) + " 0 obj<</LastChar " + std::to_string(last) + "/BaseFont/" + subset +
            "/Type/Font/Encoding/WinAnsiEncoding/Subtype/" +
            (font.kind == FONT_KIND_TRUETYPE ? "TrueType" : "Type1") + "/FontDescriptor " + std::to_string(b + 1) +
            " 0 R/Widths[" + width_list(font) + "]/FirstChar " + std::to_string(first) + "/ToUnicode " +
            std::to_string(b + 2) + " 0 R>>\nendobj\n");
    if (write_tounicode(w, font, b + 2, msg) < 0) return -1;
    return b + 3;
}

// A temporary file beside the target.
fs::path temporary_beside(const fs::path& target) {
    std::random_device rd;
    return target.parent_path() / ("." + target.filename().string() + ".tmp" + std::to_string(getpid()) + "-" +
                                    std::to_string(rd() % 1000000));
}

// How many threads turn the pages into content at once: the processors
// this process may run on, at most one a page.
std::size_t content_threads(std::size_t pages) {
    cpu_set_t set;
    CPU_ZERO(&set);
    const int cpus = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
    return std::clamp<std::size_t>(std::size_t(std::max(cpus, 1)), 1, std::min<std::size_t>(pages, 8));
}

// One page on its way into the file: the pictures it uses, written ahead
// into memory, and its content deflated.
struct page_out {
    std::vector<image_entry> images;
    std::vector<uint8_t> pictures;
    pdf_writer held;
    int first_object = 0, content_object = 0;
    std::string resources;
    std::vector<uint8_t> packed;
    std::string msg;
    bool ok = false;
};

// The content of every page, deflated, on the threads content_threads
// gives: each page is the work of one thread alone, and the pages are read
// only.
void make_contents(folioset_ctx& ctx, const content_fonts& cf, std::vector<page_out>& out) {
    std::atomic<std::size_t> next_page{0};
    auto work = [&] {
        std::string content;
        for (std::size_t i = next_page++; i < out.size(); i = next_page++) {
            page_out& p = out[i];
            try {
                p.ok = write_page_content(content, ctx.pages[i], cf, p.images, p.msg) == 1 &&
                       zlib_deflate(p.packed, {reinterpret_cast<const uint8_t*>(content.data()), content.size()},
                                    p.msg) >= 0;
            } catch (const std::bad_alloc&) {
                p.ok = false;
                p.msg = "Out of memory(page content)";
            }
        }
    };
    const std::size_t n = content_threads(out.size());
    std::vector<std::thread> helpers;
    try {
        for (std::size_t k = 1; k < n; ++k)
            helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer threads than asked for: the pages left wait for those there are.
    }
    work();
    for (std::thread& t : helpers)
        t.join();
}

int write_pages(pdf_writer& w, folioset_ctx& ctx, std::vector<pdf_font_use>& fonts, std::vector<int>& page_objects,
                std::string& msg) {
    const int f = ctx.first_object, F = int(fonts.size());
    const int P = f + F;
    int next = P + 1;
    std::string font_resources;
    for (int k = 0; k < F; ++k)
        font_resources += "/F" + std::to_string(k + 1) + " " + std::to_string(f + k) + " 0 R";
    content_fonts cf;
    cf.fonts = &fonts;
    cf.prepare();
    // The pictures of every page first, in page order, into memory: they
    // number the objects, and the content names them.
    std::vector<page_out> out(ctx.pages.size());
    std::map<std::string, int> written;  // the picture files written, by path
    for (std::size_t i = 0; i < ctx.pages.size(); ++i) {
        page_out& p = out[i];
        p.held.held = &p.pictures;
        p.first_object = next;
        int pattern_space = 0;
        next = output_pdf_images(p.held, ctx.pages[i], next, written, p.images, pattern_space, ctx.not_drawn, msg);
        if (next < 0) return -1;
        std::string xobjects, patterns, space;
        for (const image_entry& e : p.images)
            if (e.image_object > 0)
                xobjects += "/img" + std::to_string(e.image_object) + " " + std::to_string(e.image_object) + " 0 R";
        for (const image_entry& e : p.images)
            if (e.pattern_id > 0) patterns += "/P" + std::to_string(e.pattern_id) + " " + std::to_string(e.pattern_object) + " 0 R";
        if (!xobjects.empty()) xobjects = "/XObject<<" + xobjects + ">>";
        if (!patterns.empty()) patterns = "/Pattern<<" + patterns + ">>";
        if (pattern_space) space = "/ColorSpace<</cs1 " + std::to_string(pattern_space) + " 0 R>>";
        p.resources = xobjects + "/ProcSet [/PDF /Text /ImageB /ImageC /ImageI]/Font<<" + font_resources + ">>" +
                      space + patterns;
        p.content_object = next;
        next += 2;
    }
    make_contents(ctx, cf, out);
    for (std::size_t i = 0; i < out.size(); ++i) {
        page_out& p = out[i];
        write_held(w, p.held, p.first_object, p.content_object);
        if (!p.ok) {
            msg = p.msg;
            return -1;
        }
        const folioset_page& page = ctx.pages[i];
        const int c = p.content_object;
        w.stream_object(c, "", p.packed);
        w.begin_object(c + 1);
        w.write(std::to_string(c + 1) + " 0 obj<</Parent " + std::to_string(P) + " 0 R/Contents " + std::to_string(c) +
                " 0 R/Type/Page/Resources<<" + p.resources + ">>/MediaBox[0 0 " + cmd_num(page.width) + " " +
                cmd_num(page.height) + "]>>\nendobj\n");
        page_objects.push_back(c + 1);
        p = page_out{};
    }
    return next;
}

int write_file(pdf_writer& w, folioset_ctx& ctx, std::vector<pdf_font_use>& fonts, std::string& msg) {
    w.write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    std::vector<int> page_objects;
    int next = write_pages(w, ctx, fonts, page_objects, msg);
    if (next < 0) return -1;
    for (std::size_t k = 0; k < fonts.size(); ++k) {
        next = write_font(w, fonts[k], ctx.first_object + int(k), next, msg);
        if (next < 0) return -1;
    }
    const int P = ctx.first_object + int(fonts.size());
    w.begin_object(P);
    std::string kids;
    for (int p : page_objects)
        kids += (kids.empty() ? "" : " ") + std::to_string(p) + " 0 R";
    w.write(std::to_string(P) + " 0 obj<</Type/Pages/Count " + std::to_string(page_objects.size()) + "/Kids[" + kids +
            "]>>\nendobj\n");
    const int catalog = next, info = next + 1;
    w.begin_object(catalog);
    w.write(std::to_string(catalog) + " 0 obj<</Type/Catalog/Pages " + std::to_string(P) + " 0 R>>\nendobj\n");
    w.begin_object(info);
    w.write(std::to_string(info) + " 0 obj<</Producer(Output of VARNO \\(Folioset Version 1.00\\))>>\nendobj\n");
    write_xref(w, catalog, info, info + 1);
    return 0;
}

}  // namespace

int FinishPdfFile(folioset_ctx& ctx, std::string& msg) {
    struct release {
        folioset_ctx& ctx;
        ~release() { free_pages(ctx); }
    } on_exit{ctx};
    if (ctx.pages.empty()) {
        msg = "No page data(FinishPdfFile)";
        return 0;
    }
    std::vector<uint16_t> cmap_h, cmap_v;
    if (load_cid_cmaps(cmap_h, cmap_v, msg) < 0) return 0;
    if (face_directory(ctx.faces, msg) < 0) return 0;
    const std::vector<pdf_font_entry>& dir = ctx.faces.dir;
    std::vector<pdf_font_use> fonts;
    if (make_codelist(fonts, ctx, msg) < 0) return 0;
    for (pdf_font_use& font : fonts) {
        bool substituted = false;
        if (find_font_file(font, dir, msg, &substituted) < 0) return 0;
        if (substituted && ctx.log)
            std::fprintf(ctx.log, "フォント \"%s\" の代わりに \"%s\" で書き出します\n", font.font_name.c_str(),
                         font.base_name.c_str());
    }
    if (add_fallback_fonts(fonts, dir, msg) < 0) return 0;
    for (std::size_t k = 0; k < fonts.size(); ++k) {
        pdf_font_use& font = fonts[k];
        font.subset_name = subset_tag(int(k)) + "+" + font.base_name;
        if (subset_font(font, cmap_h, cmap_v, msg) < 0) return 0;
    }

    const fs::path tmp = temporary_beside(ctx.output);
    pdf_writer w;
    w.file = std::fopen(tmp.c_str(), "wb");
    if (!w.file) {
        msg = "Can't open PDF output file";
        return 0;
    }
    int r = write_file(w, ctx, fonts, msg);
    bool ok = r == 0 && !w.failed && std::fflush(w.file) == 0 && fsync(fileno(w.file)) == 0;
    ok = std::fclose(w.file) == 0 && ok;
    std::error_code ec;
    if (ok) fs::rename(tmp, ctx.output, ec);
    if (!ok || ec) {
        if (r == 0) msg = "Can't write PDF output file";
        fs::remove(tmp, ec);
        return 0;
    }
    return 1;
}
