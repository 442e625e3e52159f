// The hand-back pair of a formula part: the picture an outside converter
// accepts and our reader reads back, and the placement lines derived from
// its records (faces, font selections, one line a character, in drawing
// order, boxes standing on the picture); the record walk's edge cases as a
// table; and files that cannot be made leave both old files as they were.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "editors/control/formula_handback.h"
#include "editors/control/formula_picture.h"
#include "editors/formula/formula_test_support.h"
#include "tests/support/run_tool.h"
#include "platform/emf/emf_picture_size.h"
#include "platform/emf/emf_reader.h"

namespace {

// The tests on this fixture lay out real formulas, so formula_test_app() runs before each of them.
// The record table below is a plain TEST, because it feeds hand-made records to the walk and needs
// no formula.
class FormulaHandBack : public ::testing::Test {
  protected:
    void SetUp() override { formula_test_app(); }
};

// Call this once, at the start of a test body: the folder is named after the running test, and a
// second call would delete what the test has written so far. Emptying it first keeps files of an
// earlier run from upsetting the checks that a file does not exist and the count of files left
// behind.
std::filesystem::path handback_dir() {
    auto dir = std::filesystem::path(VARNO_BINARY_DIR) / "test_tmp" /
               ("handback_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Reads in binary so that CR LF pairs reach the comparisons unchanged. A file that cannot be
// opened reads as an empty string, not as an error.
std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Splits at CR LF and marks an unterminated tail, so a missing line end fails the comparison:
// "a\r\nb" gives "a" and "b<no CR LF>". Text ending in CR LF gives no extra empty line.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            out.push_back(text.substr(at) + "<no CR LF>");
            break;
        }
        out.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

std::vector<uint8_t> font_record(uint32_t index, const std::string& face) {
    std::vector<uint8_t> out;
    emr_create_font f;
    f.index = index;
    f.font.face = face;
    f.font.height = -20;
    emf_put_create_font(out, f);
    return out;
}
// Selecting and deleting an object both carry a single value, the object's index, so one builder
// serves both record types.
std::vector<uint8_t> value_record(uint32_t type, uint32_t v) {
    std::vector<uint8_t> out;
    emf_put_value(out, type, v);
    return out;
}
// The bounds are what the walk turns into the box of a Char line. The advances need one entry for
// each character, hence the assignment by the text's length.
std::vector<uint8_t> text_record(const std::u16string& s, gdi_rect bounds) {
    std::vector<uint8_t> out;
    emr_text t;
    t.bounds = bounds;
    t.text = s;
    t.dx.assign(s.size(), 10);
    emf_put_text(out, t);
    return out;
}

// One placement_walk goes through all the records, since a selection can be understood only from
// the fonts created and deleted before it. Each record must answer 1, also those that write
// nothing.
std::string walk(const std::vector<std::vector<uint8_t>>& records) {
    placement_walk w;
    for (const auto& r : records)
        EXPECT_EQ(PlacementRecordProc(r, w), 1);
    return w.text;
}

const std::string kA = "0041";  // "A" in face encoding

}  // namespace

TEST(FormulaPlacementRecords, EachRecordKindWritesItsLines) {
    const double px = EMF_UNITS_PER_PIXEL;
    // Bounds are in metafile units, so pixel 2 is stored as 2 * EMF_UNITS_PER_PIXEL. The expected
    // lines show the pixels again: 2,3,12,20.
    const gdi_rect box{int32_t(2 * px), int32_t(3 * px), int32_t(12 * px), int32_t(20 * px)};
    std::vector<std::vector<uint8_t>> hundred;
    for (uint32_t i = 1; i <= 100; ++i)
        hundred.push_back(font_record(i, "A"));
    // All 100 creations are announced, though index 0 and fonts 1 to 99 already fill the table and
    // font 100 gets no entry.
    std::string hundred_lines;
    for (int i = 1; i <= 100; ++i)
        hundred_lines += "Fndf " + std::to_string(i) + " " + kA + "\r\n";
    struct Case {
        const char* name;
        std::vector<std::vector<uint8_t>> records;
        std::string expected;
    } cases[] = {
        {"one face, one character", {font_record(1, "A"), value_record(EMR_SELECTOBJECT, 1),
                                     text_record(u"x", box)},
         "Fndf 1 " + kA + "\r\nFnrf 1\r\nChar 0078 2,3,12,20\r\n"},
        {"a text of several characters writes its first",
         {text_record(u"sin", box)},
         "Char 0073 2,3,12,20\r\n"},
        {"deleted and created again under one index",
         {font_record(1, "A"), value_record(EMR_DELETEOBJECT, 1), value_record(EMR_SELECTOBJECT, 1),
          font_record(1, "B"), value_record(EMR_SELECTOBJECT, 1)},
         "Fndf 1 " + kA + "\r\nFndf 1 0042\r\nFnrf 1\r\n"},
        {"the system font counts as the roman face",
         {value_record(EMR_SELECTOBJECT, EMF_STOCK_SYSTEM_FONT)},
         "Fnrf 0\r\n"},
        {"other stock objects and unknown indexes select nothing",
         {value_record(EMR_SELECTOBJECT, EMF_STOCK_BLACK_PEN), value_record(EMR_SELECTOBJECT, 7)},
         ""},
        {"a freed entry is taken again", [] {
             std::vector<std::vector<uint8_t>> r;
             for (uint32_t i = 1; i <= 100; ++i)
                 r.push_back(font_record(i, "A"));
             // Deleting font 5 frees the one entry that font 200 then takes, so selecting 200
             // writes its Fnrf line. Without this deletion the selection would be silent, as with
             // font 500 further down.
             r.push_back(value_record(EMR_DELETEOBJECT, 5));
             r.push_back(font_record(200, "A"));
             r.push_back(value_record(EMR_SELECTOBJECT, 200));
             return r;
         }(),
         hundred_lines + "Fndf 200 " + kA + "\r\nFnrf 200\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(walk(c.records), c.expected);
    }
    // With 100 fonts in the table (index 0 and 99 more) a further font is
    // still announced, but its selection writes nothing.
    std::vector<std::vector<uint8_t>> full(hundred.begin(), hundred.begin() + 99);
    full.push_back(font_record(500, "A"));
    full.push_back(value_record(EMR_SELECTOBJECT, 500));
    // Font 99 took the last free entry, so its selection still writes a line. This shows that the
    // silence of 500 comes from its missing entry and not from a walk that has stopped.
    full.push_back(value_record(EMR_SELECTOBJECT, 99));
    std::string expected;
    for (int i = 1; i <= 99; ++i)
        expected += "Fndf " + std::to_string(i) + " " + kA + "\r\n";
    expected += "Fndf 500 " + kA + "\r\nFnrf 99\r\n";
    EXPECT_EQ(walk(full), expected);
    // Records too short for their kind write nothing.
    std::vector<uint8_t> cut = text_record(u"x", box);
    cut.resize(60);
    // Byte 4 is the low byte of the record's size field. Setting it to 60 keeps the stated size
    // equal to the real one, so the record is refused for being shorter than a text record's fixed
    // part, not for a size that disagrees.
    cut[4] = 60;
    EXPECT_EQ(walk({cut}), "");
}

TEST_F(FormulaHandBack, TheGalleryPairIsAcceptedAndPlacesEveryCharacterInsideThePicture) {
    auto dir = handback_dir();
    formula_canvas canvas;
    int index = 0;
    for (auto& g : formula_gallery()) {
        SCOPED_TRACE(g.name);
        auto emf = dir / "frm001.emf", txt = dir / "frm001.txt";
        std::string msg;
        ASSERT_EQ(WriteHandBackFiles(*g.doc, canvas.dc.get(), emf, txt, msg), 0) << msg;
        EXPECT_EQ(run_tool("/usr/bin/emf2svg-conv", {"-i", emf.string(), "-o", (dir / "f.svg").string()}, dir).status,
                  0);
        emf_file file;
        ASSERT_EQ(emf_read_file(emf, file, msg), 0) << msg;
        int32_t width = 0, height = 0;
        ASSERT_TRUE(emf_picture_pixels(file.header, width, height));
        // The characters of the picture's text records, in record order.
        std::vector<char16_t> drawn;
        // Takes the first character of each text record because a Char line names just that one.
        // This list is later compared whole with the placed characters, so a missing, extra or
        // reordered line fails.
        for (size_t i = 0; i < file.records.size(); ++i) {
            emr_text t;
            if (file.records[i].type == EMR_EXTTEXTOUTW && emf_decode_text(file.record(i), t))
                drawn.push_back(t.text.at(0));
        }
        std::vector<std::string> lines = lines_of(slurp(txt));
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0], "Fndf 0 004B0065006C0064006100200052006F006D0061006E");
        // This reads the rectangle the formula already has and lays nothing out, so it belongs
        // after the hand-back call. The Rect line is in 0.01 mm, whereas the Char boxes are in
        // picture pixels.
        gdi_rect frame = formula_picture_frame(*g.doc);
        EXPECT_EQ(lines[1], "Rect " + std::to_string(frame.width()) + "," + std::to_string(frame.height()));
        std::vector<char16_t> placed;
        for (size_t i = 2; i < lines.size(); ++i) {
            const std::string& l = lines[i];
            if (l.rfind("Fndf ", 0) == 0 || l.rfind("Fnrf ", 0) == 0) continue;
            // After the two opening lines and the skipped font lines, a line of any other kind
            // stops the test here.
            ASSERT_EQ(l.rfind("Char ", 0), 0u) << l;
            unsigned code;
            int left, top, right, bottom;
            ASSERT_EQ(std::sscanf(l.c_str(), "Char %4X %d,%d,%d,%d", &code, &left, &top, &right, &bottom), 5) << l;
            placed.push_back(char16_t(code));
            // A box is the character's cell, which may stand out of a tight
            // frame (a bracket piece's cell is taller than its stroke); its
            // middle lies inside the picture.
            EXPECT_TRUE(left <= right && top <= bottom && 0 <= (left + right) / 2 && (left + right) / 2 <= width &&
                        0 <= (top + bottom) / 2 && (top + bottom) / 2 <= height)
                << l << " in " << width << "x" << height;
        }
        EXPECT_EQ(placed, drawn);
        // Saved and opened again, the part hands back the same placement.
        auto part = dir / ("gallery" + std::to_string(index++) + ".zqe");
        ASSERT_EQ(zqe_save(*g.doc, part, msg), 0) << msg;
        formula_document back;
        ASSERT_EQ(zqe_open(back, part, msg), 0) << msg;
        // The reopened formula is measured on the same canvas, so a difference in the text points
        // to the saved part and not to the device's fonts.
        ASSERT_EQ(WriteHandBackFiles(back, canvas.dc.get(), dir / "back.emf", dir / "back.txt", msg), 0) << msg;
        EXPECT_EQ(slurp(dir / "back.txt"), slurp(txt));
    }
}

// Both cases answer 0, as having no picture to write is not a failure. Without a formula the text
// is the first line alone; with a formula but no device the Rect line follows it, making two.
TEST_F(FormulaHandBack, WithoutAFormulaOrADeviceOnlyTheFirstLinesAreWritten) {
    auto dir = handback_dir();
    formula_canvas canvas;
    formula_document empty;
    // A new document already holds a formula, so its children are destroyed to get one without.
    empty.root.DestroyChildren();
    std::string msg;
    ASSERT_EQ(WriteHandBackFiles(empty, canvas.dc.get(), dir / "a.emf", dir / "a.txt", msg), 0) << msg;
    EXPECT_EQ(slurp(dir / "a.txt"), placement_first_line());
    EXPECT_FALSE(std::filesystem::exists(dir / "a.emf"));
    formula_document doc;
    ASSERT_EQ(WriteHandBackFiles(doc, nullptr, dir / "b.emf", dir / "b.txt", msg), 0) << msg;
    EXPECT_EQ(lines_of(slurp(dir / "b.txt")).size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(dir / "b.emf"));
}

TEST_F(FormulaHandBack, AFileThatCannotBeMadeLeavesBothOldFilesAndAnswersMinusOne) {
    auto dir = handback_dir();
    formula_canvas canvas;
    formula_document doc;
    std::string msg;
    // The placement file's folder is missing: the picture is not replaced.
    std::ofstream(dir / "old.emf") << "old picture";
    // The old picture was written through a temporary stream, which closes at the end of its
    // statement, so its content is on disk before this call.
    EXPECT_EQ(WriteHandBackFiles(doc, canvas.dc.get(), dir / "old.emf", dir / "missing" / "x.txt", msg), -1);
    EXPECT_FALSE(msg.empty());
    EXPECT_EQ(slurp(dir / "old.emf"), "old picture");
    // The picture's folder is missing: the placement file stays.
    std::ofstream(dir / "old.txt") << "old placement";
    // Cleared so that the message of the first failure cannot satisfy the check on the second.
    msg.clear();
    EXPECT_EQ(WriteHandBackFiles(doc, canvas.dc.get(), dir / "gone" / "x.emf", dir / "old.txt", msg), -1);
    EXPECT_FALSE(msg.empty());
    EXPECT_EQ(slurp(dir / "old.txt"), "old placement");
    // No temporary file is left behind.
    int files = 0;
    // Counts regular files directly in the folder: old.emf and old.txt make 2, and a leftover
    // temporary file would make it 3.
    for (auto& e : std::filesystem::directory_iterator(dir))
        files += e.is_regular_file();
    EXPECT_EQ(files, 2);
}

TEST_F(FormulaHandBack, TheRectLineIsTheFirstObjectsSize) {
    auto dir = handback_dir();
    formula_canvas canvas;
    formula_document doc;
    doc.root.Add(ZmNumericString::New());
    // Moved far from the first object, so that a rectangle around both would be much larger than
    // the first one's and the comparison would fail.
    doc.root.Children().back()->Move(5000, 5000);
    std::string text, msg;
    std::vector<uint8_t> picture;
    doc.Formula()->Layout(canvas.dc.get());
    // WritePicture answers 1 on success, unlike WriteHandBackFiles, which answers 0. The text it
    // gives here is the Rect line alone, without the font line that opens a placement file.
    ASSERT_EQ(WritePicture(doc, canvas.dc.get(), 1.0, text, picture, msg), 1) << msg;
    gdi_rect first = doc.root.Children().front()->BoundingRect();
    EXPECT_EQ(text, "Rect " + std::to_string(first.width()) + "," + std::to_string(first.height()) + "\r\n");
}
