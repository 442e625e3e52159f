// The MathML form of formulas: the writer of every part class, the reader
// that turns such text back into formula parts, the formula object's
// MathML output and input, and the document type that declares the
// entity names for outside readers.
//
// The form mixes presentation elements ("m:mfrac", "m:msub", "m:mfenced")
// and content elements ("m:apply" with "m:int", "m:root", "m:log");
// constructs MathML has no element for (answer frames, strike lines,
// column arithmetic, simultaneous equations) are "m:csymbol" elements whose
// definition URL names the construct. Table characters are entity
// references of their MathML names.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editors/formula/formula_character.h"
#include "editors/formula/formula_object.h"
#include "editors/formula/formula_xml.h"

inline constexpr std::string_view kMathMLNamespace = "http://www.w3.org/1998/Math/MathML";
// The base of the definition URLs of the construct symbols; the page name
// of the construct follows it.
inline constexpr std::string_view kMathMLDefinitionBase = "http://varno.example/mathquestion/";
inline constexpr std::string_view kMathMLEncoding = "mathquestion";
// The width a space character is written with. A space element without a
// width that is all a construct's box holds is the form of an empty box.
inline constexpr std::string_view kMathMLSpaceWidth = "0.25em";
// The two entity names of the tortoise-shell brackets (U+3014, U+3015).
inline constexpr std::string_view kMathMLFenceLeft = "mMiddleLargeFenceLeft";
inline constexpr std::string_view kMathMLFenceRight = "mMiddleLargeFenceRight";
// What the reader puts before a text: a Shift-JIS declaration, the document
// type of the entity names and a style sheet.
inline constexpr std::string_view kMathMLReadingHeader =
    "<?xml version='1.0' encoding=\"Shift_JIS\" ?>\n"
    "<!DOCTYPE m:math SYSTEM \"file:/mathdb.dtd\">\n"
    "<?xml-stylesheet type=\"text/xsl\" href=\"mathdb.xsl\" ?>\n";

// ---- writing ----

// Appends the form of a part as new last children of the parent: 1 on
// success, 0 on failure (what was appended stays). Content mode 1 writes
// content tokens and groups; wrap 1 groups a box of two or more parts.
int formula_write_mathml(CEPart* part, CZpXMLDocument& document, CZpXMLElement& parent, int content_mode,
                         int wrap);
// "m:semantics" holding an empty "m:apply" and an "m:annotation-xml" of the
// presentation encoding, which it answers.
CZpXMLElement formula_write_semantics(CZpXMLDocument& document, CZpXMLElement& parent);
// Only a character's content: its name's entity reference or its bytes.
int formula_write_mathml_text(CECharacter* character, CZpXMLDocument& document, CZpXMLElement& element);

// ---- reading ----

// Bounds of one reading: MathML comes from outside the program (the host,
// the hand-over file), and a reading past them fails as a broken text does.
constexpr size_t kMathMLMaxText = size_t(1) << 20;  // bytes of the MathML text
constexpr int kMathMLMaxDepth = 100;                // elements within elements
constexpr int64_t kMathMLMaxParts = 20000;          // parts and cells one reading makes

class ZmMathMLReader {
  public:
    ZmMathMLReader();
    virtual ~ZmMathMLReader();

    // Reads a MathML text (Shift-JIS, an "m:math" fragment without an XML
    // declaration) into a container, before its end mark, each character
    // bold when bold is 1. True when the text parsed and every "m:math"
    // element was read; on failure the container is as it was.
    bool Read(std::string_view mathml, CEContainer* container, int bold);
    // One node, or the nodes of a list from an index (non-elements add
    // nothing): 1 on success, 0 on failure.
    int ReadNode(CEContainer* container, const CZpXMLNode& node);
    int ReadNodeList(CEContainer* container, const CZpXMLNodeList& list, long start);

    // What one reading keeps (formula_mathml_read.cpp).
    struct state;

  private:
    int Dispatch(CEContainer* c, const CZpXMLNode& node, const std::string& name);
    int ReadToken(CEContainer* c, const CZpXMLNode& node, int italic, int bold);
    int ReadTextCharacters(CEContainer* c, std::string_view text, int italic, int bold);
    int ReadFraction(CEContainer* c, const CZpXMLNode& node);
    int ReadPresentationRoot(CEContainer* c, const CZpXMLNode& node);
    int ReadBrackets(CEContainer* c, const CZpXMLNode& node);
    // A script construct after (side 1) or before (side 0) its base, its
    // boxes read from the elements given (none for the one it lacks).
    int ReadScript(CEContainer* c, int side, const CZpXMLNode* lower, const CZpXMLNode* upper);
    int ReadScriptsAfter(CEContainer* c, const CZpXMLNodeList& list, long start, int kind);
    int ReadScriptsBefore(CEContainer* c, const CZpXMLNode& node);
    int ReadTable(CEContainer* c, const CZpXMLNode& node);
    int ReadMatrix(CEContainer* c, const CZpXMLNode& node);
    int ReadSemantics(CEContainer* c, const CZpXMLNode& node);
    int ReadApply(CEContainer* c, const CZpXMLNode& node);
    int ReadOperator(CEContainer* c, const std::string& op, const CZpXMLNodeList& list, long start);
    int ReadPower(CEContainer* c, const CZpXMLNodeList& list, long start);
    int ReadContentRoot(CEContainer* c, const CZpXMLNodeList& list, long start);
    int ReadIntegral(CEContainer* c, const CZpXMLNodeList& list, long start);
    int ReadLimits(CEContainer* lower, CEContainer* upper, CEContainer* body, const CZpXMLNodeList& list,
                   long start);
    int ReadLogarithm(CEContainer* c, const CZpXMLNodeList& list, long start);
    int ReadCsymbol(CEContainer* c, const CZpXMLNode& node);
    int ReadRecurringDecimal(CEContainer* c, const CZpXMLNode& node);
    int ReadColumns(CEContainer* c, const CZpXMLNode& node, const std::string& page);

    int bold_ = 0;
    int japanese_font_type_ = 2;
    std::unique_ptr<state> state_;
};

// ---- the formula object ----

struct formula_mathml_output {
    std::string text;  // Shift-JIS, without an XML declaration
    gdi_size size{};   // of the formula's root formula, as last laid out
    int school_type = 3;
    int side_space = 0;
};

// The formula as a MathML document: "m:math" in the MathML namespace
// holding the form of the formula's top box, serialised, with "&" put
// before the two fence names so that they become entity references.
// Returns 1, or 0 when a part cannot be written.
int formula_get_mathml(ZmNumericString& formula, formula_mathml_output& out);

struct formula_mathml_input {
    std::string_view text;  // Shift-JIS
    gdi_color colour = 0;
    int bold = 0;
    int size = 105;  // tenths of a point
    int school_type = 3;
    int side_space = 0;
};

// Sets the formula's size, the school type and the side space, reads the
// text into the formula's top box and, only when that succeeds, gives the
// formula the colour and lays it out again on the device (when one is
// given). Returns 1, or 0 with the formula's parts unchanged.
int formula_set_mathml(ZmNumericString& formula, const formula_mathml_input& in, gdi_dc* dc);

// ---- the document type ----

// "mathdb.dtd": every MathML name of the formula character table and the
// two fence names as entities of their characters, the characters taken
// from the glyph list of the program's fonts (resources/fonts/glyphs.tsv)
// and the face's code page. Returns 0, or -1 with a message naming a name
// whose character is unknown.
int formula_mathml_dtd(std::string_view glyph_list, std::string& dtd, std::string& msg);
