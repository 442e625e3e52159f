/*
 * Cuts the CFF table of an OpenType font down to the glyphs a document uses. The table is parsed
 * into INDEX positions and DICT operators, the charstrings of the kept CIDs are walked to mark the
 * subroutines they call, and a new table is laid out from the marked parts. Subroutine numbers
 * inside charstrings are not rewritten, so the Subrs INDEXes keep their item counts. Offsets are
 * written with a fixed width, which lets the sizes be measured with zeros before the real
 * positions are filled in. A table that is not CID-keyed is copied whole.
 */
#include "main/pdf/cff_subset.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>

#include "main/fontfile/font_file.h"
#include "main/pdf/ttf_subset.h"

namespace {

using bytes = std::span<const uint8_t>;

// Text that does not parse, or is out of range, leaves 0 and raises no error. from_chars ignores
// the locale, so the point is read the same everywhere.
double c_real(const std::string& s) {
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

// ---- INDEX ----

struct cff_index {
    std::size_t start = 0, end = 0;  // the whole INDEX within the table
    std::vector<std::size_t> item;   // count + 1 item offsets within the table
    std::size_t count() const { return item.empty() ? 0 : item.size() - 1; }
    // Needs i < count(). The item ends where the next offset begins: offsets 10 and 14 give four
    // bytes. read_index has made sure that the offsets never descend.
    bytes at(bytes t, std::size_t i) const { return t.subspan(item[i], item[i + 1] - item[i]); }
};

// Checks the INDEX at `at` and turns its offsets into positions within the table. On success
// `out.end` is the first byte after it, which is where a following INDEX starts.
bool read_index(bytes t, std::size_t at, cff_index& out, std::string& msg) {
    out = {};
    out.start = at;
    if (at + 2 > t.size()) return msg = "Broken CFF INDEX", false;
    std::size_t n = get_be16(t, at);
    // An empty INDEX is the two count bytes alone, with no offset size and no offsets.
    if (n == 0) {
        out.end = at + 2;
        return true;
    }
    if (at + 3 > t.size()) return msg = "Broken CFF INDEX", false;
    unsigned size = t[at + 2];
    if (size < 1 || size > 4 || at + 3 + (n + 1) * size > t.size()) return msg = "Broken CFF INDEX", false;
    // Stored offsets count from 1, so the base is one byte before the data. With at = 100, two
    // items and one-byte offsets, the offsets fill 103 to 105, the base is 105 and offset 1 means
    // byte 106.
    std::size_t data = at + 3 + (n + 1) * size - 1;
    std::size_t prev = 0;
    for (std::size_t i = 0; i <= n; ++i) {
        std::size_t v = 0;
        for (unsigned k = 0; k < size; ++k)
            v = v << 8 | t[at + 3 + i * size + k];
        // Offsets may repeat, which makes an empty item, but may not go back or pass the end of
        // the table; at() relies on this.
        if (v < 1 || v < prev || data + v > t.size()) return msg = "Broken CFF INDEX", false;
        prev = v;
        out.item.push_back(data + v);
    }
    out.end = out.item.back();
    return true;
}

// Writes an INDEX with the narrowest offsets that fit. The count goes out as two bytes, so more
// than 65535 items cannot be expressed.
void put_index(std::vector<uint8_t>& o, const std::vector<std::vector<uint8_t>>& items) {
    o.push_back(uint8_t(items.size() >> 8));
    o.push_back(uint8_t(items.size()));
    if (items.empty()) return;
    // Starts at 1 because the last offset is one more than the data size: 254 bytes of data still
    // fit one-byte offsets, 255 bytes need two.
    std::size_t total = 1;
    for (const auto& i : items)
        total += i.size();
    unsigned size = total < 0x100 ? 1 : total < 0x10000 ? 2 : total < 0x1000000 ? 3 : 4;
    o.push_back(uint8_t(size));
    std::size_t off = 1;
    auto put = [&](std::size_t v) {
        for (int k = int(size) - 1; k >= 0; --k)
            o.push_back(uint8_t(v >> (8 * k)));
    };
    put(off);
    for (const auto& i : items) {
        off += i.size();
        put(off);
    }
    for (const auto& i : items)
        o.insert(o.end(), i.begin(), i.end());
}

// Measured by really writing it, so that the choice of offset width cannot differ from put_index.
std::size_t index_size(const std::vector<std::vector<uint8_t>>& items) {
    std::vector<uint8_t> o;
    put_index(o, items);
    return o.size();
}

// ---- DICT ----

// One operator with its operands: their values (reals decoded) and their
// bytes as they stand, written back unchanged.
struct dict_op {
    uint16_t op = 0;  // 12 xx as 1200 + xx
    std::vector<double> values;
    std::vector<uint8_t> raw;  // operand bytes
};

// Operands gather in `cur` until an operator byte closes the entry. Operands with no operator
// after them make the DICT broken.
bool read_dict(bytes d, std::vector<dict_op>& out, std::string& msg) {
    out.clear();
    dict_op cur;
    std::size_t i = 0;
    while (i < d.size()) {
        uint8_t b = d[i];
        std::size_t start = i;
        if (b >= 32 && b <= 246) {
            // One byte covers -107 to 107: 32 gives -107 and 246 gives 107.
            cur.values.push_back(b - 139);
            i += 1;
        } else if (b >= 247 && b <= 254) {
            if (i + 1 >= d.size()) return msg = "Broken CFF DICT", false;
            // Two bytes carry on from there: 247 0 gives 108, 250 255 gives 1131, 251 0 gives -108
            // and 254 255 gives -1131.
            int v = b <= 250 ? (b - 247) * 256 + d[i + 1] + 108 : -(b - 251) * 256 - d[i + 1] - 108;
            cur.values.push_back(v);
            i += 2;
        } else if (b == 28) {
            if (i + 2 >= d.size()) return msg = "Broken CFF DICT", false;
            // The cast brings back the sign: FF FF is -1, not 65535.
            cur.values.push_back(int16_t(d[i + 1] << 8 | d[i + 2]));
            i += 3;
        } else if (b == 29) {
            if (i + 4 >= d.size()) return msg = "Broken CFF DICT", false;
            cur.values.push_back(int32_t(uint32_t(d[i + 1]) << 24 | d[i + 2] << 16 | d[i + 3] << 8 | d[i + 4]));
            i += 5;
        } else if (b == 30) {
            // A real: nibbles 0-9 digits, a point, E, E-, a minus, f the end.
            std::string text;
            bool done = false;
            ++i;
            while (!done && i < d.size()) {
                // The high nibble comes first, so the bytes 0A 5F read as 0.5. When the end mark
                // is the high nibble, the low one is ignored.
                for (int nib : {d[i] >> 4, d[i] & 15}) {
                    if (done) break;
                    if (nib <= 9) text += char('0' + nib);
                    else if (nib == 0xA) text += '.';
                    else if (nib == 0xB) text += 'E';
                    else if (nib == 0xC) text += "E-";
                    else if (nib == 0xE) text += '-';
                    else if (nib == 0xF) done = true;
                    else return msg = "Broken CFF DICT", false;
                }
                ++i;
            }
            if (!done) return msg = "Broken CFF DICT", false;
            cur.values.push_back(c_real(text));
        } else if (b <= 21) {
            cur.op = b;
            i += 1;
            if (b == 12) {
                if (i >= d.size()) return msg = "Broken CFF DICT", false;
                cur.op = uint16_t(1200 + d[i]);
                i += 1;
            }
            out.push_back(std::move(cur));
            cur = {};
            continue;
        } else {
            return msg = "Broken CFF DICT", false;
        }
        if (cur.values.size() > 100) return msg = "Too many operands specified to a operator(readDict)", false;
        cur.raw.insert(cur.raw.end(), d.begin() + long(start), d.begin() + long(i));
    }
    if (!cur.values.empty()) return msg = "Broken CFF DICT", false;
    return true;
}

// Gives the first match, as a pointer into `d` that holds only while the vector is unchanged.
const dict_op* find_op(const std::vector<dict_op>& d, uint16_t op) {
    for (const dict_op& o : d)
        if (o.op == op) return &o;
    return nullptr;
}

void put_op(std::vector<uint8_t>& o, uint16_t op) {
    // Undoes the numbering of read_dict: 1236 is written as 12 36.
    if (op >= 1200) {
        o.push_back(12);
        o.push_back(uint8_t(op - 1200));
    } else {
        o.push_back(uint8_t(op));
    }
}

// An integer as five bytes, so that offsets can be laid out before they
// are known.
void put_int5(std::vector<uint8_t>& o, int32_t v) {
    o.push_back(29);
    // High byte first: 258 becomes 29 0 0 1 2. The unsigned cast keeps the bytes of a negative
    // value as they are.
    for (int s = 24; s >= 0; s -= 8)
        o.push_back(uint8_t(uint32_t(v) >> s));
}

// The DICT again: every operator as it stood, those in `patch` with the
// given integers as their operands.
std::vector<uint8_t> write_dict(const std::vector<dict_op>& d, const std::map<uint16_t, std::vector<int32_t>>& patch,
                                const std::vector<uint16_t>& drop = {}) {
    std::vector<uint8_t> o;
    for (const dict_op& op : d) {
        if (std::find(drop.begin(), drop.end(), op.op) != drop.end()) continue;
        // Only operators already present are patched; one that is in `patch` but not in `d` is not
        // added. The length therefore depends on the number of patched operands, not on their
        // values, which the size probes below rely on.
        auto p = patch.find(op.op);
        if (p == patch.end()) {
            o.insert(o.end(), op.raw.begin(), op.raw.end());
        } else {
            for (int32_t v : p->second)
                put_int5(o, v);
        }
        put_op(o, op.op);
    }
    return o;
}

// ---- charstrings ----

struct subr_set {
    const cff_index* index = nullptr;
    // One flag for each subroutine of the INDEX, set by the walker.
    std::vector<uint8_t> used;
    // Added to the operand of a call to get the subroutine number. With 500 subroutines the bias
    // is 107, so operand -107 calls number 0. It depends on the count, so a changed count would
    // redirect calls.
    int32_t bias() const {
        std::size_t n = index ? index->count() : 0;
        return n < 1240 ? 107 : n < 33900 ? 1131 : 32768;
    }
};

// Reads a glyph's charstring just far enough to follow its subroutine calls and mark them as used;
// nothing is drawn. The stack and the stem count are shared by the nested levels, since a
// subroutine works on its caller's operands and hints.
struct walker {
    bytes table;
    subr_set& global;
    subr_set* local;
    int stems = 0;
    int local_calls = 0, global_calls = 0;
    std::vector<double> stack;
    std::string& msg;

    // Scans one charstring or subroutine and calls itself for each call found. False means that
    // `msg` is set and the whole walk is given up.
    bool walk(bytes cs, int depth) {
        if (depth > 10) return msg = "Too deeply nested subroutine calls!", false;
        std::size_t i = 0;
        while (i < cs.size()) {
            uint8_t b = cs[i];
            if (b >= 32 || b == 28) {
                // The length of the number is settled first, so that the bounds check covers the
                // bytes read below.
                std::size_t n = b == 28 ? 3 : b <= 246 ? 1 : b <= 254 ? 2 : 5;
                if (i + n > cs.size()) return msg = "Broken charstring!", false;
                // The five-byte form is a fixed-point number with 16 fraction bits: 255 0 1 128 0
                // gives 98304 / 65536 = 1.5.
                double v = b == 28 ? int16_t(cs[i + 1] << 8 | cs[i + 2])
                         : b <= 246 ? b - 139
                         : b <= 250 ? (b - 247) * 256 + cs[i + 1] + 108
                         : b <= 254 ? -(b - 251) * 256 - cs[i + 1] - 108
                                    : int32_t(uint32_t(cs[i + 1]) << 24 | cs[i + 2] << 16 | cs[i + 3] << 8 | cs[i + 4]) / 65536.0;
                if (stack.size() >= 300) return msg = "Operand stack overflow!", false;
                stack.push_back(v);
                i += n;
                continue;
            }
            ++i;
            switch (b) {
                case 1: case 3: case 18: case 23:
                    // A stem takes two operands. An odd extra one is the glyph's width and drops
                    // out of the division: five operands make two stems.
                    stems += int(stack.size() / 2);
                    stack.clear();
                    break;
                case 19: case 20: {
                    // Operands still on the stack before a mask are stems too, and must be counted
                    // before the mask's length is worked out.
                    stems += int(stack.size() / 2);
                    stack.clear();
                    // The mask has one bit for each stem, rounded up to bytes: nine stems take (9
                    // + 7) / 8 = 2 bytes. If they were not skipped, the mask bytes would be read
                    // as operators.
                    i += std::size_t(stems + 7) / 8;
                    break;
                }
                case 10: case 29: {
                    if (stack.empty()) return msg = "Stack underflow!", false;
                    // 10 calls a subroutine of the glyph's own font dict, 29 a global one. `local`
                    // is null when that dict has no Subrs, and such a call fails below.
                    subr_set* set = b == 10 ? local : &global;
                    int& calls = b == 10 ? local_calls : global_calls;
                    // The depth limit alone would not bound the work, because each level can make
                    // many calls. The two counts run over the whole glyph, not over one level.
                    if (++calls > 2000)
                        return msg = b == 10 ? "Too many local subroutine calls!" : "Too many global subroutine calls!",
                               false;
                    int64_t n = int64_t(stack.back()) + (set ? set->bias() : 0);
                    // Taken off before the call, so that the subroutine finds only the operands
                    // meant for it.
                    stack.pop_back();
                    if (!set || !set->index || n < 0 || std::size_t(n) >= set->index->count())
                        return msg = "Subroutine number out of range!", false;
                    set->used[std::size_t(n)] = 1;
                    if (!walk(set->index->at(table, std::size_t(n)), depth + 1)) return false;
                    break;
                }
                case 11:
                    return true;
                case 14:
                    return true;
                case 12:
                    ++i;
                    stack.clear();
                    break;
                default:
                    stack.clear();
                    break;
            }
        }
        return true;
    }
};

// ---- the font's CFF table ----

struct cff_font {
    // A view into the caller's font bytes, which must outlive this structure. The positions in the
    // INDEXes below count from its start.
    bytes table;
    std::string name;
    std::vector<dict_op> top;
    cff_index names, tops, strings, gsubrs, charstrings, fdarray;
    std::vector<uint16_t> cid_of;  // by glyph
    std::vector<uint8_t> fd_of;    // by glyph
    struct font_dict {
        // `dict` is the FDArray entry, `priv` the Private DICT it points to.
        std::vector<dict_op> dict, priv;
        std::size_t priv_at = 0, priv_size = 0;
        cff_index subrs;
        // Tells a Private DICT that names an empty Subrs INDEX from one that names none; only the
        // former has an offset to be patched.
        bool has_subrs = false;
    };
    std::vector<font_dict> fds;
};

// Fills `cid_of` for the glyphs of the CharStrings INDEX, which must have been read already. Glyph
// 0 is not listed in a charset and keeps CID 0.
bool read_charset(cff_font& f, std::size_t at, std::string& msg) {
    bytes t = f.table;
    std::size_t n = f.charstrings.count();
    f.cid_of.assign(n, 0);
    if (at >= t.size()) return msg = "Broken CFF charset", false;
    uint8_t format = t[at++];
    std::size_t g = 1;
    while (g < n) {
        if (format == 0) {
            if (at + 2 > t.size()) return msg = "Broken CFF charset", false;
            f.cid_of[g++] = get_be16(t, at);
            at += 2;
        } else if (format == 1 || format == 2) {
            std::size_t step = format == 1 ? 3 : 4;
            if (at + step > t.size()) return msg = "Broken CFF charset", false;
            // A range is its first CID and the number that follow it: 100 with 3 left gives 100 to
            // 103. Format 2 differs only in having a two-byte count.
            uint32_t first = get_be16(t, at), left = format == 1 ? t[at + 2] : get_be16(t, at + 2);
            at += step;
            // The last range may reach beyond the last glyph, and is cut off there.
            for (uint32_t k = 0; k <= left && g < n; ++k)
                f.cid_of[g++] = uint16_t(first + k);
        } else {
            return msg = "Unsupported CFF charset format", false;
        }
    }
    return true;
}

bool read_fdselect(cff_font& f, std::size_t at, std::string& msg) {
    bytes t = f.table;
    std::size_t n = f.charstrings.count();
    f.fd_of.assign(n, 0);
    if (at >= t.size()) return msg = "Broken CFF FDSelect", false;
    uint8_t format = t[at];
    if (format == 0) {
        if (at + 1 + n > t.size()) return msg = "Broken CFF FDSelect", false;
        for (std::size_t g = 0; g < n; ++g)
            f.fd_of[g] = t[at + 1 + g];
    } else if (format == 3) {
        std::size_t ranges = get_be16(t, at + 1);
        // The two extra bytes are the glyph number that closes the last range.
        if (at + 3 + ranges * 3 + 2 > t.size()) return msg = "Broken CFF FDSelect", false;
        for (std::size_t r = 0; r < ranges; ++r) {
            // A range ends where the next begins. For the last one the same expression reads the
            // closing glyph number, so it needs no case of its own.
            std::size_t first = get_be16(t, at + 3 + r * 3), next = get_be16(t, at + 3 + (r + 1) * 3);
            uint8_t fd = t[at + 5 + r * 3];
            for (std::size_t g = first; g < next && g < n; ++g)
                f.fd_of[g] = fd;
        }
    }
    // Later code indexes `fds` and its parallel vectors with these numbers unchecked, so a number
    // past FDArray has to be refused here.
    for (uint8_t fd : f.fd_of)
        if (fd >= f.fdarray.count()) return msg = "Broken CFF FDSelect", false;
    return true;
}

// Reads an operator's single operand as a position below `limit`. A missing operator and a bad
// value both give false and leave `out` as it was; the caller decides what that means.
bool offset_of(const std::vector<dict_op>& d, uint16_t op, std::size_t limit, std::size_t& out) {
    const dict_op* o = find_op(d, op);
    if (!o || o->values.size() != 1 || o->values[0] < 0 || o->values[0] >= double(limit)) return false;
    out = std::size_t(o->values[0]);
    return true;
}

// Reads the table; 1 when it is not CID-keyed, 0 when it is, -1 on failure.
int read_cff_info(cff_font& f, std::string& msg) {
    bytes t = f.table;
    if (t.size() < 4 || t[0] != 1 || t[1] != 0) {
        msg = "cffcut.exe can't process other than version 1.00";
        return -1;
    }
    // The four INDEXes lie back to back and only the end of one tells where the next starts, so
    // the order of these calls is fixed.
    if (!read_index(t, t[2], f.names, msg) || !read_index(t, f.names.end, f.tops, msg) ||
        !read_index(t, f.tops.end, f.strings, msg) || !read_index(t, f.strings.end, f.gsubrs, msg))
        return -1;
    if (f.names.count() < 1 || f.tops.count() < 1) return msg = "Broken CFF table", -1;
    bytes name = f.names.at(t, 0);
    f.name.assign(name.begin(), name.end());
    if (!read_dict(f.tops.at(t, 0), f.top, msg)) return -1;
    std::size_t charset = 0, charstrings = 0, fdselect = 0, fdarray = 0;
    // Without a usable CharStrings offset the table counts as not CID-keyed, and the caller copies
    // it whole. The same holds for the three offsets tested below.
    if (!offset_of(f.top, 17, t.size(), charstrings)) return 1;
    if (!read_index(t, charstrings, f.charstrings, msg)) return -1;
    if (f.charstrings.count() == 0 || !offset_of(f.top, 15, t.size(), charset) ||
        !offset_of(f.top, 1237, t.size(), fdselect) || !offset_of(f.top, 1236, t.size(), fdarray))
        return 1;
    if (!read_index(t, fdarray, f.fdarray, msg)) return -1;
    if (f.fdarray.count() == 0 || f.fdarray.count() > 255) return msg = "Broken CFF FDArray", -1;
    // Both need the glyph count from CharStrings, and the second also the size of FDArray, so they
    // come after those are read.
    if (!read_charset(f, charset, msg) || !read_fdselect(f, fdselect, msg)) return -1;
    for (std::size_t k = 0; k < f.fdarray.count(); ++k) {
        cff_font::font_dict fd;
        if (!read_dict(f.fdarray.at(t, k), fd.dict, msg)) return -1;
        const dict_op* p = find_op(fd.dict, 18);
        // The operands are the size and then the offset of the Private DICT, in that order.
        if (!p || p->values.size() != 2 || p->values[0] < 0 || p->values[1] < 0 ||
            p->values[1] + p->values[0] > double(t.size()))
            return msg = "Broken CFF Private DICT", -1;
        fd.priv_size = std::size_t(p->values[0]);
        fd.priv_at = std::size_t(p->values[1]);
        if (!read_dict(t.subspan(fd.priv_at, fd.priv_size), fd.priv, msg)) return -1;
        std::size_t subrs = 0;
        if (find_op(fd.priv, 19)) {
            // The Subrs offset counts from the start of its Private DICT, not of the table: a DICT
            // at 5000 with offset 60 has its INDEX at 5060. The limit is what remains of the table
            // from there.
            if (!offset_of(fd.priv, 19, t.size() - fd.priv_at, subrs)) return msg = "Broken CFF Private DICT", -1;
            if (!read_index(t, fd.priv_at + subrs, fd.subrs, msg)) return -1;
            fd.has_subrs = true;
        }
        f.fds.push_back(std::move(fd));
    }
    return 0;
}

std::vector<uint8_t> to_vec(bytes b) {
    return {b.begin(), b.end()};
}

// The CFF table of the font at a collection index.
bool find_cff_table(bytes font, const std::string& name, int index, bytes& out, std::string& msg) {
    font_file file;
    file.open_bytes(font, name);
    std::vector<uint32_t> offsets;
    int n = read_collection_header(file, offsets);
    if (font.size() <= 11) return msg = "File \"" + name + "\" is too short!", false;
    if (index < 0 || index >= n || std::size_t(index) >= offsets.size()) {
        msg = "Invalid directory index(file=\"" + name + "\", directory index=" + std::to_string(index) + ")";
        return false;
    }
    uint32_t at = offsets[std::size_t(index)];
    // The tag OTTO marks a font with CFF outlines. The sum is made in 64 bits so that a large
    // offset cannot wrap past the check.
    if (uint64_t(at) + 12 > font.size() || std::memcmp(font.data() + at, "OTTO", 4) != 0)
        return msg = "File \"" + name + "\" isn't a OpenType font", false;
    table_dir dir;
    if (read_table_dir_pdf(file, at, dir, msg) < 0) return false;
    int k = find_table(dir, "CFF ");
    if (k < 0) return msg = "Can't find CFF in \"" + name + "\"", false;
    const table_entry& e = dir.entries[std::size_t(k)];
    if (uint64_t(e.offset) + e.length > font.size()) return msg = "Can't find CFF in \"" + name + "\"", false;
    // No copy is made; the result points into `font`.
    out = font.subspan(e.offset, e.length);
    return true;
}

}  // namespace

// Opens the font at the collection index and hands its table directory to enumGlyphsByCmap, whose
// result is returned. A bad index or an unreadable directory gives -1 with `msg` set.
int enum_cff_font_glyphs(std::span<const uint8_t> font_bytes, const std::string& name, pdf_font_use& font,
                         int index, std::string& msg) {
    font_file file;
    file.open_bytes(font_bytes, name);
    std::vector<uint32_t> offsets;
    int n = read_collection_header(file, offsets);
    if (index < 0 || index >= n || std::size_t(index) >= offsets.size()) {
        msg = "Invalid directory index(file=\"" + name + "\", directory index=" + std::to_string(index) + ")";
        return -1;
    }
    table_dir dir;
    if (read_table_dir_pdf(file, offsets[std::size_t(index)], dir, msg) < 0) return -1;
    return enumGlyphsByCmap(file, dir, font, true, nullptr, {}, msg);
}

// Builds the subset in `out` and returns which kind of result it holds. A failure in the layout
// checks near the end leaves a partial table behind, so callers must go by the return value and
// not by whether `out` is empty.
int make_subset(std::span<const uint8_t> font_bytes, const std::string& name, int index, pdf_font_use& font,
                std::vector<uint8_t>& out, std::string& msg) {
    out.clear();
    cff_font f;
    if (!find_cff_table(font_bytes, name, index, f.table, msg)) return CFF_SUBSET_FAILED;
    int r = read_cff_info(f, msg);
    if (r < 0) return CFF_SUBSET_FAILED;
    if (r == 1) {
        out = to_vec(f.table);
        return CFF_WHOLE_WRITTEN;
    }
    bytes t = f.table;

    // The kept CIDs: 0, 1 and the used ones, each once, ascending.
    std::vector<uint16_t> cids{0, 1};
    // Entry 0 of `chars` is passed over. The glyph numbers of the others are taken as CIDs.
    for (std::size_t i = 1; i < font.chars.size(); ++i)
        cids.push_back(font.chars[i].glyph);
    // A CID's place in this list is its new glyph number, and the three glyph tables below are
    // built in the same order. Used CIDs 5, 3, 5 give 0, 1, 3, 5, so CID 5 becomes glyph 3.
    // Sorting comes first because unique drops only neighbouring duplicates.
    std::sort(cids.begin(), cids.end());
    cids.erase(std::unique(cids.begin(), cids.end()), cids.end());
    // The reverse of `cid_of`, with -1 for CIDs the font lacks. If two glyphs claim one CID, the
    // lower glyph wins.
    std::vector<int32_t> gid_of(65536, -1);
    for (std::size_t g = 0; g < f.cid_of.size(); ++g)
        if (gid_of[f.cid_of[g]] < 0) gid_of[f.cid_of[g]] = int32_t(g);

    // Font dicts and subroutines the kept glyphs use.
    std::vector<uint8_t> fd_used(f.fds.size(), 0);
    // Global subroutines are all copied later whatever their flags say, but they still have to be
    // walked because they can call local ones.
    subr_set global{&f.gsubrs, std::vector<uint8_t>(f.gsubrs.count(), 0)};
    std::vector<subr_set> locals(f.fds.size());
    for (std::size_t k = 0; k < f.fds.size(); ++k)
        if (f.fds[k].has_subrs)
            locals[k] = {&f.fds[k].subrs, std::vector<uint8_t>(f.fds[k].subrs.count(), 0)};
    for (uint16_t cid : cids) {
        int32_t g = gid_of[cid];
        if (g < 0) continue;
        uint8_t fd = f.fd_of[std::size_t(g)];
        fd_used[fd] = 1;
        // A fresh walker for each glyph starts with no stems, operands or calls, while the used
        // flags add up over all kept glyphs.
        walker w{t, global, f.fds[fd].has_subrs ? &locals[fd] : nullptr, 0, 0, 0, {}, msg};
        if (!w.walk(f.charstrings.at(t, std::size_t(g)), 0)) return CFF_SUBSET_FAILED;
    }
    // Old font dict number to new, -1 for dropped ones: if 0 and 2 of three are used, they become
    // 0 and 1.
    std::vector<int> new_fd(f.fds.size(), -1);
    int used_fds = 0;
    for (std::size_t k = 0; k < f.fds.size(); ++k)
        if (fd_used[k]) new_fd[k] = used_fds++;
    if (used_fds == 0) {
        fd_used[0] = 1;
        new_fd[0] = used_fds++;
    }

    // The pieces of the new table.
    std::vector<std::vector<uint8_t>> charstrings;
    // Both tables start with format 0, a plain list with one entry for each glyph.
    std::vector<uint8_t> charset{0}, fdselect{0};
    for (uint16_t cid : cids) {
        int32_t g = gid_of[cid];
        // A CID the font lacks becomes an empty glyph.
        charstrings.push_back(g < 0 ? std::vector<uint8_t>{14} : to_vec(f.charstrings.at(t, std::size_t(g))));
        // CID 0 belongs to glyph 0, which a charset does not list.
        if (cid != 0) {
            charset.push_back(uint8_t(cid >> 8));
            charset.push_back(uint8_t(cid));
        }
        // A CID the font lacks still needs a valid dict number, and gets that of the first kept
        // dict.
        fdselect.push_back(uint8_t(g < 0 ? new_fd[0] < 0 ? 0 : new_fd[0] : new_fd[f.fd_of[std::size_t(g)]]));
    }
    for (std::size_t k = 0; k < f.fds.size(); ++k) {
        if (!fd_used[k] || !f.fds[k].has_subrs) continue;
        subr_set& s = locals[k];
        // Keeps one real subroutine when no kept glyph calls any, so that a non-empty INDEX does
        // not consist of placeholders alone.
        if (s.index->count() > 0 && std::find(s.used.begin(), s.used.end(), 1) == s.used.end()) s.used[0] = 1;
    }
    struct private_block {
        std::vector<uint8_t> dict, subrs;
    };
    // Holds kept dicts only, so its positions are the new dict numbers.
    std::vector<private_block> privs;
    for (std::size_t k = 0; k < f.fds.size(); ++k) {
        if (!fd_used[k]) continue;
        private_block p;
        const cff_font::font_dict& fd = f.fds[k];
        if (fd.has_subrs) {
            std::vector<std::vector<uint8_t>> items;
            // Unused subroutines keep their slots, so that call numbers and bias stay valid. The
            // first of a run becomes a single zero byte and the rest are empty: flags 1, 0, 0, 1
            // give the old item, one byte, nothing, the old item.
            bool after_used = true;
            for (std::size_t i = 0; i < fd.subrs.count(); ++i) {
                if (locals[k].used[i]) {
                    items.push_back(to_vec(fd.subrs.at(t, i)));
                    after_used = true;
                } else {
                    items.push_back(after_used ? std::vector<uint8_t>{0} : std::vector<uint8_t>{});
                    after_used = false;
                }
            }
            put_index(p.subrs, items);
            // The Subrs INDEX is placed right behind its DICT, so its offset equals the DICT's
            // length. The probe finds that length with a zero in place; a DICT of 26 bytes then
            // gets offset 26.
            std::vector<uint8_t> probe = write_dict(fd.priv, {{19, {0}}});
            p.dict = write_dict(fd.priv, {{19, {int32_t(probe.size())}}});
        } else {
            p.dict = write_dict(fd.priv, {});
        }
        privs.push_back(std::move(p));
    }

    // Layout: header, Name, Top DICT, String, Global Subr INDEXes, charset,
    // FDSelect, CharStrings, FDArray, then each Private DICT with its Subrs.
    std::vector<uint8_t> name_index;
    put_index(name_index, {std::vector<uint8_t>(f.name.begin(), f.name.end())});
    // Copied whole, so that the string numbers used in the DICTs keep their meaning.
    bytes strings = t.subspan(f.strings.start, f.strings.end - f.strings.start);
    bytes gsubrs = t.subspan(f.gsubrs.start, f.gsubrs.end - f.gsubrs.start);
    // A Private entry in the Top DICT would still carry a position in the old table.
    const std::vector<uint16_t> drop{18};
    // The Top DICT stands before the parts whose positions it holds, so its size is measured with
    // zeros first.
    std::vector<uint8_t> top_probe = write_dict(f.top, {{15, {0}}, {17, {0}}, {1237, {0}}, {1236, {0}}}, drop);
    std::size_t top_index_size = index_size({top_probe});
    // The 4 is the header. From here each position is the one before plus the size of the part
    // between them.
    std::size_t at_charset = 4 + name_index.size() + top_index_size + strings.size() + gsubrs.size();
    std::size_t at_fdselect = at_charset + charset.size();
    std::size_t at_charstrings = at_fdselect + fdselect.size();
    std::size_t at_fdarray = at_charstrings + index_size(charstrings);
    // Font dicts with five-byte Private operands have a known size.
    std::vector<std::vector<uint8_t>> fd_items;
    for (std::size_t k = 0; k < f.fds.size(); ++k)
        if (fd_used[k]) fd_items.push_back(write_dict(f.fds[k].dict, {{18, {0, 0}}}));
    std::size_t at_private = at_fdarray + index_size(fd_items);
    {
        // `p` runs over the Private blocks in writing order: with the first at 9000, a DICT of 26
        // bytes and Subrs of 100, the next is at 9126. Rewriting the items does not change their
        // sizes, so `at_private` stays right.
        std::size_t p = at_private, j = 0;
        for (std::size_t k = 0; k < f.fds.size(); ++k) {
            if (!fd_used[k]) continue;
            fd_items[j] = write_dict(f.fds[k].dict, {{18, {int32_t(privs[j].dict.size()), int32_t(p)}}});
            p += privs[j].dict.size() + privs[j].subrs.size();
            ++j;
        }
    }
    std::vector<uint8_t> top = write_dict(
        f.top, {{15, {int32_t(at_charset)}}, {17, {int32_t(at_charstrings)}}, {1237, {int32_t(at_fdselect)}},
                {1236, {int32_t(at_fdarray)}}},
        drop);

    // Version 1.0, a header of four bytes, and the offset size 4.
    out = {1, 0, 4, 4};
    out.insert(out.end(), name_index.begin(), name_index.end());
    put_index(out, {top});
    out.insert(out.end(), strings.begin(), strings.end());
    out.insert(out.end(), gsubrs.begin(), gsubrs.end());
    // The offsets are already written into the DICTs, so a part of unexpected size would leave
    // them pointing to the wrong place. The checks here and below stop such a table from being
    // returned as a success.
    if (out.size() != at_charset) return msg = "Miscalculated charsets address!", CFF_SUBSET_FAILED;
    out.insert(out.end(), charset.begin(), charset.end());
    out.insert(out.end(), fdselect.begin(), fdselect.end());
    put_index(out, charstrings);
    if (out.size() != at_fdarray) return msg = "Miscalculated FDArray INDEX address!", CFF_SUBSET_FAILED;
    put_index(out, fd_items);
    if (out.size() != at_private) return msg = "Miscalculated Private DICT INDEX address!", CFF_SUBSET_FAILED;
    // The same order, DICT and then Subrs, as in the running position above; the offsets in both
    // DICT levels depend on it.
    for (const private_block& p : privs) {
        out.insert(out.end(), p.dict.begin(), p.dict.end());
        out.insert(out.end(), p.subrs.begin(), p.subrs.end());
    }
    return CFF_SUBSET_WRITTEN;
}
