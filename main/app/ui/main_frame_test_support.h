// The program started as a fresh user starts it, for the main window's
// QTest tests (offscreen): the school level answered, the offered
// installations recorded.
#pragma once

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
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

// Runs a command of the main window whose modal dialog the handler sees
// (the dialog itself, found while it shows); the handler may close it, and
// whatever it leaves open is cancelled.
template <class Dialog>
void with_modal_dialog(CMainFrame& frame, int command, const std::function<void(Dialog&)>& handle) {
    Dialog* handled = nullptr;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!d || d == handled) return;
        handled = d;
        handle(*d);
        if (d->isVisible()) d->reject();
    });
    poll.start();
    frame.commands().execute(command);
    EXPECT_NE(handled, nullptr) << "no dialog for command " << command;
}
