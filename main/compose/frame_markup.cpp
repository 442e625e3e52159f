// The markup of frame text as the composer reads it: every element of a
// frame's content and what it adds to the character array of its level.
#include <algorithm>
#include <charconv>

#include "main/compose/char_array.h"
#include "main/compose/fonts.h"
#include "main/compose/frame_types.h"
#include "main/compose/markup_helpers.h"
#include "main/compose/nested_block.h"
#include "main/text/text_helpers.h"
#include "main/text/units.h"
#include "platform/text/encoding.h"

namespace {

// A text node of the internal form holds at most this many bytes (11,377
// characters).
constexpr std::size_t kMaxTextNodeBytes = 102399;
// In a page-number frame only short texts take the page number.
constexpr std::size_t kMaxNombreText = 501;

bool has_attr(const xml_element* e, std::string_view name) {
    return find_attribute(e, name) != nullptr;
}

// The digits of a number as UTF-16.
std::u16string digits16(int64_t n) {
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
    (void)ec;
    return std::u16string(buf, end);
}

int float_side(std::string_view value) {
    if (value == "left") return 1;
    if (value == "right") return 2;
    return 0;
}

bool face_in_list(const std::vector<installed_font>& list, std::string_view names) {
    std::size_t pos = 0;
    while (pos <= names.size()) {
        std::size_t comma = names.find(',', pos);
        std::string_view name = names.substr(pos, comma == std::string_view::npos ? comma : comma - pos);
        for (const installed_font& f : list)
            if (f.face == name) return true;
        if (comma == std::string_view::npos) break;
        pos = comma + 1;
    }
    return false;
}

// An object's place across its line: its `valign`, else a formula stands
// centred on the text and a picture or figure stands on the text's baseline
// (its bottom on the text's bottom), so that the text beside it, and the
// caret behind it, keep the place they have in a line of text alone.
int object_valign(const xml_element* e, uint32_t code, const char_style& style) {
    const std::string& va = attr_text(e, "valign");
    if (va == "center") return 1;
    if (va == "top") return 2;
    if (va == "bottom") return 3;
    return code == CODE_MOBJ ? 1 : style.wdir == 1 ? 0 : 3;
}

// A formula or figure part's id: the object number, "m", at least three
// further characters, and "_frm" with the part number.
bool parse_part_id(std::string_view id, int32_t& object_no, int32_t& part_no) {
    std::size_t m = id.find('m');
    if (m == std::string_view::npos || id.size() - m - 1 < 3) return false;
    std::size_t us = id.find('_');
    if (us == std::string_view::npos || id.substr(us + 1, 3) != "frm") return false;
    object_no = text_int(id);
    part_no = text_int(id.substr(us + 4));
    return true;
}

class markup_reader {
  public:
    markup_reader(compose_ctx& cc, int level, std::vector<char_rec>& array, int& count, int32_t frame_no,
                  std::string& msg)
        : cc_(cc), level_(level), array_(array), count_(count), frame_no_(frame_no), msg_(msg) {}

    int read(char_style& style, const xml_element* parent) {
        for (const xml_element* e = parent ? parent->first_child : nullptr; e; e = e->next_sibling)
            if (read_element(style, e) < 0) return -1;
        return 0;
    }

  private:
    compose_ctx& cc_;
    int level_;
    std::vector<char_rec>& array_;
    int& count_;
    int32_t frame_no_;
    std::string& msg_;

    level_switches& lv() { return cc_.level[level_]; }
    fcmini_ctx& ctx() { return *cc_.ctx; }
    compose_state& state() { return *cc_.state; }

    int read_element(char_style& style, const xml_element* e) {
        const std::string& n = e->name;
        if (xml_is_text(e)) return read_text(style, e);
        if (n == "br") return line_break(style, e);
        if (n == "tab") return single_char(style, e, u'\t');
        if (n == "dspc") return designated_space(style, e);
        if (n == "mobj") return part_object(style, e, CODE_MOBJ);
        if (n == "figure") return image(style, e);
        if (n == "jfont" || n == "lfont") return named_font(style, e, n == "jfont");
        if (n == "csize") return char_size(style, e);
        if (n == "font") return font(style, e);
        if (n == "fscale") {
            cc_.hscale = has_attr(e, "x") ? std::clamp(text_int(attr_text(e, "x")), 0, 10000) : 100;
            cc_.vscale = has_attr(e, "y") ? std::clamp(text_int(attr_text(e, "y")), 0, 10000) : 100;
            return 0;
        }
        if (n == "cpos") return alignment_set(e);
        if (n == "rindent") {
            cc_.pending_rindent = 1;
            return 0;
        }
        if (n == "ul-s") return underline_on(e);
        if (n == "ul-e") {
            cc_.underline = 0;
            return 0;
        }
        if (n == "bold-s" || n == "bold-e") {
            lv().bold = n == "bold-s";
            return 0;
        }
        if (n == "italic-s" || n == "italic-e") {
            lv().italic = n == "italic-s";
            return 0;
        }
        if (n == "caret") {
            if (!cc_.caret_seen) {
                cc_.caret_seen = 1;
                cc_.caret_index = count_;
            }
            return 0;
        }
        if (n == "superscript-s" || n == "superscript-e") {
            lv().superscript = n == "superscript-s";
            return 0;
        }
        if (n == "subscript-s" || n == "subscript-e") {
            lv().subscript = n == "subscript-s";
            return 0;
        }
        if (n == "diag-a" || n == "diag-c") {
            cc_.cell_diag1 = n == "diag-a" ? 1 : 3;
            return 0;
        }
        if (n == "diag-d") {
            cc_.cell_diag2 = 2;
            return 0;
        }
        if (n == "cbreak") {
            cc_.pending_column_break = 1;
            return 0;
        }
        if (n == "pgbreak") {
            cc_.pending_page_break = 1;
            return 0;
        }
        if (n == "p" || n == "para") return paragraph(style, e, n == "para");
        if (n == "table") return build_table(cc_, level_, style, array_, count_, e, frame_no_, msg_);
        if (n == "enc") return build_enc(cc_, level_, style, array_, count_, e, frame_no_, msg_);
        if (n == "jidori") return build_jidori(cc_, level_, style, array_, count_, e, frame_no_, msg_);
        if (n == "kakomi") return build_kakomi(cc_, level_, style, array_, count_, e, frame_no_, msg_);
        if (n == "ruby" && has_children(e, "rb", "rt"))
            return build_ruby(cc_, level_, style, array_, count_, e, frame_no_, msg_);
        if (n == "mlg") return build_mlg(cc_, level_, style, array_, count_, e, frame_no_, msg_);
        if (n == "float-win") return float_window(style, e);
        if (n == "float-box") return build_float_box(cc_, level_, style, array_, count_, e, frame_no_, msg_);
        if (n == "align-left" || n == "align-center" || n == "align-right") {
            uint32_t code = n == "align-left"     ? CODE_ALIGN_LEFT
                            : n == "align-center" ? CODE_ALIGN_CENTER
                                                  : CODE_ALIGN_RIGHT;
            return build_align_object(cc_, level_, style, array_, count_, e, code, frame_no_, msg_);
        }
        if (n == "overstrike" && has_children(e, "osb", "ost"))
            return build_overstrike(cc_, level_, style, array_, count_, e, frame_no_, msg_);
        if (n == "dobj") return part_object(style, e, CODE_DOBJ);
        if (n == "number-s") {
            cc_.number_run = 1;
            cc_.number_aster = to_lower_copy(attr_text(e, "aster")) == "true" ? 1 : 0;
            return 0;
        }
        if (n == "number-e") {
            cc_.number_run = cc_.number_aster = 0;
            return 0;
        }
        if (n == "source-s" || n == "source-e") {
            cc_.source_run = n == "source-s";
            return 0;
        }
        if (n == "pend") return 0;
        // Any other element is transparent.
        return make_char_array(cc_, level_, style, array_, count_, e, frame_no_, lv().para_no, lv().para_sub,
                               msg_);
    }

    static bool has_children(const xml_element* e, std::string_view first, std::string_view second) {
        const xml_element* a = e->first_child;
        return a && a->name == first && a->next_sibling && a->next_sibling->name == second &&
               !a->next_sibling->next_sibling;
    }

    int read_text(const char_style& style, const xml_element* e) {
        std::string_view text = e->text;
        if (text.size() > kMaxTextNodeBytes) {
            msg_ = "Incorrect length of input string(hex2nstr)";
            return -1;
        }
        std::string ignored;
        if (hex2nstr(cc_.text_buf, cc_.id_buf, text, ignored) < 0) {
            // A broken text is skipped; the rest of the frame still composes.
            msg_ = "HTMLテキストの文字id付き文字列が破壊されています(make_char_array_sub)";
            return 0;
        }
        replace_entities(cc_.text_buf);
        if (state().nombre_mode && cc_.text_buf.size() <= kMaxNombreText) {
            const std::u16string number =
                digits16(int64_t(state().nombre_page) + state().nombre_first_page - 1);
            std::u16string out;
            for (char16_t c : cc_.text_buf)
                if (c == u'1')
                    out += number;
                else
                    out += c;
            cc_.text_buf = out;
        }
        const int before = count_;
        int n = char_inst(cc_, level_, style, array_, count_, cc_.text_buf, cc_.id_buf, frame_no_, msg_);
        if (n < 0) {
            msg_ = "char_inst error";
            return -1;
        }
        count_ = n;
        // The first texts of a big question's frame keep to their neighbours.
        const int type = state().cur_frame_type;
        if ((type == FRAME_MONDAI || type == FRAME_TEXT) && state().cur_seq == 0 && cc_.paras_finished == 0 &&
            cc_.text_nodes_marked < 4 && count_ > before) {
            array_[static_cast<std::size_t>(count_ - 1)].tie = 2;
            ++cc_.text_nodes_marked;
        }
        return 0;
    }

    int line_break(const char_style& style, const xml_element* e) {
        (void)e;
        std::vector<int32_t> none;
        int n = char_inst(cc_, level_, style, array_, count_, u"\n", none, frame_no_, msg_);
        if (n < 0) return -1;
        count_ = n;
        return 0;
    }

    int single_char(const char_style& style, const xml_element* e, char16_t c) {
        std::vector<int32_t> id{text_int(attr_text(e, "moji-id"))};
        char16_t text[1] = {c};
        int n =
            char_inst(cc_, level_, style, array_, count_, std::u16string_view(text, 1), id, frame_no_, msg_);
        if (n < 0) return -1;
        count_ = n;
        return 0;
    }

    int designated_space(const char_style& style, const xml_element* e) {
        const int before = count_;
        if (single_char(style, e, 0x3000) < 0) return -1;
        if (count_ > before) {
            char_rec& r = array_[static_cast<std::size_t>(count_ - 1)];
            r.width = r.full_width = style.design_space;
        }
        return 0;
    }

    int named_font(char_style& style, const xml_element* e, bool japanese) {
        const std::string& name = attr_text(e, "name");
        if (name.empty()) {
            (japanese ? style.jfont : style.lfont) = japanese ? cc_.base_style.jfont : cc_.base_style.lfont;
            return 0;
        }
        int index = register_font(japanese ? ctx().jfont_list : ctx().lfont_list, name, state().fonts);
        if (index >= 0) (japanese ? style.jfont : style.lfont) = index;
        return 0;
    }

    int char_size(char_style& style, const xml_element* e) {
        const std::string& v = attr_text(e, "size");
        if (v.empty()) {
            style.size = cc_.base_style.size;
            style.size_x = cc_.base_style.size_x;
            style.size_y = cc_.base_style.size_y;
            return 0;
        }
        int32_t size = clamp_length(text_int(v));
        if (size < 1) return 0;
        style.size = style.size_x = style.size_y = size;
        return 0;
    }

    int font(char_style& style, const xml_element* e) {
        const std::string& name = attr_text(e, "name");
        if (!name.empty()) {
            if (face_in_list(ctx().jfont_list, name)) {
                int index = register_font(ctx().jfont_list, name, state().fonts);
                if (index >= 0) {
                    style.jfont = index;
                    style.font_select = 0;
                }
            } else {
                int index = register_font(ctx().lfont_list, name, state().fonts);
                if (index >= 0) {
                    style.lfont = index;
                    style.font_select = 1;
                }
            }
        }
        if (has_attr(e, "size")) {
            int32_t size = length_attr(attr_text(e, "size"), style.size, "pt");
            if (size > 0) style.size = style.size_x = style.size_y = size;
        }
        if (has_attr(e, "color")) {
            int32_t c[3] = {0, 0, 0};
            std::string_view v = attr_text(e, "color");
            std::size_t pos = 0;
            for (int i = 0; i < 3; ++i) {
                std::size_t comma = v.find(',', pos);
                c[i] = text_int(v.substr(pos, comma == std::string_view::npos ? comma : comma - pos));
                if (c[i] > 255) {
                    msg_.clear();
                    return -1;
                }
                if (comma == std::string_view::npos) break;
                pos = comma + 1;
            }
            style.red = c[0] < 0 ? 0 : c[0];
            style.green = c[1] < 0 ? 0 : c[1];
            style.blue = c[2] < 0 ? 0 : c[2];
        }
        return 0;
    }

    int alignment_set(const xml_element* e) {
        std::string moji = replace_str_all(attr_text(e, "moji"), ",", "");
        moji = replace_str_all(moji, "&lt;", "<＜");
        moji = replace_str_all(moji, "&gt;", ">＞");
        moji = replace_str_all(moji, "=", "=＝");
        std::u16string chars = utf8_to_ucs2(moji).value_or(u"");
        if (chars.size() > kMaxCposChars) chars.resize(kMaxCposChars);
        const int32_t prev = to_lower_copy(attr_text(e, "prev-para")) == "true" ? 1 : 0;
        int index = -1;
        for (std::size_t i = 0; i < cc_.cpos_sets.size(); ++i)
            if (cc_.cpos_sets[i].chars == chars && cc_.cpos_sets[i].prev_para == prev)
                index = static_cast<int>(i);
        if (index < 0) {
            if (cc_.cpos_sets.size() >= static_cast<std::size_t>(kMaxCposSets)) {
                msg_ = "Too many cpos definitions";
                return -1;
            }
            cc_.cpos_sets.push_back({chars, prev});
            index = static_cast<int>(cc_.cpos_sets.size()) - 1;
        }
        cc_.pending_cpos = index + 1;
        cc_.cpos_char_pending = chars.empty() ? 0 : chars[0];
        return 0;
    }

    int underline_on(const xml_element* e) {
        const std::string& v = attr_text(e, "frame");
        if (!v.empty()) {
            static constexpr std::string_view kStyles[] = {"thin", "double", "dotted", "dashed", "wavedash"};
            int style = -1;
            for (int i = 0; i < 5; ++i)
                if (v == kStyles[i]) style = i;
            if (style < 0) {
                msg_.clear();
                return -1;
            }
            cc_.underline_style = static_cast<int16_t>(style);
        }
        cc_.underline = 1;
        return 0;
    }

    int paragraph(const char_style& style, const xml_element* e, bool from_para) {
        level_switches& l = lv();
        para_info para;
        if (get_para_info(cc_, level_, e, para, style, msg_) < 0) return -1;
        para.column_break = cc_.pending_column_break;
        para.page_break = cc_.pending_page_break;
        cc_.pending_column_break = cc_.pending_page_break = 0;
        const std::string& fig = attr_text(e, "fig-only");
        l.fig_only_present = has_attr(e, "fig-only") ? 1 : 0;
        l.fig_only = to_lower_copy(fig) == "true" ? 1 : 0;
        l.para = para;
        cc_.para_start = 1;
        l.bold = l.italic = l.superscript = l.subscript = 0;
        if (!from_para) cc_.number_run = cc_.number_aster = cc_.source_run = 0;
        const int32_t saved_no = l.para_no, saved_sub = l.para_sub;
        l.para_no = ++l.para_count;
        l.para_sub = 0;
        if (const std::string* id = find_attribute(e, "id")) {
            std::size_t dash = id->find('-');
            if (dash != std::string::npos) l.para_sub = text_int(std::string_view(*id).substr(dash + 1));
        }
        // A table that does not wrap takes the number of the paragraph after it.
        if (count_ > 0) {
            char_rec& prev = array_[static_cast<std::size_t>(count_ - 1)];
            if (prev.code == CODE_TABLE && prev.wrap_side == 0) prev.para_no = l.para_no;
        }
        char_style inner = style;
        if (make_char_array(cc_, level_, inner, array_, count_, e, frame_no_, l.para_no, l.para_sub, msg_) <
            0)
            return -1;
        // The paragraph end, with the moji-id of the paragraph's end mark.
        // Its face is the one the paragraph's own font changes leave in
        // effect, so that a caret on the end of an empty paragraph (the
        // print title) shows the face text typed there gets.
        int32_t moji = 0;
        char_style at_end = style;
        for (const xml_element* c = e->first_child; c; c = c->next_sibling) {
            if (c->name == "pend") moji = text_int(attr_text(c, "moji-id"));
            if (c->name == "font") font(at_end, c);
            if (c->name == "jfont") named_font(at_end, c, true);
        }
        char_rec* r = record_slot(array_, count_);
        if (!r) {
            msg_ = "Character array capacit over(make_char_array)";
            return -1;
        }
        init_char_rec(*r, REC_CONTROL, frame_no_, moji, l.para_no, l.para_sub, CODE_PARA_END, 22, 10);
        r->para_end = 1;
        r->from_para = from_para ? 1 : 0;
        r->para = l.para;
        r->para_start = static_cast<int16_t>(cc_.para_start);
        cc_.para_start = 0;
        r->size = style.size;
        r->size_x = style.size_x;
        r->size_y = style.size_y;
        r->font = at_end.jfont;
        r->tie = 1;
        r->in_enc = cc_.in_enc;
        r->number_run = cc_.number_run;
        r->source_run = cc_.source_run;
        ++count_;
        ++cc_.paras_finished;
        l.para_no = saved_no;
        l.para_sub = saved_sub;
        return 0;
    }

    int part_object(const char_style& style, const xml_element* e, uint32_t code) {
        const std::string& id = attr_text(e, "id");
        int32_t object_no = 0, part_no = 0;
        const int32_t fw = clamp_length(text_int(attr_text(e, "fw"))),
                      fh = clamp_length(text_int(attr_text(e, "fh")));
        if (!parse_part_id(id, object_no, part_no) || object_no < 0 || fw < 1 || fh < 1) return 0;
        const int side = float_side(attr_text(e, "float"));
        int key = -1;
        if (side) {
            std::string k = (code == CODE_MOBJ ? ";b:" : ";d:") + id + "," + attr_text(e, "fw") + "," +
                            attr_text(e, "fh");
            key = register_key(state(), k);
            if (key < 0) {
                msg_ = "[set_anchored_object]ERR_(make_char_array)";
                return -1;
            }
        }
        int32_t margin[4];
        read_margin_list(margin, attr_text(e, "margin"), style.size);
        const int valign = object_valign(e, code, style);
        float cr = 0;
        if (has_attr(e, "cr-size")) cr = static_cast<float>(c_strtod(attr_text(e, "cr-size")));
        const int32_t cpos_char = cc_.cpos_char_pending;
        char_rec* r = append_object(cc_, level_, array_, count_, code, 12, text_int(attr_text(e, "moji-id")),
                                    frame_no_, msg_);
        if (!r) return -1;
        set_object_size(*r, fw, fh, style.wdir);
        r->object_no = object_no;
        r->part_index = part_no - 1;
        r->valign = valign;
        r->formula_size = cr == 0 ? 10.5f : cr;
        r->node = e;
        if (code == CODE_MOBJ) {
            r->formula_float = side;
            for (int i = 0; i < 4; ++i)
                r->formula_margin[i] = margin[i];
            r->cpos_char = cpos_char;
        } else {
            r->part_float = side;
            for (int i = 0; i < 4; ++i)
                r->part_margin[i] = margin[i];
        }
        if (side) r->para.key_index = key;
        return 0;
    }

    int image(const char_style& style, const xml_element* e) {
        int32_t w = length_attr(attr_text(e, "width"), style.size, "pt");
        int32_t h = length_attr(attr_text(e, "height"), style.size, "pt");
        const std::string& src = attr_text(e, "src");
        if (w <= 0 || h <= 0 || src.empty()) return 0;
        const int image_key = register_key(state(), src);
        if (image_key < 0) {
            msg_ = "Too many keys(make_char_array)";
            return -1;
        }
        const int side = float_side(attr_text(e, "float"));
        int key = -1;
        if (side) {
            key = register_key(state(), src + "," + attr_text(e, "width") + "," + attr_text(e, "height"));
            if (key < 0) {
                msg_ = "[set_anchored_object]ERR_(make_char_array)";
                return -1;
            }
        }
        // Inside a cell or box an image keeps to the width there; no image is
        // taller than the page can hold.
        const int32_t avail = state().level_width[level_];
        if (level_ >= 2 && avail > 0 && w > avail) {
            h = static_cast<int32_t>(static_cast<int64_t>(h) * avail / w);
            w = avail;
        }
        const int32_t limit = cc_.page_body_height;
        if (limit > 0 && h > limit) {
            if (level_ >= 2) w = static_cast<int32_t>(static_cast<int64_t>(w) * limit / h);
            h = limit;
        }
        int32_t margin[4];
        read_margin_list(margin, attr_text(e, "margin"), style.size);
        const int valign = object_valign(e, CODE_FIGURE, style);
        char_rec* r = append_object(cc_, level_, array_, count_, CODE_FIGURE, 12,
                                    text_int(attr_text(e, "moji-id")), frame_no_, msg_);
        if (!r) return -1;
        set_object_size(*r, w, h, style.wdir);
        r->image_key = image_key;
        r->image_float = side;
        r->valign = valign;
        r->node = e;
        for (int i = 0; i < 4; ++i)
            r->image_margin[i] = margin[i];
        if (side) r->para.key_index = key;
        return 0;
    }

    int float_window(const char_style& style, const xml_element* e) {
        char_style s = style;
        if (has_attr(e, "width")) s.size_x = length_attr(attr_text(e, "width"), style.size, "pt");
        if (has_attr(e, "height")) s.size_y = length_attr(attr_text(e, "height"), style.size, "pt");
        const int before = count_;
        if (single_char(s, e, 0x3000) < 0) return -1;
        if (count_ == before) return 0;
        char_rec& r = array_[static_cast<std::size_t>(count_ - 1)];
        r.rec_kind = REC_OBJECT;
        r.code = CODE_FLOAT_WIN;
        r.char_class = 12;
        r.category = 10;
        set_object_size(r, s.size_x, s.size_y, style.wdir);
        int border = border_code(attr_text(e, "frame"));
        r.obj_style = r.box_border = border ? border : 1;
        return 0;
    }
};

}  // namespace

int make_char_array(compose_ctx& cc, int level, char_style style, std::vector<char_rec>& array, int& count,
                    const xml_element* element, int32_t frame_no, int32_t para_no, int32_t para_sub,
                    std::string& msg) {
    level_switches& lv = cc.level[level];
    const int32_t saved_no = lv.para_no, saved_sub = lv.para_sub;
    lv.para_no = para_no;
    lv.para_sub = para_sub;
    markup_reader reader(cc, level, array, count, frame_no, msg);
    int r = reader.read(style, element);
    lv.para_no = saved_no;
    lv.para_sub = saved_sub;
    return r;
}
