// What the figure editor's main-frame tests share: the process as a new run
// of the program finds it (the Qt application, the figure fonts, no
// managers left by the test before), a scratch folder of the test's own
// that holds Plexa.ini and stands as the program folder, the frame shown
// as the program shows it, and the same end for every test.
#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "editors/figure/figure_document.h"
#include "editors/figure/figure_test_support.h"
#include "editors/plexa/ui/figure_property_page.h"
#include "editors/plexa/ui/graph_page_registry.h"
#include "editors/plexa/ui/main_frame.h"
#include "editors/plexa/ui/plexa_app.h"
#include "editors/plexa/ui/statistics_pages.h"
#include "editors/plexa/ui/tool_page_registry.h"
#include "editors/tools/core/controller_manager.h"
#include "main/app/ui/common/widgets_test_support.h"
#include "platform/files/files_test_support.h"

class plexa_frame_test : public ::testing::Test {
  protected:
    // The process put back and the test's folder, named by prefix and the
    // running test's name.
    void StartProcess(const std::string& prefix) {
        widgets_test_app();
        figure_register_fonts();
        ZpSingleton<ZcControllerManager>::Destroy();
        ZpSingleton<ZvViewManager>::Destroy();
        ZpSingleton<ZmModelManager>::Destroy();
        dir = std::make_unique<scratch_folder>(prefix +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        app.SetProfile(dir->root / "Plexa.ini");
        app.SetProgramFolder(dir->root);
    }
    // A new empty figure, as the window run makes one without a document
    // named.
    void NewDocument() {
        doc = std::make_unique<ZmDocument>();
        doc->OnNewDocument();
    }
    // The main frame over the document, shown and exposed; the active
    // window when asked (the tests that type or close message boxes).
    void OpenFrame(bool active = false) {
        frame = std::make_unique<CMainFrame>();
        frame->show();
        if (active) frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        if (active) ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    }
    void TearDown() override {
        frame.reset();
        doc.reset();
        app.StopManagers();
    }

    CKorrinApp app;
    std::unique_ptr<scratch_folder> dir;
    std::unique_ptr<ZmDocument> doc;
    std::unique_ptr<CMainFrame> frame;
};

// A frame suite that runs the window run's page registration: it registers
// once for the process (a second registration adds nothing), so all of the
// pages, the graph and statistics pages too, in the run's order, are
// registered before the list is kept, and the suites after it find the list
// as it was and with the pages a registration of theirs would give.
class plexa_pages_kept_test : public plexa_frame_test {
  protected:
    static void SetUpTestSuite() {
        RegisterGraphPages();
        RegisterStatisticsPages();
        zv_register_plexa_property_pages();
        zv_register_tool_pages();
        kept_pages() = FigurePropertyPages();
    }
    static void TearDownTestSuite() { FigurePropertyPages() = kept_pages(); }
    static std::vector<zv_figure_page_entry>& kept_pages() {
        static std::vector<zv_figure_page_entry> pages;
        return pages;
    }
};
