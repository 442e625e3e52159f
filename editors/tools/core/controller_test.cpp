// The tool table makes each tool once on first use, the switch tells the
// receivers around deactivation and activation, and a command bound to a
// tool switches to it while the bound tool is available.
#include "editors/tools/core/tools_core_test_support.h"
#include "editors/tools/core/tool_table.h"

TEST_F(ToolsTest, TheTableMakesEachToolOnceAndClearsInCodeOrder) {
    Register(25, "line");
    Register(45, "circle");
    ZcControllerTable* table = manager().GetControllerTable();
    ZcController* line = table->GetController(25);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(table->GetController(25), line);
    table->GetController(45);
    // Codes 2 to 6 and those outside the table make nothing and store nothing.
    for (int code : {2, 6, 0, 109, 200}) {
        EXPECT_EQ(table->GetController(code), nullptr) << code;
        EXPECT_FALSE(table->Holds(code));
    }
    // A code of the table whose tool has not come makes nothing either.
    EXPECT_EQ(table->GetController(60), nullptr);
    EXPECT_EQ(log.text, "init:line init:circle ");
    log.text.clear();
    table->Clear();
    EXPECT_EQ(log.text, "fini:line delete:line fini:circle delete:circle ");
    EXPECT_FALSE(table->Holds(25));
}

TEST_F(ToolsTest, TheSwitchTellsTheReceiversAroundEveryActivation) {
    Register(1, "n");
    Register(25, "line");
    change_log receiver(log);
    manager().AddReceiver(&receiver);
    manager().Initialize();
    EXPECT_EQ(log.text, "init:n leaving:none init:line on:n changed:tool ");
    EXPECT_EQ(manager().GetIncomingController(), nullptr);
    log.text.clear();
    ZcController* line = manager().GetControllerTable()->GetController(25);
    manager().SetController(line);
    EXPECT_EQ(log.text, "leaving:tool off:n on:line changed:tool ");
    EXPECT_EQ(manager().GetIncomingController(), line);
    log.text.clear();
    // The same tool again: deactivated and activated with both notices.
    manager().SetController(line);
    EXPECT_EQ(log.text, "leaving:tool off:line on:line changed:tool ");
    log.text.clear();
    manager().Finalize();
    EXPECT_EQ(log.text, "leaving:tool off:line changed:none fini:n delete:n fini:line delete:line ");
    EXPECT_EQ(manager().GetCurrentController(), nullptr);
    EXPECT_EQ(manager().OnCommand(32775), 0);
    manager().RemoveReceiver(&receiver);
}

TEST_F(ToolsTest, ABoundCommandSwitchesWhileItsToolIsAvailable) {
    Register(1, "n");
    Register(25, "line");
    manager().Initialize();
    ASSERT_NE(Made(25), nullptr);  // the activation made every bound tool
    struct row {
        uint32_t id;
        int available;
        int handled;
        int enabled;
    };
    const row rows[] = {
        {32775, 1, 1, 1},  // the line tool's command
        {32775, 0, 0, -1},  // its tool not available: unhandled, greyed by the frame
        {32773, 1, 0, -1},  // the circle tool has not come: nothing bound
        {32853, 1, 0, -1},  // a neutral-only command is not bound by the general activation
    };
    for (const row& r : rows) {
        manager().SetNeutral();
        Made(25)->available = r.available;
        ZcCmdUI ui;
        EXPECT_EQ(manager().OnUpdateCmdUI(r.id, &ui), r.handled) << r.id;
        EXPECT_EQ(ui.enabled, r.enabled) << r.id;
        if (r.id == 32775) EXPECT_EQ(ui.check, 0);
        EXPECT_EQ(manager().OnCommand(r.id), r.handled) << r.id;
        EXPECT_EQ(manager().GetCurrentController() == Made(25), r.handled == 1) << r.id;
    }
}

TEST_F(ToolsTest, TheToolTableHoldsEveryCodeOnce) {
    const auto& rows = zc_tool_rows();
    ASSERT_EQ(rows.size(), 103u);
    EXPECT_EQ(rows.front().code, 1);
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].code, int(i) + 6);
    EXPECT_EQ(zc_tool_of_command(32775), 25);
    EXPECT_EQ(zc_tool_of_command(32826), 85);
    EXPECT_EQ(zc_tool_of_command(0), 0);
    EXPECT_STREQ(zc_tool_row_of(30)->tool, "ZcDrawSplineCurveController");
    EXPECT_EQ(zc_tool_row_of(30)->variant, 0);
    EXPECT_TRUE(zc_tool_row_of(83)->neutral_only);
    EXPECT_EQ(zc_tool_row_of(4), nullptr);
    // The two plain tools of the table are there from the start.
    EXPECT_NE(manager().GetControllerTable()->GetController(103), nullptr);
    EXPECT_NE(manager().GetControllerTable()->GetController(108), nullptr);
}

TEST_F(ToolsTest, ADoubleClickOpensTheToolOfTheFiguresType) {
    for (auto [code, name] : {std::pair{85, "formula"}, {89, "text"}, {84, "object"}, {94, "add"}, {96, "list"}})
        Register(code, name);
    struct row {
        int type;
        bool with_graph;
        int code;
    };
    for (const row& r : {row{26, false, 85}, row{25, false, 89}, row{27, false, 84}, row{28, false, 94},
                         row{28, true, 96}, row{5, false, 0}}) {
        manager().SetController(nullptr);
        ZmGroup axis;
        if (r.with_graph) {
            struct function_group : ZmGroup {
                function_group() { type_id_ = 31; }
            };
            axis.Add(new function_group);
        }
        manager().OpenFigure(r.type, &axis, {0, 0});
        EXPECT_EQ(manager().GetCurrentController(), r.code ? Made(r.code) : nullptr) << r.type;
        axis.DestroyChildren();
    }
}

TEST_F(ToolsTest, TheControlBindsItsFormulaAndObjectTools) {
    Fresh(zc_variant::control);
    Register(1, "n");
    Register(70, "object");
    Register(71, "formula");
    manager().Initialize();
    EXPECT_EQ(manager().OnCommand(32826), 1);
    EXPECT_EQ(manager().GetCurrentController(), Made(71));
    EXPECT_EQ(manager().OnCommand(32849), 1);
    EXPECT_EQ(manager().GetCurrentController(), Made(70));
    // The figure editor's tool commands mean nothing here.
    EXPECT_EQ(manager().OnCommand(32775), 0);
    // The plain tools of the figure editor's table are not the control's.
    EXPECT_EQ(manager().GetControllerTable()->GetController(103), nullptr);
}
