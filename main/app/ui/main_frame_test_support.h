// The program started as a fresh user starts it, for the main window's
// QTest tests (offscreen): the school level answered, the offered
// installations recorded.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "main/app/app_test_support.h"
#include "main/app/message_box.h"
#include "main/app/ui/common/widgets_test_support.h"
#include "main/app/ui/main_frame.h"
#include "main/app/ui/marlo_app.h"
#include "main/view/ui/dummy_view.h"

// The build's program folder.
inline const std::filesystem::path kProgramFolder = std::filesystem::path(VARNO_BINARY_DIR) / "bin";

// A started program of a fresh user, with the school level answered.
struct started {
    fresh_user user;
    recording_answerer rec;
    CmarloApp app{{}};
    std::vector<std::filesystem::path> offered;
    int levels = 0;
    explicit started(const std::filesystem::path& program = {}) {
        widgets_test_app();
        if (!program.empty()) app.session.program_folder = program;
        app.hooks.choose_school_level = [this] {
            ++levels;
            return std::string("高校");
        };
        app.hooks.offer_installation = [this](const std::vector<std::filesystem::path>& p) { offered = p; };
    }
    CMainFrame& frame() { return *app.frame(); }
    DummyView& view() { return *app.frame()->view(); }
};

