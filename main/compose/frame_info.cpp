#include "main/compose/frame_info.h"

#include <charconv>

#include "main/compose/char_array.h"
#include "main/compose/frame_types.h"

namespace {

// A space or size attribute: a length with the default unit "pt"; missing or
// unreadable lengths count as none.
int32_t length_or_zero(const xml_element* e, std::string_view name) {
    const std::string* v = find_attribute(e, name);
    if (!v) return 0;
    const int32_t n = length_attr(*v, 0, "pt");
    return n > 0 ? n : 0;
}

int32_t frame_number(const xml_element* e) {
    const std::string* id = find_attribute(e, "id");
    if (!id || id->empty() || (*id)[0] != 'f') return 0;
    int32_t n = 0;
    std::from_chars(id->data() + 1, id->data() + id->size(), n);
    return n;
}

}  // namespace

int32_t problem_id_number(std::string_view id) {
    int32_t n = 0;
    std::from_chars(id.data(), id.data() + id.size(), n);
    return n;
}

int read_frame_attrs(const xml_element* e, frame_attrs& a) {
    a = frame_attrs{};
    if (const int b = break_kind(e->name)) {
        a.kind = b;
        a.reset = b == BLOCK_PTBREAK && attr_text(e, "reset-page") == "true";
        return ROOT_BREAK_OR_NOMBRE;
    }
    if (e->name != "frame") return ROOT_OTHER;
    a.kind = frame_type_code(attr_text(e, "type"));
    a.frame_no = frame_number(e);
    a.mondai_id = attr_text(e, "mondai-id");
    if (a.mondai_id.size() > 511) a.mondai_id.resize(511);
    a.mondai_number = problem_id_number(a.mondai_id);
    const std::string* show = find_attribute(e, "show");
    a.hidden = show && text_int(*show) == 0;
    a.edit_flg = text_int(attr_text(e, "edit-flg"));
    a.original_flg = text_int(attr_text(e, "original-flg"));
    a.seq = text_int(attr_text(e, "seq"));
    a.space_before = length_or_zero(e, "space-before");
    a.space_after = length_or_zero(e, "space-after");
    a.align = align_word_code(attr_text(e, "text-align"), 5);
    a.font_size = length_or_zero(e, "font-size");
    if (const std::string* bg = find_attribute(e, "bgcolor")) parse_colour(a.background, *bg);
    a.spanning = attr_text(e, "multicol") == "true";
    return a.kind == FRAME_NOMBRE ? ROOT_BREAK_OR_NOMBRE : ROOT_FRAME;
}

bool build_frame_info(std::vector<frame_info_entry>& table, const xml_element* root,
                      const std::vector<uint8_t>* edited, std::vector<root_element_attrs>* attrs,
                      const xml_outline* stamps, root_attrs_memo* memo) {
    table.clear();
    if (attrs) attrs->clear();
    if (!root) return true;
    // The memo serves only when the stamps are the root's children's.
    if (!attrs || !stamps || !outline_fits(root, *stamps)) memo = nullptr;
    // The records read before, taken from the memo's room for them.
    std::vector<uint64_t> no_stamps;
    std::vector<root_element_attrs> no_attrs;
    std::vector<uint64_t>& before_stamps = memo ? memo->spare_stamps : no_stamps;
    std::vector<root_element_attrs>& before_attrs = memo ? memo->spare_attrs : no_attrs;
    if (memo) {
        before_stamps.swap(memo->stamps);
        before_attrs.swap(memo->attrs);
        memo->stamps.clear();
        memo->attrs.clear();
        memo->stamps.reserve(before_stamps.size());
        memo->attrs.reserve(before_attrs.size());
    }
    if (attrs) attrs->reserve(memo ? before_attrs.size() : 0);
    frame_attrs a;
    bool answers_hidden = false;  // a hidden all-answers heading hides the answers after it
    std::size_t k = 0, from = 0;  // the child's index; where the next kept one is sought
    for (const xml_element* e = root->first_child; e; e = e->next_sibling, ++k) {
        if (xml_is_text(e)) continue;
        int what = ROOT_OTHER;
        const uint64_t stamp = memo ? stamps->children[k].stamp : 0;
        std::size_t j = from;
        while (stamp && j < before_stamps.size() && before_stamps[j] != stamp) ++j;
        if (stamp && j < before_stamps.size() && j < before_attrs.size()) {
            // Each kept record is taken once (the search goes on behind it).
            what = before_attrs[j].what;
            a = std::move(before_attrs[j].attrs);
            from = j + 1;
        } else {
            what = read_frame_attrs(e, a);
        }
        if (memo) memo->stamps.push_back(stamp);
        if (what == ROOT_OTHER) {
            if (memo) {
                memo->stamps.clear();
                memo->attrs.clear();
            }
            return false;
        }
        frame_info_entry& f = table.emplace_back();
        const frame_info_entry* prev = table.size() > 1 ? &table[table.size() - 2] : nullptr;
        f.state = 1;
        f.kind = a.kind;
        f.mondai_id = a.mondai_number;
        f.edit_flg = a.edit_flg;
        if (edited && a.kind < BLOCK_CBREAK) {
            // A frame the caller cannot place in its list counts as edited.
            const bool known = a.frame_no > 0 && static_cast<std::size_t>(a.frame_no) < edited->size();
            f.edit_flg = known ? (*edited)[static_cast<std::size_t>(a.frame_no)] : 1;
        }
        const bool answer = a.kind == FRAME_ZENKAITO || a.kind == FRAME_KAITO || a.kind == FRAME_KOTAE;
        const int32_t hidden_as_read = a.hidden;
        if (answer && answers_hidden) a.hidden = 1;
        if (a.kind == FRAME_ZENKAITO && a.hidden) answers_hidden = true;
        f.hidden = a.hidden;
        f.space_before = a.space_before;
        f.space_after = a.space_after;
        f.spanning = a.spanning;
        // A normal frame after a spanning one fixes the columns' top; hidden
        // frames between them (the builder's empty headers) take no room. A
        // print head spans the page whether or not its tag says so (older
        // worksheets carry heads written without multicol).
        const bool is_frame = a.kind < BLOCK_CBREAK;
        const frame_info_entry* shown = nullptr;
        for (std::size_t k = table.size() - 1; k-- > 0;) {
            if (table[k].kind < BLOCK_CBREAK && table[k].hidden) continue;
            shown = &table[k];
            break;
        }
        f.follows_spanning = is_frame && !a.spanning && a.kind != FRAME_PTHEADER && shown &&
                             shown->kind < BLOCK_CBREAK && !shown->hidden &&
                             (shown->spanning || shown->kind == FRAME_PTHEADER);
        f.break_after_hidden = (a.kind == BLOCK_CBREAK || a.kind == BLOCK_PGBREAK) && prev &&
                               prev->kind < BLOCK_CBREAK && prev->hidden;
        if (attrs) {
            root_element_attrs& used = attrs->emplace_back();
            used.what = what;
            used.attrs = a;
        }
        if (memo) {
            // The memo keeps the record as the element reads: whether a
            // heading before it hides an answer is decided again at every
            // build.
            a.hidden = hidden_as_read;
            memo->attrs.push_back({what, std::move(a)});
        }
    }
    return true;
}
