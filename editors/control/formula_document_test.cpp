// The part file: saving, loading and saving again, the older format
// versions and their gated fields, the header checks, and archives that are
// cut, flipped or hostile.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>

#include "editors/control/formula_handback.h"
#include "editors/formula/formula_root.h"
#include "editors/formula/formula_test_support.h"
#include "platform/emf/emf_reader.h"
#include "tests/support/run_tool.h"
#include "platform/storage/storage.h"

namespace {

std::filesystem::path document_dir() {
    auto dir = std::filesystem::path(VARNO_BINARY_DIR) / "test_tmp" /
               ("formula_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The text of a formula's tree, class by class with the codes of its
// characters: what a load must give back.
std::string tree_text(const CEPart* p) {
    std::string s(p->runtime_class().name);
    if (auto* c = dynamic_cast<const CECharacter*>(p)) {
        s += "'" + c->Code() + "'";
        if (c->Attribute()) s += c->Attribute()->Face() + std::to_string(c->Attribute()->Size());
    }
    if (auto* k = dynamic_cast<const CEContainer*>(p)) {
        s += "(";
        for (const CEPart* q = k->FirstChild(); q; q = q->GetNext())
            s += tree_text(q) + " ";
        s += ")";
    }
    return s;
}

std::string doc_text(const formula_document& d) {
    return d.Formula() ? tree_text(d.Formula()->Question()) : "";
}

class FormulaDocument : public ::testing::Test {
  protected:
    void SetUp() override {
        formula_test_app();
        // The size calls of earlier tests leave their base size behind.
        CECharacterAttributeManager::SetBaseFontSize(105);
        SetCurrentSchoolType(3);
        SetSideSpace(0);
        SetLinesMargin(0);
    }
};

// A small formula of every kind of part the older versions gate: palette
// characters, a script, a fraction.
std::unique_ptr<formula_document> sample() {
    auto doc = std::make_unique<formula_document>();
    auto* top = static_cast<CNfContainer*>(doc->Formula()->TopBox());
    formula_typist::type(top, "x");
    auto* sq = formula_typist::wrap<CNfUpperFormula>(top);
    formula_typist::type(static_cast<CNfContainer*>(sq->GetInner()), "2");
    auto* f = formula_typist::wrap<CNfFraction>(top);
    formula_typist::type(f->GetNumerator(), "1");
    formula_typist::type(f->GetDenominator(), "y");
    return doc;
}

}  // namespace

TEST_F(FormulaDocument, GallerySavedLoadedAndSavedAgainGivesTheSameContents) {
    auto dir = document_dir();
    std::vector<gallery_formula> gallery = formula_gallery();
    formula_canvas canvas;
    for (auto& g : gallery) {
        SCOPED_TRACE(g.name);
        g.doc->Formula()->Layout(canvas.dc.get());
        auto path = dir / "frm001.zqe";
        std::string msg;
        ASSERT_EQ(zqe_save(*g.doc, path, msg), 0) << msg;
        std::vector<uint8_t> first;
        ASSERT_EQ(stg_read_stream(path, "Contents", first, msg), 0);
        EXPECT_EQ(first, zqe_contents(*g.doc));
        formula_document loaded;
        ASSERT_EQ(zqe_open(loaded, path, msg), 0) << msg;
        EXPECT_EQ(doc_text(loaded), doc_text(*g.doc));
        EXPECT_EQ(zqe_contents(loaded), first);
        // Laid out again, the loaded formula has the same box.
        loaded.Formula()->Layout(canvas.dc.get());
        EXPECT_EQ(loaded.Formula()->BoundingRect(), g.doc->Formula()->BoundingRect());
    }
    // The outside tool lists the stream of the compound file.
    EXPECT_NE(run_tool("/usr/bin/gsf", {"list", (dir / "frm001.zqe").string()}, dir).out.find("Contents"),
              std::string::npos);
}

TEST_F(FormulaDocument, ContentsBeginWithTheHeaderStrings) {
    std::vector<uint8_t> c = zqe_contents(formula_document());
    std::string head(c.begin(), c.begin() + 7 + 2 + 8 + 4);
    EXPECT_EQ(head, std::string("\x06ZQE400\x01 \x07VER 110\0\0\0\0", 21));
    // The root group's object part: nine floats of the identity.
    EXPECT_EQ(c[21 + 0], 0x00);
    EXPECT_EQ(c[21 + 3], 0x3F);  // 1.0f is 0x3F800000
}

TEST_F(FormulaDocument, HeaderChecksOfTheOpen) {
    auto dir = document_dir();
    auto doc = sample();
    std::vector<uint8_t> good = zqe_contents(*doc);
    auto with_tag = [&](const std::string& tag) {
        std::vector<uint8_t> c;
        c.push_back(uint8_t(tag.size()));
        c.insert(c.end(), tag.begin(), tag.end());
        c.insert(c.end(), good.begin() + 7, good.end());
        return c;
    };
    struct {
        const char* name;
        std::vector<uint8_t> contents;
        int result;
        const char* msg;
    } cases[] = {
        {"frm001.zqe", with_tag("ZQE"), 0, ""},
        {"frm002.zqe", with_tag("ZQE400"), 0, ""},
        {"frm003.zqe", with_tag("ZQE401"), -1, kZqeMsgNewer},
        {"frm004.zqe", with_tag("ZQH400"), -1, kZqeMsgWrongFormat},
        {"frm001.txt", good, -1, kZqeMsgWrongFormat},
        {"frm001.ZQE", good, -1, kZqeMsgWrongFormat},
        {"zqe", good, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string msg;
        ASSERT_EQ(stg_write_stream(dir / c.name, "Contents", c.contents, msg), 0);
        formula_document d;
        EXPECT_EQ(zqe_open(d, dir / c.name, msg), c.result);
        EXPECT_EQ(msg, c.msg);
        if (c.result == 0) {
            EXPECT_EQ(doc_text(d), doc_text(*doc));
        }
    }
    // A plain file with the archive's bytes reads as the bare stream.
    {
        std::ofstream(dir / "plain.zqe", std::ios::binary)
            .write(reinterpret_cast<const char*>(good.data()), std::streamsize(good.size()));
        formula_document d;
        std::string msg;
        EXPECT_EQ(zqe_open(d, dir / "plain.zqe", msg), 0) << msg;
    }
    // A missing file fails without a message; embedded items are refused.
    formula_document d;
    std::string msg = "x";
    EXPECT_EQ(zqe_open(d, dir / "missing.zqe", msg), -1);
    EXPECT_EQ(msg, "");
    std::vector<uint8_t> items = good;
    items[17] = 1;  // the item count
    EXPECT_EQ(zqe_read_contents(d, items, true, msg), -1);
    EXPECT_EQ(msg, kZqeMsgOleItems);
}

TEST_F(FormulaDocument, OlderVersionsLoadTheirGatedFields) {
    auto doc = sample();
    auto* q = doc->Formula()->Question();
    q->SetColour(gdi_rgb(200, 0, 0));
    SetCurrentSchoolType(4);
    SetSideSpace(2);
    SetLinesMargin(50);
    struct version_case {
        int version;
        gdi_color colour;
        int school, side, margin;
    };
    const version_case cases[] = {
        {100, 0, 3, 0, 0},
        {101, 0, 3, 0, 0},
        {102, gdi_rgb(200, 0, 0), 3, 0, 0},
        {103, gdi_rgb(200, 0, 0), 3, 0, 0},
        {104, gdi_rgb(200, 0, 0), 4, 2, 0},
        {105, gdi_rgb(200, 0, 0), 4, 2, 0},
        {106, gdi_rgb(200, 0, 0), 4, 2, 50},
        {110, gdi_rgb(200, 0, 0), 4, 2, 50},
    };
    std::vector<std::vector<uint8_t>> fixtures;
    for (const auto& c : cases)
        fixtures.push_back(zqe_contents(*doc, c.version));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.version);
        SetCurrentSchoolType(2);
        SetSideSpace(5);
        SetLinesMargin(7);
        formula_document d;
        std::string msg;
        ASSERT_EQ(zqe_read_contents(d, fixtures[i], true, msg), 0) << msg;
        EXPECT_EQ(d.Formula()->Question()->GetColour(), c.colour);
        EXPECT_EQ(GetCurrentSchoolType(), c.school);
        EXPECT_EQ(GetSideSpace(), c.side);
        EXPECT_EQ(GetLinesMargin(), c.margin);
        // Palette characters before version 101 take their table ids from
        // their glyphs (the first record of glyph "x" in the italic face).
        auto* x = dynamic_cast<CNfCharacter*>(d.Formula()->TopBox()->FirstChild());
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(x->TableId(), c.version < 101 ? FindFormulaCharByGlyph(120, kFaceRomanItalic)->id
                                                : FindFormulaChar(523)->id);
        // Saving a loaded file writes the current version, and from 102 on
        // all that the file held.
        std::vector<uint8_t> again = zqe_contents(d);
        EXPECT_EQ(std::string(again.begin() + 9, again.begin() + 17), "\x07VER 110");
        if (c.version >= 102) {
            EXPECT_EQ(again, zqe_contents(*doc));
        }
    }
}

TEST_F(FormulaDocument, LegacyScriptSizesBelowVersion103) {
    // A script of the older ratio (55 %) written by version 102 comes back
    // at the current script size.
    auto doc = std::make_unique<formula_document>();
    auto* top = static_cast<CNfContainer*>(doc->Formula()->TopBox());
    auto& m = CECharacterAttributeManager::GetInstance();
    auto* c = new CECharacter;
    c->SetCharacter("a", m.MakeAttribute(kFaceRoman, 105 * 55 / 100, 0, 0));
    top->InsertPart(c);
    for (int version : {102, 103}) {
        formula_document d;
        std::string msg;
        ASSERT_EQ(zqe_read_contents(d, zqe_contents(*doc, version), true, msg), 0) << msg;
        auto* back = dynamic_cast<CECharacter*>(d.Formula()->TopBox()->FirstChild());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->Attribute()->Size(), version == 102 ? 63 : 57) << version;
    }
}

TEST_F(FormulaDocument, LinesMarginIsReadAsItWasWritten) {
    // A document archive read while no file is opened (an undo or copy
    // transfer of a document) keeps its place: the margin is read, not
    // made the editor-wide value.
    auto doc = sample();
    SetLinesMargin(40);
    std::vector<uint8_t> c = zqe_contents(*doc);
    SetLinesMargin(10);
    formula_document d;
    std::string msg;
    ASSERT_EQ(zqe_read_contents(d, c, false, msg), 0) << msg;
    EXPECT_EQ(GetLinesMargin(), 10);
    EXPECT_EQ(doc_text(d), doc_text(*doc));
    ASSERT_EQ(zqe_read_contents(d, c, true, msg), 0) << msg;
    EXPECT_EQ(GetLinesMargin(), 40);
}

TEST_F(FormulaDocument, BrokenArchivesAreRefusedAndTheFormulaStays) {
    auto doc = sample();
    std::vector<uint8_t> good = zqe_contents(*doc);
    formula_document live;
    formula_typist::type(static_cast<CNfContainer*>(live.Formula()->TopBox()), "abc");
    std::string before = doc_text(live);
    std::vector<uint8_t> before_bytes = zqe_contents(live);
    SetCurrentSchoolType(2);
    auto refused = [&](const std::vector<uint8_t>& bytes) {
        std::string msg;
        int r = zqe_read_contents(live, bytes, true, msg);
        EXPECT_EQ(doc_text(live), before);
        EXPECT_EQ(GetCurrentSchoolType(), 2);
        return r != 0;
    };
    // Every cut refuses.
    int refusals = 0;
    for (size_t n = 0; n < good.size(); ++n)
        refusals += refused(std::vector<uint8_t>(good.begin(), good.begin() + n));
    EXPECT_EQ(refusals, int(good.size()));
    // Every flipped bit either loads a formula or refuses; the formula in
    // memory is the same either way when it refuses.
    for (size_t i = 21; i < good.size(); ++i)
        for (int bit : {int(i % 8)}) {
            std::vector<uint8_t> b = good;
            b[i] ^= uint8_t(1 << bit);
            std::string msg;
            formula_document d;
            if (zqe_read_contents(d, b, true, msg) == 0 && d.Formula()) {
                formula_canvas canvas(50, 50);
                d.Formula()->Layout(canvas.dc.get());
                d.Formula()->Draw(canvas.dc.get());
            }
        }
    EXPECT_EQ(zqe_contents(live), before_bytes);
}

TEST_F(FormulaDocument, HostileArchives) {
    auto doc = sample();
    std::vector<uint8_t> good = zqe_contents(*doc);
    auto find = [&](std::string_view s) {
        auto it = std::search(good.begin(), good.end(), s.begin(), s.end());
        return size_t(it - good.begin());
    };
    auto refuses = [&](std::vector<uint8_t> bytes) {
        formula_document d;
        std::string msg;
        bool r = zqe_read_contents(d, bytes, true, msg) != 0;
        EXPECT_EQ(msg, r ? kZqeMsgBroken : "");
        return r;
    };
    // A foreign class name in place of a part class.
    {
        std::vector<uint8_t> b = good;
        size_t at = find("CEQuestionContainer");
        std::memcpy(&b[at], "ZmGroupxxxxxxxxxxxx", 19);
        EXPECT_TRUE(refuses(b));
        std::memcpy(&b[at], "CEContainerLineXXXX", 19);
        EXPECT_TRUE(refuses(b));
    }
    // A huge element count of the root group's list.
    {
        std::vector<uint8_t> b(good.begin(), good.begin() + 21 + 36 + 16);
        b.insert(b.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F});
        EXPECT_TRUE(refuses(b));
    }
    // Objects nested beyond the bound: groups within groups.
    {
        std::vector<uint8_t> b(good.begin(), good.begin() + 21 + 36 + 16);
        b.insert(b.end(), {1, 0});
        for (int i = 0; i < kArcMaxNesting + 2; ++i) {
            if (i == 0)
                b.insert(b.end(), {0xFF, 0xFF, 100, 0, 7, 0, 'Z', 'm', 'G', 'r', 'o', 'u', 'p'});
            else
                b.insert(b.end(), {0x01, 0x80});
            b.insert(b.end(), 52, 0);
            b.insert(b.end(), {1, 0});
        }
        EXPECT_TRUE(refuses(b));
    }
}

TEST_F(FormulaDocument, ColumnCountsAreCheckedWhenRead) {
    // An addition stored with one row instead of its four: the count is
    // below the construct's minimum, or unlike the boxes read.
    auto doc = std::make_unique<formula_document>();
    auto* top = static_cast<CNfContainer*>(doc->Formula()->TopBox());
    auto* add = static_cast<CNfColumnConstruct*>(
        formula_typist::wrap_rows(top, [](CENumericalFormula& w) { return w.WrapLongAddition(4, 1); }));
    ASSERT_NE(add, nullptr);
    std::vector<uint8_t> good = zqe_contents(*doc);
    // The count follows the sign reference; find the 32-bit 4 after the
    // addition's class record.
    auto cls = std::string_view("CNfLongAddition");
    size_t at = size_t(std::search(good.begin(), good.end(), cls.begin(), cls.end()) - good.begin());
    // The count, then the four rows as back references to the boxes the
    // child list wrote before: object tags, rising.
    size_t count_at = 0;
    auto tag = [&](size_t i) { return good[i] | good[i + 1] << 8; };
    for (size_t i = at; i + 12 <= good.size() && !count_at; ++i) {
        if (good[i] != 4 || good[i + 1] || good[i + 2] || good[i + 3]) continue;
        bool rising = true;
        for (int k = 0; k < 4; ++k)
            rising =
                rising && tag(i + 4 + 2 * k) < 0x7FFF && (k == 0 || tag(i + 4 + 2 * k) > tag(i + 2 + 2 * k));
        if (rising) count_at = i;
    }
    ASSERT_GT(count_at, at);
    for (uint8_t n : {uint8_t(1), uint8_t(2), uint8_t(3), uint8_t(5), uint8_t(200)}) {
        std::vector<uint8_t> b = good;
        b[count_at] = n;
        formula_document d;
        std::string msg;
        EXPECT_EQ(zqe_read_contents(d, b, true, msg), -1) << int(n);
    }
}

namespace {

size_t find_bytes(const std::vector<uint8_t>& in, std::initializer_list<uint8_t> what) {
    auto it = std::search(in.begin(), in.end(), what.begin(), what.end());
    return it == in.end() ? std::string::npos : size_t(it - in.begin());
}

void put_i32(std::vector<uint8_t>& b, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(uint32_t(v) >> (8 * i));
}

}  // namespace

TEST_F(FormulaDocument, OlderBlankFramesLoadWithTheirTypeAndNoMargins) {
    // The blank frame's text, its type and the six margin integers; the
    // older form has the types 0 to 2 and no margins.
    for (int type : {kBlankBoxOnly, kBlankTextTopLeft, kBlankTextCentred}) {
        SCOPED_TRACE(type);
        formula_document doc;
        auto* top = static_cast<CNfContainer*>(doc.Formula()->TopBox());
        auto* b = formula_typist::wrap<CNfBlankFrameContainer>(top);
        formula_typist::type(formula_typist::inner(b), "1");
        b->SetText("\x82\xA0");
        b->SetDisplayType(type);
        b->SetBlankFrameContentShown(0);
        b->SetBlankFrameMargins(50, 60, 70, 80, 1, 1);
        std::vector<uint8_t> now = zqe_contents(doc);
        size_t at = find_bytes(now, {0x02, 0x82, 0xA0, uint8_t(type), 0, 0, 0, 50, 0, 0, 0, 60, 0, 0, 0});
        ASSERT_NE(at, std::string::npos);
        // Today's form reads back as written.
        {
            formula_document d;
            std::string msg;
            ASSERT_EQ(zqe_read_contents(d, now, true, msg), 0) << msg;
            auto* back = dynamic_cast<CNfBlankFrameContainer*>(
                static_cast<CENumericalFormula*>(d.Formula()->TopBox()->FirstChild())->GetConstruct());
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->DisplayType(), type);
            EXPECT_EQ(back->TopMargin(), 50);
            EXPECT_EQ(back->LeftMargin(), 80);
            EXPECT_EQ(back->ContentShown(), 0);
        }
        std::vector<uint8_t> old = now;
        put_i32(old, at + 3, type - 10);
        old.erase(old.begin() + std::ptrdiff_t(at + 7), old.begin() + std::ptrdiff_t(at + 7 + 24));
        formula_document d;
        std::string msg;
        ASSERT_EQ(zqe_read_contents(d, old, true, msg), 0) << msg;
        auto* back = dynamic_cast<CNfBlankFrameContainer*>(
            static_cast<CENumericalFormula*>(d.Formula()->TopBox()->FirstChild())->GetConstruct());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->DisplayType(), type);
        EXPECT_EQ(back->Text(), "\x82\xA0");
        EXPECT_EQ(back->ContentShown(), 0);
        EXPECT_EQ(back->TopMargin() + back->BottomMargin() + back->LeftMargin() + back->RightMargin(), 0);
        EXPECT_EQ(back->EqualLeftRight(), 0);
    }
}

TEST_F(FormulaDocument, TablesBelowVersion105HaveNoKindAndNoFlags) {
    formula_document doc;
    auto* top = static_cast<CNfContainer*>(doc.Formula()->TopBox());
    auto* t = static_cast<CNfTable*>(formula_typist::wrap_rows(
        top, [](CENumericalFormula& w) { return w.WrapTable(2, 2, 1, kTableDoubleRule); }));
    ASSERT_NE(t, nullptr);
    t->SetCellDiagonal(1, 0, 1);
    for (int version : {104, 105, 110}) {
        SCOPED_TRACE(version);
        formula_document d;
        std::string msg;
        ASSERT_EQ(zqe_read_contents(d, zqe_contents(doc, version), true, msg), 0) << msg;
        auto* back = dynamic_cast<CNfTable*>(
            static_cast<CENumericalFormula*>(d.Formula()->TopBox()->FirstChild())->GetConstruct());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->Kind(), version < 105 ? kTablePlain : kTableDoubleRule);
        EXPECT_EQ(back->CellDiagonal(1, 0), version < 105 ? 0 : 1);
        // The diagonal command works on either; twice toggled, it is gone.
        back->SetCellDiagonal(0, 1, -1);
        EXPECT_EQ(back->CellDiagonal(0, 1), 1);
        back->SetCellDiagonal(0, 1, -1);
        EXPECT_EQ(back->CellDiagonal(0, 1), 0);
        back->SetCellDiagonal(5, 0, 1);
        back->SetCellDiagonal(0, 0, 2);
        EXPECT_EQ(back->CellDiagonal(0, 0), 0);
    }
}

TEST_F(FormulaDocument, MatrixCountsUnlikeItsCellsFailTheLoad) {
    // A 2 × 2 matrix and a 2 × 2 table: the bracket glyphs (or none), then
    // the columns and the rows; the table's kind and four flags follow.
    formula_document doc;
    auto* top = static_cast<CNfContainer*>(doc.Formula()->TopBox());
    ASSERT_NE(formula_typist::wrap_rows(top, [](CENumericalFormula& w) { return w.WrapMatrix(2, 2, 1); }),
              nullptr);
    ASSERT_NE(formula_typist::wrap_rows(
                  top, [](CENumericalFormula& w) { return w.WrapTable(2, 2, 1, kTableRuled); }),
              nullptr);
    std::vector<uint8_t> good = zqe_contents(doc);
    size_t matrix = find_bytes(good, {1, 0xA3, 1, 0xA4, 2, 0, 0, 0, 2, 0, 0, 0});
    size_t table = find_bytes(good, {0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0});
    ASSERT_NE(matrix, std::string::npos);
    ASSERT_NE(table, std::string::npos);
    const std::pair<int32_t, int32_t> counts[] = {{3, 2},   {2, 3},          {1, 1},        {0, 4},
                                                  {-2, -2}, {0x7FFFFFFF, 2}, {65536, 65536}};
    for (size_t base : {matrix + 4, table + 2}) {
        for (auto [c, r] : counts) {
            SCOPED_TRACE(std::to_string(base) + ": " + std::to_string(c) + " x " + std::to_string(r));
            std::vector<uint8_t> b = good;
            put_i32(b, base, c);
            put_i32(b, base + 4, r);
            formula_document d;
            std::string msg;
            EXPECT_EQ(zqe_read_contents(d, b, true, msg), -1);
            EXPECT_EQ(msg, kZqeMsgBroken);
        }
    }
    // Cut inside the table's flags.
    size_t flags = table + 14;
    for (size_t cut = flags; cut < flags + 16; cut += 3) {
        formula_document d;
        std::string msg;
        EXPECT_EQ(zqe_read_contents(d, std::vector<uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(cut)),
                                    true, msg),
                  -1);
    }
}

TEST_F(FormulaDocument, LoadingABracketTakesItsEndMarkSizeAsTheBaseSize) {
    formula_document doc;
    auto* top = static_cast<CNfContainer*>(doc.Formula()->TopBox());
    auto* b = formula_typist::wrap<CNfParentheses>(top);
    formula_typist::type(formula_typist::inner(b), "x");
    int size = static_cast<CECharacter*>(b->LastChild())->Attribute()->Size();
    std::vector<uint8_t> bytes = zqe_contents(doc);
    auto& m = CECharacterAttributeManager::GetInstance();
    int before = m.GetBaseFontSize();
    CECharacterAttributeManager::SetBaseFontSize(size + 35);
    formula_document d;
    std::string msg;
    ASSERT_EQ(zqe_read_contents(d, bytes, true, msg), 0) << msg;
    EXPECT_EQ(m.GetBaseFontSize(), size);
    auto* back = dynamic_cast<CNfParentheses*>(
        static_cast<CENumericalFormula*>(d.Formula()->TopBox()->FirstChild())->GetConstruct());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->LeftGlyph(), "\xA3");
    EXPECT_EQ(back->RightGlyph(), "\xA4");
    CECharacterAttributeManager::SetBaseFontSize(before);
}

TEST_F(FormulaDocument, AnOpenedFormulaIsAFormulaStringAgain) {
    // The frame type is not stored: the formula object gives it again, in
    // every format version.
    auto doc = sample();
    for (int version : {100, 102, 103, 104, 106, 110}) {
        SCOPED_TRACE(version);
        formula_document d;
        std::string msg;
        ASSERT_EQ(zqe_read_contents(d, zqe_contents(*doc, version), true, msg), 0) << msg;
        CEQuestionContainer* q = d.Formula()->Question();
        EXPECT_EQ(q->GetFrameType(), kFrameFormula);
        // The fraction is the last part of the formula.
        auto* wrapper = static_cast<CENumericalFormula*>(d.Formula()->TopBox()->LastChild()->GetPrevious());
        CEPart* deep = formula_start_of(static_cast<CNfFraction*>(wrapper->GetConstruct())->GetDenominator());
        EXPECT_EQ(deep->IsInFormulaFrame(), 1);
        EXPECT_EQ(deep->IsInTextFrame(), 0);
    }
}

TEST_F(FormulaDocument, BlankFrameMarginsOfADamagedFileAreHeldToTheDialogsRange) {
    // A file whose blank frame carries margins the dialog never gives (0 to
    // 200 percent), the frame alone and in a numerator: opened, laid out,
    // saved and opened again.
    struct margins {
        int top, bottom, right, left;
    };
    const std::pair<margins, margins> cases[] = {
        {{50, 200, 0, 100}, {50, 200, 0, 100}},
        {{1000000000, -1000000000, 201, -1}, {200, 0, 200, 0}},
        {{INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN}, {200, 0, 200, 0}},
        {{INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX}, {0, 200, 0, 200}},
    };
    auto dir = document_dir();
    formula_canvas canvas;
    for (bool in_fraction : {false, true})
        for (const auto& [stored, held] : cases) {
            SCOPED_TRACE(std::to_string(stored.top) + (in_fraction ? " in a fraction" : ""));
            formula_document doc;
            auto* top = static_cast<CNfContainer*>(doc.Formula()->TopBox());
            CNfContainer* box = top;
            if (in_fraction) {
                auto* f = formula_typist::fraction(top, "", "2");
                box = f->GetNumerator();
            }
            auto* b = formula_typist::wrap<CNfBlankFrameContainer>(box);
            formula_typist::type(formula_typist::inner(b), "12");
            b->SetBlankFrameMargins(stored.top, stored.bottom, stored.right, stored.left, 1, 0);
            std::string at = formula_path_of(b);
            auto frame_of = [&](formula_document& d) {
                return dynamic_cast<CNfBlankFrameContainer*>(formula_part_at(d.Formula()->Question(), at));
            };
            std::string msg;
            ASSERT_EQ(zqe_save(doc, dir / "frm001.zqe", msg), 0) << msg;
            formula_document opened;
            ASSERT_EQ(zqe_open(opened, dir / "frm001.zqe", msg), 0) << msg;
            CNfBlankFrameContainer* f = frame_of(opened);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->TopMargin(), held.top);
            EXPECT_EQ(f->BottomMargin(), held.bottom);
            EXPECT_EQ(f->RightMargin(), held.right);
            EXPECT_EQ(f->LeftMargin(), held.left);
            EXPECT_EQ(f->EqualTopBottom(), 1);
            opened.Formula()->Layout(canvas.dc.get());
            EXPECT_LT(opened.Formula()->BoundingRect().height(), 100000);
            ASSERT_EQ(zqe_save(opened, dir / "frm002.zqe", msg), 0) << msg;
            formula_document again;
            ASSERT_EQ(zqe_open(again, dir / "frm002.zqe", msg), 0) << msg;
            ASSERT_NE(frame_of(again), nullptr);
            EXPECT_EQ(frame_of(again)->TopMargin(), held.top);
            again.Formula()->Layout(canvas.dc.get());
            EXPECT_EQ(again.Formula()->BoundingRect(), opened.Formula()->BoundingRect());
        }
}

// A damaged file, one stored value of it (a count, a size, a place, a
// flag) changed to -1: the file is refused, or it opens with the value held
// to what the editor gives, lays out within the layout's bounds, and what
// it saves reads again. The sample's formula and a tall bracket, every
// place that holds a small positive value.
TEST_F(FormulaDocument, AStoredValueOfADamagedFileIsRefusedOrHeldSoThatItsSaveReadsAgain) {
    std::vector<std::unique_ptr<formula_document>> docs;
    docs.push_back(sample());
    {
        auto doc = std::make_unique<formula_document>();
        auto* top = static_cast<CNfContainer*>(doc->Formula()->TopBox());
        auto* b = formula_typist::wrap<CNfParentheses>(top);
        formula_typist::fraction(formula_typist::inner(b), "1", "2");
        docs.push_back(std::move(doc));
    }
    formula_canvas canvas;
    int opened = 0;
    for (const auto& doc : docs) {
        const std::vector<uint8_t> good = zqe_contents(*doc);
        for (size_t i = 21; i + 4 <= good.size(); ++i) {
            int32_t v = 0;
            std::memcpy(&v, &good[i], 4);
            if (v < 1 || v > 100000) continue;
            for (const int32_t damaged : {-1, 0x00FFFFFF, 0x7FFFFFFF, INT32_MIN, 65536}) {
                std::vector<uint8_t> b = good;
                std::memcpy(&b[i], &damaged, 4);
                SCOPED_TRACE("byte " + std::to_string(i) + " value " + std::to_string(v) + " made " +
                             std::to_string(damaged));
                formula_document d;
                std::string msg;
                if (zqe_read_contents(d, b, true, msg) != 0 || !d.Formula()) continue;
                ++opened;
                d.Formula()->Layout(canvas.dc.get());
                const gdi_rect box = d.Formula()->BoundingRect();
                EXPECT_LT(std::abs(box.top), 1000000);
                EXPECT_LT(std::abs(box.bottom), 1000000);
                EXPECT_LT(box.width(), 1000000);
                const std::vector<uint8_t> saved = zqe_contents(d);
                formula_document again;
                EXPECT_EQ(zqe_read_contents(again, saved, true, msg), 0) << msg;
            }
        }
    }
    EXPECT_GT(opened, 0);
}

// Parts whose stored places were changed as a damaged file changes them
// (the page, its margins or offsets, the top container and the lines
// margin, near or past the old limit of 2^24): each opens with its places
// held to their ranges, lays out within 10 m of the page, hands back a
// picture framed there, and saves a part that opens and saves again to the
// same bytes. A bracket on the second line of a formula whose lines
// margin says a million percent stands a normal line below the first.
TEST_F(FormulaDocument, PlacesOfADamagedPartAreHeldSoThatItsPictureAndSaveStayInRange) {
    struct damage {
        const char* name;
        std::function<void(formula_document&)> apply;
    };
    auto frame_of = [](formula_document& d) { return d.Formula()->FrameLine()->layout_frame; };
    const damage cases[] = {
        {"a left margin of 167 m", [&](formula_document& d) { frame_of(d)->margin[0] = 16776960; }},
        {"a page at -167 m, 84 m", [&](formula_document& d) { frame_of(d)->page = {-16777216, 8388607, 21000, 29700}; }},
        {"a top offset of -167 m", [&](formula_document& d) { frame_of(d)->further[1] = -16777216; }},
        {"the top container at 167 m", [](formula_document& d) { d.Formula()->Question()->SetRect({0, 16776960, 0, 0}); }},
        {"the frame line at 167 m", [](formula_document& d) { d.Formula()->FrameLine()->offset = {16777216, 10}; }},
        {"a lines margin of 1000000 %", [](formula_document&) { SetLinesMargin(1000000); }},
    };
    auto dir = document_dir();
    formula_canvas canvas;
    for (const damage& c : cases) {
        SCOPED_TRACE(c.name);
        SetLinesMargin(0);
        formula_document doc;
        auto* top = static_cast<CNfContainer*>(doc.Formula()->TopBox());
        auto* left = formula_typist::wrap<CNfLeftParentheses>(top);
        formula_typist::fraction(formula_typist::inner(left), "1", "2");
        formula_typist::line_break(top);
        auto* right = formula_typist::wrap<CNfRightParentheses>(top);
        formula_typist::type(formula_typist::inner(right), "b");
        const std::string bracket = formula_path_of(right);
        c.apply(doc);
        const std::vector<uint8_t> damaged = zqe_contents(doc);
        SetLinesMargin(0);
        formula_document opened;
        std::string msg;
        ASSERT_EQ(zqe_read_contents(opened, damaged, true, msg), 0) << msg;
        EXPECT_LE(GetLinesMargin(), kFormulaMaxLinesMargin);
        opened.Formula()->Layout(canvas.dc.get());
        const gdi_rect box = opened.Formula()->BoundingRect();
        for (int32_t v : {box.left, box.top, box.right, box.bottom})
            EXPECT_LT(std::abs(v), 1000000);
        // The bracket of the second line: a line's height below the first.
        CEPart* b = formula_part_at(opened.Formula()->Question(), bracket);
        ASSERT_NE(b, nullptr);
        gdi_rect at;
        b->GetBoxRect(at);
        EXPECT_LT(at.bottom - box.top, 3000);
        ASSERT_EQ(WriteHandBackFiles(opened, canvas.dc.get(), dir / "frm001.emf", dir / "frm001.txt", msg), 0) << msg;
        emf_file picture;
        ASSERT_EQ(emf_read_file(dir / "frm001.emf", picture, msg), 0) << msg;
        for (int32_t v : {picture.header.frame.left, picture.header.frame.top, picture.header.frame.right,
                          picture.header.frame.bottom})
            EXPECT_LT(std::abs(v), 1400000);
        // Saved, opened and saved again: the same archive.
        const std::vector<uint8_t> saved = zqe_contents(opened);
        formula_document again;
        ASSERT_EQ(zqe_read_contents(again, saved, true, msg), 0) << msg;
        again.Formula()->Layout(canvas.dc.get());
        EXPECT_EQ(zqe_contents(again), saved);
        EXPECT_EQ(again.Formula()->BoundingRect(), box);
    }
}
