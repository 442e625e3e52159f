// The MathML reader: walks the element tree of a text and builds
// characters and constructs with the creation operations of the model (the
// wrap operations of the root formula and the initialisers and boxes of the
// constructs). A reading goes into a scratch box and reaches the target
// container only when all of it succeeded.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <set>

#include "editors/formula/formula_bracket.h"
#include "editors/formula/formula_char_table.h"
#include "editors/formula/formula_column.h"
#include "editors/formula/formula_decoration.h"
#include "editors/formula/formula_fraction.h"
#include "editors/formula/formula_frame.h"
#include "editors/formula/formula_function.h"
#include "editors/formula/formula_input.h"
#include "editors/formula/formula_large_operator.h"
#include "editors/formula/formula_mathml.h"
#include "editors/formula/formula_matrix.h"
#include "editors/formula/formula_script.h"

// What one reading keeps: the real target and the scratch box standing in
// for it, the parts it may still make, its depth, and the constructs it
// made (whose boxes are tidied at the end).
struct ZmMathMLReader::state {
    CEContainer* target = nullptr;
    CNfContainer* scratch = nullptr;
    // Counts down through maker::spend; a request larger than what is left is refused and fails
    // the reading.
    int64_t budget = kMathMLMaxParts;
    int depth = 0;
    // Plain pointers into the tree being built, walked by Read before the scratch box is emptied.
    std::vector<CNfContainer*> made;
    // The spaces read from space elements without a width: all a box of a
    // construct holds, one is the form of the empty box.
    std::set<const CEPart*> empty_forms;
};

namespace {

using node_t = CZpXMLNode;
using list_t = CZpXMLNodeList;

// The child elements of a list from an index, with their places in it.
struct element_at {
    // The place in the raw list, text nodes included, so a caller can go on in that same list from
    // index + 1. With a line feed, "m:sin", a line feed and "m:ci", the two elements have the
    // indexes 1 and 3.
    long index;
    node_t node;
    std::string name;
};

std::vector<element_at> elements(const list_t& list, long start = 0) {
    std::vector<element_at> out;
    for (long i = std::max(0L, start); i < list.GetLength(); ++i) {
        node_t n = list.GetItem(i);
        if (!n.IsEmpty() && n.GetNodeType() == kXmlElement) out.push_back({i, n, n.GetNodeName()});
    }
    return out;
}

// A token's text without line feeds and spaces (the two bytes of a
// double-byte character stay together).
std::string cleaned(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        auto b = uint8_t(text[i]);
        // The second byte is copied without being looked at, so it can't be mistaken for the lead
        // byte of another character. A lead byte that ends the text has no partner and is kept as
        // a single byte.
        if (formula_is_lead_byte(b) && i + 1 < text.size()) {
            out += text.substr(i, 2);
            ++i;
        } else if (b != '\n' && b != ' ') {
            out += char(b);
        }
    }
    return out;
}

// A glyph of 256 or more is a double-byte code, high byte first: 0x889F gives the bytes 0x88 and
// 0x9F, while 0x61 gives one byte.
std::string glyph_text(const formula_char& r) {
    std::string t;
    if (r.glyph >= 256) t += char(r.glyph >> 8);
    t += char(r.glyph & 0xFF);
    return t;
}

// A decimal number of leading digits (after an optional sign), 0 when there
// are none; beyond the integer range it saturates.
int saturating_number(std::string_view s) {
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    int64_t v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        v = v * 10 + (s[i] - '0');
        // Capping in each round keeps the next v * 10 within 64 bits however many digits follow.
        // The cap is one above INT_MAX because its negative is exactly INT_MIN: "-99999999999"
        // ends as -2147483648, and without the sign as 2147483647.
        if (v > int64_t(INT_MAX) + 1) v = int64_t(INT_MAX) + 1;
    }
    if (negative) return int(std::max<int64_t>(-v, INT_MIN));
    return int(std::min<int64_t>(v, INT_MAX));
}

// A box that is no CNfContainer, or whose level is not positive, counts as level 1, so the wrap
// operations are given a level of at least 1.
int level_of(const CEContainer* c) {
    auto* k = dynamic_cast<const CNfContainer*>(c);
    return k && k->Level() > 0 ? k->Level() : 1;
}

CEContainer* as_box(CEPart* p) {
    return dynamic_cast<CEContainer*>(p);
}

const std::string& fence_text(bool left) {
    static const std::string l = zp_xml_to_mb("\u3014"), r = zp_xml_to_mb("\u3015");
    return left ? l : r;
}

bool starts_with_fence(const std::string& text, bool left) {
    return text.starts_with(fence_text(left));
}

// The exact pairs are tried first, then the fences, which need only begin the text. A pair that is
// not listed, such as "(" with "]" or two empty texts, answers null, and ReadBrackets then writes
// the bracket texts as characters.
const arc_class* bracket_class(const std::string& open, const std::string& close) {
    struct pair {
        const char* open;
        const char* close;
        const arc_class* cls;
    };
    static const pair pairs[] = {
        {"(", ")", &CNfParentheses::klass},           {"[", "]", &CNfMiddleParentheses::klass},
        {"{", "}", &CNfLargeParentheses::klass},      {"(", "", &CNfLeftParentheses::klass},
        {"", ")", &CNfRightParentheses::klass},       {"[", "", &CNfMiddleLeftParentheses::klass},
        {"", "]", &CNfMiddleRightParentheses::klass}, {"{", "", &CNfLargeLeftParentheses::klass},
        {"", "}", &CNfLargeRightParentheses::klass},
    };
    for (const pair& p : pairs)
        if (open == p.open && close == p.close) return p.cls;
    bool l = starts_with_fence(open, true), r = starts_with_fence(close, false);
    if (l && r) return &CNfMiddleLargeParentheses::klass;
    if (l && close.empty()) return &CNfMiddleLargeLeftParentheses::klass;
    if (open.empty() && r) return &CNfMiddleLargeRightParentheses::klass;
    return nullptr;
}

// An empty answer means "not a function of this kind", which ReadApply and ReadPower test for. The
// inverse functions get the short names the construct is initialised with, "m:arcsin" becoming
// "asin".
std::string_view function_name(const std::string& op) {
    if (op == "m:sin") return "sin";
    if (op == "m:cos") return "cos";
    if (op == "m:tan") return "tan";
    if (op == "m:arcsin") return "asin";
    if (op == "m:arccos") return "acos";
    if (op == "m:arctan") return "atan";
    return {};
}

// Must agree with the branches of ReadOperator. The absolute value is what remains there after the
// other tests, so a name added here without a branch of its own would be read as one.
bool is_operator_element(const std::string& name) {
    static const char* const names[] = {"m:power", "m:root", "m:sum", "m:int", "m:log", "m:limit", "m:abs"};
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// The entity names attribute values may use: the two fences.
std::span<const zp_xml_entity> fence_entities() {
    // Used for attribute values such as the open and close of "m:mfenced". Names inside a token
    // arrive as entity reference nodes instead, which ReadToken looks up in the character table.
    static const zp_xml_entity entities[] = {{kMathMLFenceLeft, fence_text(true)},
                                             {kMathMLFenceRight, fence_text(false)}};
    return entities;
}

}  // namespace

// ---- making parts ----

namespace {

// The size a new character of a container takes: that of the container's
// last part when it is a character, else its end mark's. The scratch box
// answers for the target it stands in for.
int character_size(CEContainer* c, CEContainer* scratch, CEContainer* target) {
    // A child count of 1 is the end mark alone. The first character put in the scratch box
    // therefore takes its size from the text already in the target, and later ones from the
    // character before them in the scratch box.
    CEContainer* looked = c == scratch && c->ChildCount() <= 1 ? target : c;
    CEPart* last = looked->LastChild() ? looked->LastChild()->GetPrevious() : nullptr;
    auto* ch = dynamic_cast<CECharacter*>(last);
    // The kind is tested as well as the class, since other parts, the end mark among them, are
    // CECharacter objects too and must not pass for a preceding character.
    if (ch && ch->GetKind() == kPartKindCharacter && ch->Attribute()) return ch->Attribute()->Size();
    CEContainer* ends = c == scratch ? target : c;
    auto* eoc = dynamic_cast<CECharacter*>(ends->LastChild());
    return eoc && eoc->Attribute() ? eoc->Attribute()->Size() : 105;
}

}  // namespace

namespace {

// Creates parts and puts them in a box, charging each to the budget of the reading. The reader's
// methods build one whenever they need it; all of them refer to the same state, so the budget is
// shared. A creation fails with 0 or null when the budget is used up or the box has no end mark,
// and what was charged by then is not given back.
struct maker {
    ZmMathMLReader::state& s;
    int bold;

    bool spend(int64_t n) {
        // A negative cost would raise the budget, so it is refused like one that is too large.
        // Nothing is taken on refusal.
        if (n < 0 || n > s.budget) return false;
        s.budget -= n;
        return true;
    }

    // The last child is the end mark, so inserting before it appends to the content and keeps the
    // mark last. Callers check that it exists.
    void insert(CEContainer* c, CEPart* p) { c->InsertBefore(c->LastChild(), p); }

    // The attribute of a new character from a record and the token's flags.
    CEAttributeRef attribute(CEContainer* c, const formula_char& r, uint8_t first, int italic, int b) {
        // The bold of the whole reading overrides the flag of the token or record; with any value
        // but 1 that flag decides.
        int i = italic, bb = bold == 1 ? 1 : b;
        std::string face = ResolveFormulaFace(r, first, i, bb);
        return char_attributes().MakeAttribute(face, character_size(c, s.scratch, s.target), bb, i);
    }

    int character(CEContainer* c, const formula_char& r, std::string_view text, int italic, int b) {
        if (!spend(1) || !c->LastChild()) return 0;
        auto* ch = new CNfCharacter(r.id);
        // The attribute is worked out before the character is inserted, because character_size
        // looks at the part before the end mark, which would otherwise be this new character.
        ch->SetCharacter(text.substr(0, 2), attribute(c, r, uint8_t(text.empty() ? 0 : text[0]), italic, b));
        insert(c, ch);
        return 1;
    }

    // A plain character with the record's own flags.
    int plain(CEContainer* c, const formula_char& r, std::string_view text) {
        if (!spend(1) || !c->LastChild()) return 0;
        auto* ch = new CECharacter;
        ch->SetCharacter(text, attribute(c, r, uint8_t(text.empty() ? 0 : text[0]), r.italic, r.bold));
        insert(c, ch);
        return 1;
    }

    int space(CEContainer* c, bool empty_form) {
        const formula_char& r = *GetDefaultFormulaChar();
        if (!spend(1) || !c->LastChild()) return 0;
        auto* sp = new CESpaceChar;
        sp->InitCharacter(attribute(c, r, uint8_t(r.glyph), r.italic, r.bold));
        insert(c, sp);
        // Remembered by pointer, as an ordinary space looks the same in the tree. Read later
        // removes it if it turns out to be alone in a box of a construct.
        if (empty_form) s.empty_forms.insert(sp);
        return 1;
    }

    // A construct wrapped by a wrap operation at the container's level and
    // inserted; none when the wrap fails. Cost: the parts besides the
    // wrapper it makes (cells, rows).
    template <class T, class Wrap>
    T* make(CEContainer* c, int64_t cost, Wrap wrap) {
        // Charged before anything is allocated, so an oversized table is refused early. A table of
        // 3 columns and 2 rows has cost 6 and takes 10 from the budget.
        if (!spend(cost + 4) || !c->LastChild()) return nullptr;
        auto* w = new CENumericalFormula;
        // The wrapper enters the box only after the wrap succeeded, so on failure it still belongs
        // to this function and is deleted here.
        if (wrap(*w, level_of(c)) != 1) {
            delete w;
            return nullptr;
        }
        insert(c, w);
        // A construct of another class than T gives null although the wrapper is already in the
        // box. The caller then fails, and Read discards the scratch box together with the wrapper.
        auto* k = dynamic_cast<T*>(w->GetConstruct());
        if (k) s.made.push_back(k);
        return k;
    }

    template <class T>
    T* make_class(CEContainer* c) {
        return make<T>(c, 0, [](CENumericalFormula& w, int level) { return w.WrapByClass(T::klass, level); });
    }

    // A construct that takes an initialiser of its own before wrapping.
    template <class T, class Init>
    T* make_part(CEContainer* c, Init init) {
        if (!spend(4) || !c->LastChild()) return nullptr;
        auto* k = new T;
        // The construct is initialised while it stands alone, because WrapByClass takes just a
        // class and a level and could not pass on a name or a kind.
        if (init(*k, level_of(c)) != 1) {
            delete k;
            return nullptr;
        }
        auto* w = new CENumericalFormula;
        if (w->WrapPart(k) != 1) {
            delete w;
            return nullptr;
        }
        insert(c, w);
        s.made.push_back(k);
        return k;
    }
};

}  // namespace

// ---- entry points ----

ZmMathMLReader::ZmMathMLReader() = default;
// Defined here, where state is a complete type, since the unique_ptr member needs that to delete
// it.
ZmMathMLReader::~ZmMathMLReader() = default;

// Works in four stages: parse the text, build its parts in a scratch box, empty the boxes that
// hold only the form of an empty box, and move the parts to the container. The container is not
// changed before the last stage, which has no failing path of its own.
bool ZmMathMLReader::Read(std::string_view mathml, CEContainer* container, int bold) {
    bold_ = bold;
    japanese_font_type_ = 2;
    // Without input settings the two-byte font type stays at 2. It selects the record used for
    // double-byte characters.
    if (const formula_input_settings* in = formula_input()) japanese_font_type_ = in->two_byte_font_type;
    // The end mark is needed as the place to insert before. The length limit applies to the given
    // text, without the header added below.
    if (!container || !container->LastChild() || mathml.size() > kMathMLMaxText) return false;
    CZpXMLDocument doc;
    // The header brings the XML declaration, which XML allows only at the very start of a
    // document. A text with a declaration of its own would have it in the middle.
    std::string text(kMathMLReadingHeader);
    text += mathml;
    if (!doc.LoadXML(text, fence_entities())) return false;

    auto scratch = std::make_unique<CNfContainer>();
    // The scratch box takes the level of the container, so that constructs made in it get the
    // level they would have had if made in place.
    if (scratch->Init(level_of(container)) != 1) return false;
    // While this is set, the nested calls of ReadNode use it instead of making their own, which is
    // what gives the whole text one budget and one depth count.
    state_ = std::make_unique<state>();
    state_->target = container;
    state_->scratch = scratch.get();
    bool ok = true;
    list_t top = doc.AsNode().GetChildNodes();
    for (const element_at& e : elements(top)) {
        // Other top-level elements add nothing and do not make the reading fail. Several "m:math"
        // elements would add their parts one after another.
        if (e.name != "m:math") continue;
        if (ReadNodeList(scratch.get(), e.node.GetChildNodes(), 0) != 1) {
            ok = false;
            break;
        }
    }
    // Taken out before the state is released, as the tidying below still needs both lists.
    std::vector<CNfContainer*> made = std::move(state_->made);
    std::set<const CEPart*> empty_forms = std::move(state_->empty_forms);
    state_.reset();
    // Leaving here destroys the scratch box, and the container has not been touched yet.
    if (!ok) return false;
    // An empty box is written as a space element without a width: a box of
    // a construct that got nothing but such a space is empty again. (The
    // formula itself is written as an empty "m:math" when empty.)
    for (CNfContainer* k : made)
        for (CEPart* c = k->FirstChild(); c; c = c->GetNext()) {
            auto* b = dynamic_cast<CNfContainer*>(c);
            // Two children are one part and the end mark, so a box that holds the space and
            // something else keeps both. Symbol boxes are left as they are.
            if (!b || dynamic_cast<CNfSymbol*>(b) || b->ChildCount() != 2) continue;
            if (empty_forms.count(b->FirstChild())) b->FirstChild()->Delete();
        }
    // Stops when only the scratch box's own end mark is left. Each part is detached first and then
    // appended, which keeps the order: with A, B and the mark, A goes before the target's end mark
    // and then B between A and that mark.
    while (scratch->FirstChild() != scratch->LastChild()) {
        CEPart* p = scratch->FirstChild();
        scratch->RemovePart(p);
        container->InsertBefore(container->LastChild(), p);
    }
    return true;
}

// Stops at the first node that fails; parts made by the nodes before it stay in the box, and
// undoing them is left to Read.
int ZmMathMLReader::ReadNodeList(CEContainer* container, const CZpXMLNodeList& list, long start) {
    for (long i = std::max(0L, start); i < list.GetLength(); ++i) {
        node_t n = list.GetItem(i);
        if (n.IsEmpty() || n.GetNodeType() != kXmlElement) continue;
        if (ReadNode(container, n) != 1) return 0;
    }
    return 1;
}

int ZmMathMLReader::ReadNode(CEContainer* container, const CZpXMLNode& node) {
    if (!container || node.IsEmpty() || node.GetNodeType() != kXmlElement) return 1;
    // A call from outside Read has no scratch box, no rollback and no tidying of empty boxes.
    // ReadNodeList called that way comes here for each node, so each node starts with a full
    // budget and depth 0.
    bool own = !state_;
    if (own) {
        // A reading outside Read: into the container itself.
        state_ = std::make_unique<state>();
        state_->target = container;
    }
    int r = 0;
    // Counts nested ReadNode calls. Elements whose children are read directly, such as "m:mtr" and
    // "m:mtd", do not add to it. The 101st nested call is refused with 0, and the count is taken
    // back on both paths.
    if (++state_->depth <= kMathMLMaxDepth) r = Dispatch(container, node, node.GetNodeName());
    --state_->depth;
    if (own) state_.reset();
    return r;
}

// ---- the forms ----

int ZmMathMLReader::Dispatch(CEContainer* c, const CZpXMLNode& node, const std::string& name) {
    // Chooses the method by element name. A name that is not handled answers 0, which passes up
    // through the callers and fails the whole reading, so nothing is dropped silently.
    maker m{*state_, bold_};
    if (name == "m:mi" || name == "m:mo" || name == "m:mn") {
        // Two independent flags from one attribute: "bold-italic" sets both, "italic" or "bold"
        // one, and another value neither.
        std::string v = node.GetAttribute("mathvariant");
        return ReadToken(c, node, v == "bold-italic" || v == "italic", v == "bold-italic" || v == "bold");
    }
    if (name == "m:cn" || name == "m:ci") return ReadToken(c, node, 0, 0);
    if (name == "m:mspace") return m.space(c, !node.HasAttribute("width"));
    if (name == "m:mrow") return ReadNodeList(c, node.GetChildNodes(), 0);
    if (name == "m:mfrac") return ReadFraction(c, node);
    if (name == "m:msqurt" || name == "m:mroot") return ReadPresentationRoot(c, node);
    if (name == "m:mfenced") return ReadBrackets(c, node);
    // The last argument works like two bits, 1 for a lower script and 2 for an upper one, so 3
    // asks for both.
    if (name == "m:msub") return ReadScriptsAfter(c, node.GetChildNodes(), 0, 1);
    if (name == "m:msup") return ReadScriptsAfter(c, node.GetChildNodes(), 0, 2);
    if (name == "m:msubsup") return ReadScriptsAfter(c, node.GetChildNodes(), 0, 3);
    if (name == "m:mmultiscripts") return ReadScriptsBefore(c, node);
    if (name == "m:mtable") return ReadTable(c, node);
    if (name == "m:csymbol") return ReadCsymbol(c, node);
    if (name == "m:apply") return ReadApply(c, node);
    if (name == "m:pi" || name == "m:infinity" || name == "m:eulergamma") {
        // These constants are single characters looked up by record id. They take the italic and
        // bold flags of the record, since the elements carry no variant.
        const formula_char* r = FindFormulaChar(name == "m:pi" ? 100 : name == "m:infinity" ? 104 : 302);
        return r ? m.plain(c, *r, glyph_text(*r)) : 0;
    }
    // An operator that stands outside "m:apply" holds its arguments as its own children, hence the
    // start at 0. Inside "m:apply" they are the siblings after it.
    if (is_operator_element(name)) return ReadOperator(c, name, node.GetChildNodes(), 0);
    if (name == "m:matrix") return ReadMatrix(c, node);
    if (name == "m:semantics") return ReadSemantics(c, node);
    return 0;
}

int ZmMathMLReader::ReadToken(CEContainer* c, const CZpXMLNode& node, int italic, int bold) {
    maker m{*state_, bold_};
    list_t list = node.GetChildNodes();
    // The child nodes are read in document order, so text, entity references and elements may be
    // mixed in one token. Other node types, such as comments, add nothing.
    for (long i = 0; i < list.GetLength(); ++i) {
        node_t n = list.GetItem(i);
        switch (n.GetNodeType()) {
            case kXmlText:
                if (ReadTextCharacters(c, n.GetNodeValue(), italic, bold) != 1) return 0;
                break;
            case kXmlEntityReference: {
                // Names resolve only from the formula character table.
                const formula_char* r = FindFormulaCharByName(n.GetNodeName());
                if (!r || m.character(c, *r, glyph_text(*r), italic, bold) != 1) return 0;
                break;
            }
            case kXmlElement:
                // An element inside a token is read by its own rules; the italic and bold of the
                // token do not reach it.
                if (ReadNode(c, n) != 1) return 0;
                break;
            default:
                break;
        }
    }
    return 1;
}

// Picks the table record by the first byte of the cleaned text: double-byte characters, the two
// comparison signs, a few specials with a glyph of their own, and the default record for the rest.
int ZmMathMLReader::ReadTextCharacters(CEContainer* c, std::string_view raw, int italic, int bold) {
    maker m{*state_, bold_};
    std::string text = cleaned(raw);
    auto one = [&](std::string_view t) {
        auto b = uint8_t(t[0]);
        if (formula_is_lead_byte(b))
            return m.character(c, *GetJapaneseFontChar(japanese_font_type_), t, italic, bold);
        // The comparison signs have records of their own, found by entity name, so a literal sign
        // and its entity reference give the same character.
        if (b == '<' || b == '>') {
            const formula_char* r = FindFormulaCharByName(b == '<' ? "lt" : "gt");
            return r ? m.character(c, *r, glyph_text(*r), italic, bold) : 0;
        }
        static const std::string_view specials = "|{}_\\";
        // Runs parallel to specials: the place of the byte there is the place of its glyph here,
        // so "}" at 2 gives 0x67. An addition must go into both at the same place. The glyphs
        // belong to the second record of the character table.
        static const char glyphs[] = {'\x6A', '\x66', '\x67', '\xFF', '\xFF'};
        size_t k = specials.find(char(b));
        if (k != std::string_view::npos)
            return m.character(c, formula_char_table()[1], std::string_view(&glyphs[k], 1), italic, bold);
        return m.character(c, *GetDefaultFormulaChar(), t, italic, bold);
    };
    // Text of nothing but spaces and line feeds is a success that adds no character. The test must
    // come before the call, which reads the first byte.
    if (text.empty()) return 1;
    // One text is one character, which keeps the first two bytes.
    return one(text);
}

int ZmMathMLReader::ReadFraction(CEContainer* c, const CZpXMLNode& node) {
    maker m{*state_, bold_};
    std::vector<element_at> e = elements(node.GetChildNodes());
    // Checked before the construct is made, so a fraction lacking a part costs no budget. Elements
    // after the second are ignored.
    if (e.size() < 2) return 0;
    auto* f = m.make_class<CNfFraction>(c);
    if (!f) return 0;
    return ReadNode(f->GetNumerator(), e[0].node) == 1 && ReadNode(f->GetDenominator(), e[1].node) == 1 ? 1
                                                                                                        : 0;
}

int ZmMathMLReader::ReadPresentationRoot(CEContainer* c, const CZpXMLNode& node) {
    maker m{*state_, bold_};
    std::vector<element_at> e = elements(node.GetChildNodes());
    if (e.empty()) return 0;
    auto* r = m.make_class<CNfRoot>(c);
    if (!r || ReadNode(r->GetRadicand(), e[0].node) != 1) return 0;
    // The index is optional: with one child element its box stays empty, and with two the second
    // is read into it.
    return e.size() < 2 || ReadNode(r->GetIndex(), e[1].node) == 1 ? 1 : 0;
}

int ZmMathMLReader::ReadBrackets(CEContainer* c, const CZpXMLNode& node) {
    maker m{*state_, bold_};
    // A missing attribute means the round bracket, but an empty one means no bracket on that side.
    // With open="" and close=")" the pair selects the right-hand bracket alone, so the presence
    // has to be tested and not just the value.
    std::string open = node.HasAttribute("open") ? node.GetAttribute("open") : "(";
    std::string close = node.HasAttribute("close") ? node.GetAttribute("close") : ")";
    if (const arc_class* cls = bracket_class(open, close)) {
        // The construct is asked for as CNfParentheses, so a class added to bracket_class has to
        // derive from it; otherwise make answers null and the reading fails.
        auto* b = m.make<CNfParentheses>(
            c, 0, [&](CENumericalFormula& w, int level) { return w.WrapByClass(*cls, level); });
        return b ? ReadNodeList(as_box(b->GetInner()), node.GetChildNodes(), 0) : 0;
    }
    // Another pair: the bracket texts as characters around the content.
    auto bytes = [&](const std::string& t) {
        for (char b : t)
            if (m.plain(c, *GetDefaultFormulaChar(), std::string(1, b)) != 1) return 0;
        return 1;
    };
    // The parts are appended, so the order of these calls is the order on the page. An empty
    // bracket text adds nothing and succeeds.
    return bytes(open) == 1 && ReadNodeList(c, node.GetChildNodes(), 0) == 1 && bytes(close) == 1 ? 1 : 0;
}

namespace {

// The form of an empty box where a form holds a box or a base: a space
// element without a width.
bool empty_form(const element_at& e) {
    return e.name == "m:mspace" && !e.node.HasAttribute("width");
}

const arc_class& script_class(bool lower, bool upper) {
    if (lower && upper) return CNfUpperBottomFormula::klass;
    return lower ? CNfBottomFormula::klass : CNfUpperFormula::klass;
}

}  // namespace

int ZmMathMLReader::ReadScript(CEContainer* c, int side, const CZpXMLNode* lower, const CZpXMLNode* upper) {
    maker m{*state_, bold_};
    // At least one of the two nodes must be given. With neither, the upper class would be chosen
    // and a null pointer followed further down.
    const arc_class& cls = script_class(lower, upper);
    auto* s = m.make<CNfFitContainer>(
        c, 0, [&](CENumericalFormula& w, int level) { return w.WrapByClass(cls, level); });
    if (!s) return 0;
    // After its base a script attaches to the part before it, before its
    // base to the part after it.
    s->SetSide(side);
    s->SetGapFirst(side);
    // The construct with both scripts has two boxes of its own. The others have one inner box,
    // which takes whichever node was given.
    if (auto* both = dynamic_cast<CNfUpperBottomFormula*>(s))
        return ReadNode(both->GetLower(), *lower) == 1 && ReadNode(both->GetUpper(), *upper) == 1 ? 1 : 0;
    return ReadNode(as_box(s->GetInner()), lower ? *lower : *upper);
}

int ZmMathMLReader::ReadScriptsAfter(CEContainer* c, const CZpXMLNodeList& list, long start, int kind) {
    std::vector<element_at> e = elements(list, start);
    // Kind 3 needs base, lower and upper, the others a base and one script. Elements beyond these
    // are ignored.
    if (e.size() < (kind == 3 ? 3u : 2u)) return 0;
    // The base first; the script after it attaches to its last part.
    if (!empty_form(e[0]) && ReadNode(c, e[0].node) != 1) return 0;
    if (kind == 3) return ReadScript(c, 1, &e[1].node, &e[2].node);
    return kind == 1 ? ReadScript(c, 1, &e[1].node, nullptr) : ReadScript(c, 1, nullptr, &e[1].node);
}

int ZmMathMLReader::ReadScriptsBefore(CEContainer* c, const CZpXMLNode& node) {
    // The base, a (subscript, superscript) pair for each script after it,
    // "m:mprescripts" and a pair for each script before it, from the left;
    // "m:none" for a script a pair lacks. A pair of two "m:none" after the
    // base stands for no script; before it, it is refused.
    std::vector<element_at> e = elements(node.GetChildNodes());
    if (e.empty()) return 0;
    auto split =
        std::find_if(e.begin() + 1, e.end(), [](const element_at& x) { return x.name == "m:mprescripts"; });
    // Without "m:mprescripts" the second list is empty, and the test avoids stepping past the end.
    // For base a, i, "m:none", "m:mprescripts", "m:none", 2 the lists are (i, none) and (none, 2):
    // a lower script after the base and an upper one before it.
    std::vector<element_at> post(e.begin() + 1, split), pre(split == e.end() ? split : split + 1, e.end());
    // Scripts come in pairs, so an odd count is refused before anything is made.
    if (post.size() % 2 || pre.size() % 2) return 0;
    auto pair = [&](const std::vector<element_at>& pairs, size_t i, int side) {
        bool lower = pairs[i].name != "m:none", upper = pairs[i + 1].name != "m:none";
        if (!lower && !upper) return side == 1 ? 1 : 0;
        // A null pointer stands for the missing script. The check above ensures that one of the
        // two is set.
        return ReadScript(c, side, lower ? &pairs[i].node : nullptr, upper ? &pairs[i + 1].node : nullptr);
    };
    for (size_t i = 0; i < pre.size(); i += 2)
        if (pair(pre, i, 0) != 1) return 0;
    // The base lands after the scripts before it, which attach to it.
    if (!empty_form(e[0]) && ReadNode(c, e[0].node) != 1) return 0;
    for (size_t i = 0; i < post.size(); i += 2)
        if (pair(post, i, 1) != 1) return 0;
    return 1;
}

int ZmMathMLReader::ReadTable(CEContainer* c, const CZpXMLNode& node) {
    maker m{*state_, bold_};
    std::vector<element_at> rows;
    for (element_at& r : elements(node.GetChildNodes()))
        if (r.name == "m:mtr") rows.push_back(std::move(r));
    if (rows.empty()) return 0;
    int64_t columns = 0;
    // The first row alone sets the number of columns. The product with the rows is checked in 64
    // bits before both are narrowed to int for the wrap.
    for (const element_at& d : elements(rows[0].node.GetChildNodes()))
        columns += d.name == "m:mtd";
    int64_t cells = columns * int64_t(rows.size());
    if (columns == 0 || cells > kFormulaMaxCells) return 0;
    auto* t = m.make<CNfTable>(c, cells, [&](CENumericalFormula& w, int level) {
        return w.WrapTable(int(columns), int(rows.size()), level, kTablePlain);
    });
    if (!t) return 0;
    std::vector<CEPart*> grid = t->Cells();
    for (size_t r = 0; r < rows.size(); ++r) {
        int k = 0;
        for (const element_at& d : elements(rows[r].node.GetChildNodes())) {
            // Cells beyond the width of the first row are dropped, and a shorter row leaves its
            // remaining boxes empty. The counter moves on only for "m:mtd", so other elements do
            // not take up a cell.
            if (k >= columns) break;
            if (d.name != "m:mtd") continue;
            // The cells lie row by row: with 3 columns, the third cell of the second row is 2 + 1
            // * 3 = 5.
            if (ReadNodeList(as_box(grid[size_t(k) + r * size_t(columns)]), d.node.GetChildNodes(), 0) != 1)
                return 0;
            ++k;
        }
    }
    return 1;
}

// Differs from ReadTable in its cells: here each element of a row is a cell and is read itself,
// while there an "m:mtd" encloses the content and its children are read.
int ZmMathMLReader::ReadMatrix(CEContainer* c, const CZpXMLNode& node) {
    maker m{*state_, bold_};
    std::vector<element_at> rows;
    for (element_at& r : elements(node.GetChildNodes()))
        if (r.name == "m:matrixrow") rows.push_back(std::move(r));
    if (rows.empty()) return 0;
    int64_t columns = int64_t(elements(rows[0].node.GetChildNodes()).size());
    int64_t cells = columns * int64_t(rows.size());
    if (columns == 0 || cells > kFormulaMaxCells) return 0;
    auto* x = m.make<CNfMatrix>(c, cells, [&](CENumericalFormula& w, int level) {
        return w.WrapMatrix(int(columns), int(rows.size()), level);
    });
    if (!x) return 0;
    std::vector<CEPart*> grid = x->Cells();
    for (size_t r = 0; r < rows.size(); ++r) {
        std::vector<element_at> row = elements(rows[r].node.GetChildNodes());
        for (int64_t k = 0; k < columns && k < int64_t(row.size()); ++k)
            if (ReadNode(as_box(grid[size_t(k) + r * size_t(columns)]), row[size_t(k)].node) != 1) return 0;
    }
    return 1;
}

// The first annotation in one of the two MathML encodings is the formula, and later ones are
// ignored. The sibling "m:apply" is not read. Without such an annotation nothing is added and the
// answer is still 1.
int ZmMathMLReader::ReadSemantics(CEContainer* c, const CZpXMLNode& node) {
    for (const element_at& e : elements(node.GetChildNodes())) {
        if (e.name != "m:annotation-xml") continue;
        std::string enc = e.node.GetAttribute("encoding");
        if (enc == "MathML-Presentation" || enc == "MathML-Content")
            return ReadNodeList(c, e.node.GetChildNodes(), 0);
    }
    return 1;
}

int ZmMathMLReader::ReadApply(CEContainer* c, const CZpXMLNode& node) {
    maker m{*state_, bold_};
    list_t list = node.GetChildNodes();
    std::vector<element_at> e = elements(list);
    // An empty "m:apply" is accepted and adds nothing.
    if (e.empty()) return 1;
    const element_at& op = e[0];
    std::string_view fn = function_name(op.name);
    if (!fn.empty() || op.name == "m:exp") {
        // The exponential comes back as e to a power.
        CNfSin* f;
        // The outer test lets an empty name through only for "m:exp", so that is what it means
        // here.
        if (fn.empty())
            f = m.make_part<CNfSin3>(c, [](CNfSin3& k, int level) { return k.InitWithName("e", level); });
        else
            f = m.make_part<CNfSin>(c, [&](CNfSin& k, int level) { return k.InitWithName(fn, level); });
        // Reading goes on in the raw list just after the operator, so all its arguments land in
        // the one argument box.
        return f ? ReadNodeList(f->GetArgument(), list, op.index + 1) : 0;
    }
    if (is_operator_element(op.name)) return ReadOperator(c, op.name, list, op.index + 1);
    // The first element is no operator known here, so it is read as well, as ordinary content: an
    // "m:apply" around an "m:csymbol" gives that construct.
    return ReadNodeList(c, list, op.index);
}

// The start is a place in the raw list, where the arguments begin, and each branch hands it on
// unchanged.
int ZmMathMLReader::ReadOperator(CEContainer* c, const std::string& op, const CZpXMLNodeList& list,
                                 long start) {
    maker m{*state_, bold_};
    if (op == "m:power") return ReadPower(c, list, start);
    if (op == "m:root") return ReadContentRoot(c, list, start);
    if (op == "m:int") return ReadIntegral(c, list, start);
    if (op == "m:log") return ReadLogarithm(c, list, start);
    if (op == "m:sum") {
        auto* s = m.make_class<CNfSigma>(c);
        // The three boxes are filled by ReadLimits, which finds the limits by element name.
        return s ? ReadLimits(s->GetLower(), s->GetUpper(), s->GetBody(), list, start) : 0;
    }
    if (op == "m:limit") {
        auto* l = m.make_class<CNfLimit>(c);
        // The null upper box tells ReadLimits that there is no upper limit to wait for.
        return l ? ReadLimits(l->GetLower(), nullptr, l->GetBody(), list, start) : 0;
    }
    // The absolute value.
    std::vector<element_at> e = elements(list, start);
    if (e.empty()) return 0;
    auto* a = m.make_class<CNfAbsolute>(c);
    if (!a) return 0;
    for (const element_at& x : e)
        if (ReadNode(as_box(a->GetInner()), x.node) != 1) return 0;
    return 1;
}

int ZmMathMLReader::ReadPower(CEContainer* c, const CZpXMLNodeList& list, long start) {
    maker m{*state_, bold_};
    std::vector<element_at> e = elements(list, start);
    // A function to a power: the first "m:apply" among the arguments that
    // holds a trigonometric operator; the arguments after it are the
    // exponent.
    auto inner = std::find_if(e.begin(), e.end(), [](const element_at& x) { return x.name == "m:apply"; });
    // For "m:power" applied to (apply sin x) and 2, the construct is named "sin", x goes into its
    // argument and 2 into its exponent. Two lists are in use: the argument is read from the inner
    // one, the exponent from the outer one.
    if (inner != e.end()) {
        list_t inside = inner->node.GetChildNodes();
        for (const element_at& x : elements(inside)) {
            std::string_view fn = function_name(x.name);
            if (fn.empty()) continue;
            auto* f =
                m.make_part<CNfSin2>(c, [&](CNfSin2& k, int level) { return k.InitWithName(fn, level); });
            if (!f) return 0;
            return ReadNodeList(f->GetArgument(), inside, x.index + 1) == 1 &&
                           ReadNodeList(f->GetExponent(), list, inner->index + 1) == 1
                       ? 1
                       : 0;
        }
    }
    // An "m:apply" without one of those functions, "m:exp" included, ends up here and becomes an
    // ordinary base with an upper script.
    return ReadScriptsAfter(c, list, start, 2);
}

int ZmMathMLReader::ReadContentRoot(CEContainer* c, const CZpXMLNodeList& list, long start) {
    maker m{*state_, bold_};
    std::vector<element_at> e = elements(list, start);
    auto* r = m.make_class<CNfRoot>(c);
    if (!r) return 0;
    for (const element_at& x : e) {
        // The degree is recognised by name and may stand before or after the radicand. Other
        // elements are appended to the radicand in order, and without a degree the index box stays
        // empty.
        int ok = x.name == "m:degree" ? ReadNodeList(r->GetIndex(), x.node.GetChildNodes(), 0)
                                      : ReadNode(r->GetRadicand(), x.node);
        if (ok != 1) return 0;
    }
    return e.empty() ? 0 : 1;
}

int ZmMathMLReader::ReadLimits(CEContainer* lower, CEContainer* upper, CEContainer* body,
                               const CZpXMLNodeList& list, long start) {
    // In order: the bound variable, the lower limit, the upper limit (none
    // for a limit), then any element as the body; others are skipped.
    int step = 0;
    for (const element_at& x : elements(list, start)) {
        if (step == 0) {
            // Only the presence of the variable counts; its content is not put into a box.
            if (x.name == "m:bvar") step = 1;
        } else if (step == 1) {
            if (x.name != "m:lowlimit") continue;
            if (ReadNodeList(lower, x.node.GetChildNodes(), 0) != 1) return 0;
            // Without an upper box the upper limit is passed over, so the next element is the
            // body.
            step = upper ? 2 : 3;
        } else if (step == 2) {
            if (x.name != "m:uplimit") continue;
            if (ReadNodeList(upper, x.node.GetChildNodes(), 0) != 1) return 0;
            step = 3;
        } else {
            // The first element after the limits is the body and ends the reading; what follows it
            // is not looked at.
            return ReadNode(body, x.node);
        }
    }
    // The list ended before a body was found, for example because a limit was missing or out of
    // order, and that is a failure.
    return 0;
}

int ZmMathMLReader::ReadIntegral(CEContainer* c, const CZpXMLNodeList& list, long start) {
    maker m{*state_, bold_};
    std::vector<element_at> e = elements(list, start);
    // The number of arguments decides the kind: variable, two limits and body make a definite
    // integral, variable and body an indefinite one. Any other count is refused before a construct
    // is made.
    if (e.size() == 4) {
        auto* i = m.make_class<CNfIntegral>(c);
        return i ? ReadLimits(i->GetLower(), i->GetUpper(), i->GetBody(), list, start) : 0;
    }
    if (e.size() != 2) return 0;
    auto* i = m.make_class<CNfIndefiniteIntegral>(c);
    if (!i) return 0;
    // Stopping one short keeps e[k + 1] in range. With two elements, the variable therefore has to
    // come first.
    for (size_t k = 0; k + 1 < e.size(); ++k)
        if (e[k].name == "m:bvar") return ReadNode(i->GetBody(), e[k + 1].node);
    return 0;
}

int ZmMathMLReader::ReadLogarithm(CEContainer* c, const CZpXMLNodeList& list, long start) {
    maker m{*state_, bold_};
    std::vector<element_at> e = elements(list, start);
    // One argument means a logarithm without a written base. With two, the first must be
    // "m:logbase" and the second is the argument; the opposite order fails.
    if (e.size() == 1) {
        auto* l = m.make_class<CNfCommonLogarithm>(c);
        return l ? ReadNode(l->GetArgument(), e[0].node) : 0;
    }
    if (e.size() != 2) return 0;
    auto* l = m.make_class<CNfLogarithm>(c);
    if (!l) return 0;
    for (size_t k = 0; k + 1 < e.size(); ++k)
        if (e[k].name == "m:logbase")
            return ReadNodeList(l->GetBase(), e[k].node.GetChildNodes(), 0) == 1
                       ? ReadNode(l->GetArgument(), e[k + 1].node)
                       : 0;
    return 0;
}

int ZmMathMLReader::ReadCsymbol(CEContainer* c, const CZpXMLNode& node) {
    maker m{*state_, bold_};
    if (node.GetAttribute("encoding") != kMathMLEncoding) return 0;
    std::string url = node.GetAttribute("definitionURL");
    // What follows the base is the page name, which alone selects the construct. A foreign
    // encoding or base, like an unknown page at the end, fails the reading.
    if (!url.starts_with(kMathMLDefinitionBase)) return 0;
    std::string page = url.substr(kMathMLDefinitionBase.size());
    list_t list = node.GetChildNodes();
    struct simple {
        const char* page;
        const arc_class* cls;
    };
    static const simple simples[] = {
        {"complementaryset.html", &CNfRemainderSetContainer::klass},
        {"arc.html", &CNfArc::klass},
        {"vector.html", &CNfVector::klass},
        {"cancel.html", &CNfCancelLineContainer::klass},
        {"frame.html", &CNfFrameContainer::klass},
        {"reversecancel.html", &CNfReverseCancelLineContainer::klass},
        {"underline.html", &CNfUnderLineContainer::klass},
        {"blankframe.html", &CNfBlankFrameContainer::klass},
    };
    for (const simple& s : simples) {
        if (page != s.page) continue;
        // Every class in the table is expected to be a CNfNumericalFormula with one inner box,
        // into which all children of the symbol are read.
        auto* k = m.make<CNfNumericalFormula>(
            c, 0, [&](CENumericalFormula& w, int level) { return w.WrapByClass(*s.cls, level); });
        if (!k) return 0;
        if (auto* b = dynamic_cast<CNfBlankFrameContainer*>(k)) {
            // "shown,type,text"
            std::string other = node.GetAttribute("other");
            size_t c1 = other.find(',');
            int shown = 1, type = kBlankBoxOnly;
            std::string text;
            if (c1 != std::string::npos) {
                // For "1,2,a,b" the commas used are at 1 and 3, giving shown 1, type 2 and the
                // text "a,b", as later commas belong to the text. Without a second comma the type
                // and the text keep their defaults, and without any comma shown does too.
                shown = other.substr(0, c1) == "1";
                size_t c2 = other.find(',', c1 + 1);
                if (c2 != std::string::npos) {
                    type = saturating_number(std::string_view(other).substr(c1 + 1, c2 - c1 - 1));
                    text = other.substr(c2 + 1);
                }
            }
            b->SetBlankFrameContentShown(shown);
            b->SetDisplayType(type);
            b->SetText(std::move(text));
        }
        return ReadNodeList(as_box(k->GetInner()), list, 0);
    }
    if (page == "recurringdecimal.html") return ReadRecurringDecimal(c, node);
    std::vector<element_at> e = elements(list);
    if (page == "permutation.html" || page == "combination.html" || page == "division.html") {
        // The two operands are not children of the symbol itself but of its first child element,
        // which only groups them.
        std::vector<element_at> two =
            e.empty() ? std::vector<element_at>() : elements(e[0].node.GetChildNodes());
        if (two.size() < 2) return 0;
        CEContainer *first, *second;
        if (page == "division.html") {
            auto* d = m.make_class<CNfDivision>(c);
            if (!d) return 0;
            // The order in the text is divisor first, then dividend.
            first = d->GetDivisor();
            second = d->GetDividend();
        } else {
            int kind = page == "permutation.html" ? 1 : 2;
            auto* p = m.make_part<CNfProbability>(
                c, [&](CNfProbability& k, int level) { return k.InitWithKind(kind, level); });
            if (!p) return 0;
            first = p->GetLeftIndex();
            second = p->GetRightIndex();
        }
        return ReadNode(first, two[0].node) == 1 && ReadNode(second, two[1].node) == 1 ? 1 : 0;
    }
    if (page == "simultaneousequations.html") {
        // The first "m:mrow" holds the equations, one element for each. Their number is checked
        // against the cell limit before it is narrowed to int.
        auto row = std::find_if(e.begin(), e.end(), [](const element_at& x) { return x.name == "m:mrow"; });
        if (row == e.end()) return 0;
        std::vector<element_at> rows = elements(row->node.GetChildNodes());
        if (rows.empty() || rows.size() > size_t(kFormulaMaxCells)) return 0;
        auto* p = m.make<CNfPluralFormula>(c, int64_t(rows.size()), [&](CENumericalFormula& w, int level) {
            return w.WrapPluralFormula(int(rows.size()), level);
        });
        if (!p) return 0;
        std::vector<CEPart*> grid = p->Cells();
        for (size_t k = 0; k < rows.size(); ++k)
            if (ReadNode(as_box(grid[k]), rows[k].node) != 1) return 0;
        return 1;
    }
    if (page == "longadd.html" || page == "longsub.html" || page == "longmul.html" || page == "longdiv.html")
        return ReadColumns(c, node, page);
    return 0;
}

// Reads one character and puts the recurring mark before it. The first usable node decides and
// ends the loop, so later nodes are not read.
int ZmMathMLReader::ReadRecurringDecimal(CEContainer* c, const CZpXMLNode& node) {
    maker m{*state_, bold_};
    list_t list = node.GetChildNodes();
    for (long i = 0; i < list.GetLength(); ++i) {
        node_t n = list.GetItem(i);
        const formula_char* r = nullptr;
        std::string text;
        if (n.GetNodeType() == kXmlText) {
            std::string raw = n.GetNodeValue();
            if (raw.empty()) return 0;
            text = cleaned(raw);
            // White space between nodes is passed over, while a node of another type than text or
            // entity reference fails the reading.
            if (text.empty()) continue;
            r = formula_is_lead_byte(uint8_t(text[0])) ? GetJapaneseFontChar(japanese_font_type_)
                                                       : GetDefaultFormulaChar();
        } else if (n.GetNodeType() == kXmlEntityReference) {
            r = FindFormulaCharByName(n.GetNodeName());
            if (!r) return 0;
            text = glyph_text(*r);
        } else {
            return 0;
        }
        // Pays for the mark; the character pays for itself in the call below.
        if (!m.spend(1)) return 0;
        m.insert(c, new CNfRecurringDecimal);
        return m.character(c, *r, text, 0, 0);
    }
    return 0;
}

int ZmMathMLReader::ReadColumns(CEContainer* c, const CZpXMLNode& node, const std::string& page) {
    maker m{*state_, bold_};
    std::vector<element_at> e = elements(node.GetChildNodes());
    if (e.empty() || e[0].name != "m:mrow") return 0;
    std::vector<element_at> rows = elements(e[0].node.GetChildNodes());
    // Clamped to one above the limit before the conversion, so that a huge row count can't wrap
    // around in int and slip past the test on the next line.
    int n = int(std::min<size_t>(rows.size(), size_t(kFormulaMaxCells) + 1));
    if (n > kFormulaMaxCells) return 0;
    CNfColumnConstruct* k = nullptr;
    // Each kind has a wrap operation with its own parameters, so the operation is passed in, and
    // the cost and the result type are stated once.
    auto wrap = [&](auto op) {
        return m.make<CNfColumnConstruct>(c, n,
                                          [&](CENumericalFormula& w, int level) { return op(w, level); });
    };
    // The row count must suit the kind: at least 3 for addition and multiplication, exactly 3 for
    // subtraction, at least 5 for division. Otherwise no construct is made and the reading fails
    // below.
    if (page == "longadd.html" && n > 2)
        k = wrap([&](CENumericalFormula& w, int level) { return w.WrapLongAddition(n, level); });
    else if (page == "longsub.html" && n == 3)
        k = wrap([&](CENumericalFormula& w, int level) { return w.WrapLongSubtraction(level); });
    else if (page == "longmul.html" && n > 2)
        k = wrap([&](CENumericalFormula& w, int level) { return w.WrapLongMultiplication(n, level); });
    else if (page == "longdiv.html" && n > 4)
        k = wrap([&](CENumericalFormula& w, int level) { return w.WrapLongDivision(n, level); });
    if (!k) return 0;
    // Bounded by both counts: rows beyond the boxes of the construct are not read, and boxes
    // without a row stay empty.
    for (int i = 0; i < n && i < k->Count(); ++i)
        if (ReadNode(k->GetBox(i), rows[size_t(i)].node) != 1) return 0;
    return 1;
}
