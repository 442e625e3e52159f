// The control's tools around its document: after every read and write the
// formula is selected and its editing tool current (a refused file too),
// a new formula becomes the one edited, the neutral tool reopens the
// formula under a press, a read formula is laid out without being asked,
// and a new figure starts at the profile's size.
#include <gtest/gtest.h>

#include "editors/control/control_tools.h"
#include "editors/control/formula_control_document.h"
#include "editors/figureui/view_manager.h"
#include "editors/formula/formula_test_support.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/editor_messages.h"
#include "editors/tools/core/tool_table.h"
#include "platform/files/files_test_support.h"
#include "platform/storage/storage.h"

namespace {

// The formula's editing tool as its library will register it: it notes
// what it was given.
struct formula_tool : ZcGeneralController {
    int activations = 0;
    ZmObject* edited = nullptr;
    void Activate() override {
        ZcGeneralController::Activate();
        ++activations;
        edited = ZcControllerManager::GetInstance()->GetSelection()->GetFirst();
    }
};

class ControlTools : public ::testing::Test {
  protected:
    void SetUp() override {
        formula_test_app();
        SetCurrentSchoolType(3);
        ZpSingleton<ZcControllerManager>::Destroy();
        ZpSingleton<ZvViewManager>::Destroy();
        zc_install_control_tools();
        ZcControllerManager::GetInstance()->GetControllerTable()->RegisterTool(kZcControlEditNumericString, [this](int) {
            tool = new formula_tool;
            return tool;
        });
        doc = std::make_unique<ZmControlDocument>();
        ZcControllerManager::GetInstance()->Initialize();
    }
    void TearDown() override {
        doc.reset();
        ZpSingleton<ZcControllerManager>::Destroy();
        ZpSingleton<ZvViewManager>::Destroy();
        ZcControllerManager::next_variant = zc_variant::figure_editor;
        ZvViewManager::next_variant = zv_variant::figure_editor;
    }
    static ZcControllerManager& tools() { return *ZcControllerManager::GetInstance(); }
    scratch_folder dir{"control_tools_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
    std::unique_ptr<ZmControlDocument> doc;
    formula_tool* tool = nullptr;
};

}  // namespace

TEST_F(ControlTools, EveryReadAndWriteEndsWithTheFormulaBeingEdited) {
    doc->OnNewDocument();
    doc->OnInitialUpdate();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tools().GetCurrentController(), tool);
    EXPECT_EQ(tool->edited, doc->Formula());
    formula_typist::type(static_cast<CNfContainer*>(doc->Formula()->TopBox()), "x1");
    std::string msg;
    ASSERT_EQ(doc->DoSave(dir.root / "frm001.zqe", msg), 0) << msg;
    EXPECT_EQ(tools().GetCurrentController(), tool);
    // Opening clears the tools (the old tool goes) and selects the read formula.
    ASSERT_TRUE(doc->OnOpenDocument(dir.root / "frm001.zqe", msg)) << msg;
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tools().GetCurrentController(), tool);
    EXPECT_EQ(tool->edited, doc->Formula());
    EXPECT_EQ(tools().GetSelection()->GetFigures(), std::vector<ZmObject*>{doc->Formula()});
    // A read formula is laid out: it has its size without a layout call.
    EXPECT_GT(doc->Formula()->BoundingRect().width(), 0);
    EXPECT_FALSE(doc->IsModified());
    // A refused file keeps the formula, which is edited again.
    ASSERT_EQ(stg_write_stream(dir.root / "frm002.txt", "Contents", zqe_contents(doc->Content()), msg), 0);
    ZmNumericString* kept = doc->Formula();
    EXPECT_FALSE(doc->OnOpenDocument(dir.root / "frm002.txt", msg));
    EXPECT_EQ(doc->Formula(), kept);
    EXPECT_EQ(tools().GetCurrentController(), tool);
    EXPECT_EQ(tool->edited, kept);
}

TEST_F(ControlTools, TheNeutralToolReopensTheFormulaUnderAPress) {
    doc->OnNewDocument();
    doc->OnInitialUpdate();
    formula_canvas canvas;
    formula_typist::type(static_cast<CNfContainer*>(doc->Formula()->TopBox()), "ab");
    doc->Formula()->Layout(canvas.dc.get());
    tools().SetNeutral();
    tools().GetSelection()->Clear();
    ZcController* neutral = tools().GetCurrentController();
    ASSERT_NE(dynamic_cast<ZcControlNeutralController*>(neutral), nullptr);
    const gdi_rect b = doc->Formula()->BoundingRect();
    // A press beside the formula does nothing; on it the formula is edited.
    ZvViewManager::GetInstance()->FireLButtonDown(b.right + 2000, b.bottom + 2000, ZV_MK_LBUTTON, nullptr);
    EXPECT_EQ(tools().GetCurrentController(), neutral);
    const int before = tool->activations;
    ZvViewManager::GetInstance()->FireLButtonDown((b.left + b.right) / 2, (b.top + b.bottom) / 2, ZV_MK_LBUTTON,
                                                  nullptr);
    EXPECT_EQ(tools().GetCurrentController(), tool);
    EXPECT_EQ(tool->activations, before + 1);
    EXPECT_EQ(tool->edited, doc->Formula());
    // The formula command of the edit bar's menus reaches it from the neutral tool too.
    tools().SetNeutral();
    EXPECT_EQ(tools().OnCommand(32826), 1);
    EXPECT_EQ(tools().GetCurrentController(), tool);
}

TEST(ControlFigure, ANewFigureStartsAtTheProfilesSize) {
    formula_test_app();
    scratch_folder dir("control_profile_size");
    scoped_env data("XDG_DATA_HOME", (dir.root / "share").string()), vndb("VNdb", std::nullopt),
        config("XDG_CONFIG_HOME", (dir.root / "config").string());
    {
        ZmControlDocument doc;
        EXPECT_EQ(ZmNumericString().GetFontSize(false), 105);
    }
    dir.write("share/ケルダ/Zentrel/Zentrel.ini", "[Settings]\r\nFontSize=140\r\n");
    {
        ZmControlDocument doc;
        EXPECT_EQ(ZmNumericString().GetFontSize(false), 140);
        // The formula's initialisation takes its end mark's size.
        std::unique_ptr<ZmNumericString> f(ZmNumericString::New());
        EXPECT_EQ(f->GetFontSize(false), f->GetFontSize(true));
    }
    ZmNumericString::construct_font_size = 105;
}

TEST(ControlFigure, TheBlankFrameForwardersReachEveryFrame) {
    formula_test_app();
    formula_document doc;
    auto* top = static_cast<CNfContainer*>(doc.Formula()->TopBox());
    auto* frame = formula_typist::wrap<CNfBlankFrameContainer>(top);
    ASSERT_NE(frame, nullptr);
    doc.Formula()->SetBlankFrameContentShown(0);
    doc.Formula()->SetBlankFrameMargins(10, 20, 30, 40, 0, 1);
    EXPECT_EQ(frame->ContentShown(), 0);
    EXPECT_EQ(frame->TopMargin(), 10);
    EXPECT_EQ(frame->LeftMargin(), 40);
}

TEST(ControlObjectTool, WithNothingEmbeddedItSaysSoAndHandsOverToTheNeutralTool) {
    formula_test_app();
    ZpSingleton<ZcControllerManager>::Destroy();
    ZpSingleton<ZvViewManager>::Destroy();
    zc_install_control_tools();
    ZcControllerManager& tools = *ZcControllerManager::GetInstance();
    tools.Initialize();
    zv_recording_answerer answers;
    ASSERT_EQ(tools.OnCommand(32849), 1);
    EXPECT_NE(dynamic_cast<ZcControlNeutralController*>(tools.GetCurrentController()), nullptr);
    ASSERT_EQ(answers.texts().size(), 1u);
    EXPECT_EQ(answers.texts()[0],
              "ｵﾌﾞｼﾞｪｸﾄの作成に失敗しました。ｼｽﾃﾑ ﾚｼﾞｽﾄﾘにｵﾌﾞｼﾞｪｸﾄが登録されているか確認してください。");
    tools.Finalize();
    ZpSingleton<ZcControllerManager>::Destroy();
    ZpSingleton<ZvViewManager>::Destroy();
    ZcControllerManager::next_variant = zc_variant::figure_editor;
    ZvViewManager::next_variant = zv_variant::figure_editor;
}
