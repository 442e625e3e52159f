/*
 * Reads XML text into a tree of elements and attributes taken from pools of limited capacity. The
 * pools must be set up first and outlive the tree, and free_document gives its records back for
 * reuse. loadDocument finds the root tag and starts parse_element, which calls parse_content for
 * the children, which calls parse_element again for each child. These steps pass byte positions in
 * the text along, with npos for a failure described in the message. An optional outline records
 * where each child of the root lies.
 */
#include "main/compose/xml_parser.h"

#include <new>

#include "main/text/text_helpers.h"
#include "platform/text/encoding.h"
#include "platform/text/text_encoding.h"

namespace {

constexpr std::size_t npos = std::string_view::npos;
// Counted in bytes, so a name in Japanese reaches it with fewer characters.
constexpr std::size_t kMaxNameBytes = 40;
constexpr int32_t kPoolBlock = 4096;

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Refuses a capacity of 0 or less and leaves the pool as it was. Otherwise the old blocks are
// dropped, and pointers to their records with them. No block is allocated yet; take_record does
// that when needed.
template <typename Record>
int init_pool(record_pool<Record>& pool, int32_t capacity, int32_t tag) {
    if (capacity <= 0) return -1;
    pool = record_pool<Record>{};
    pool.tag = tag;
    pool.capacity = capacity;
    return 0;
}

// Hands out a cleared record, taking returned ones before new ones. Null with the given message
// means that capacity records are in use.
template <typename Record, typename Link>
Record* take_record(record_pool<Record>& pool, Link link, const char* exhausted, std::string& msg) {
    Record* r = pool.head;
    if (r) {
        // Free records are chained through the same link that joins them in a tree, so the
        // clearing below also removes the old chain.
        pool.head = r->*link;
    } else {
        if (pool.issued >= pool.capacity) {
            msg = exhausted;
            return nullptr;
        }
        // A new block is due at each multiple of kPoolBlock, and the last is cut to what remains:
        // a capacity of 5000 gives blocks of 4096 and 904. Growing the block list does not move
        // the records, so pointers to them stay valid.
        if (pool.issued % kPoolBlock == 0) {
            int32_t n = std::min(kPoolBlock, pool.capacity - pool.issued);
            pool.blocks.push_back(std::make_unique<Record[]>(static_cast<std::size_t>(n)));
        }
        r = &pool.blocks.back()[pool.issued % kPoolBlock];
        ++pool.issued;
    }
    *r = Record{};
    return r;
}

// The tag text without the blanks and tabs around each "=" outside quoted
// stretches.
template <typename Char>
std::basic_string<Char> drop_blanks_around_equals(std::basic_string_view<Char> tag) {
    const Char quote = '"', apostrophe = '\'', equals = '=', space = ' ', tab = '\t';
    std::basic_string<Char> out;
    out.reserve(tag.size());
    std::size_t kept = 0;  // quoted text before this length is never trimmed
    for (std::size_t i = 0; i < tag.size();) {
        Char c = tag[i];
        // A quoted stretch is copied whole, blanks and equals signs included; one that is not
        // closed runs to the end of the tag.
        if (c == quote || c == apostrophe) {
            std::size_t close = tag.find(c, i + 1);
            std::size_t end = close == tag.npos ? tag.size() : close + 1;
            out.append(tag, i, end - i);
            kept = out.size();
            i = end;
        } else if (c == equals) {
            // Blanks before the sign are already in the output and are taken back, but not beyond
            // kept, or a value ending in a blank would lose it.
            while (out.size() > kept && (out.back() == space || out.back() == tab))
                out.pop_back();
            out.push_back(equals);
            ++i;
            while (i < tag.size() && (tag[i] == space || tag[i] == tab))
                ++i;
        } else {
            out.push_back(c);
            ++i;
        }
    }
    return out;
}

// The state of one load. It owns neither the text nor the pools, and all positions are offsets
// into text.
struct parser {
    xml_document& doc;
    element_pool& epool;
    attribute_pool& apool;
    std::string_view text;
    int encoding;
    xml_outline* outline = nullptr;  // of the root's children

    std::size_t parse_element(xml_element* element, std::size_t lt, int depth, std::string& msg);
    std::size_t parse_content(xml_element* element, std::size_t pos, int depth, std::string& msg);
    std::size_t parse_end_tag(const xml_element* element, std::size_t lt, std::string& msg);
};

// Reads one element from its opening bracket and returns the position behind it. The caller has
// already linked the element, so a failure can leave it partly filled.
std::size_t parser::parse_element(xml_element* element, std::size_t lt, int depth, std::string& msg) {
    std::size_t gt = text.find('>', lt + 1);
    if (gt == npos) {
        msg = "開始タグの終了文字 '>' が検出できません";
        return npos;
    }
    if (gt == lt + 1) {
        msg = "タグの内容が空です";
        return npos;
    }
    // The root has depth 1. The limit also bounds the recursion between parse_element and
    // parse_content.
    if (depth > kMaxNesting) {
        msg = "Too deep nesting of elements(" +
              std::string(text.substr(lt, std::min<std::size_t>(gt - lt, 41))) + ")";
        return npos;
    }
    std::string tag;
    if (!normalize_tag_text(tag, text.substr(lt + 1, gt - lt - 1), encoding, msg)) return npos;
    // The slash goes before the tag is split up, or it would become part of a name or value.
    if (!tag.empty() && tag.back() == '/') {
        tag.pop_back();
        element->empty = 1;
    }
    if (md_open_tag(element, apool, tag, msg) < 0) return npos;
    // Both ends start behind the tag, so an empty root gets an empty range; the end moves once the
    // content has been read.
    if (depth == 1 && outline) outline->content_begin = outline->content_end = gt + 1;
    if (element->empty) return gt + 1;
    std::size_t end = parse_content(element, gt + 1, depth, msg);
    if (end == npos) return npos;
    if (depth == 1 && outline) outline->content_end = end;
    return parse_end_tag(element, end, msg);
}

// Reads the children of element up to its end tag and returns the position
// of that tag's "</". Children are linked as they are read, so that a failed
// parse leaves what was built attached to the tree.
std::size_t parser::parse_content(xml_element* element, std::size_t pos, int depth, std::string& msg) {
    xml_element* last = nullptr;
    int32_t children = 0;
    // Links a child at the end. The first child alone points to the parent; the others reach it by
    // going back through prev_sibling. A child over the limit is not linked yet and goes straight
    // back to the pool.
    auto append = [&](xml_element* child) -> bool {
        if (++children > kMaxChildren) {
            msg = "Number of child elements of \"" + element->name + "\" exceeded";
            free_element(epool, child);
            return false;
        }
        if (last) {
            last->next_sibling = child;
            child->prev_sibling = last;
        } else {
            element->first_child = child;
            child->parent = element;
        }
        last = child;
        return true;
    };
    for (;;) {
        bool cdata = false;
        // Brackets inside CDATA are passed over, so a run of text may contain whole sections;
        // cdata says that it must be expanded.
        std::size_t lt = find_tag_start(text, pos, cdata);
        if (lt == npos) {
            msg = "No end tag(" + element->name + ")!";
            return npos;
        }
        std::string_view run = text.substr(pos, lt - pos);
        // Blank runs are kept only when made of spaces alone; a kept run
        // loses its leading blanks. The first other byte settles it.
        std::size_t lead = 0;
        // A line break with indentation is dropped, three spaces alone are kept as an empty text
        // element, and a line break followed by " a" gives "a".
        bool control = false;
        for (; lead < run.size() && is_blank(run[lead]); ++lead)
            if (run[lead] != ' ') control = true;
        const bool other = lead < run.size();
        if (!run.empty() && (other || !control)) {
            xml_element* t = alloc_element(epool, msg);
            if (!t) return npos;
            t->name = "#PCDATA";
            t->text = cdata ? expand_cdata(run.substr(lead)) : std::string(run.substr(lead));
            t->text_len = static_cast<int32_t>(t->text.size());
            if (!append(t)) return npos;
            // The range covers the run as it stands in the source, with the leading blanks that
            // the element's text has lost.
            if (depth == 1 && outline) outline->children.push_back({pos, lt, false, 0, t});
        }
        // A comment leaves no element, but it does split text: the runs before and after it become
        // separate elements.
        if (text.compare(lt, 4, "<!--") == 0) {
            std::size_t end = text.find("-->", lt + 4);
            if (end == npos) {
                msg = "Can't find the end of the comment!";
                return npos;
            }
            pos = end + 3;
            continue;
        }
        if (text.compare(lt, 2, "</") == 0) return lt;
        xml_element* child = alloc_element(epool, msg);
        if (!child) return npos;
        if (!append(child)) return npos;
        pos = parse_element(child, lt, depth + 1, msg);
        if (pos == npos) return npos;
        // Recorded after the child is read, when its end is known, so a child that failed is not
        // in the outline.
        if (depth == 1 && outline) outline->children.push_back({lt, pos, true, 0, child});
    }
}

// Returns the position behind the end tag. The name must match byte for byte; blanks around it are
// not trimmed.
std::size_t parser::parse_end_tag(const xml_element* element, std::size_t lt, std::string& msg) {
    std::size_t gt = text.find('>', lt + 2);
    if (gt == npos) {
        msg = "Can't find end character of end tag '>'";
        return npos;
    }
    std::string_view name = text.substr(lt + 2, gt - lt - 2);
    if (name != element->name) {
        msg = "Unmatched tag. <" + element->name + "> and <" + std::string(name) + ">";
        return npos;
    }
    return gt + 1;
}

}  // namespace

int wf_initEbt(element_pool& pool, int32_t capacity) {
    return init_pool(pool, capacity, kElementPoolTag);
}
int wf_initAbt(attribute_pool& pool, int32_t capacity) {
    return init_pool(pool, capacity, kAttributePoolTag);
}

// The tag shows that the pool was set up; any other pool is left alone. Resetting releases the
// blocks, so no pointer to an element may be used afterwards.
void free_element_pool(element_pool& pool) {
    if (pool.tag != kElementPoolTag) return;
    pool = element_pool{};
}

void free_attribute_pool(attribute_pool& pool) {
    if (pool.tag != kAttributePoolTag) return;
    pool = attribute_pool{};
}

xml_element* alloc_element(element_pool& pool, std::string& msg) {
    return take_record(pool, &xml_element::next_sibling, "Number of element segment exceeded", msg);
}

xml_attribute* alloc_attribute(attribute_pool& pool, std::string& msg) {
    return take_record(pool, &xml_attribute::next, "Number of attribute segment exceeded", msg);
}

// Gives back this one record. Its children and attributes are not followed and would be lost to
// the pool; free_element_tree returns those first.
void free_element(element_pool& pool, xml_element* element) {
    if (!element) return;
    *element = xml_element{};
    element->next_sibling = pool.head;
    pool.head = element;
}

void free_attribute(attribute_pool& pool, xml_attribute* attribute) {
    if (!attribute) return;
    *attribute = xml_attribute{};
    attribute->next = pool.head;
    pool.head = attribute;
}

// Siblings are handled by the loop and children by recursion, so the stack grows with nesting and
// not with the number of siblings. Each next pointer is read before its record is freed, because
// freeing overwrites it.
void free_element_tree(xml_element* element, element_pool& epool, attribute_pool& apool) {
    while (element) {
        xml_element* following = element->next_sibling;
        for (xml_attribute* a = element->first_attr; a;) {
            xml_attribute* n = a->next;
            free_attribute(apool, a);
            a = n;
        }
        free_element_tree(element->first_child, epool, apool);
        free_element(epool, element);
        element = following;
    }
}

void free_document(xml_document& doc, element_pool& epool, attribute_pool& apool) {
    free_element_tree(doc.root, epool, apool);
    // Makes a second call do nothing.
    doc.root = nullptr;
}

// Takes the first encoding given in double quotes, wherever it stands. The closing quote must come
// within 50 bytes. Case and hyphens do not matter: "UTF-8" becomes "utf_8".
int detect_encoding(std::string_view text) {
    std::size_t p = text.find("encoding=\"");
    if (p == npos) return XML_ENC_UNKNOWN;
    std::string_view rest = text.substr(p + 10, 50);
    std::size_t q = rest.find('"');
    if (q == npos) return XML_ENC_UNKNOWN;
    std::string name(rest.substr(0, q));
    str_to_lower(name);
    for (char& c : name)
        if (c == '-') c = '_';
    if (name == "utf_8" || name == "utf8") return XML_ENC_UTF8;
    if (name == "shift_jis" || name == "sjis") return XML_ENC_SJIS;
    return XML_ENC_UNKNOWN;
}

std::string detect_newline(std::string_view text) {
    // The pair is tried first, because a search for either half would find it too. Mixed text
    // therefore counts as having pairs.
    if (text.find("\r\n") != npos) return "\r\n";
    if (text.find('\n') != npos) return "\n";
    if (text.find('\r') != npos) return "\r";
    return {};
}

bool normalize_tag_text(std::string& dest, std::string_view tag, int encoding, std::string& msg) {
    // Bytes 0x02-0x7F read as themselves in either encoding and are written
    // back unchanged, so a tag made of them alone is trimmed as it stands.
    bool plain = true;
    for (char c : tag)
        if (static_cast<unsigned char>(c) < 0x02 || static_cast<unsigned char>(c) > 0x7F) {
            plain = false;
            break;
        }
    if (plain) {
        dest = drop_blanks_around_equals(tag);
        return true;
    }
    // Other tags go through 16-bit codes and back. Any encoding but Shift_JIS is read as UTF-8,
    // and bytes that do not convert fail the tag.
    std::u16string wide;
    if (encoding == XML_ENC_SJIS) {
        wide = sjis_to_codes(tag);
    } else {
        std::optional<std::u16string> w = utf8_to_ucs2_strict(tag, msg);
        if (!w) return false;
        wide = std::move(*w);
    }
    std::u16string out = drop_blanks_around_equals(std::u16string_view(wide));
    dest = encoding == XML_ENC_SJIS ? codes_to_sjis(out) : ucs2_to_utf8(out);
    return true;
}

// Splits a tag into its name and a linked list of attributes. The tag must have been through
// normalize_tag_text, since a blank before an equals sign would end the attribute's name.
int md_open_tag(xml_element* element, attribute_pool& apool, std::string_view tag, std::string& msg) {
    // The name ends at a space, so a line break of two bytes must become one first.
    std::string t = replace_str_all(tag, "\r\n", " ");
    std::size_t sp = t.find(' ');
    std::string name = t.substr(0, sp);
    if (name.size() > kMaxNameBytes) {
        msg = "Too long element name --> \"" + name + "\" ";
        return -1;
    }
    element->name = name;
    if (sp == npos) return 0;
    std::size_t i = sp;
    xml_attribute* last = nullptr;
    for (;;) {
        while (i < t.size() && is_blank(t[i]))
            ++i;
        if (i >= t.size()) return 0;
        xml_attribute* a = alloc_attribute(apool, msg);
        if (!a) return -1;
        std::size_t start = i;
        while (i < t.size() && !is_blank(t[i]) && t[i] != '=')
            ++i;
        if (i - start > kMaxNameBytes) {
            msg = "Too long attribute name --> \"" + t.substr(start, i - start) + "\"";
            // The attribute is not linked to the element yet, so freeing the tree would not return
            // it.
            free_attribute(apool, a);
            return -1;
        }
        a->name = t.substr(start, i - start);
        if (i < t.size() && t[i] == '=') {
            ++i;
            if (i < t.size() && (t[i] == '"' || t[i] == '\'')) {
                // The value ends at the same kind of quote that opened it, so the other kind may
                // stand inside; without a closing quote it takes the rest of the tag.
                std::size_t close = t.find(t[i], i + 1);
                std::size_t end = close == npos ? t.size() : close;
                a->value = t.substr(i + 1, end - i - 1);
                i = close == npos ? t.size() : close + 1;
            } else {
                // An unquoted value ends at a space or tab, except inside double quotes, which
                // stay in the value: b"c d"e is read as one piece.
                std::size_t vstart = i;
                while (i < t.size() && t[i] != ' ' && t[i] != '\t') {
                    if (t[i] == '"') {
                        std::size_t close = t.find('"', i + 1);
                        i = close == npos ? t.size() : close + 1;
                    } else {
                        ++i;
                    }
                }
                a->value = t.substr(vstart, i - vstart);
            }
        } else {
            // A name without an equals sign counts as switched on.
            a->value = "true";
        }
        if (last) {
            last->next = a;
            a->prev = last;
        } else {
            element->first_attr = a;
        }
        last = a;
    }
}

// Finds the next bracket outside CDATA and sets cdata when a section was passed on the way. A
// section that is not closed gives npos, which parse_content reports as a missing end tag.
std::size_t find_tag_start(std::string_view text, std::size_t pos, bool& cdata) {
    cdata = false;
    for (std::size_t i = pos; i < text.size(); ++i) {
        if (text[i] != '<') continue;
        if (text.compare(i, 9, "<![CDATA[") != 0) return i;
        cdata = true;
        std::size_t end = text.find("]]>", i + 9);
        if (end == npos) return npos;
        // The loop's own step adds the third byte of the section's end.
        i = end + 2;
    }
    return npos;
}

// Text outside the sections is copied as it stands; inside them markup characters and control
// bytes are escaped, so both parts read alike afterwards. A section holding "<b>" gives
// "&lt;b&gt;", and a line feed gives "&#10;".
std::string expand_cdata(std::string_view src) {
    std::string out;
    out.reserve(src.size());
    std::size_t i = 0;
    while (i < src.size()) {
        std::size_t open = src.find("<![CDATA[", i);
        if (open == npos) {
            out.append(src.substr(i));
            break;
        }
        out.append(src.substr(i, open - i));
        std::size_t close = src.find("]]>", open + 9);
        std::string_view body = src.substr(open + 9, close == npos ? npos : close - open - 9);
        for (char c : body) {
            unsigned char u = static_cast<unsigned char>(c);
            if (c == '<')
                out += "&lt;";
            else if (c == '>')
                out += "&gt;";
            else if (c == '&')
                out += "&amp;";
            else if (u >= 0x01 && u <= 0x1F)
                out += "&#" + std::to_string(u) + ";";
            else
                out += c;
        }
        if (close == npos) break;
        i = close + 3;
    }
    return out;
}

// Walks the root's children and compares their number with the outline's, stopping as soon as
// there are too many. A null root does not fit.
bool outline_fits(const xml_element* root, const xml_outline& outline) {
    std::size_t n = 0;
    for (const xml_element* c = root ? root->first_child : nullptr; c; c = c->next_sibling)
        if (++n > outline.children.size()) return false;
    return root && n == outline.children.size();
}

// Compares just the two ends of the child list and so takes the same time for any length; a change
// in the middle goes unnoticed.
bool outline_nodes_fit(const xml_element* root, const xml_outline& outline) {
    if (!root) return false;
    if (outline.children.empty()) return root->first_child == nullptr;
    const xml_element* last = outline.children.back().node;
    return outline.children.front().node == root->first_child && last && !last->next_sibling;
}

// The first attribute of that name is used, and true means that it exists, even when the value is
// empty.
bool get_attribute(const xml_element* element, std::string_view name, std::string& dest, int capacity) {
    dest.clear();
    if (!element) return false;
    for (const xml_attribute* a = element->first_attr; a; a = a->next) {
        if (a->name != name) continue;
        std::size_t cap = capacity > 0 ? static_cast<std::size_t>(capacity) : 0;
        // A value of up to capacity bytes is given whole, a longer one is cut to one byte less.
        // With capacity 4, "abcd" stays and "abcde" becomes "abc".
        if (a->value.size() <= cap)
            dest = a->value;
        else
            dest = a->value.substr(0, cap > 0 ? cap - 1 : 0);
        return true;
    }
    return false;
}

// Returns 0, or -1 with a message. An unknown encoding is replaced by the detected one for the
// caller. After a failure doc may hold a partial tree, which free_document returns to the pools.
int loadDocument(xml_document& doc, element_pool& epool, attribute_pool& apool, std::string_view text,
                 int& encoding, std::string& msg, xml_outline* outline) {
    if (outline) *outline = xml_outline{};
    msg.clear();
    try {
        std::size_t nul = text.find('\0');
        if (nul != npos) text = text.substr(0, nul);
        if (encoding == XML_ENC_UNKNOWN) encoding = detect_encoding(text);
        // An earlier tree is not freed here; the caller must do that first, or its records stay
        // taken.
        doc.root = nullptr;
        doc.newline.clear();
        xml_element* root = alloc_element(epool, msg);
        if (!root) return -1;
        doc.root = root;
        doc.newline = detect_newline(text);
        std::size_t lt = 0;
        for (;;) {
            lt = text.find('<', lt);
            if (lt == npos) {
                msg = "No elements in this document(1)";
                return -1;
            }
            // Declarations and comments before the root are skipped up to their first closing
            // bracket, and the search goes on from there.
            if (lt + 1 < text.size() && (text[lt + 1] == '?' || text[lt + 1] == '!')) {
                lt = text.find('>', lt + 1);
                if (lt == npos) {
                    msg = "No elements in this document(2)!";
                    return -1;
                }
                continue;
            }
            break;
        }
        parser p{doc, epool, apool, text, encoding, outline};
        std::string inner;
        if (p.parse_element(root, lt, 1, inner) == npos) {
            msg = inner;
            return -1;
        }
        // The position behind the root is not used, so whatever follows the root element is
        // ignored.
        return 0;
    } catch (const std::bad_alloc&) {
        // Blocks and strings can run out of memory at any depth; the root is already in doc by the
        // time parsing starts, so what was linked can still be freed.
        msg = "Insufficient memory!";
        return -1;
    }
}
