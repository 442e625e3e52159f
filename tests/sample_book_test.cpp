// The sample problem book as the build writes it with the package tool: the
// package's layout and header, its archives and databases checked with the
// outside tools, a problem's file built into a worksheet and drawn with its
// parts, the update package of the fixtures, the tool's generated and
// hostile packages, and the high-school book beside the junior-high one.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <set>

#include "tests/support/tool_paths.h"

#include "editors/control/formula_document.h"
#include "editors/figure/figure_document.h"
#include "editors/figure/figure_picture.h"
#include "editors/figure/figure_shapes_test_support.h"
#include "editors/figure/graphs/axis.h"
#include "editors/figure/graphs/function_group.h"
#include "editors/figure/statistics/box_plot.h"
#include "main/compose/fonts.h"
#include "main/editengine/object_sizes.h"
#include "main/document/records/scrambler.h"
#include "main/text/text_helpers.h"
#include "main/zip/zip_archive.h"
#include "editors/control/formula_document.h"
#include "editors/formula/formula_character.h"
#include "editors/formula/formula_root.h"
#include "platform/files/file_io.h"
#include "platform/gdi/qt/qt_test_support.h"
#include "tests/support/fixtures.h"
#include "tests/support/run_tool.h"
#include "tests/support/worksheet_sheet.h"
#include "tools/sheet_tool.h"
#include "tools/vnpkg_book.h"
#include "tools/vnpkg_write.h"

namespace fs = std::filesystem;

namespace {

// The tests only read these four paths. Whatever they unpack or write goes below the test's own
// folder, so a failing run leaves the build's packages as they were.
const fs::path kSamplePackage = kBin / "data" / "01000001.vnpkg";
const fs::path kHighSchoolPackage = kBin / "data" / "03000001.vnpkg";
const fs::path kHighSchoolDescription = fs::path(VARNO_SOURCE_DIR) / "resources" / "sample-book-high-school" / "book.txt";
const fs::path kUpdatePackage = fs::path(VARNO_BINARY_DIR) / "tests" / "fixtures" / "packages" / "01000001_update.vnpkg";

// The empty string is refused explicitly, because the search alone finds no wrong character in it.
// Callers test a field here before std::stoul, which throws on text without digits and would
// accept a leading blank or sign.
bool all_digits(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// A package taken apart at its four fields.
struct package_parts {
    // The fields n and m are decimal lengths kept as text: n counts the bytes of the header, m
    // those of the archive. With n = "0080" the header takes bytes 4 to 83, m takes 84 to 99, and
    // the archive starts at 100. The header is still scrambled here.
    std::string n, header, m, archive;
    bool whole = false;  // the fields are digits and the file holds what they announce
};

// Splitting stops at the first field that does not hold, with whole left false and the fields read
// so far kept. The test of a non-digit m depends on that: it reads p.m from a package that failed
// to split.
package_parts split_package(const std::string& bytes) {
    package_parts p;
    if (bytes.size() < 4) return p;
    p.n = bytes.substr(0, 4);
    if (!all_digits(p.n)) return p;
    const std::size_t n = std::stoul(p.n);
    // The two length fields take 4 + 16 = 20 bytes beside the header. This check must come before
    // the substr calls below, which throw when their start lies past the end. Exactly 20 + n bytes
    // pass and give an empty archive.
    if (bytes.size() < 20 + n) return p;
    p.header = bytes.substr(4, n);
    p.m = bytes.substr(4 + n, 16);
    if (!all_digits(p.m)) return p;
    const std::size_t m = std::stoul(p.m);
    p.archive = bytes.substr(20 + n);
    // The length must match exactly, so a cut archive and one with extra bytes after it both leave
    // whole false.
    p.whole = p.archive.size() == m;
    return p;
}

// The header as the installation reads it: through the scrambled-text
// reader of a file.
std::string header_text(const package_parts& p, const fs::path& scratch) {
    const fs::path file = scratch / "load_temp.txt";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the reader opens it. A later call with the same scratch folder overwrites the file.
    std::ofstream(file, std::ios::binary) << p.header;
    std::string text;
    EXPECT_EQ(read_scrambled_text(file, text), 0);
    return text;
}

// The package's archive unpacked below the folder (checked with unzip -t).
void unpack(const package_parts& p, const fs::path& folder) {
    fs::create_directories(folder);
    // The archive is written beside the folder, for example tree.zip next to tree, so the unpacked
    // folder holds nothing but the archive's own entries.
    const fs::path zip = folder.parent_path() / (folder.filename().string() + ".zip");
    std::ofstream(zip, std::ios::binary) << p.archive;
    // The outside tool tests the same bytes before the project's own extractor unpacks them. An
    // archive that only the project's reader could understand fails here.
    tool_run t = run_tool("/usr/bin/unzip", {"-tq", zip.string()}, folder.parent_path());
    EXPECT_EQ(t.status, 0) << t.out << t.err;
    std::string msg;
    EXPECT_GT(zip_extract_all(zip, folder, msg), 0) << msg;
}

// A query run through the sqlite3 shell: its output.
std::string shell(const fs::path& db, const std::string& sql, const fs::path& scratch, const std::string& first = {}) {
    // The arguments run in order on one connection: first, when given, comes before the query.
    // That is what lets a ".read" fill a ":memory:" database that is gone when the process ends.
    // Several statements in sql print their rows one after another, so the expected text is the
    // joined lines.
    std::vector<std::string> args{db.string()};
    if (!first.empty()) args.push_back(first);
    args.push_back(sql);
    tool_run t = run_tool("/usr/bin/sqlite3", args, scratch);
    EXPECT_EQ(t.status, 0) << t.err;
    return t.out;
}

// A problem's file split into lines as the problem loader splits it, with
// the object ids carrying the problem id, and the structure of its large
// problem and small problems recorded in the entry.
Mondai load_problem(const fs::path& file, const std::string& id) {
    std::string text;
    EXPECT_EQ(read_scrambled_text(file, text), 0) << file;
    text = replace_str_all(text, "&pgh;", "");
    // The prefix keeps the parts of several problems apart in one sheet, since each problem may
    // number its own from frm001: in problem 01000011 the id frm001 becomes 01000011_frm001. Only
    // an id that directly follows the tag name and begins with frm is matched, so an id that
    // already has the prefix is not changed again.
    text = replace_str_all(text, "<mobj id=\"frm", "<mobj id=\"" + id + "_frm");
    text = replace_str_all(text, "<dobj id=\"frm", "<dobj id=\"" + id + "_frm");
    Mondai m;
    m.id = id;
    m.shown = 1;
    // Blank lines are kept, because the positions recorded below are indexes into this list.
    // "a\r\n\r\nb" gives three entries, the middle one empty, while a line end at the very end of
    // the text adds no entry. When no line end is left, end is the text's size and the step past
    // it ends the loop.
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        // Without the trimming, an indented tag would miss the comparisons with "<mset>" and
        // "</mset>" below.
        trim_blanks(line);
        m.lines.push_back(line);
        at = end + 2;
    }
    bool minor = false;
    for (std::size_t i = 0; i < m.lines.size(); ++i) {
        const std::string& l = m.lines[i];
        // The flag is never cleared: a set found before the first "<minor" line belongs to the
        // large problem, and each set after it becomes a small problem of its own.
        if (l.starts_with("<minor")) minor = true;
        if (l != "<mset>") continue;
        std::size_t last = i;
        while (last < m.lines.size() && m.lines[last] != "</mset>")
            ++last;
        if (!minor) {
            m.first_line = int32_t(i), m.last_line = int32_t(last);
        } else {
            mondai_sub s;
            // The number is taken before the push, so it counts from 0 while order counts from 1:
            // the first small problem gets 0 and 1, the second 1 and 2.
            s.sub_number = int32_t(m.subs.size());
            s.order = s.sub_number + 1;
            s.shown = 1;
            s.first_line = int32_t(i), s.last_line = int32_t(last);
            m.subs.push_back(s);
        }
    }
    m.sub_count = int32_t(m.subs.size());
    m.line_count = int32_t(m.lines.size());
    return m;
}

struct SampleBook : ::testing::Test {
    // One folder a test: the tests of the suite run side by side.
    std::string folder_name =
        std::string("sample_book_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Members are initialised in the order they are declared, so folder_name has to stay above
    // dir, which takes its characters.
    test_folder dir{folder_name.c_str()};
    std::string bytes;
    package_parts parts;
    void SetUp() override {
        bytes = read_whole(kSamplePackage);
        parts = split_package(bytes);
        // A fatal failure in SetUp keeps the test body from running, so the bodies can use parts
        // without testing whole again.
        ASSERT_TRUE(parts.whole) << kSamplePackage;
    }
};

TEST_F(SampleBook, ThePackageReadsAsTheInstallationReadsIt) {
    const std::string header = header_text(parts, dir.root);
    // The adjacent literals join into one string and are split to show the fields. They start at
    // offsets 0, 7, 9, 13, 17 and 25, and other tests cut the header at these places; the title
    // from 25 on has no fixed length.
    EXPECT_EQ(header, "VNPKG01" "00" "2.00" "0000" "01000001" "中学数学1年 サンプル問題集" "20120401");
    // The header's positions hold in Shift-JIS too: 25 ASCII characters first.
    EXPECT_GE(header.size(), 33u);
    const fs::path tree = dir.root / "tree";
    unpack(parts, tree);
    const fs::path book = tree / "01000001" / "01000001";
    for (const fs::path& db : {book / "01000001.db", tree / "01000001" / "varnoSystemTemp.db"})
        EXPECT_EQ(shell(db, "PRAGMA integrity_check;", dir.root), "ok\n") << db;
    EXPECT_EQ(shell(book / "01000001.db",
                    "SELECT count(*) FROM QuestInfo; SELECT count(*) FROM KeyInfo; SELECT BookName FROM BookInfo;",
                    dir.root),
              "26\n25\n中学数学1年 サンプル問題集\n");
    // The key count is compared with 0 inside the query and prints 1, so the number of keys may
    // change without touching this test. The CAST makes the HeadID comparison numeric even when
    // the column holds text.
    EXPECT_EQ(shell(tree / "01000001" / "varnoSystemTemp.db",
                    "SELECT count(*) FROM CategoryInfo; SELECT count(*) > 0 FROM MydbKeyInfo; "
                    "SELECT count(*) FROM PrintHead WHERE CAST(HeadID AS INTEGER) < 10000000;",
                    dir.root),
              "4\n1\n3\n");
    // The shell loads the schema file itself.
    EXPECT_EQ(shell(":memory:", "SELECT count(*) FROM sqlite_master WHERE type = 'table';", dir.root,
                    ".read " + (kBin / "etc" / "schema.sql").string()),
              "17\n");
    int cabs = 0, problems = 0;
    // Every entry of Parts is tested and counted whatever its name, so a stray file there breaks
    // the count too. The book's folder also holds the database and Parts itself, which is why the
    // problems below are counted by their extension.
    for (const auto& e : fs::directory_iterator(book / "Parts")) {
        tool_run t = run_tool("/usr/bin/unzip", {"-tq", e.path().string()}, dir.root);
        EXPECT_EQ(t.status, 0) << e.path() << t.out;
        ++cabs;
    }
    for (const auto& e : fs::directory_iterator(book))
        problems += e.path().extension() == ".vndat";
    EXPECT_EQ(cabs, 26);
    EXPECT_EQ(problems, 26);
}

TEST_F(SampleBook, EveryFigureAndFormulaPartCarriesItsEditorsDocument) {
    figure_register_fonts();
    gdi_qt_test_app();
    figure_register_all();
    const fs::path tree = dir.root / "tree", parts_dir = dir.root / "documents";
    unpack(parts, tree);
    const fs::path book = tree / "01000001" / "01000001";
    // The number line and the match sticks are figures, problem 30's
    // equation a formula.
    const struct {
        // The document's extension also selects the branch taken below: .zqe is opened as a
        // formula, .zqd as a figure that is exported again.
        const char* problem;
        const char* document;
    } cases[] = {{"01000011", ".zqd"}, {"01000028", ".zqd"}, {"01000030", ".zqe"}};
    figure_test_view view;
    zm_set_view(&view);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        const fs::path into = parts_dir / c.problem;
        fs::create_directories(into);
        std::string msg;
        EXPECT_GE(zip_extract_all(book / "Parts" / (std::string(c.problem) + "_D.vncab"), into, msg), 4) << msg;
        const fs::path part = into / (std::string(c.problem) + "_D") / "frm001";
        fs::path document = part, picture = part, text = part;
        // On a path += appends to the last name without a separator, so frm001 becomes frm001.zqd,
        // where / would have made a folder of it.
        document += c.document;
        picture += ".emf";
        text += ".txt";
        ASSERT_TRUE(fs::exists(document));
        ASSERT_TRUE(fs::exists(text));
        // gsf lists what the document's container holds, so its structure is checked by a reader
        // outside the project before the editors open it.
        tool_run listed = run_tool("/usr/bin/gsf", {"list", document.string()}, dir.root);
        EXPECT_EQ(listed.status, 0) << listed.err;
        EXPECT_NE(listed.out.find("Contents"), std::string::npos) << listed.out;
        // The problem places the part at its picture's size.
        int h = 0, w = 0;
        // The height comes before the width in this call, while the problem's text has fw before
        // fh. Swapping the two variables would go unnoticed only for a square picture.
        ASSERT_EQ(GetObjectPartSize(picture, std::string(c.document) == ".zqd" ? 1 : 0, h, w, nullptr), 0);
        std::string plain;
        ASSERT_EQ(read_scrambled_text(book / (std::string(c.problem) + ".vndat"), plain), 0);
        EXPECT_NE(plain.find("fw=\"" + std::to_string(w) + "\" fh=\"" + std::to_string(h) + "\""), std::string::npos)
            << plain;
        std::string picture_bytes = read_whole(picture);
        if (std::string(c.document) == ".zqe") {
            formula_document doc;
            EXPECT_EQ(zqe_open(doc, document, msg), 0) << msg;
            ASSERT_NE(doc.Formula(), nullptr);
            EXPECT_EQ(read_whole(text).substr(0, 4), "Fndf");
            // The steps after this are for figures only; a formula has been opened and its text
            // checked by now.
            continue;
        }
        // The document opens and records that very picture again.
        EXPECT_EQ(read_whole(text), "zoom=100\r\nschool=1\r\n");
        ZmDocument doc;
        // Success is 1 here but 0 for zqe_open above, so the two checks cannot be written alike.
        ASSERT_EQ(doc.OnOpenDocument(document, msg), 1) << msg;
        std::vector<uint8_t> again;
        // The export is given no document: it draws the objects that the opened file put into the
        // shared model. They have to be deleted at the end of each round, or the next figure's
        // picture would hold this one's objects as well.
        ASSERT_EQ(ExportFigureMetafile(again), 1);
        EXPECT_EQ(std::string(again.begin(), again.end()), picture_bytes);
        ZmModelManager::GetInstance()->DeleteAllObjects();
    }
    // The view is a local of this test, so its pointer is withdrawn before it goes out of scope.
    // The model manager is shared by the whole process and is dropped too, so that no objects
    // carry over to a later test.
    zm_set_view(nullptr);
    ZpSingleton<ZmModelManager>::Destroy();
}

TEST_F(SampleBook, AProblemWithItsPartsIsBuiltIntoAWorksheetAndDrawn) {
    gdi_qt_test_app();
    const fs::path tree = dir.root / "tree", parts_dir = dir.root / "parts";
    unpack(parts, tree);
    const fs::path book = tree / "01000001" / "01000001";
    fs::create_directories(parts_dir);
    std::string msg;
    sheet w;
    // A figure, an image and a formula: problems 11, 14 and 30.
    for (const char* id : {"01000011", "01000014", "01000030"}) {
        // The three archives share one folder without clashing, because each keeps its parts below
        // a folder named after its problem, such as 01000030_D.
        EXPECT_GE(zip_extract_all(book / "Parts" / (std::string(id) + "_D.vncab"), parts_dir, msg), 2) << msg;
        Mondai m = load_problem(book / (std::string(id) + ".vndat"), id);
        ASSERT_GT(m.last_line, m.first_line) << id;
        // The position is the count before the problem is added, so the three get 0, 1 and 2. The
        // count is a field apart from the entries and has to be raised with each push.
        m.print_position = w.problems.count;
        w.problems.entries.push_back(m);
        ++w.problems.count;
    }
    ASSERT_EQ(w.build(), BUILD_DONE) << w.msg;
    // The formula part file opens in the control with the characters of
    // the formula's text.
    {
        formula_document part;
        ASSERT_EQ(zqe_open(part, parts_dir / "01000030_D" / "frm001.zqe", msg), 0) << msg;
        ASSERT_NE(part.Formula(), nullptr);
        std::string glyphs;
        // The walk goes along the top box's direct children only, which is enough for an equation
        // without fractions or powers. Spaces are characters of the formula too and are skipped,
        // so the comparison does not depend on the spacing.
        for (const CEPart* p = part.Formula()->TopBox()->FirstChild(); p; p = p->GetNext())
            if (auto* c = dynamic_cast<const CECharacter*>(p); c && c->Code() != " ") glyphs += c->Code();
        EXPECT_EQ(glyphs, "2x+3=7");
    }
    const fs::path doc = dir.root / "sheet.xml";
    std::ofstream(doc, std::ios::binary) << w.out;

    // The fonts folder is set for the composing done inside this process, so it has to come before
    // that call. The drawing further down runs as its own program and gets the style and the parts
    // on its command line.
    set_program_fonts_folder(kBin / "fonts");
    composed_sheet composed;
    ASSERT_EQ(compose_sheet_file(composed, {doc, kBin / "style" / "中学.vnsty", parts_dir}, msg), 0) << msg;
    int formulas = 0, figures = 0, images = 0;
    for (int i = 0; i < composed.ctx.seg_count; ++i) {
        // The kind is reduced to its base before the comparison, so a segment is counted by what
        // it basically is.
        const int32_t kind = fseg_base_kind(composed.ctx.segs[std::size_t(i)].kind);
        formulas += kind == FSEG_FORMULA, figures += kind == FSEG_FIGURE, images += kind == FSEG_IMAGE;
    }
    EXPECT_EQ(formulas, 1);
    EXPECT_EQ(figures, 1);
    EXPECT_GE(images, 1);

    // The same sheet is now drawn by the separate program, from the file written above. This
    // covers the way from the XML on disk to the page image, which the composing in memory does
    // not reach.
    tool_run t = run_tool(kBin / "render-pages",
                          {"--style", (kBin / "style" / "中学.vnsty").string(), "--parts", parts_dir.string(),
                           doc.string(), (dir.root / "out").string()},
                          dir.root);
    ASSERT_EQ(t.status, 0) << t.err;
    QImage page(QString::fromStdString((dir.root / "out" / "page-001.png").string()));
    ASSERT_FALSE(page.isNull());
    int dark = 0, coloured = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            // White sums to 765 and black to 0, so a limit of 200 takes text and lines with their
            // darkest edges: a grey of 60 sums to 180 and counts, one of 70 sums to 210 and does
            // not. Pure blue sums to 255, so it counts as coloured but not as dark.
            dark += c.red() + c.green() + c.blue() < 200;
            coloured += c.blue() > 150 && c.red() < 100;  // the image's bars
        }
    // Both limits are low bounds, not exact counts, so small differences in how edges are smoothed
    // do not fail the test.
    EXPECT_GT(dark, 1000);
    EXPECT_GT(coloured, 100);
}

TEST_F(SampleBook, TheUpdatePackageChangesAddsAndRemoves) {
    const package_parts update = split_package(read_whole(kUpdatePackage));
    ASSERT_TRUE(update.whole);
    // Offset 5 takes the last two characters of the mark "VNPKG01" and the two of the kind after
    // it, so "01" and "01" read together as "0101".
    EXPECT_EQ(header_text(update, dir.root).substr(5, 4), "0101");  // kind 01
    const fs::path tree = dir.root / "update";
    unpack(update, tree);
    // The list of new titles names the changed and the added problem but not the removed one.
    // ORDER BY fixes the order of the rows, which SQL otherwise leaves open.
    EXPECT_EQ(shell(tree / "01000001" / "varnoSystemTemp.db", "SELECT QuestID || ' ' || QuestTitle FROM QuestInfoNew ORDER BY 1;",
                    dir.root),
              "01000012 絶対値（改訂）\n01000037 年齢の問題\n");
    // The removed problem travels as a row with DeleteFlag 1 and without a problem file; the
    // changed and the added one have 0. All three carry the update's date.
    EXPECT_EQ(shell(tree / "01000001" / "01000001" / "01000001.db",
                    "SELECT QuestID || ':' || DeleteFlag || ':' || UpdateDate FROM QuestInfo ORDER BY 1;", dir.root),
              "01000012:0:2013/04/01\n01000035:1:2013/04/01\n01000037:0:2013/04/01\n");
    EXPECT_FALSE(fs::exists(tree / "01000001" / "01000001" / "01000035.vndat"));
    EXPECT_TRUE(fs::exists(tree / "01000001" / "01000001" / "Parts" / "01000037_D.vncab"));
}

TEST_F(SampleBook, AFaultyFigureStopsTheBookAndLeavesThePackageAsItWas) {
    // A book whose figure part cannot be drawn (or whose formula cannot be
    // read) writes no package: neither a new one nor over the one there.
    const fs::path tool = kBin / "make-vnpkg", out = dir.root / "book.vnpkg";
    // The text is not a package at all; it only has to be recognised again after the failed run,
    // byte for byte.
    const std::string kept = "an earlier package";
    const struct {
        // Each text ends with a line end because it is put directly before the "end" that closes
        // the figure; without it the two would run together into one line.
        const char* figure;
        const char* err;
    } cases[] = {
        {"line 10 20 150\n", "The figure frm001 has a short \"line\""},
        {"line 10 20 150 20\nspiral 1 2 3\n", "an unknown command \"spiral\""},
        {"line 10 20 1e9 20\n", "a \"line\" beyond 10000 pt"},
        {"polyline 10 40 10 10 40\n", "a \"polyline\" with a lone coordinate"},
        {"graph x^2\n", "a \"graph\" before its \"axis\""},
        {"axis 0 0 5 -5 -5 5 5\n", "The figure frm001's \"axis\" has an empty range or scale"},
        {"axis 0 0 -5 5 -5 5 5\ngraph x^^2\n", "The formula \"x^^2\" has an unknown character \"^\" at 2"},
        {"axis 0 0 -5 5 -5 5 5\ngraphpoint 1 2\n", "a \"graphpoint\" without its text"},
        {"boxplot 0 0 100 40 0 1 1 2 3\n", "a short \"boxplot\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.figure);
        std::ofstream(dir.root / "book.txt", std::ios::binary)
            << "book 01000001\ntitle 小さな本\nedition 20120401\nkey 1 K1 1 章\nproblem 01000011\npath 1\n"
               "figure frm001 160 40\n"
            << c.figure << "end\nquestion\n[[frm001]] を見よ。\nend\n";
        // The tool runs twice for each case. With a file in place, a run that opened its output
        // too early would lose the old contents; with the file removed, the same mistake would
        // leave a new, unfinished one.
        std::ofstream(out, std::ios::binary) << kept;
        tool_run t = run_tool(tool, {(dir.root / "book.txt").string(), out.string()}, dir.root);
        EXPECT_EQ(t.status, 1);
        EXPECT_NE(t.err.find(c.err), std::string::npos) << t.err;
        EXPECT_EQ(read_whole(out), kept);
        fs::remove(out);
        t = run_tool(tool, {(dir.root / "book.txt").string(), out.string()}, dir.root);
        EXPECT_EQ(t.status, 1);
        EXPECT_FALSE(fs::exists(out));
    }
    // A formula in the notation that cannot be read stops the book too.
    std::ofstream(dir.root / "book.txt", std::ios::binary)
        << "book 01000001\ntitle 小さな本\nedition 20120401\nkey 1 K1 1 章\nproblem 01000011\npath 1\n"
           "formula frm001 math \\frac{1}\nquestion\n[[frm001]] を計算せよ。\nend\n";
    const tool_run t = run_tool(tool, {(dir.root / "book.txt").string(), out.string()}, dir.root);
    EXPECT_EQ(t.status, 1);
    // Positions in these messages count from 0. The text \frac{1} is 8 characters long, so 8 is
    // its end, where the second "{" was expected; in x^^2 the second ^ stands at 2.
    EXPECT_NE(t.err.find("The formula \"\\frac{1}\" has \\frac without its \"{\" at 8"), std::string::npos) << t.err;
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(SampleBook, TheToolWritesGeneratedAndHostilePackages) {
    const fs::path tool = kBin / "make-vnpkg";
    tool_run t = run_tool(tool, {"--generate", "30", "01000002", (dir.root / "gen.vnpkg").string()}, dir.root);
    ASSERT_EQ(t.status, 0) << t.err;
    const package_parts gen = split_package(read_whole(dir.root / "gen.vnpkg"));
    ASSERT_TRUE(gen.whole);
    unpack(gen, dir.root / "gen");
    // The generated book has two ItemInfo rows for each problem, hence 60 for 30.
    EXPECT_EQ(shell(dir.root / "gen" / "01000002" / "01000002" / "01000002.db",
                    "SELECT count(*) FROM QuestInfo; SELECT count(*) FROM ItemInfo;", dir.root),
              "30\n60\n");
    // A book of two problems, one with a formula part, written in the
    // hostile variants the installation's tests read.
    vnpkg_book small;
    std::string msg;
    // The description is sound and is read once. Every variant below is written from this same
    // book, so the variants differ only in the kind they are asked for.
    ASSERT_EQ(read_vnpkg_description("book 01000001\ntitle 小さな本\nedition 20120401\nkey 1 K1 1 章\n"
                                     "problem 01000011\npath 1\nformula frm001 x = 1\nquestion\n[[frm001]] を解け。\n"
                                     "end\nproblem 01000012\npath 1\nquestion\n問題\nend\n",
                                     small, msg),
              0)
        << msg;
    // Writing a hostile package is itself a success for the writer, so 0 is expected here, and the
    // faults show only when the returned bytes are read. Each kind gets its own file name, so the
    // variants do not overwrite one another.
    auto hostile = [&](const char* kind) {
        const fs::path out = dir.root / (std::string(kind) + ".vnpkg");
        vnpkg_hostile h = VNPKG_SOUND;
        EXPECT_TRUE(vnpkg_hostile_of(kind, h)) << kind;
        std::string m;
        EXPECT_EQ(write_vnpkg(small, {kBin / "etc"}, out, h, m), 0) << kind << m;
        return read_whole(out);
    };
    // Archives whose entries would leave their folder, or a link entry.
    for (const char* kind : {"dotdot", "absolute", "drive", "backslash", "link"}) {
        const package_parts p = split_package(hostile(kind));
        // The lengths must agree, so that the refusal below comes from the archive's entries and
        // not from a broken package around them.
        ASSERT_TRUE(p.whole) << kind;
        const fs::path zip = dir.root / (std::string(kind) + ".zip"), into = dir.root / kind;
        std::ofstream(zip, std::ios::binary) << p.archive;
        fs::create_directories(into);
        std::string msg;
        EXPECT_EQ(zip_extract_all(zip, into, msg), -1) << kind;
        // The extractor has to refuse before it writes anything: an archive that was unpacked up
        // to its bad entry would leave files here.
        EXPECT_TRUE(fs::is_empty(into)) << kind;
    }
    EXPECT_FALSE(split_package(hostile("short-header")).whole);
    EXPECT_FALSE(split_package(hostile("short-archive")).whole);
    // The raw bytes are looked at directly, because splitting stops at this very field and
    // everything after it stays empty.
    EXPECT_FALSE(all_digits(hostile("nondigit-n").substr(0, 4)));
    const package_parts m = split_package(hostile("nondigit-m"));
    EXPECT_FALSE(all_digits(m.m));
    EXPECT_TRUE(header_text(split_package(hostile("mark")), dir.root).starts_with("VNPKX"));
    // Offset 17 follows the mark, the kind, the version and the next four digits: 7 + 2 + 4 + 4.
    // The eight characters from there are the book's id.
    EXPECT_EQ(header_text(split_package(hostile("nondigit-id")), dir.root).substr(17, 8), "0100000A");
    const package_parts escaping = split_package(hostile("escaping-folder"));
    ASSERT_TRUE(escaping.whole);
    unpack(escaping, dir.root / "escaping");
    // Here the archive is in order and unpacks; the path that leads outside sits in the database,
    // in the row of a removed problem. A reader therefore meets it only when it uses FolderName,
    // after the archive's own checks have passed.
    EXPECT_EQ(shell(dir.root / "escaping" / "01000001" / "01000001" / "01000001.db",
                    "SELECT FolderName FROM QuestInfo WHERE DeleteFlag = 1;", dir.root),
              "../../../escaped\n");
    t = run_tool(tool, {"--hostile", "none", "book.txt", (dir.root / "x.vnpkg").string()}, dir.root);
    // Status 2 is for a command line the tool does not accept, apart from the 1 it gives for a
    // book it cannot write.
    EXPECT_EQ(t.status, 2);
    vnpkg_hostile h;
    EXPECT_FALSE(vnpkg_hostile_of("none", h));
}

// The high-school book (数学I) as the build writes it: the header and the
// databases as the installation reads them, every problem with its answer
// and explanation classified down to its item with a level, its formulas
// typed as the formula editor types them (powers, fractions, roots), and
// its graphs, triangles and box plots as the figure editor's documents.
struct HighSchoolBook : SampleBook {
    // This replaces the base's SetUp and does not call it, so bytes and parts hold the high-school
    // package alone. The folder and the helpers are inherited as they are.
    void SetUp() override {
        bytes = read_whole(kHighSchoolPackage);
        parts = split_package(bytes);
        ASSERT_TRUE(parts.whole) << kHighSchoolPackage;
    }
    // The path leads below "tree", so a test has to unpack the package there before it uses this.
    fs::path book() const { return dir.root / "tree" / "03000001" / "03000001"; }
};

// The class names of a formula's parts and constructs, all the way down.
void collect_parts(const CEPart* p, std::set<std::string>& out) {
    // The loop goes along the siblings and the recursion goes down, so a null start simply adds
    // nothing.
    for (; p; p = p->GetNext()) {
        out.insert(std::string(p->runtime_class().name));
        if (auto* w = dynamic_cast<const CENumericalFormula*>(p)) {
            // What such a part contains hangs on its construct, not on the part itself, so both
            // class names are added and the walk goes on from the construct. A part without a
            // construct adds only its own name.
            if (const CNfContainer* k = w->GetConstruct()) {
                out.insert(std::string(k->runtime_class().name));
                collect_parts(k->FirstChild(), out);
            }
        } else if (auto* k = dynamic_cast<const CEContainer*>(p)) {
            collect_parts(k->FirstChild(), out);
        }
    }
}

TEST_F(HighSchoolBook, ThePackageReadsAsTheInstallationReadsIt) {
    EXPECT_EQ(header_text(parts, dir.root), "VNPKG01" "00" "2.00" "0000" "03000001" "数学I サンプル問題集" "20220401");
    unpack(parts, dir.root / "tree");
    const fs::path db = book() / "03000001.db";
    EXPECT_EQ(shell(db, "PRAGMA integrity_check;", dir.root), "ok\n");
    // A 高校 (03) book of the first year (04) with 29 problems.
    EXPECT_EQ(shell(db,
                    "SELECT CategoryCode || ' ' || GradeCode || ' ' || BookName FROM BookInfo; "
                    "SELECT count(*) FROM QuestInfo; SELECT count(DISTINCT LevelCode) FROM QuestInfo; "
                    "SELECT KeyName FROM KeyInfo WHERE KeyTypeCode = 'K1' ORDER BY KeySortNo;",
                    dir.root),
              "03 04 数学I サンプル問題集\n29\n4\n数と式\n2次関数\n図形と計量\nデータの分析\n");
    int cabs = 0, problems = 0;
    for (const auto& e : fs::directory_iterator(book() / "Parts")) {
        tool_run t = run_tool("/usr/bin/unzip", {"-tq", e.path().string()}, dir.root);
        EXPECT_EQ(t.status, 0) << e.path() << t.out;
        ++cabs;
    }
    for (const auto& e : fs::directory_iterator(book()))
        problems += e.path().extension() == ".vndat";
    EXPECT_EQ(cabs, 29);
    EXPECT_EQ(problems, 29);
}

TEST_F(HighSchoolBook, EveryProblemHasItsAnswerExplanationPlaceAndLevel) {
    vnpkg_book b;
    std::string msg;
    // This test reads the book's description from the sources instead of the built databases,
    // because the parsed form keeps answers, explanations and parts apart.
    ASSERT_EQ(read_vnpkg_description(read_whole(kHighSchoolDescription), b, msg), 0) << msg;
    ASSERT_EQ(b.problems.size(), 29u);
    std::set<std::string> keys;
    for (const vnpkg_key& k : b.keys)
        keys.insert(k.id);
    int formulas = 0, figures = 0;
    for (const vnpkg_problem& p : b.problems) {
        SCOPED_TRACE(p.id);
        EXPECT_FALSE(p.title.empty());
        EXPECT_GE(p.level, 1);
        EXPECT_LE(p.level, 5);
        // Down to the item (章, 節, 項) at least, through keys of the book.
        ASSERT_EQ(p.paths.size(), 1u);
        EXPECT_GE(p.paths[0].size(), 3u);
        for (const std::string& k : p.paths[0])
            EXPECT_TRUE(keys.count(k)) << k;
        // When a problem is divided into small problems, the answer and explanation are expected
        // in each of those; the large problem's own set is checked only when there are none.
        const std::vector<vnpkg_set> sets = p.minors.empty() ? std::vector<vnpkg_set>{p.major} : p.minors;
        for (const vnpkg_set& s : sets) {
            EXPECT_FALSE(s.conclusion.empty()) << "no answer";
            EXPECT_FALSE(s.process.empty()) << "no explanation";
        }
        // Every part is placed in the problem, and every place has its part.
        std::string text;
        // The text gathers the large problem and all small ones, since a part belongs to the
        // problem as a whole and may be placed in any of them. The line end after each line keeps
        // brackets of two lines from joining into a place that is not there.
        for (const vnpkg_set* s : {&p.major})
            for (const auto* lines : {&s->problem, &s->process, &s->conclusion})
                for (const std::string& l : *lines)
                    text += l + "\n";
        for (const vnpkg_set& s : p.minors)
            for (const auto* lines : {&s.problem, &s.process, &s.conclusion})
                for (const std::string& l : *lines)
                    text += l + "\n";
        for (const vnpkg_part& part : p.parts) {
            // The brackets are part of the search, so frm001 is not found inside a longer name
            // such as frm0011.
            EXPECT_NE(text.find("[[" + part.name + "]]"), std::string::npos) << part.name;
            formulas += part.kind == VNPKG_FORMULA, figures += part.kind == VNPKG_FIGURE;
        }
        for (std::size_t at = text.find("[["); at != std::string::npos; at = text.find("[[", at + 2)) {
            // The name lies between the brackets: with "[[frm001]]" at 10 the closing pair is at
            // 18, and 18 - 10 - 2 gives the 6 characters of frm001.
            const std::string name = text.substr(at + 2, text.find("]]", at) - at - 2);
            EXPECT_TRUE(std::any_of(p.parts.begin(), p.parts.end(), [&](const vnpkg_part& x) { return x.name == name; }))
                << name;
        }
    }
    EXPECT_GT(formulas, 100);
    EXPECT_EQ(figures, 6);
}

TEST_F(HighSchoolBook, FormulasAndFiguresAreTheEditorsOwn) {
    figure_register_fonts();
    gdi_qt_test_app();
    figure_register_all();
    unpack(parts, dir.root / "tree");
    const fs::path into = dir.root / "documents";
    std::string msg;
    auto part = [&](const std::string& problem, const std::string& name) {
        const fs::path folder = into / problem;
        // A problem's archive is unpacked at the first request and reused afterwards, as the
        // tables below name some problems more than once and ask for several files of each.
        if (!fs::exists(folder)) {
            fs::create_directories(folder);
            EXPECT_GE(zip_extract_all(book() / "Parts" / (problem + "_D.vncab"), folder, msg), 2) << msg;
        }
        return folder / (problem + "_D") / name;
    };
    // Powers, fractions, roots and functions: the constructs the editor's
    // palette makes.
    const struct {
        const char* problem;
        const char* part;
        const char* construct;
    } formulas[] = {
        {"03000011", "frm003.zqe", "CNfUpperFormula"},  // (2x-1)^2
        {"03000014", "frm001.zqe", "CNfFraction"},      // 6/√3
        {"03000014", "frm001.zqe", "CNfRoot"},
        {"03000025", "frm004.zqe", "CNfRoot"},          // the roots of 2x^2-3x-1=0
        {"03000031", "frm003.zqe", "CNfSin2"},          // sin^2θ+cos^2θ=1: sin to a power
        {"03000017", "frm001.zqe", "CNfAbsolute"},      // |x-2|=3
    };
    for (const auto& c : formulas) {
        SCOPED_TRACE(std::string(c.problem) + " " + c.part);
        formula_document doc;
        ASSERT_EQ(zqe_open(doc, part(c.problem, c.part), msg), 0) << msg;
        ASSERT_NE(doc.Formula(), nullptr);
        std::set<std::string> names;
        // The walk starts at the top box's first child, so the box itself is not among the names.
        // A set is enough, because only the presence of the construct is checked.
        collect_parts(doc.Formula()->TopBox()->FirstChild(), names);
        EXPECT_TRUE(names.count(c.construct)) << testing::PrintToString(names);
        fs::path picture = part(c.problem, c.part);
        // replace_extension changes the path in place, which is why a copy was made; the picture
        // has the document's name and stands beside it.
        EXPECT_TRUE(fs::exists(picture.replace_extension(".emf")));
    }
    // The graph on its axis with its named points, the triangles, the box
    // plots with their data.
    figure_test_view view;
    zm_set_view(&view);
    const struct {
        const char* problem;
        const char* part;
        const char* figure;
    } figures[] = {{"03000019", "frm005.zqd", "ZmAxis"},   {"03000028", "frm004.zqd", "ZmAxis"},
                   {"03000029", "frm003.zqd", "ZmPolyline"}, {"03000034", "frm003.zqd", "ZmPolyline"},
                   {"03000036", "frm002.zqd", "ZmBoxAndWhiskerPlot"},
                   {"03000037", "frm001.zqd", "ZmBoxAndWhiskerPlot"}};
    for (const auto& c : figures) {
        SCOPED_TRACE(std::string(c.problem) + " " + c.part);
        ZmDocument doc;
        ASSERT_EQ(doc.OnOpenDocument(part(c.problem, c.part), msg), 1) << msg;
        std::vector<ZmObject*> objects;
        // The objects come from the shared model that the document was just loaded into. The
        // pointers are only borrowed and are not to be used after DeleteAllObjects at the end of
        // the round.
        ZmModelManager::GetObjectDatabase()->GetObjects(objects);
        std::set<std::string> names;
        for (ZmObject* o : objects) {
            names.insert(std::string(o->GetRuntimeClass().name));
            if (auto* axis = dynamic_cast<ZmAxis*>(o)) {
                // y = x^2-2x-3 and its points, each drawn.
                const std::vector<ZmFunctionGroup*> groups = axis->GetFunctionGroups();
                // The curve and the points are groups of the axis alike. Of the two graph problems
                // in the table, 03000019 has four and 03000028 three; a further figure with an
                // axis would be held to three as well.
                EXPECT_EQ(groups.size(), std::string(c.problem) == "03000019" ? 4u : 3u);
            }
        }
        EXPECT_TRUE(names.count(c.figure)) << testing::PrintToString(names);
        fs::path text = part(c.problem, c.part);
        // The high-school figures record school=2, where those of the junior-high book record
        // school=1.
        EXPECT_EQ(read_whole(text.replace_extension(".txt")), "zoom=100\r\nschool=2\r\n");
        ZmModelManager::GetInstance()->DeleteAllObjects();
    }
    zm_set_view(nullptr);
    ZpSingleton<ZmModelManager>::Destroy();
}

}  // namespace
