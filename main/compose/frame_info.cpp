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

// Every value but those the build sets back, and the lists, cleared.
void clear_entry(frame_info_entry& f) {
    static_cast<frame_info_values&>(f) = frame_info_values{};
    f.laid_frames.clear();
    f.keys.clear();
    f.font_keys.clear();
    f.font_faces.clear();
    f.font_indices.clear();
}

// The values the table's build gives an entry besides its state: what it
// writes into an entry anew, compares with an entry it may leave as it lay,
// and keeps of such an entry when it is renewed.
struct built_values {
    int32_t kind = 0, mondai_id = 0, edit_flg = 0, hidden = 0;
    int32_t space_before = 0, space_after = 0, spanning = 0;
    int32_t follows_spanning = 0, break_after_hidden = 0;

    static built_values of(const frame_info_values& f) {
        return {f.kind,        f.mondai_id, f.edit_flg,         f.hidden,           f.space_before,
                f.space_after, f.spanning,  f.follows_spanning, f.break_after_hidden};
    }
    void write_to(frame_info_values& f) const {
        f.kind = kind;
        f.mondai_id = mondai_id;
        f.edit_flg = edit_flg;
        f.hidden = hidden;
        f.space_before = space_before;
        f.space_after = space_after;
        f.spanning = spanning;
        f.follows_spanning = follows_spanning;
        f.break_after_hidden = break_after_hidden;
    }
    bool operator==(const built_values&) const = default;
};

}  // namespace

void renew_left_entry(frame_info_entry& f) {
    const int32_t state = f.state;
    const built_values built = built_values::of(f);
    clear_entry(f);
    f.state = state;
    built.write_to(f);
}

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
                      const xml_outline* stamps, root_attrs_memo* memo, std::vector<uint8_t>* left) {
    if (attrs) attrs->clear();
    if (left) left->clear();
    if (!root) {
        table.clear();
        return true;
    }
    // The entries of the build before are written over where they lie
    // (their lists keep their room); those left over go at the end.
    const std::size_t had = table.size();
    std::size_t n = 0;
    const auto next_entry = [&]() -> frame_info_entry& {
        if (n >= had) {
            ++n;
            return table.emplace_back();
        }
        frame_info_entry& f = table[n++];
        clear_entry(f);
        return f;
    };
    // The memo serves only when the stamps are the root's children's: the
    // children are then passed by the outline's nodes (the walk checks that
    // each has one), and otherwise the build is made again without the
    // memo, which it no longer holds.
    if (!attrs || !stamps) memo = nullptr;
    const auto without_memo = [&] {
        memo->stamps.clear();
        memo->attrs.clear();
        memo->child_count = 0;
        return build_frame_info(table, root, edited, attrs, nullptr, nullptr, left);
    };
    // With as many children as the build before had (a keystroke's), the
    // memo's records are read where they lie, each child's at its place
    // when its stamp is the one there, else read again into that place.
    // Otherwise the records read before are sought among those of the memo
    // (taken from its room for them) in order.
    const bool in_place = memo && memo->child_count == stamps->children.size() &&
                          memo->stamps.size() == memo->attrs.size();
    std::vector<uint64_t> no_stamps;
    std::vector<root_element_attrs> no_attrs;
    std::vector<uint64_t>& before_stamps = memo && !in_place ? memo->spare_stamps : no_stamps;
    std::vector<root_element_attrs>& before_attrs = memo && !in_place ? memo->spare_attrs : no_attrs;
    if (memo && !in_place) {
        before_stamps.swap(memo->stamps);
        before_attrs.swap(memo->attrs);
        memo->stamps.clear();
        memo->attrs.clear();
        memo->stamps.reserve(before_stamps.size());
        memo->attrs.reserve(before_attrs.size());
    }
    if (memo && !outline_nodes_fit(root, *stamps)) return without_memo();
    if (memo) memo->child_count = stamps->children.size();
    frame_attrs read;
    bool answers_hidden = false;  // a hidden all-answers heading hides the answers after it
    std::size_t k = 0, from = 0;  // the child's index; where the next kept one is sought
    std::size_t m = 0;            // the element's index among the root's elements
    const xml_element* link = root->first_child;  // the walk along the links, without the memo
    for (;; ++k) {
        const xml_element* e = nullptr;
        if (memo) {
            if (k >= stamps->children.size()) break;
            const xml_outline::child& child = stamps->children[k];
            e = child.node;
            if (!e) return without_memo();
            if (!child.element) continue;
        } else {
            e = link;
            if (!e) break;
            link = e->next_sibling;
            if (xml_is_text(e)) continue;
        }
        int what = ROOT_OTHER;
        const uint64_t stamp = memo ? stamps->children[k].stamp : 0;
        frame_attrs* record = &read;
        bool record_kept = false;  // the memo's record of the child, as it was
        if (in_place) {
            if (m >= memo->attrs.size()) {
                memo->attrs.emplace_back();
                memo->stamps.push_back(0);
            }
            root_element_attrs& kept = memo->attrs[m];
            record = &kept.attrs;
            if (stamp && memo->stamps[m] == stamp) {
                what = kept.what;
                kept.attrs.hidden = kept.hidden_as_read;
                record_kept = true;
            } else {
                what = read_frame_attrs(e, kept.attrs);
                memo->stamps[m] = stamp;
            }
        } else {
            std::size_t j = from;
            while (stamp && j < before_stamps.size() && before_stamps[j] != stamp) ++j;
            if (stamp && j < before_stamps.size() && j < before_attrs.size()) {
                // Each kept record is taken once (the search goes on behind it).
                what = before_attrs[j].what;
                read = std::move(before_attrs[j].attrs);
                read.hidden = before_attrs[j].hidden_as_read;
                from = j + 1;
            } else {
                what = read_frame_attrs(e, read);
            }
            if (memo) memo->stamps.push_back(stamp);
        }
        ++m;
        if (what == ROOT_OTHER) {
            if (memo && !outline_fits(root, *stamps)) return without_memo();
            if (memo) {
                memo->stamps.clear();
                memo->attrs.clear();
                memo->child_count = 0;
            }
            table.resize(n);
            if (left) left->resize(n, 0);
            return false;
        }
        frame_attrs& a = *record;
        // The entry's index; those before it are this build's.
        const std::size_t at = n;
        const frame_info_entry* prev = at > 0 ? &table[at - 1] : nullptr;
        int32_t edit_flg = a.edit_flg;
        if (edited && a.kind < BLOCK_CBREAK) {
            // A frame the caller cannot place in its list counts as edited.
            const bool known = a.frame_no > 0 && static_cast<std::size_t>(a.frame_no) < edited->size();
            edit_flg = known ? (*edited)[static_cast<std::size_t>(a.frame_no)] : 1;
        }
        const bool answer = a.kind == FRAME_ZENKAITO || a.kind == FRAME_KAITO || a.kind == FRAME_KOTAE;
        const int32_t hidden_as_read = a.hidden;
        if (answer && answers_hidden) a.hidden = 1;
        if (a.kind == FRAME_ZENKAITO && a.hidden) answers_hidden = true;
        // A normal frame after a spanning one fixes the columns' top; hidden
        // frames between them (the builder's empty headers) take no room. A
        // print head spans the page whether or not its tag says so (older
        // worksheets carry heads written without multicol).
        const bool is_frame = a.kind < BLOCK_CBREAK;
        const frame_info_entry* shown = nullptr;
        for (std::size_t k = at; k-- > 0;) {
            if (table[k].kind < BLOCK_CBREAK && table[k].hidden) continue;
            shown = &table[k];
            break;
        }
        const int32_t follows_spanning = is_frame && !a.spanning && a.kind != FRAME_PTHEADER && shown &&
                                         shown->kind < BLOCK_CBREAK && !shown->hidden &&
                                         (shown->spanning || shown->kind == FRAME_PTHEADER);
        const int32_t break_after_hidden = (a.kind == BLOCK_CBREAK || a.kind == BLOCK_PGBREAK) && prev &&
                                           prev->kind < BLOCK_CBREAK && prev->hidden;
        const built_values built{a.kind,        a.mondai_number, edit_flg,         a.hidden,          a.space_before,
                                 a.space_after, a.spanning,      follows_spanning, break_after_hidden};
        // An unchanged element whose entry holds what this build gives it
        // is left as it lies.
        if (left && record_kept && at < had) {
            frame_info_entry& f = table[at];
            if (built_values::of(f) == built) {
                ++n;
                // (As the decision what to reuse reads the entry.)
                const bool plain = a.kind < BLOCK_CBREAK && edit_flg == 0 && !is_heading_frame(a.kind);
                const bool copyable = plain && f.first_seg > 0 && f.frame_seg >= f.first_seg &&
                                      f.last_part_seg >= f.frame_seg && f.last_seg >= f.last_part_seg;
                f.state = copyable ? 2 : 1;
                left->resize(n, 0);
                (*left)[at] = uint8_t(LEFT_AS_IT_LAY | (copyable ? LEFT_COPYABLE : 0) |
                                      (a.kind == FRAME_PTHEADER ? LEFT_PRINT_HEAD : 0) |
                                      (a.kind == FRAME_NOMBRE && edit_flg != 0 ? LEFT_EDITED_NOMBRE : 0));
                memo->attrs[m - 1].hidden_as_read = hidden_as_read;
                continue;
            }
        }
        frame_info_entry& f = next_entry();
        f.state = 1;
        built.write_to(f);
        if (in_place) {
            // The memo keeps what the element says besides: whether a
            // heading before it hides an answer is decided again at every
            // build.
            memo->attrs[m - 1].what = what;
            memo->attrs[m - 1].hidden_as_read = hidden_as_read;
        } else if (memo) {
            root_element_attrs& kept = memo->attrs.emplace_back();
            kept.what = what;
            kept.hidden_as_read = hidden_as_read;
            kept.attrs = std::move(a);
        } else if (attrs) {
            root_element_attrs& used = attrs->emplace_back();
            used.what = what;
            used.attrs = a;
        }
    }
    if (in_place) {
        memo->attrs.resize(m);
        memo->stamps.resize(m);
    }
    table.resize(n);
    if (left) left->resize(n, 0);
    return true;
}
