// The control's document: new parts with their formula at (10, 10), the
// modified flag from the model's notices, opens that refuse a file keeping
// the teacher's formula, the import, the automation calls and the drawing
// for an object copy.
#include <gtest/gtest.h>

#include <fstream>

#include "editors/control/formula_control_document.h"
#include "editors/figure/figure_database.h"
#include "editors/formula/formula_test_support.h"
#include "platform/storage/storage.h"

namespace {

// The directory is emptied on each call, so a test that needs several files calls this once and
// keeps the result; a second call would delete what the first part of the test saved.
std::filesystem::path temp_dir() {
    auto dir = std::filesystem::path(VARNO_BINARY_DIR) / "test_tmp" /
               ("control_doc_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

std::string codes(const ZmControlDocument& d) {
    std::string s;
    if (!d.Formula()) return "<none>";
    for (const CEPart* p = d.Formula()->TopBox()->FirstChild(); p; p = p->GetNext())
        if (auto* c = dynamic_cast<const CECharacter*>(p)) s += c->Code();
    return s;
}

// The members are constructed before SetUp runs, so the formula under test comes from the
// OnNewDocument and OnInitialUpdate pair, called once the shared settings are in place.
class ControlDocument : public ::testing::Test {
  protected:
    void SetUp() override {
        formula_test_app();
        // The size calls of earlier tests leave their base size behind.
        CECharacterAttributeManager::SetBaseFontSize(105);
        // These two are shared by the whole process as well, and reading a part or an earlier test
        // may have changed them.
        SetCurrentSchoolType(3);
        SetSideSpace(0);
        doc.OnNewDocument();
        doc.OnInitialUpdate();
    }
    // Successive calls append: "x1" and then "2" reads back as "x12". The layout afterwards keeps
    // the bounding rectangle current for tests that measure it.
    void type(const std::string& text) {
        formula_typist::type(static_cast<CNfContainer*>(doc.Formula()->TopBox()), text);
        doc.Formula()->Layout(canvas.dc.get());
    }
    formula_canvas canvas;
    ZmControlDocument doc;
};

}  // namespace

TEST_F(ControlDocument, ANewPartHoldsOneEmptyFormulaAtTenTenAndIsNotModified) {
    ASSERT_EQ(doc.Content().root.Children().size(), 1u);
    ASSERT_NE(doc.Formula(), nullptr);
    doc.Formula()->Layout(canvas.dc.get());
    EXPECT_EQ(codes(doc), "");
    EXPECT_EQ(doc.Formula()->BoundingRect().left, 10);
    EXPECT_FALSE(doc.IsModified());
    // A second initial update of a document with its formula adds none.
    doc.OnInitialUpdate();
    EXPECT_EQ(doc.Content().root.Children().size(), 1u);
}

TEST_F(ControlDocument, TheModifiedFlagFollowsTheModelsNotices) {
    // The first step goes through the database, so it also shows that the document receives the
    // model's notices; the addition and the removal call the handlers directly.
    ZmObjectDatabase* db = ZmModelManager::GetObjectDatabase();
    struct {
        const char* name;
        std::function<void()> act;
        bool modified;
    } steps[] = {
        {"a change", [&] { db->NotifyChanged(doc.Formula()); }, true},
        {"an addition", [&] { doc.OnObjectAdded(doc.Formula()); }, false},
        {"a removal", [&] { doc.OnObjectRemoved(doc.Formula()); }, true},
        {"a save", [&] {
             std::string msg;
             // A failed ASSERT leaves only this lambda; the loop below still checks the flag and
             // goes on.
             ASSERT_EQ(doc.DoSave(temp_dir() / "a.zqe", msg), 0) << msg;
         }, false},
        {"the size", [&] { doc.SetFontSize(12, canvas.dc.get()); }, true},
        {"a new document", [&] { doc.OnNewDocument(); doc.OnInitialUpdate(); }, false},
        {"the colour", [&] { doc.SetFontColor(0x0000FF); }, true},
    };
    // The steps share one document and depend on their order: each expects the opposite of the
    // flag the step before left, starting from not modified, so a step that does nothing fails.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        EXPECT_EQ(doc.IsModified(), s.modified);
    }
}

TEST_F(ControlDocument, ARefusedOrBrokenFileKeepsTheFormulaAndItsFlag) {
    auto dir = temp_dir();
    type("x1");
    std::string msg;
    ASSERT_EQ(doc.DoSave(dir / "good.zqe", msg), 0) << msg;
    // These bytes hold "x1" while the document goes on to "x12" with its flag set, so an open that
    // wrongly replaced the formula or cleared the flag would show.
    std::vector<uint8_t> good = zqe_contents(doc.Content());
    type("2");
    doc.SetModifiedFlag(true);
    std::vector<uint8_t> newer = good;
    // Byte 0 is the length of the tag string, so its characters are bytes 1 to 6 and byte 6 is the
    // last digit.
    newer[6] = '1';  // "ZQE400" becomes "ZQE401"
    // Half the archive still holds the whole header, so the failure comes while the objects are
    // read, after the shared attributes were deleted.
    std::vector<uint8_t> cut(good.begin(), good.begin() + long(good.size() / 2));
    // The contents are good here, so only the extension can be the cause of the refusal.
    ASSERT_EQ(stg_write_stream(dir / "frm001.txt", "Contents", good, msg), 0);
    ASSERT_EQ(stg_write_stream(dir / "newer.zqe", "Contents", newer, msg), 0);
    ASSERT_EQ(stg_write_stream(dir / "cut.zqe", "Contents", cut, msg), 0);
    struct {
        const char* name;
        const char* msg;
    } cases[] = {
        {"frm001.txt", kZqeMsgWrongFormat},
        {"newer.zqe", kZqeMsgNewer},
        {"cut.zqe", kZqeMsgBroken},
        {"missing.zqe", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A leftover text shows that the missing file really clears the message.
        msg = "x";
        EXPECT_FALSE(doc.OnOpenDocument(dir / c.name, msg));
        EXPECT_EQ(msg, c.msg);
        EXPECT_FALSE(doc.BodyLoaded());
        EXPECT_EQ(codes(doc), "x12");
        EXPECT_TRUE(doc.IsModified());
    }
    EXPECT_TRUE(doc.OnOpenDocument(dir / "good.zqe", msg)) << msg;
    EXPECT_EQ(codes(doc), "x1");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.PathName(), dir / "good.zqe");
}

TEST_F(ControlDocument, TheImportReplacesTheFormulaAndMarksThePartModified) {
    auto dir = temp_dir();
    type("y");
    std::string msg;
    ASSERT_EQ(doc.DoSave(dir / "other.zqe", msg), 0);
    // The temporary stream closes the file at the end of the statement. Read as an archive, the
    // first byte "n" announces a string of 110 characters, far more than the file holds, hence the
    // message for a broken file.
    std::ofstream(dir / "junk.zqe") << "not a part";
    type("z");
    // This second save makes frm001.zqe the document's path and leaves "yz" in memory against "y"
    // in other.zqe, so the checks below can tell which formula and path survived.
    ASSERT_EQ(doc.DoSave(dir / "frm001.zqe", msg), 0);
    zm_import_request asked;
    // Builds a chooser that gives a fixed answer and records the request it was handed; an empty
    // path stands for a cancelled dialog.
    auto chooser = [&](std::filesystem::path answer) {
        return [&asked, answer](const zm_import_request& r) {
            asked = r;
            return answer;
        };
    };
    EXPECT_EQ(doc.OnImport(chooser({}), msg), 0);
    EXPECT_EQ(asked.title, "数式のインポート");
    EXPECT_EQ(asked.filter, "*.zqe|*.zqe||");
    EXPECT_EQ(codes(doc), "yz");
    EXPECT_EQ(doc.OnImport(chooser(dir / "junk.zqe"), msg), 0);
    EXPECT_EQ(msg, kZqeMsgBroken);
    EXPECT_EQ(codes(doc), "yz");
    EXPECT_EQ(doc.PathName(), dir / "frm001.zqe");
    EXPECT_EQ(doc.OnImport(chooser(dir / "other.zqe"), msg), 1) << msg;
    EXPECT_EQ(codes(doc), "y");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.PathName().empty());
}

TEST_F(ControlDocument, AutomationCallsWithAndWithoutAFormula) {
    EXPECT_DOUBLE_EQ(doc.GetFontSize(), 10.5);
    doc.SetFontSize(12.56, canvas.dc.get());
    // The size is kept in whole tenths and cut, not rounded: 12.56 becomes 125 tenths and reads
    // back as 12.5.
    EXPECT_DOUBLE_EQ(doc.GetFontSize(), 12.5);
    doc.SetFontColor(0x00FF00);
    EXPECT_EQ(doc.GetFontColor(), 0x00FF00u);
    EXPECT_EQ(doc.SetMathML("<m:math xmlns:m=\"http://www.w3.org/1998/Math/MathML\"><m:mi>a</m:mi><m:mi>b</m:mi></m:math>", 0x0000FF, 14.0, 3, 0,
                            canvas.dc.get()),
              0);
    EXPECT_EQ(codes(doc), "ab");
    EXPECT_DOUBLE_EQ(doc.GetFontSize(), 14.0);
    zm_mathml_answer answer;
    ASSERT_EQ(doc.GetMathML(answer), 0);
    EXPECT_NE(answer.text.find("m:math"), std::string::npos);
    EXPECT_GT(answer.width, 0);
    // A text the reader refuses leaves the formula.
    EXPECT_EQ(doc.SetMathML("<m:math><m:mi>", 0, 14.0, 3, 0, canvas.dc.get()), -1);
    EXPECT_EQ(codes(doc), "ab");
    bool closed = false;
    doc.close_hook = [&] { closed = true; };
    doc.Close();
    EXPECT_TRUE(closed);
    // Without a formula the getters read 0 and the calls fail.
    doc.DeleteContents();
    // Here 0 means that there is no formula, not a size or colour that was set.
    EXPECT_EQ(doc.GetFontSize(), 0.0);
    EXPECT_EQ(doc.GetFontColor(), 0u);
    doc.SetFontSize(20, canvas.dc.get());
    EXPECT_EQ(doc.SetMathML("<m:math/>", 0, 10.5, 3, 0, nullptr), -1);
    EXPECT_EQ(doc.GetMathML(answer), -1);
}

TEST_F(ControlDocument, TheObjectCopyDrawsTheFormulaWithItsSideMargins) {
    gdi_size size;
    type("x");
    gdi_rect r = doc.Formula()->BoundingRect();
    for (int side_space : {0, 3}) {
        SCOPED_TRACE(side_space);
        SetSideSpace(side_space);
        // A new canvas for each round, so ink found below comes from this drawing and not from the
        // round before.
        formula_canvas target;
        const int32_t margin = doc.Formula()->GetSideMargin(target.dc.get());
        ASSERT_TRUE(doc.OnDraw(*target.dc, size));
        // The width runs from the origin to the formula's right edge, so the space left of the
        // formula counts too; the side margin is added once for each side.
        EXPECT_EQ(size.cx, r.right + 100 + 2 * margin);
        EXPECT_EQ(size.cy, r.bottom);
        // Makes sure that the second round has a margin to test: it must be zero for side space 0
        // and not zero for 3.
        EXPECT_EQ(side_space == 0, margin == 0);
        EXPECT_NE(gdi_ink_box(target.bitmap), gdi_rect{});
    }
    doc.DeleteContents();
    formula_canvas target;
    EXPECT_FALSE(doc.OnDraw(*target.dc, size));
}
