// Character records: the arrays of the nesting levels, the decoding of the
// internal form's text, the records of characters and the paragraph
// information.
#include "main/compose/char_array.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>

#include "main/compose/fonts.h"
#include "main/compose/pair_spacing.h"
#include "main/text/text_helpers.h"
#include "main/text/units.h"

namespace {

// Turns decoded text and objects into character records and reads the paragraph attributes those
// records carry. hex2nstr splits a text node into UTF-16 units and ids, replace_entities works on
// the units, and char_inst appends one record per character, while append_object does the same for
// a single object. Both appenders take their slot from record_slot and fill it from the level's
// switches and the frame's context. They also use up the one-shot marks there (paragraph start,
// pending cpos and rindent, first-line indent), so whichever appends next gets them. Arrays keep
// old records after use, so the caller's count, not the vector's size, tells how many are valid.
struct entity {
    std::u16string_view name;
    char16_t ch;
};
// Names stand without "&" and ";" and are matched exactly, case included. A name that is not
// listed, such as "amp", stays in the text as written.
constexpr entity kEntities[] = {
    {u"nbsp", 0x00A0}, {u"quot", 0x0022}, {u"apos", 0x0027}, {u"lt", 0x003C},
    {u"gt", 0x003E},   {u"yen", 0x005C},  {u"pgh", 0x00B6},
};

// Entity names are shorter than 50 units.
constexpr std::size_t kMaxEntityName = 49;

// The screen's and the PDF's synthetic bold grow a glyph's outline by a
// twenty-fourth of its size to the right.
constexpr int32_t kBoldInkDivisor = 24;

}  // namespace

void init_char_rec(char_rec& r, int16_t rec_kind, int32_t frame_tag, int32_t moji_id, int32_t para_no,
                   int32_t para_sub, uint32_t code, int16_t char_class, int16_t category) {
    // The slot may still hold a record of an earlier frame, so everything is reset to the defaults
    // before the arguments go in.
    r = char_rec{};
    r.rec_kind = rec_kind;
    r.code = code;
    r.char_class = char_class;
    r.category = category;
    r.frame_tag = frame_tag;
    r.moji_id = moji_id;
    r.para_no = para_no;
    r.para_sub = para_sub;
}

std::vector<char_rec>& level_array(int level) {
    // One area for the levels of every frame, as the composer runs on one
    // thread; each level's records are allocated as its arrays fill.
    static std::array<std::vector<char_rec>, kMaxNestLevel + 1> arrays;
    // A level out of range falls back to slot 0, which lies outside the working levels 1 to 9.
    if (level < 0 || level > kMaxNestLevel) level = 0;
    return arrays[static_cast<std::size_t>(level)];
}

int32_t clamp_length(double value) {
    // Only NaN differs from itself; it must be caught here because converting it to an integer is
    // undefined.
    if (!(value == value)) return 0;
    // The cut happens while the value is still a double, as a cast of a value beyond 32 bits would
    // be undefined.
    return static_cast<int32_t>(
        std::clamp(value, -static_cast<double>(kMaxLength), static_cast<double>(kMaxLength)));
}

int32_t length_attr(std::string_view text, int32_t size, std::string_view default_unit) {
    const int32_t v = parse_length(text, size, default_unit);
    // -1 is the mark for an unreadable length and is handed on, so callers must test for it before
    // using the result as a length.
    return v == -1 ? -1 : clamp_length(v);
}

// Growth moves the records, so a pointer or reference from an earlier call is invalid after this
// one. The array grows once per call, to twice its size or at least 256, so callers append one
// record at a time: sizes run 256, 512 and so on to 32768, then stop at 49152.
char_rec* record_slot(std::vector<char_rec>& array, int count) {
    if (count < 0 || count >= kCharArrayCapacity) return nullptr;
    if (static_cast<std::size_t>(count) >= array.size()) {
        std::size_t n = std::max<std::size_t>(array.size() * 2, 256);
        array.resize(std::min<std::size_t>(n, kCharArrayCapacity));
    }
    return &array[static_cast<std::size_t>(count)];
}

const std::string& attr_text(const xml_element* element, std::string_view name) {
    // Static, so that the reference returned for a missing attribute stays valid after the call.
    static const std::string empty;
    const std::string* v = find_attribute(element, name);
    return v ? *v : empty;
}

int32_t text_int(std::string_view text) {
    return c_atoi(text);
}

int align_word_code(std::string_view word, int fallback) {
    std::string v(word);
    str_to_lower(v);
    if (v == "left") return ALIGN_LEFT;
    if (v == "right") return ALIGN_RIGHT;
    if (v == "center") return ALIGN_CENTER;
    if (v == "justify") return ALIGN_JUSTIFY;
    return fallback;
}

// The result points into the element and lives only as long as the tree does. The first attribute
// of that name wins.
const std::string* find_attribute(const xml_element* element, std::string_view name) {
    if (!element) return nullptr;
    for (const xml_attribute* a = element->first_attr; a; a = a->next)
        if (a->name == name) return &a->value;
    return nullptr;
}

float parse_em_value(std::string_view text, std::string_view suffix) {
    // The suffix is optional and is dropped without any conversion: "1.5em" and "1.5" both give
    // 1.5.
    if (text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix)
        text.remove_suffix(suffix.size());
    return static_cast<float>(c_strtod(std::string(text)));
}

// Each character takes nine text characters: "000120041" gives id 12 and unit 0x0041, "A". The two
// lists are cleared first and grow together, so entry k of one belongs to entry k of the other. On
// a bad digit the entries decoded before it stay in the lists, so the result must be checked
// before they are used.
int hex2nstr(std::u16string& chars, std::vector<int32_t>& moji_ids, std::string_view text, std::string& msg) {
    chars.clear();
    moji_ids.clear();
    if (text.size() % 9 != 0) {
        msg = "Incorrect length of input string(hex2nstr)";
        return -1;
    }
    for (std::size_t i = 0; i < text.size(); i += 9) {
        int32_t id = 0;
        for (std::size_t k = 0; k < 5; ++k) {
            char c = text[i + k];
            if (c < '0' || c > '9') {
                msg = "Incorrect length of input string(hex2nstr)";
                return -1;
            }
            id = id * 10 + (c - '0');
        }
        uint32_t unit = 0;
        for (std::size_t k = 5; k < 9; ++k) {
            int d = hex_digit_value(text[i + k]);
            if (d < 0) {
                msg = "Incorrect length of input string(hex2nstr)";
                return -1;
            }
            unit = unit * 16 + static_cast<uint32_t>(d);
        }
        chars.push_back(static_cast<char16_t>(unit));
        moji_ids.push_back(id);
    }
    return static_cast<int>(chars.size());
}

void replace_entities(std::u16string& chars) {
    // The text is rewritten in place. A reference shrinks to one unit, so out never passes i and
    // no unread unit is overwritten.
    std::size_t out = 0;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (chars[i] == u'&') {
            std::size_t semi = chars.find(u';', i + 1);
            // The length limit keeps a lone "&" from pairing with a semicolon far behind it.
            if (semi != std::u16string::npos && semi - i - 1 <= kMaxEntityName) {
                std::u16string_view name(chars.data() + i + 1, semi - i - 1);
                const entity* found = nullptr;
                for (const entity& e : kEntities)
                    if (e.name == name) found = &e;
                if (found) {
                    chars[out++] = found->ch;
                    // The loop's own step then moves past the semicolon, so "a&lt;b" becomes "a<b"
                    // and the inserted character is not examined again.
                    i = semi;
                    continue;
                }
            }
        }
        // An "&" that starts no known reference is copied alone and scanning goes on right behind
        // it. In "&x&lt;" the first "&" and the "x" stay and the second "&" still becomes "<".
        chars[out++] = chars[i];
    }
    chars.resize(out);
}

// Each character is classed, given a font, measured, adjusted for raised and bold text and then
// given the context's marks. The slot counts as used only when count is raised at the end of the
// pass. On -1 the records already written and the marks already taken are not restored.
int char_inst(compose_ctx& cc, int level, const char_style& style, std::vector<char_rec>& array, int count,
              std::u16string_view text, const std::vector<int32_t>& moji_ids, int32_t frame_no,
              std::string& msg) {
    level_switches& lv = cc.level[level];
    const int direction = style.wdir == 1 ? kWritingVertical : kWritingHorizontal;
    const bool raised = lv.superscript || lv.subscript;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const int32_t moji = i < moji_ids.size() ? moji_ids[i] : 0;
        // A line feed becomes a paragraph-end record only while the newline switch is on;
        // otherwise it goes through the classes like any other character.
        const bool control = c == u'\n' && cc.newline;
        char_rec* slot = record_slot(array, count);
        if (!slot) {
            msg = "Character array capacit over(char_inst)";
            return -1;
        }
        char_rec& r = *slot;
        // The font that sets the character.
        bool japanese = is_jfont_char(c, 2, 0, 0, 0) == 1 || c == u'|';
        // Its class for the pair table.
        int16_t cls = 0, cat = 0;
        uint16_t flags = 0;
        bool latin_letter = false;
        if (control) {
            cls = 22;
            cat = 10;
        } else if (c >= u'0' && c <= u'9') {
            // Digits are classed before the table is asked, so an entry there cannot change their
            // class.
            cls = 17;
            cat = 9;
        } else if (c == 0x3000) {
            cls = 10;
            cat = 10;
            // The ideographic space is set in the Japanese font whatever the font test said.
            japanese = true;
        } else if (const char_class_entry* e = find_char_class(c)) {
            cls = e->char_class;
            cat = e->category;
            flags = e->flags;
        } else if (japanese) {
            cls = kIdeographicClass;
            cat = kIdeographicCategory;
        } else {
            cls = 19;
            cat = 10;
            latin_letter = true;
        }
        init_char_rec(r, control ? REC_CONTROL : REC_CHAR, frame_no, moji, lv.para_no, lv.para_sub,
                      control ? static_cast<uint32_t>(CODE_PARA_END) : static_cast<uint32_t>(c), cls, cat);
        r.char_flags = flags;
        r.latin_mode = style.font_select;
        r.font = japanese ? style.jfont : style.lfont;
        // A Latin word's last letter before a blank takes the blank into its
        // class: the blank makes no record of its own.
        if (latin_letter && i + 1 < text.size() && text[i + 1] == u' ' && c != u'*' && c != u'-') {
            // "a b" gives two records: "a" with class 18 and "b". Skipping through i keeps the ids
            // in step, as they are looked up by the same index. Digits and characters from the
            // class table do not take this path, so a blank behind them is treated as a character
            // itself.
            r.char_class = 18;
            ++i;
        }
        r.size = style.size;
        r.size_x = style.size_x;
        r.size_y = style.size_y;
        r.colour = static_cast<uint32_t>(style.red) + static_cast<uint32_t>(style.green) * 256u +
                   static_cast<uint32_t>(style.blue) * 65536u;
        if (control) {
            r.width = r.full_width = 0;
        } else if (c == u'\t') {
            r.width = r.full_width = 0;
        } else {
            int glyph = 0;
            std::string ignored;
            int w =
                get_char_width(cc.state->fonts, c, direction, flags, r.font, style.size_x, glyph, ignored);
            // A failed width lookup does not stop the composition: the character takes a full em,
            // and the lookup's message is dropped.
            if (w < 0) {
                w = style.size_x;
                glyph = style.size_x;
            }
            r.width = w;
            r.full_width = glyph;
            // This leaves before count is raised, so the next character reuses and clears the
            // slot, and the pending marks wait for it.
            if (w == 0) continue;  // a glyph the font lacks sets nothing
        }
        r.shift_x = style.shift_x;
        r.shift_y = style.shift_y;
        if (raised && !control) {
            // At size_x 1050 the height becomes 525, the width 525 for a Japanese character or 262
            // for another, and the shift 262 up or down. The measured width is replaced, so this
            // has to come before the bold ink is added.
            r.size_y = r.size_x / 2;
            int32_t w = is_jfont_char(c, 0, 0, 0, 0) == 1 ? r.size_x / 2 : r.size_x / 4;
            if (c != u'\t') r.width = r.full_width = w;
            r.shift_y += lv.superscript ? -(r.size_x / 4) : r.size_x / 4;
        }
        // A bold glyph is drawn a twenty-fourth of its size heavier to the
        // right, on the screen and in the PDF: its width takes that ink, so
        // that a full bold line breaks before its last letter passes the
        // frame's edge, however it is aligned.
        if (lv.bold && !control && c != u'\t') {
            // At size_x 1050 this adds 43. Both widths grow alike, so the gap char_gap_after
            // computes stays the same.
            r.width += r.size_x / kBoldInkDivisor;
            r.full_width += r.size_x / kBoldInkDivisor;
        }
        r.number_run = cc.number_run;
        r.number_aster = cc.number_aster;
        r.source_run = cc.source_run;
        r.underline = cc.underline;
        r.underline_style = cc.underline_style;
        r.bold = lv.bold;
        r.italic = lv.italic;
        r.fig_only = lv.fig_only;
        r.para = lv.para;
        r.tie = 1;
        r.para_start = static_cast<int16_t>(cc.para_start);
        // Clearing the marks here gives them to one record only; the later characters of the same
        // text get 0.
        cc.para_start = 0;
        r.cpos_ref = cc.pending_cpos;
        cc.pending_cpos = 0;
        r.rindent = cc.pending_rindent;
        cc.pending_rindent = 0;
        cc.cpos_char_pending = 0;
        r.in_enc = cc.in_enc;
        // Only the paragraph's first record keeps the first-line indent.
        lv.para.indent = 0;
        ++count;
    }
    return count;
}

int get_para_info(compose_ctx& cc, int level, const xml_element* element, para_info& para,
                  const char_style& style, std::string& msg) {
    para = para_info{};
    // Without a text-align attribute the paragraph is justified, while an unknown word gives
    // ALIGN_OTHER.
    para.text_align = ALIGN_JUSTIFY;
    for (const xml_attribute* a = element ? element->first_attr : nullptr; a; a = a->next) {
        const std::string& v = a->value;
        if (a->name == "space-before" || a->name == "space-after") {
            int32_t len = length_attr(v, style.size, "pt");
            // An unreadable length leaves the space at 0.
            if (len != -1) (a->name == "space-before" ? para.space_before : para.space_after) = len;
        } else if (a->name == "text-align") {
            para.text_align = align_word_code(v, ALIGN_OTHER);
        } else if (a->name == "indent") {
            para.indent = parse_em_value(v, "em");
        } else if (a->name == "indent2") {
            para.indent2 = parse_em_value(v, "em");
        } else if (a->name == "margin-left") {
            para.margin_left = parse_em_value(v, "em");
        } else if (a->name == "gyokan") {
            para.gyokan = parse_em_value(v, "pt");
        }
    }
    // A text-wrapping table just before the paragraph: the paragraph flows
    // beside it.
    if (cc.pending_wrap_table >= 0) {
        const int number = cc.pending_wrap_table;
        // Taken once: later paragraphs do not wrap beside this table, even when registering its
        // key fails below.
        cc.pending_wrap_table = -1;
        const wrap_table& t = cc.wrap_tables[static_cast<std::size_t>(number)];
        char key[16];
        auto [end, ec] = std::to_chars(key + 3, key + sizeof key, number);
        (void)ec;
        key[0] = ';';
        key[1] = 'a';
        key[2] = ':';
        std::string k(key, end);
        // Pads the number to three digits behind the prefix: table 7 gives ";a:007". Longer
        // numbers keep all their digits.
        while (k.size() < 6)
            k.insert(3, 1, '0');
        int index = register_key(*cc.state, k);
        if (index < 0) {
            msg = "Too many keys(get_para_info)";
            return -1;
        }
        para.key_index = index;
        para.wrap_width = t.width;
        para.wrap_height = t.height;
        for (int i = 0; i < 4; ++i)
            para.wrap_margin[i] = t.margin[i];
        para.wrap_align = t.align;
        para.wrap_side = t.side;
    }
    (void)level;
    return 0;
}

// The record comes back without an extent, which set_object_size can supply. When the array is
// full, count and the pending marks are left untouched.
char_rec* append_object(compose_ctx& cc, int level, std::vector<char_rec>& array, int& count, uint32_t code,
                        int16_t char_class, int32_t moji_id, int32_t frame_no, std::string& msg) {
    char_rec* r = record_slot(array, count);
    if (!r) {
        msg = "Character array capacit over(make_char_array)";
        return nullptr;
    }
    level_switches& lv = cc.level[level];
    init_char_rec(*r, REC_OBJECT, frame_no, moji_id, lv.para_no, lv.para_sub, code, char_class, 10);
    r->para = lv.para;
    r->para_start = static_cast<int16_t>(cc.para_start);
    cc.para_start = 0;
    r->cpos_ref = cc.pending_cpos;
    cc.pending_cpos = 0;
    r->rindent = cc.pending_rindent;
    cc.pending_rindent = 0;
    r->tie = 1;
    r->fig_only = lv.fig_only;
    r->in_enc = cc.in_enc;
    r->number_run = cc.number_run;
    r->number_aster = cc.number_aster;
    r->source_run = cc.source_run;
    // Cleared after the record took its copy of the paragraph, so an object that opens a paragraph
    // carries the first-line indent and what follows does not.
    lv.para.indent = 0;
    ++count;
    return r;
}

void set_object_size(char_rec& r, int32_t width, int32_t height, int wdir) {
    // In vertical writing the line runs downwards, so an object 3000 wide and 2000 high advances
    // the line by 2000; size_x and size_y keep the true width and height.
    const int32_t along = wdir == 1 ? height : width;
    r.size = along;
    r.width = r.full_width = along;
    r.size_x = width;
    r.size_y = height;
}

void read_margin_list(int32_t out[4], std::string_view text, int32_t size) {
    for (int i = 0; i < 4; ++i)
        out[i] = 0;
    std::size_t pos = 0;
    for (int i = 0; i < 4 && pos <= text.size() && !text.empty(); ++i) {
        std::size_t comma = text.find(',', pos);
        std::string_view piece =
            text.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
        int32_t v = length_attr(piece, size, "mm");
        // An empty piece ends the list, so "5,,3" sets only the first margin and the 3 is not
        // read.
        if (piece.empty() || v == -1) break;
        out[i] = v < 0 ? 0 : v;
        if (comma == std::string_view::npos) break;
        pos = comma + 1;
    }
}
