#include "main/compose/placement_info.h"

#include <sys/stat.h>
#include <time.h>
#include <charconv>
#include <cstdio>
#include <system_error>

#include "main/compose/compose_state.h"
#include "main/compose/segments.h"
#include "main/compose/xml_parser.h"
#include "main/document/records/print_style.h"
#include "main/search/records/mondai.h"
#include "main/text/text_helpers.h"
#include "platform/files/file_io.h"
#include "platform/text/encoding.h"

namespace {

constexpr std::size_t kLineBytes = 511;

bool digits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

bool hex4(std::string_view s, uint16_t& v) {
    if (s.size() != 4) return false;
    v = 0;
    for (char c : s) {
        int d = hex_digit_value(c);
        if (d < 0) return false;
        v = uint16_t(v * 16 + d);
    }
    return true;
}

std::string printf_number(const char* format, int32_t v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

bool starts_with(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// Splits "a,b" into exactly two pieces.
bool split_pair(std::string_view text, std::string_view& a, std::string_view& b) {
    std::size_t comma = text.find(',');
    if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos) return false;
    a = text.substr(0, comma);
    b = text.substr(comma + 1);
    return true;
}

// The lines of a placement file as the reader takes them: at most 511
// bytes, the line end (LF or CR LF) dropped.
struct line_reader {
    std::string_view data;
    std::size_t at = 0;
    explicit line_reader(std::string_view bytes) : data(bytes) {}
    bool next(std::string& line) {
        line.clear();
        while (line.size() < kLineBytes && at < data.size()) {
            const char c = data[at++];
            if (c == '\n') {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                return true;
            }
            line += c;
        }
        if (line.size() >= kLineBytes) return true;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return !line.empty();
    }
};

// What the file holds; false when it is not a file that reads whole (a
// folder or a pipe standing at the part's name is no placement file).
bool read_whole_file(const std::filesystem::path& path, std::string& out) {
    std::string msg;
    if (read_regular_file(path, out, msg) == 0) return true;
    out.clear();
    return false;
}

struct font_pair {
    int32_t handle;
    int32_t key;
};

std::string format_error(std::string_view line) {
    return "Character placement info file format error → " + std::string(line);
}

// Reads one placement file into rec (its bytes through the cache when
// given).
int read_one(placement_rec& rec, const part_path_rec& part, compose_state& state, std::string& msg,
             placement_file_cache* cache) {
    const std::string path = part.path.string();
    std::string own;
    const std::string* bytes = cache ? cache->bytes_of(path) : (read_whole_file(part.path, own) ? &own : nullptr);
    if (!bytes) {
        msg = "Can't open \"" + path + "\" as input";
        return -1;
    }
    std::vector<font_pair> pairs;
    std::string line;
    {
        line_reader r(*bytes);
        while (r.next(line)) {
            if (!starts_with(line, "Fndf ")) continue;
            std::string_view rest = std::string_view(line).substr(5);
            std::size_t sp = rest.find(' ');
            std::string face;
            if (sp == std::string_view::npos || !digits(rest.substr(0, sp)) ||
                !hex_face_to_utf8(face, rest.substr(sp + 1))) {
                msg = format_error(line);
                return -1;
            }
            int32_t handle = 0;
            auto res = std::from_chars(rest.data(), rest.data() + sp, handle);
            if (res.ec != std::errc()) {
                msg = format_error(line);
                return -1;
            }
            int key = register_key(state, face);
            if (key < 0) {
                msg = "Too many fonts in character placement info file(2)";
                return -1;
            }
            bool known = false;
            for (const font_pair& p : pairs)
                known = known || (p.handle == handle && p.key == key);
            if (known) continue;
            if (int(pairs.size()) >= kMaxPlacementFonts) {
                msg = "Too many fonts in character placement info file(1)";
                return -1;
            }
            pairs.push_back({handle, key});
        }
    }
    line_reader r(*bytes);
    int32_t font = -1;
    std::vector<placement_char> chars;
    while (r.next(line)) {
        std::string_view l = line;
        if (starts_with(l, "PRect ")) {
            if (parse_prect(rec.paper_rect, l.substr(6)) < 0) {
                msg = "Format error in \"PRect\" → \"" + std::string(l.substr(6)) + "\"";
                return -1;
            }
        } else if (starts_with(l, "Rect ")) {
            if (parse_rect(rec.frame_rect, l.substr(5)) < 0) {
                msg = "Format error in \"Rect\" → \"" + std::string(l.substr(5)) + "\"";
                return -1;
            }
        } else if (starts_with(l, "Fnrf ")) {
            int32_t handle = 0;
            std::string_view h = l.substr(5);
            if (std::from_chars(h.data(), h.data() + h.size(), handle).ec != std::errc()) continue;
            for (const font_pair& p : pairs)
                if (p.handle == handle) {
                    font = p.key;
                    break;
                }
        } else if (starts_with(l, "Char ")) {
            if (int(chars.size()) >= kMaxPlacementChars) {
                msg = "Too many characters in a math formula(" + path + ")";
                return -1;
            }
            placement_char ch;
            std::string_view rest = l.substr(5);
            std::size_t sp = rest.find(' ');
            bool ok = sp != std::string_view::npos && hex4(rest.substr(0, sp), ch.code);
            std::string_view box = ok ? rest.substr(sp + 1) : std::string_view{};
            for (int i = 0; ok && i < 4; ++i) {
                std::size_t comma = box.find(',');
                if ((i < 3) != (comma != std::string_view::npos)) ok = false;
                std::string_view piece = box.substr(0, comma);
                std::string_view num = !piece.empty() && piece[0] == '-' ? piece.substr(1) : piece;
                int64_t v = 0;
                ok = ok && digits(num) && num.size() <= 7 &&
                     std::from_chars(piece.data(), piece.data() + piece.size(), v).ec == std::errc();
                ch.box[i] = static_cast<int32_t>(v * 75);
                if (comma != std::string_view::npos) box = box.substr(comma + 1);
            }
            if (!ok) {
                msg = format_error(line);
                return -1;
            }
            if (font < 0) {
                msg = "Font no reference error in character placement file(" + path + ")(2)";
                return -1;
            }
            ch.font = font;
            chars.push_back(ch);
        }
    }
    rec.chars = std::move(chars);
    rec.problem_no = part.problem_no;
    rec.part_index = part.part_index;
    return 0;
}

// The parts folder of the formula parts of problem text p.
std::filesystem::path parts_folder(std::string_view p, int32_t problem_no, const std::string& temp_root,
                                   const mondai_array& problems, const fcmini_ctx& ctx) {
    std::filesystem::path base = std::filesystem::path(temp_root) / printf_number("%04d", int32_t(getpid()));
    const std::string print_no = printf_number("%03d", ctx.answer_print_no);
    if (ctx.doc_mode == 3) {
        if (ctx.ptheader_mode != 0) return base / "Printhead" / print_no / "AnswerSheetHead";
        return base / "AnswerPrint" / print_no / "Parts";
    }
    const std::string pd = std::string(p) + "_D";
    auto begins = [&](std::string_view s, std::string_view prefix) {
        return s.substr(0, prefix.size()) == prefix;
    };
    std::string folder;
    bool original = false;
    if (begins(p, "921") || begins(p, "922") || problem_no < 1) {
        folder = "00000000";
    } else if (begins(p, "90") || begins(p, "91")) {
        original = true;
    } else {
        int32_t i = find_mondai(problems, p);
        if (i < 0)
            original = true;
        else {
            const Mondai& m = problems.entries[static_cast<std::size_t>(i)];
            if (begins(m.id, "90") || begins(m.id, "91"))
                original = true;
            else
                folder = sjis_to_utf8(m.folder_name);
        }
    }
    if (original) return base / "Original" / "Parts" / pd;
    if (ctx.doc_mode == 2) {
        if (ctx.ptheader_mode == 0) return base / folder / "Parts" / pd;
        int32_t n = begins(p, "921") ? problem_no - 92100000 : begins(p, "922") ? problem_no - 92200000 : 0;
        return base / "Printhead" / printf_number("%03d", n) /
               (ctx.ptheader_mode == 1 ? "QuestHead" : "AnswerHead");
    }
    return base / folder / "Parts2" / pd;
}

bool formula_part(const xml_element* e, int32_t& problem_no, int32_t& part_number) {
    if (e->name != "mobj") return false;
    std::string id;
    if (!get_attribute(e, "id", id)) return false;
    return parse_formula_part_id(id, problem_no, part_number);
}

}  // namespace

bool parse_formula_part_id(std::string_view id, int32_t& problem_no, int32_t& part_number) {
    if (id.size() != 15 || id[8] != '_' || id.substr(9, 3) != "frm") return false;
    std::string_view p = id.substr(0, 8), n = id.substr(12, 3);
    if (!digits(p) || !digits(n)) return false;
    std::from_chars(p.data(), p.data() + p.size(), problem_no);
    std::from_chars(n.data(), n.data() + n.size(), part_number);
    return part_number >= 1;
}

int count_formula_parts(const xml_element* element) {
    int n = 0;
    for (const xml_element* c = element ? element->first_child : nullptr; c; c = c->next_sibling) {
        int32_t p, k;
        if (formula_part(c, p, k)) ++n;
        n += count_formula_parts(c);
    }
    return n;
}

namespace {

// The walk's step at one element: a frame sets the mode its parts are
// found in, a formula part adds its path.
void visit(std::vector<part_path_rec>& paths, const xml_element* e, const std::string& temp_root,
           const mondai_array& problems, fcmini_ctx& ctx, const varno_style* print_style) {
    if (e->name == "frame") {
        std::string type;
        get_attribute(e, "type", type);
        ctx.ptheader_mode = type == "ptheader" ? 1 : type == "zenkaito" ? 2 : 0;
        bool show_mondai = print_style && print_style->show_mondai == 1;
        if (type == (show_mondai ? "ptheader" : "zenkaito")) ++ctx.header_count;
    }
    int32_t problem_no, part_number;
    if (formula_part(e, problem_no, part_number)) {
        char p[16], name[16];
        std::snprintf(p, sizeof p, "%08d", problem_no);
        std::snprintf(name, sizeof name, "frm%03d", part_number);
        std::filesystem::path folder = parts_folder(p, problem_no, temp_root, problems, ctx);
        paths.push_back({problem_no, part_number - 1, folder / (std::string(name) + ".txt")});
    }
}

// The element and everything below it, in document order.
void walk_element(std::vector<part_path_rec>& paths, const xml_element* e, const std::string& temp_root,
                  const mondai_array& problems, fcmini_ctx& ctx, const varno_style* print_style) {
    visit(paths, e, temp_root, problems, ctx, print_style);
    for (const xml_element* c = e->first_child; c; c = c->next_sibling)
        walk_element(paths, c, temp_root, problems, ctx, print_style);
}

// What the paths depend on besides the document: the work root, the modes
// and the folders of the problems the parts may be found in.
std::string parts_context(const std::string& temp_root, const mondai_array& problems, const fcmini_ctx& ctx,
                          const varno_style* print_style) {
    std::string c = temp_root;
    c += '\0';
    c += std::to_string(ctx.doc_mode) + ',' + std::to_string(ctx.answer_print_no) + ',' +
         std::to_string(print_style ? print_style->show_mondai : -1);
    for (const Mondai& m : problems.entries) {
        c += '\0';
        c += m.id;
        c += '\1';
        c += m.folder_name;
    }
    return c;
}

}  // namespace

void find_formula_parts(std::vector<part_path_rec>& paths, const xml_element* root,
                        const std::string& temp_root, const mondai_array& problems, fcmini_ctx& ctx,
                        const varno_style* print_style, const xml_outline* stamps, formula_parts_memo* memo) {
    paths.clear();
    if (!root) return;
    // The memo serves only when the stamps are the root's children's: the
    // walks below pass the children by the outline's nodes (checking that
    // each has one), and otherwise walk the whole tree again without it,
    // from the modes they began with.
    const int32_t mode_before = ctx.ptheader_mode, headers_before = ctx.header_count;
    const auto without_memo = [&] {
        if (memo) memo->children.clear();
        ctx.ptheader_mode = mode_before;
        ctx.header_count = headers_before;
        paths.clear();
        walk_element(paths, root, temp_root, problems, ctx, print_style);
    };
    if (!memo || !stamps || !outline_nodes_fit(root, *stamps)) return without_memo();
    std::string context = parts_context(temp_root, problems, ctx, print_style);
    const bool same_context = context == memo->context;
    memo->context = std::move(context);
    visit(paths, root, temp_root, problems, ctx, print_style);
    // A child walked (again) into its findings, and one whose findings are
    // taken as the walk before left them.
    const auto walk_child = [&](child_parts& now, const xml_element* c, uint64_t stamp) {
        now.stamp = stamp;
        now.mode_in = ctx.ptheader_mode;
        now.paths.clear();
        const int32_t headers = ctx.header_count;
        walk_element(now.paths, c, temp_root, problems, ctx, print_style);
        now.mode_out = ctx.ptheader_mode;
        now.headers = ctx.header_count - headers;
    };
    const auto take_kept = [&](const child_parts& now) {
        ctx.ptheader_mode = now.mode_out;
        ctx.header_count += now.headers;
    };
    if (same_context && memo->children.size() == stamps->children.size()) {
        // As many children as the walk before found (a keystroke's): each
        // child's findings are read where they lie when its stamp and mode
        // are the ones there, else it is walked again into that place.
        for (std::size_t k = 0; k < stamps->children.size(); ++k) {
            const xml_element* c = stamps->children[k].node;
            if (!c) return without_memo();
            const uint64_t stamp = stamps->children[k].stamp;
            child_parts& now = memo->children[k];
            if (!stamp || now.stamp != stamp || now.mode_in != ctx.ptheader_mode)
                walk_child(now, c, stamp);
            else
                take_kept(now);
            if (!now.paths.empty()) paths.insert(paths.end(), now.paths.begin(), now.paths.end());
        }
        return;
    }
    std::vector<child_parts>& before = memo->spare_children;
    before.clear();
    if (same_context) before.swap(memo->children);
    memo->children.clear();
    memo->children.reserve(before.size());
    // The kept children keep their order: the one sought lies after the
    // last one found.
    std::size_t from = 0;
    for (std::size_t k = 0; k < stamps->children.size(); ++k) {
        const xml_element* c = stamps->children[k].node;
        if (!c) return without_memo();
        const uint64_t stamp = stamps->children[k].stamp;
        std::size_t j = from;
        while (stamp && j < before.size() && before[j].stamp != stamp) ++j;
        child_parts& now = memo->children.emplace_back();
        if (stamp && j < before.size() && before[j].mode_in == ctx.ptheader_mode) {
            now = std::move(before[j]);
            from = j + 1;
            take_kept(now);
        } else {
            walk_child(now, c, stamp);
        }
        paths.insert(paths.end(), now.paths.begin(), now.paths.end());
    }
}

int read_frame_info(std::vector<placement_rec>& recs, const xml_element* root, const std::string& temp_root,
                    compose_state& state, std::string& msg, const mondai_array& problems, fcmini_ctx& ctx,
                    const varno_style* print_style, const xml_outline* stamps, formula_parts_memo* memo) {
    std::vector<part_path_rec> paths;
    find_formula_parts(paths, root, temp_root, problems, ctx, print_style, stamps, memo);
    if (recs.size() < paths.size()) recs.resize(paths.size());
    placement_file_cache* files = memo ? &memo->files : nullptr;
    for (std::size_t i = 0; i < paths.size(); ++i)
        if (read_one(recs[i], paths[i], state, msg, files) < 0) return -1;
    if (files) files->drop_unused();
    return static_cast<int>(paths.size());
}

namespace {

bool same_state(const placement_file_cache::held_file& f, const struct stat& st) {
    return f.size == int64_t(st.st_size) && f.device == uint64_t(st.st_dev) && f.inode == uint64_t(st.st_ino) &&
           f.changed_s == int64_t(st.st_mtim.tv_sec) && f.changed_ns == int64_t(st.st_mtim.tv_nsec);
}

}  // namespace

const std::string* placement_file_cache::bytes_of(const std::string& path) noexcept {
    try {
        auto held = files.find(path);
        if (trust_held && held != files.end()) {
            held->second.used = true;
            ++hits;
            return held->second.readable ? &held->second.bytes : nullptr;
        }
        ++looks;
        struct stat st {};
        if (held != files.end() && held->second.readable && held->second.size >= 0) {
            if (::stat(path.c_str(), &st) == 0 && same_state(held->second, st)) {
                held->second.used = true;
                ++hits;
                return &held->second.bytes;
            }
            ++looks;
        }
        if (held == files.end()) held = files.try_emplace(path).first;
        held_file& f = held->second;
        f.used = true;
        f.size = -1;
        std::string msg;
        f.readable = read_regular_file(path, f.bytes, st, msg) == 0;
        if (!f.readable) {
            f.bytes.clear();
            return nullptr;
        }
        ++reads;
        // Looked at again while the file stands as it did when it was read;
        // one changed in the last seconds is read again at the next look
        // (the clock of its last change is coarser than the writes that
        // may follow).
        struct stat after {};
        struct timespec now {};
        const bool settled = ::clock_gettime(CLOCK_REALTIME, &now) == 0 && now.tv_sec - st.st_mtim.tv_sec > 2;
        if (settled && ::stat(path.c_str(), &after) == 0 && after.st_mtim.tv_sec == st.st_mtim.tv_sec &&
            after.st_mtim.tv_nsec == st.st_mtim.tv_nsec && after.st_size == st.st_size && after.st_ino == st.st_ino) {
            f.size = int64_t(st.st_size);
            f.device = uint64_t(st.st_dev);
            f.inode = uint64_t(st.st_ino);
            f.changed_s = int64_t(st.st_mtim.tv_sec);
            f.changed_ns = int64_t(st.st_mtim.tv_nsec);
        }
        return &f.bytes;
    } catch (...) {
        // No room for the path: the file reads as absent.
        files.erase(path);
        return nullptr;
    }
}

void placement_file_cache::drop_unused() {
    for (auto it = files.begin(); it != files.end();) {
        if (!it->second.used) {
            it = files.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

bool hex_face_to_utf8(std::string& out, std::string_view hex) {
    if (hex.size() % 4 != 0) return false;
    std::u16string units;
    for (std::size_t i = 0; i < hex.size(); i += 4) {
        uint16_t v;
        if (!hex4(hex.substr(i, 4), v)) return false;
        units += char16_t(v);
    }
    out = ucs2_to_utf8(units);
    return true;
}

int parse_prect_number(int32_t& value, std::string_view text) {
    std::size_t end = 0;
    while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == '.'))
        ++end;
    double v = 0;
    auto r = std::from_chars(text.data(), text.data() + end, v);
    if (end == 0 || r.ec != std::errc() || r.ptr != text.data() + end) return -1;
    std::string_view unit = text.substr(end);
    if (unit == "in")
        v *= 72;
    else if (!unit.empty() && unit != "pt")
        return -1;
    v *= 100;
    if (v > 2147483647.0) return -1;
    value = static_cast<int32_t>(v);
    return 0;
}

int parse_prect(int32_t rect[4], std::string_view text) {
    std::string_view w, h;
    int32_t wv, hv;
    if (!split_pair(text, w, h) || parse_prect_number(wv, w) < 0 || parse_prect_number(hv, h) < 0) return -1;
    rect[0] = rect[1] = 0;
    rect[2] = wv;
    rect[3] = hv;
    return 0;
}

int parse_rect(int32_t rect[4], std::string_view text) {
    std::string_view w, h;
    if (!split_pair(text, w, h) || !digits(w) || !digits(h) || w.size() > 9 || h.size() > 9) return -1;
    int64_t wv = 0, hv = 0;
    std::from_chars(w.data(), w.data() + w.size(), wv);
    std::from_chars(h.data(), h.data() + h.size(), hv);
    rect[0] = rect[1] = 0;
    rect[2] = static_cast<int32_t>((wv * 2835 + 500) / 1000);
    rect[3] = static_cast<int32_t>((hv * 2835 + 500) / 1000);
    return 0;
}
