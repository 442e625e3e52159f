// The composer's own small, non-validating reader of the worksheet document
// (`fctext`, UTF-8 or a declared Shift-JIS XML text). It builds a tree of
// element records from two pools, keeps text as raw bytes (character
// references are not decoded), and tolerates what the program's own
// documents hold: blanks around "=", unquoted values, attributes without a
// value. End tags must match exactly.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct xml_attribute {
    xml_attribute* prev = nullptr;
    xml_attribute* next = nullptr;  // also the free-list link in the pool
    std::string name;               // at most 40 bytes
    std::string value;
};

struct xml_element {
    xml_element* parent = nullptr;  // set on the first child of an element only
    xml_element* first_child = nullptr;
    xml_element* prev_sibling = nullptr;
    xml_element* next_sibling = nullptr;  // also the free-list link in the pool
    std::string name;                     // at most 40 bytes; "#PCDATA" for a text run
    xml_attribute* first_attr = nullptr;
    int32_t text_len = 0;  // text runs only
    std::string text;      // text runs only
    int32_t empty = 0;     // the start tag ended with "/"
};

// Whether an element is a text node of the tree.
inline bool xml_is_text(const xml_element* e) {
    // (No element's name begins with "#": most are told apart by that.)
    return !e->name.empty() && e->name[0] == '#' && e->name == "#PCDATA";
}

struct xml_document {
    xml_element* root = nullptr;
    std::string newline;  // "\r\n", "\n", "\r" or empty
};

constexpr int32_t kElementPoolTag = 0x1DB9F6D;
constexpr int32_t kAttributePoolTag = 0x36306DE;

// Pools of records. Records are handed out in array order and returned
// records are reused last-returned first; the array is allocated in blocks as
// parsing reaches them, never beyond the capacity.
template <typename Record>
struct record_pool {
    int32_t tag = 0;
    std::vector<std::unique_ptr<Record[]>> blocks;
    int32_t capacity = 0;
    int32_t issued = 0;  // records taken from the array so far
    Record* head = nullptr;
};
using element_pool = record_pool<xml_element>;
using attribute_pool = record_pool<xml_attribute>;

// Pool sizes of one composition.
constexpr int32_t kElementPoolSize = 200000;
constexpr int32_t kAttributePoolSize = 500000;
// Children of one element.
constexpr int32_t kMaxChildren = 80000;
// Nesting depth of elements; deeper documents are refused so that the
// reader and the walkers over its tree cannot exhaust the stack.
constexpr int kMaxNesting = 1000;

// 0, or -1 for a capacity of 0 or less.
int wf_initEbt(element_pool& pool, int32_t capacity);
int wf_initAbt(attribute_pool& pool, int32_t capacity);
// Release the pool unless it does not carry its tag. Records still in a tree
// are released with it.
void free_element_pool(element_pool& pool);
void free_attribute_pool(attribute_pool& pool);

// A cleared record, or null with "Number of element segment exceeded" /
// "Number of attribute segment exceeded" when the pool is empty.
xml_element* alloc_element(element_pool& pool, std::string& msg);
xml_attribute* alloc_attribute(attribute_pool& pool, std::string& msg);
void free_element(element_pool& pool, xml_element* element);
void free_attribute(attribute_pool& pool, xml_attribute* attribute);
// Returns the element, its following siblings and all their descendants and
// attributes to the pools.
void free_element_tree(xml_element* element, element_pool& epool, attribute_pool& apool);
void free_document(xml_document& doc, element_pool& epool, attribute_pool& apool);

// Encodings of a document.
enum : int { XML_ENC_UNKNOWN = 0, XML_ENC_UTF8 = 1, XML_ENC_SJIS = 2 };

// Where the root's content and each of its children lie in a parsed text:
// [start, end) byte ranges, a child's from its first byte (a text run's
// leading blanks included) to the byte after it.
struct xml_outline {
    std::size_t content_begin = 0, content_end = 0;  // after the root's start tag, at its end tag
    struct child {
        std::size_t start = 0, end = 0;
        bool element = false;  // else a text run
        // Set by a kept parse: a child parsed again gets a new one, a kept
        // child keeps its own (0: none given).
        uint64_t stamp = 0;
        // The child itself in the tree the outline was read with, so that
        // a reader of the root's children passes those it need not read
        // without following the links to them.
        const xml_element* node = nullptr;
    };
    std::vector<child> children;
};

// Whether the outline's children are the element's, one for one (the
// outline a kept parse holds, and the root of its tree).
bool outline_fits(const xml_element* root, const xml_outline& outline);
// Whether the outline's first and last children are the element's first and
// last, each child with its node: what a reader that passes the children by
// the outline's nodes checks at once (a kept parse keeps the outline with
// its tree).
bool outline_nodes_fit(const xml_element* root, const xml_outline& outline);

// Parses the text (up to its first zero byte) into doc. An encoding of 0 is
// decided by the declaration and written back. Returns 0, or -1 with one
// message. An outline, when given, receives where the root's children lie.
int loadDocument(xml_document& doc, element_pool& epool, attribute_pool& apool, std::string_view text,
                 int& encoding, std::string& msg, xml_outline* outline = nullptr);

// The value of the first attribute named name (byte comparison). A value of
// at most capacity bytes is copied whole; a longer one is cut to capacity - 1
// bytes. Returns false, with dest empty, when there is none.
bool get_attribute(const xml_element* element, std::string_view name, std::string& dest, int capacity = 511);

// Steps of the reader, exposed for their tests.
int detect_encoding(std::string_view text);
std::string detect_newline(std::string_view text);
// Drops the blanks around "=" outside quoted stretches; false (with the
// converter's message) when the tag is not well-formed UTF-8.
bool normalize_tag_text(std::string& dest, std::string_view tag, int encoding, std::string& msg);
int md_open_tag(xml_element* element, attribute_pool& apool, std::string_view tag, std::string& msg);
// Position of the next tag start from pos, skipping CDATA sections, or npos.
std::size_t find_tag_start(std::string_view text, std::size_t pos, bool& cdata);
std::string expand_cdata(std::string_view src);
