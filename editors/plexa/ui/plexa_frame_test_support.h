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

#include "editors/figure/figure_document.h"
#include "editors/figure/figure_test_support.h"
#include "editors/plexa/ui/main_frame.h"
#include "editors/plexa/ui/plexa_app.h"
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
