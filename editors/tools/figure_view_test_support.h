// For the tests of the figure editor's formula and graph tools: the figure
// editor's managers with its tools, a document, and its drawing view
// offscreen showing the object database, with the view's services
// installed; the settings file in a folder of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "editors/figure/figure_document.h"
#include "editors/figure/figure_numeric_string.h"
#include "editors/figure/graphs/graphs_build_test_support.h"
#include "editors/figure/graphs/function_graph_host.h"
#include "editors/figureui/ui/view.h"
#include "editors/figureui/ui/view_services.h"
#include "editors/formula/formula_test_support.h"
#include "editors/formula/input/edit_window_test_support.h"
#include "editors/plexa/plexa_drawing.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/editor_messages.h"
#include "editors/tools/figure_tools.h"
#include "editors/tools/formula_edit_tools.h"
#include "main/app/ui/common/widgets_test_support.h"
#include "platform/files/files_test_support.h"

// One QApplication for the whole test program, made before its first test:
// the program's other fixtures, which would make a QGuiApplication of their
// own, find it and use it.
class figure_view_app_environment : public ::testing::Environment {
  public:
    void SetUp() override {
        // QApplication takes argc by reference and goes on using argv, so all of this is static
        // and outlives the call.
        static int argc = 1;
        static char name[] = "figure-view-test";
        static char* argv[] = {name, nullptr};
        // An application that already exists is left alone. app then stays null, and TearDown
        // deletes only what this SetUp made.
        if (QApplication::instance()) return;
        fc_list_font_files();
        formula_register_fonts();
        app = new QApplication(argc, argv);
    }
    void TearDown() override {
        if (!app) return;
        // The default engine is emptied while the application still exists, because Qt's font
        // objects need a living application.
        gdi_qt_default_font_engine().clear();
        delete app;
        app = nullptr;
    }
    QApplication* app = nullptr;
};
// The inline variable is one object however many test sources include this header, so the
// environment is added once, during static initialization and before the tests run. googletest
// takes ownership of it.
inline ::testing::Environment* const figure_view_app =
    ::testing::AddGlobalTestEnvironment(new figure_view_app_environment);

class FigureViewTools : public ::testing::Test {
  protected:
    void SetUp() override {
        widgets_test_app();
        formula_register_fonts();
        // Managers left by an earlier test go first. The variants are then set before the
        // GetInstance calls below, which make the new ones.
        ZpSingleton<ZcControllerManager>::Destroy();
        ZpSingleton<ZvViewManager>::Destroy();
        ZpSingleton<ZmModelManager>::Destroy();
        ZcControllerManager::next_variant = zc_variant::figure_editor;
        ZvViewManager::next_variant = zv_variant::figure_editor;
        SetCurrentSchoolType(3);
        SetSideSpace(0);
        SetLinesMargin(0);
        graphs_reset_defaults();
        zm_set_graph_host(&host);
        // zc_figure_edit_variant copies this path when a tool is made, so it is set before the
        // tools are registered and initialized.
        zc_set_formula_tools_profile(dir.root / "Plexa.ini");
        figure_register_all();
        ZmModelManager::GetInstance()->RegisterFactory();
        doc = std::make_unique<ZmDocument>();
        doc->OnNewDocument();
        view = std::make_unique<ZvView>(*ZvViewManager::GetInstance(), &drawing);
        drawing.SetListener(view.get());
        view->SetFontEngine(&fonts);
        ZvViewManager::GetInstance()->SetModel(&drawing);
        ZvViewManager::GetInstance()->SetActiveView(view.get());
        services = std::make_unique<zv_view_services>(*view);
        services->Install();
        view->resize(800, 600);
        view->show();
        // A fatal failure here leaves SetUp before the tools are registered. googletest then skips
        // the test body but still runs TearDown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->OnInitialUpdate();
        zc_register_figure_tools(*tools().GetControllerTable());
        tools().Initialize();
        view->SetFocus();
        QApplication::processEvents();
    }
    // Users go before what they use: the tools are finalized while view and document still stand,
    // the services go before the view they refer to, and the view goes before its manager. The
    // graph host is a member of the fixture, so the global pointer to it is cleared here.
    void TearDown() override {
        tools().Finalize();
        ZpSingleton<ZcControllerManager>::Destroy();
        services.reset();
        view.reset();
        doc.reset();
        ZpSingleton<ZvViewManager>::Destroy();
        ZmModelManager::GetInstance()->DeleteAllObjects();
        ZpSingleton<ZmModelManager>::Destroy();
        zm_set_graph_host(nullptr);
        zc_set_formula_tools_profile({});
        graphs_reset_defaults();
    }
    static ZcControllerManager& tools() { return *ZcControllerManager::GetInstance(); }
    static ZvViewManager& views() { return *ZvViewManager::GetInstance(); }
    static ZmObjectDatabase& db() { return *ZmModelManager::GetObjectDatabase(); }
    static ZcController* tool(int code) { return tools().GetControllerTable()->GetController(code); }
    static ZcController* current() { return tools().GetCurrentController(); }

    // A formula figure on the drawing at a place, selected and under edit
    // by the formula tool.
    ZmNumericString* EditNewFormula(gdi_point at = {3000, 3000}) {
        ZmNumericString* s = ZmNumericString::New();
        s->SetPosition(at);
        s->UpdateLayout();
        // Added with 0, so that making the figure leaves no document undo step: the undo test
        // expects db().CanUndo() to be 0 at its end.
        db().AddObject(s, 0);
        s->Update();
        tools().GetSelection()->SelectOnly(s);
        tools().SetController(tool(kZcEditFormulaTool));
        return s;
    }
    // Null when the current tool is of another kind, for example after SetNeutral.
    ZcEditNumericStringController* editor() const {
        return dynamic_cast<ZcEditNumericStringController*>(current());
    }
    // Sends one event per byte straight to the view manager, past the Qt window that key() goes
    // through. The cast keeps bytes above 127 from turning negative; control characters such as
    // '\r' travel the same way.
    void type(const std::string& bytes, uint32_t flags = 0) {
        for (char c : bytes)
            views().FireChar(uint8_t(c), 1, flags, nullptr);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(view.get(), k, m); }
    void code(int input_code) { views().FireInputCode(input_code); }
    static std::string text_of(ZmNumericString* s) { return edit_part_text(s->TopBox()); }

    // current_test_info() is null outside a running test, and the name then ends in "bench".
    // Within a test the test's name keeps the folders apart.
    static std::string folder_name() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return std::string("figure_view_tools_") + (info ? info->name() : "bench");
    }
    // Members are initialized in declaration order: dir comes before the two variables built from
    // dir.root, and further down resolver comes before the font engine that is given its address.
    scratch_folder dir{folder_name()};
    scoped_env data{"XDG_DATA_HOME", (dir.root / "share").string()}, vndb{"VNdb", std::nullopt},
        config{"XDG_CONFIG_HOME", (dir.root / "config").string()};
    zm_headless_graph_host host;
    formula_face_resolver resolver;
    gdi_qt_font_engine fonts{&resolver};
    std::unique_ptr<ZmDocument> doc;
    CKorrinDrawing drawing;
    std::unique_ptr<ZvView> view;
    std::unique_ptr<zv_view_services> services;
    zv_recording_answerer messages;
};
