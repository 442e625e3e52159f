// For the tests and benchmarks of the formula model: the publisher fonts
// registered before the Qt application reads the font database, a bitmap
// device at 96 pixels per inch in the formula mapping, and the gallery of
// formulas built through the model's operations (table characters, wrap
// operations, constructs).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>

#include <unistd.h>

#include "editors/formula/formula_brace.h"
#include "editors/formula/formula_bracket.h"
#include "editors/formula/formula_char_table.h"
#include "editors/formula/formula_character.h"
#include "editors/formula/formula_column.h"
#include "editors/formula/formula_decoration.h"
#include "editors/formula/formula_device.h"
#include "editors/formula/formula_document.h"
#include "editors/formula/formula_fraction.h"
#include "editors/formula/formula_frame.h"
#include "editors/formula/formula_function.h"
#include "editors/formula/formula_large_operator.h"
#include "editors/formula/formula_matrix.h"
#include "editors/formula/formula_script.h"
#include "platform/fonts/font_config.h"
#include "platform/gdi/qt/qt_dc.h"
#include "platform/gdi/qt/qt_test_support.h"

// Only joins the path; whether the directory exists is not checked here.
inline std::filesystem::path formula_fonts_dir() {
    return std::filesystem::path(VARNO_BINARY_DIR) / "bin" / "fonts";
}

// The publisher fonts for this process (before the application reads the
// font database).
inline void formula_register_fonts() {
    // The initialiser of the static runs on the first call alone, so every test may call this
    // freely and the fonts are registered once in a process.
    static bool registered = [] {
        // The loop asks for font1.ttf up to font11.ttf, both ends included.
        for (int i = 1; i <= 11; ++i)
            fc_register_app_font((formula_fonts_dir() / ("font" + std::to_string(i) + ".ttf")).string());
        return true;
    }();
    (void)registered;
}

// The fonts, then the test program's application.
inline void formula_test_app() {
    formula_register_fonts();
    gdi_qt_test_app();
}

// A white bitmap drawn through the Qt back end in the formula mapping.
struct formula_canvas {
    // The device is made in the body, once bitmap and fonts exist, and gets its mapping before
    // anyone can draw on it.
    explicit formula_canvas(int32_t w = 900, int32_t h = 300) : bitmap(w, h) {
        dc = std::make_unique<gdi_qt_dc>(bitmap, &fonts);
        formula_set_mapping(*dc);
    }
    // The order of the members matters: fonts takes the address of resolver, and dc is built on
    // bitmap and fonts. Members are destroyed in reverse, so dc goes first, while what it draws
    // with still exists.
    gdi_bitmap bitmap;
    formula_face_resolver resolver;
    gdi_qt_font_engine fonts{&resolver};
    std::unique_ptr<gdi_qt_dc> dc;
};

// Typing into a box through the model's operations.
struct formula_typist {
    // A palette character of the table code, in the face its record resolves
    // to at the box's size.
    static CNfCharacter* table_char(CNfContainer* box, int32_t code) {
        // The code must have a record in the table, as the result is used without a test. The new
        // part goes into the box's tree, so the returned pointer is for looking at and changing
        // it, not for deleting it.
        const formula_char* r = FindFormulaChar(code);
        int italic = r->italic, bold = 0;
        std::string face = ResolveFormulaFace(*r, r->glyph, italic, bold);
        auto& m = CECharacterAttributeManager::GetInstance();
        // A box that reports level 0 is treated as level 1, here and in the wrap operations below,
        // so 0 is never used to look up a size.
        CEAttributeRef a =
            m.MakeAttribute(face, m.SizeOfLevel(box->Level() ? box->Level() : 1), bold, italic);
        auto* c = new CNfCharacter(r->id);
        // The glyph number is narrowed to one byte and passed as a view of length 1. The view
        // points at a local variable, so it holds only while this function runs.
        char glyph = char(r->glyph);
        c->SetCharacter(std::string_view(&glyph, 1), a);
        box->InsertPart(c);
        return c;
    }
    // Digits and small letters by their table codes, "+" "-" "=" as the
    // symbols the keyboard maps to.
    static void type(CNfContainer* box, std::string_view text) {
        for (char ch : text) {
            // The symbol lookup comes first and the three range tests then override it for digits
            // and letters, so its answer counts only for the other characters. "7" gives 157, "c"
            // gives 502 and "B" gives 401.
            int32_t code = GetSymbolCodeForAscii(ch);
            if (ch >= '0' && ch <= '9') code = 150 + (ch - '0');
            if (ch >= 'a' && ch <= 'z') code = 500 + (ch - 'a');
            if (ch >= 'A' && ch <= 'Z') code = 400 + (ch - 'A');
            table_char(box, code);
        }
    }
    // A construct of a class wrapped at the box's level and inserted; the
    // construct, or none when the wrap failed.
    template <class T>
    static T* wrap(CNfContainer* box) {
        // Until InsertPart the wrapper belongs to this function, which is why a failed wrap
        // deletes it here. Only the answer 1 counts as success, and after a failure the box is as
        // it was.
        auto* w = new CENumericalFormula;
        if (w->WrapByClass(T::klass, box->Level() ? box->Level() : 1) != 1) {
            delete w;
            return nullptr;
        }
        box->InsertPart(w);
        // The cast is unchecked; it rests on WrapByClass having been given T's own class. The
        // caller gets the construct inside the wrapper, not the wrapper that stands in the box.
        return static_cast<T*>(w->GetConstruct());
    }
    // A construct already initialised, wrapped and inserted.
    template <class T>
    static T* wrap_part(CNfContainer* box, T* construct) {
        // For constructs that need more than a class to start with, such as a function name or a
        // kind. No level is passed here, so the caller's initialisation has to set it beforehand.
        auto* w = new CENumericalFormula;
        if (w->WrapPart(construct) != 1) {
            delete w;
            return nullptr;
        }
        box->InsertPart(w);
        return construct;
    }
    // A construct of a run-time class wrapped at the box's level.
    static CNfContainer* wrap_class(CNfContainer* box, const arc_class& cls) {
        // The same steps as wrap, for a class known only at run time, such as those from
        // formula_bracket_classes(). With no static type to cast to, the construct comes back as a
        // plain CNfContainer.
        auto* w = new CENumericalFormula;
        if (w->WrapByClass(cls, box->Level() ? box->Level() : 1) != 1) {
            delete w;
            return nullptr;
        }
        box->InsertPart(w);
        return w->GetConstruct();
    }
    // The inner box of a one-box construct.
    static CNfContainer* inner(CNfContainer* construct) {
        // Both casts are unchecked: the construct must derive from CNfNumericalFormula and its
        // inner part must be a container. Constructs with several boxes are filled through their
        // own getters instead.
        return static_cast<CNfContainer*>(static_cast<CNfNumericalFormula*>(construct)->GetInner());
    }
    // A fraction of two typed texts.
    static CNfFraction* fraction(CNfContainer* box, std::string_view num, std::string_view den) {
        // Each text is typed at the level of its own box, not at that of the box around the
        // fraction, because type asks the box it is given.
        auto* f = wrap<CNfFraction>(box);
        type(f->GetNumerator(), num);
        type(f->GetDenominator(), den);
        return f;
    }
    // A line break in the box's font.
    static void line_break(CNfContainer* box) {
        // The break is a part in the box's list like the characters, so it splits the line at the
        // point where it is inserted. It gets its attribute first, from the same level rule as
        // table_char.
        auto* r = new CEReturnChar;
        r->InitCharacter(
            CECharacterAttributeManager::GetInstance().ClassAttribute(4, box->Level() ? box->Level() : 1));
        box->InsertPart(r);
    }
    // For wrap operations that take counts, a direction or a kind. The caller's lambda makes the
    // call on the fresh wrapper and passes on its result, where 1 means done; anything else frees
    // the wrapper and gives nullptr.
    template <class F>
    static CNfContainer* wrap_rows(CNfContainer* box, F wrap_op) {
        auto* w = new CENumericalFormula;
        if (wrap_op(*w) != 1) {
            delete w;
            return nullptr;
        }
        box->InsertPart(w);
        return w->GetConstruct();
    }
};

// A part's place in its tree: the indices of it and of its containers
// among their siblings, from the top down ("none" for no part).
inline std::string formula_path_of(const CEPart* p) {
    if (!p) return "none";
    std::string path;
    // Climbs from the part to the top and puts each index in front of those found so far. For the
    // third child of the top's first child the path grows from ".2" to ".0.2", and cutting the
    // leading dot leaves "0.2".
    for (; p->GetParent(); p = p->GetParent()) {
        int i = 0;
        for (const CEPart* q = p->GetPrevious(); q; q = q->GetPrevious())
            ++i;
        path = "." + std::to_string(i) + path;
    }
    // The top has no parent, so the loop does not run for it and the path stays empty.
    return path.empty() ? "top" : path.substr(1);
}

// The part at a place (formula_path_of) below a tree's top.
inline CEPart* formula_part_at(CEPart* top, const std::string& path) {
    // The two words formula_path_of can answer are handled before the numbers are read, since
    // std::stoi would throw on them.
    if (path == "none") return nullptr;
    if (path == "top") return top;
    CEPart* p = top;
    // For "0.2" the first round reads 0 and goes to the first child; the second starts behind the
    // dot, reads 2 and goes to that part's third child. With no further dot the walk ends.
    for (size_t at = 0; p && at <= path.size();) {
        size_t dot = path.find('.', at);
        int i = std::stoi(path.substr(at, dot == std::string::npos ? std::string::npos : dot - at));
        // A part that is no container has no children to go to, so a path leading below it gives
        // nullptr. An index past the last sibling ends the same way.
        auto* k = dynamic_cast<CEContainer*>(p);
        p = k ? k->FirstChild() : nullptr;
        while (p && i-- > 0)
            p = p->GetNext();
        if (dot == std::string::npos) break;
        at = dot + 1;
    }
    return p;
}

// The document saved as a part file and opened again, as the editor keeps
// a formula between two edits; none when either step fails.
inline std::unique_ptr<formula_document> formula_reopened(const formula_document& doc) {
    // The counter keeps the files of several calls in one process apart, and the process id in the
    // name does so for test programs running at the same time.
    static int n = 0;
    auto dir = std::filesystem::path(VARNO_BINARY_DIR) / "test_tmp" / "formula_reopened";
    std::filesystem::create_directories(dir);
    auto path = dir / (std::to_string(getpid()) + "-" + std::to_string(++n) + ".zqe");
    std::string msg;
    auto out = std::make_unique<formula_document>();
    // Both steps answer 0 for success, and opening is tried only after a good save. The text in
    // msg is dropped, so a caller learns of a failure only from the null result.
    bool ok = zqe_save(doc, path, msg) == 0 && zqe_open(*out, path, msg) == 0;
    // The file goes on success and on failure alike; when none was written, remove merely answers
    // false.
    std::filesystem::remove(path);
    return ok ? std::move(out) : nullptr;
}

// One formula of the gallery: its name and the document that holds it.
struct gallery_formula {
    std::string name;
    std::unique_ptr<formula_document> doc;
    // Points into the tree of doc and is not owned. Moving an entry leaves the document at its
    // heap address, so the pointer still holds after the gallery's vector has grown.
    CNfContainer* construct = nullptr;  // the construct the entry shows, when it has one
    CNfContainer* top() const { return static_cast<CNfContainer*>(doc->Formula()->TopBox()); }
};

// Builds a gallery entry; `build` types into the formula's top box and
// answers the construct it made (or none).
template <class F>
gallery_formula formula_gallery_entry(std::string name, F build) {
    // The document has to exist before build runs, as build types into it. build is called here
    // and not stored, so the lambdas passed in may capture loop variables by reference.
    gallery_formula g{std::move(name), std::make_unique<formula_document>(), nullptr};
    g.construct = build(g.top());
    return g;
}

// Fills a column construct's boxes with digits.
inline void fill_rows(CNfColumnConstruct* c, std::initializer_list<const char*> rows) {
    // Strings beyond the construct's box count are dropped, and boxes beyond the last string stay
    // empty, so GetBox is not called with an index past the end.
    int i = 0;
    for (const char* r : rows)
        if (i < c->Count()) formula_typist::type(c->GetBox(i++), r);
}

// Brackets, frames, matrices and decorations.
inline void formula_gallery_two(std::vector<gallery_formula>& g) {
    using T = formula_typist;
    // The fourteen bracket classes around a short and around a tall content.
    for (bool tall : {false, true})
        g.push_back(formula_gallery_entry(tall ? "tall brackets" : "short brackets", [&](CNfContainer* top) {
            // The brackets of one round all go into a single formula, side by side. An entry can
            // point at one construct, so it keeps the first.
            CNfContainer* first = nullptr;
            for (const arc_class* cls : formula_bracket_classes()) {
                CNfContainer* b = T::wrap_class(top, *cls);
                // The fraction 1/2 stands higher than a lone x, so every class is shown at two
                // content heights.
                if (tall)
                    T::fraction(T::inner(b), "1", "2");
                else
                    T::type(T::inner(b), "x");
                if (!first) first = b;
            }
            return first;
        }));
    // The two brackets are separate constructs, and the line break goes into the top box between
    // them, not into either one. The pair therefore opens on one line and closes on the next,
    // around contents of different height.
    g.push_back(formula_gallery_entry("split brackets", [](CNfContainer* top) -> CNfContainer* {
        auto* left = T::wrap<CNfLeftParentheses>(top);
        T::type(T::inner(left), "a+");
        T::fraction(T::inner(left), "1", "2");
        T::line_break(top);
        auto* right = T::wrap<CNfRightParentheses>(top);
        T::type(T::inner(right), "b");
        return left;
    }));
    g.push_back(formula_gallery_entry("absolute", [](CNfContainer* top) -> CNfContainer* {
        auto* a = T::wrap<CNfAbsolute>(top);
        T::type(T::inner(a), "x-1");
        return a;
    }));
    g.push_back(formula_gallery_entry("frame", [](CNfContainer* top) -> CNfContainer* {
        auto* f = T::wrap<CNfFrameContainer>(top);
        T::type(T::inner(f), "x+1");
        return f;
    }));
    g.push_back(formula_gallery_entry("blank frames", [](CNfContainer* top) -> CNfContainer* {
        CNfContainer* first = nullptr;
        // The three frames get the same content, text and margins, so they differ in the display
        // type alone.
        for (int type : {kBlankBoxOnly, kBlankTextTopLeft, kBlankTextCentred}) {
            auto* b = T::wrap<CNfBlankFrameContainer>(top);
            T::type(T::inner(b), "12");
            b->SetDisplayType(type);
            // The bytes 82 A0 are one character in Shift-JIS; the text is not UTF-8.
            b->SetText("\x82\xA0");  // あ
            b->SetBlankFrameContentShown(0);
            b->SetBlankFrameMargins(50, 50, 100, 100, 1, 1);
            if (!first) first = b;
        }
        return first;
    }));
    g.push_back(formula_gallery_entry("arrow frames", [](CNfContainer* top) -> CNfContainer* {
        CNfContainer* first = nullptr;
        // The two frames differ only in the direction argument; 1 comes first and is the one the
        // entry points at.
        for (int direction : {1, 0}) {
            CNfContainer* a =
                T::wrap_rows(top, [&](CENumericalFormula& w) { return w.WrapArrowFrame(1, direction); });
            T::type(T::inner(a), "xxxx");
            if (!first) first = a;
        }
        return first;
    }));
    g.push_back(formula_gallery_entry("circle", [](CNfContainer* top) -> CNfContainer* {
        auto* c = T::wrap<CNfCircleContainer>(top);
        T::type(T::inner(c), "3");
        return c;
    }));
    // The two line classes stand side by side in one formula; the entry points at the first.
    g.push_back(formula_gallery_entry("strike lines", [](CNfContainer* top) -> CNfContainer* {
        auto* c = T::wrap<CNfCancelLineContainer>(top);
        T::type(T::inner(c), "2x");
        auto* r = T::wrap<CNfReverseCancelLineContainer>(top);
        T::type(T::inner(r), "3y");
        return c;
    }));
    g.push_back(formula_gallery_entry("underline", [](CNfContainer* top) -> CNfContainer* {
        auto* u = T::wrap<CNfUnderLineContainer>(top);
        T::type(T::inner(u), "ab");
        return u;
    }));
    // The boxes are filled through their own getters, because inner() reaches only a single box.
    g.push_back(formula_gallery_entry("three boxes", [](CNfContainer* top) -> CNfContainer* {
        auto* b = T::wrap<CNf3Box>(top);
        T::type(b->GetLeftBox(), "1");
        T::type(b->GetMiddleBox(), "X");
        T::type(b->GetRightBox(), "2");
        return b;
    }));
    // The brace under a narrow middle part with a wide label, and under a
    // wide one.
    for (auto [name, middle, last, label] :
         {std::tuple{"brace", "b", "c", "n+1234567"}, std::tuple{"wide brace", "b+c+d", "e", "n"}})
        g.push_back(formula_gallery_entry(name, [&](CNfContainer* top) -> CNfContainer* {
            // The lambda reads middle, last and label, which are structured bindings; the standard
            // lets a lambda capture these only from C++20 on.
            CNfContainer* h =
                T::wrap_rows(top, [](CENumericalFormula& w) { return w.WrapHorizonParenthesis(1); });
            auto* b = static_cast<CNfHorizonParenthesis*>(h);
            T::type(b->GetPart(0), "a");
            T::type(b->GetPart(1), middle);
            T::type(b->GetPart(2), last);
            T::type(b->GetLabel(), label);
            return b;
        }));
    // The pairs give columns first, while the name puts rows first: {1, 3} is one column of three
    // rows and is called "matrix 3x1".
    for (auto [columns, rows] : {std::pair{2, 2}, std::pair{1, 3}})
        g.push_back(formula_gallery_entry(
            "matrix " + std::to_string(rows) + "x" + std::to_string(columns), [&](CNfContainer* top) {
                CNfContainer* m =
                    T::wrap_rows(top, [&](CENumericalFormula& w) { return w.WrapMatrix(columns, rows, 1); });
                auto* x = static_cast<CNfMatrix*>(m);
                // Cells are filled row by row, with i % columns as the column and i / columns as
                // the row. The digit is i + 1, written once for even i and twice for odd i, so the
                // 2x2 matrix holds 1 and 22 above 3 and 44, and its columns differ in width. One
                // digit for each cell is enough for up to nine cells.
                for (int i = 0; i < columns * rows; ++i)
                    T::type(static_cast<CNfContainer*>(x->GetCell(i % columns, i / columns)),
                            std::string(size_t(1 + i % 2), char('1' + i)));
                return m;
            }));
    g.push_back(formula_gallery_entry("tables", [](CNfContainer* top) -> CNfContainer* {
        CNfContainer* first = nullptr;
        for (int kind : {kTablePlain, kTableRuled, kTableDoubleRule}) {
            CNfContainer* t =
                T::wrap_rows(top, [&](CENumericalFormula& w) { return w.WrapTable(2, 2, 1, kind); });
            auto* x = static_cast<CNfTable*>(t);
            // Row by row the cells get x, a, aa and aaa. The temporary string lives until type
            // returns, so the view of it stays valid during the call.
            for (int i = 0; i < 4; ++i)
                T::type(static_cast<CNfContainer*>(x->GetCell(i % 2, i / 2)),
                        i == 0 ? "x" : std::string(size_t(i), 'a'));
            // Column 0, row 0 is the cell that holds x.
            if (kind == kTableDoubleRule) x->SetCellDiagonal(0, 0, 1);
            if (!first) first = t;
        }
        return first;
    }));
    g.push_back(formula_gallery_entry("simultaneous equations", [](CNfContainer* top) -> CNfContainer* {
        // The first argument asks for two equations, which are then reached as children 0 and 1.
        CNfContainer* p = T::wrap_rows(top, [](CENumericalFormula& w) { return w.WrapPluralFormula(2, 1); });
        auto* x = static_cast<CNfPluralFormula*>(p);
        T::type(static_cast<CNfContainer*>(x->GetChild(0)), "x+y=3");
        T::type(static_cast<CNfContainer*>(x->GetChild(1)), "x-y=1");
        return p;
    }));
    g.push_back(formula_gallery_entry("recurring decimal and ratio", [](CNfContainer* top) -> CNfContainer* {
        // 0.3 with the recurring dot over the 3, the ratio colon, 1/3.
        T::type(top, "0");
        T::table_char(top, 160);
        // The recurring mark is a part of its own and precedes the digit it stands over, so it has
        // to go in before the 3 is typed.
        top->InsertPart(new CNfRecurringDecimal);
        T::type(top, "3");
        const formula_char* r = FindFormulaChar(1801);
        auto& m = CECharacterAttributeManager::GetInstance();
        // table_char would make a plain CNfCharacter, so the colon is built by hand: id and face
        // come from the record for 1801, the size from level 1, neither bold nor italic.
        auto* colon = new CNfRetio(r->id);
        colon->SetCharacter(":", m.MakeAttribute(r->face, m.SizeOfLevel(1), 0, 0));
        top->InsertPart(colon);
        return T::fraction(top, "1", "3");
    }));
    g.push_back(formula_gallery_entry("complement bars", [](CNfContainer* top) -> CNfContainer* {
        // The first bar is a single part put in front of A, the second a container wrapped around
        // AB; the entry points at the container.
        top->InsertPart(new CNfRemainderSet);
        T::type(top, "A");
        auto* c = T::wrap<CNfRemainderSetContainer>(top);
        T::type(T::inner(c), "AB");
        return c;
    }));
    g.push_back(formula_gallery_entry("arc", [](CNfContainer* top) -> CNfContainer* {
        auto* a = T::wrap<CNfArc>(top);
        T::type(T::inner(a), "AB");
        return a;
    }));
    // Two vector classes in one formula, the first over a small letter and the second over a
    // capital.
    g.push_back(formula_gallery_entry("vectors", [](CNfContainer* top) -> CNfContainer* {
        auto* v = T::wrap<CNfVector>(top);
        T::type(T::inner(v), "a");
        auto* v2 = T::wrap<CNfVector2>(top);
        T::type(T::inner(v2), "A");
        return v;
    }));
}

// The gallery the acceptance asks for.
inline std::vector<gallery_formula> formula_gallery() {
    using T = formula_typist;
    // Each entry owns a document of its own, so an edit made to one formula leaves the others as
    // they were.
    std::vector<gallery_formula> g;
    // The square is a script construct between two typed runs, so the order of the calls is the
    // order on the line: x, then its exponent, then the rest.
    g.push_back(formula_gallery_entry("quadratic", [](CNfContainer* top) -> CNfContainer* {
        T::type(top, "x");
        auto* sq = T::wrap<CNfUpperFormula>(top);
        T::type(static_cast<CNfContainer*>(sq->GetInner()), "2");
        T::type(top, "+2x+1=0");
        return sq;
    }));
    g.push_back(formula_gallery_entry("fraction", [](CNfContainer* top) -> CNfContainer* {
        auto* f = T::wrap<CNfFraction>(top);
        T::type(f->GetNumerator(), "1");
        T::type(f->GetDenominator(), "2x");
        return f;
    }));
    // The cube root of x. This class has an index box and a radicand box, while the square root in
    // the next entry has one box and is reached through GetInner.
    g.push_back(formula_gallery_entry("root", [](CNfContainer* top) -> CNfContainer* {
        auto* r = T::wrap<CNfRoot>(top);
        T::type(r->GetIndex(), "3");
        T::type(r->GetRadicand(), "x");
        return r;
    }));
    g.push_back(formula_gallery_entry("square root", [](CNfContainer* top) -> CNfContainer* {
        auto* r = T::wrap<CNfRoot2>(top);
        T::type(static_cast<CNfContainer*>(r->GetInner()), "2");
        return r;
    }));
    // The integral of x from 0 to 1; dx is typed as ordinary letters of the body.
    g.push_back(formula_gallery_entry("integral", [](CNfContainer* top) -> CNfContainer* {
        auto* i = T::wrap<CNfIntegral>(top);
        T::type(i->GetUpper(), "1");
        T::type(i->GetLower(), "0");
        T::type(i->GetBody(), "xdx");
        return i;
    }));
    g.push_back(formula_gallery_entry("sum", [](CNfContainer* top) -> CNfContainer* {
        auto* s = T::wrap<CNfSigma>(top);
        T::type(s->GetUpper(), "n");
        T::type(s->GetLower(), "k=1");
        T::type(s->GetBody(), "k");
        return s;
    }));
    g.push_back(formula_gallery_entry("limit", [](CNfContainer* top) -> CNfContainer* {
        auto* l = T::wrap<CNfLimit>(top);
        T::type(l->GetLower(), "x");
        T::type(l->GetBody(), "f");
        return l;
    }));
    g.push_back(formula_gallery_entry("sin squared", [](CNfContainer* top) -> CNfContainer* {
        // The name has to be set before wrap_part, which takes the construct as it is. The 2 then
        // goes into the exponent box and not into a script construct, unlike the square in the
        // quadratic.
        auto* s = new CNfSin2;
        s->InitWithName("sin", top->Level());
        T::wrap_part(top, s);
        T::type(s->GetExponent(), "2");
        T::type(s->GetArgument(), "x");
        return s;
    }));
    g.push_back(formula_gallery_entry("logarithm", [](CNfContainer* top) -> CNfContainer* {
        auto* l = T::wrap<CNfLogarithm>(top);
        T::type(l->GetBase(), "2");
        T::type(l->GetArgument(), "x");
        return l;
    }));
    g.push_back(formula_gallery_entry("exponential", [](CNfContainer* top) -> CNfContainer* {
        // The name given here is e, and the power x goes into the argument box.
        auto* e = new CNfSin3;
        e->InitWithName("e", top->Level());
        T::wrap_part(top, e);
        T::type(e->GetArgument(), "x");
        return e;
    }));
    g.push_back(formula_gallery_entry("permutation", [](CNfContainer* top) -> CNfContainer* {
        // Kind and level are set before wrapping, as for the named functions above.
        auto* p = new CNfProbability;
        p->InitWithKind(1, top->Level());
        T::wrap_part(top, p);
        T::type(p->GetLeftIndex(), "n");
        T::type(p->GetRightIndex(), "r");
        return p;
    }));
    g.push_back(formula_gallery_entry("pre-script", [](CNfContainer* top) -> CNfContainer* {
        // The scripts stand before their base, so the construct is inserted first and He typed
        // after it. The result is the notation for helium with mass number 4 and atomic number 2.
        auto* s = T::wrap<CNfUpperBottomFormula>(top);
        s->SetSide(0);
        s->SetGapFirst(0);
        T::type(s->GetUpper(), "4");
        T::type(s->GetLower(), "2");
        T::type(top, "He");
        return s;
    }));
    g.push_back(formula_gallery_entry("addition", [](CNfContainer* top) -> CNfContainer* {
        auto* c = static_cast<CNfColumnConstruct*>(
            T::wrap_rows(top, [&](CENumericalFormula& w) { return w.WrapLongAddition(4, 1); }));
        // Four rows hold three addends and their sum: 123 + 45 + 6 = 174.
        fill_rows(c, {"123", "45", "6", "174"});
        return c;
    }));
    g.push_back(formula_gallery_entry("subtraction", [](CNfContainer* top) -> CNfContainer* {
        auto* c = static_cast<CNfColumnConstruct*>(
            T::wrap_rows(top, [&](CENumericalFormula& w) { return w.WrapLongSubtraction(1); }));
        // 97 - 38 = 59, with one box for each number.
        fill_rows(c, {"97", "38", "59"});
        return c;
    }));
    g.push_back(formula_gallery_entry("multiplication", [](CNfContainer* top) -> CNfContainer* {
        auto* c = static_cast<CNfColumnConstruct*>(
            T::wrap_rows(top, [&](CENumericalFormula& w) { return w.WrapLongMultiplication(5, 1); }));
        // The partial products of 23 x 45 are 23 x 5 = 115 and 23 x 4 = 92. The 92 counts tens, so
        // the last row is 115 + 920 = 1035.
        fill_rows(c, {"23", "45", "115", "92", "1035"});
        return c;
    }));
    g.push_back(formula_gallery_entry("long division", [](CNfContainer* top) -> CNfContainer* {
        auto* c = static_cast<CNfColumnConstruct*>(
            T::wrap_rows(top, [&](CENumericalFormula& w) { return w.WrapLongDivision(5, 1); }));
        // 36 / 3 = 12, given in the order quotient, divisor, dividend; the last two strings are
        // the working, 3 for 1 x 3 and then the 6 that is left.
        fill_rows(c, {"12", "3", "36", "3", "6"});
        return c;
    }));
    g.push_back(formula_gallery_entry("cross multiplication", [](CNfContainer* top) -> CNfContainer* {
        auto* c = static_cast<CNfColumnConstruct*>(
            T::wrap_rows(top, [&](CENumericalFormula& w) { return w.WrapLongCordMultiplication(1); }));
        // The strings go to the boxes in index order, so box 4, for example, holds 2.
        fill_rows(c, {"1", "2", "1", "3", "2", "4", "3", "8", "5"});
        return c;
    }));
    // Appends to the same vector, so these entries follow all those above.
    formula_gallery_two(g);
    return g;
}
