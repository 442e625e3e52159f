// A worksheet package the program refuses to open (offscreen, the program's
// own message boxes closed by a timer): both copies of its document are
// damaged, the teacher is told so, and the window is the one before the
// opening: its title, its view, its work mode, its bars and the commands it
// offers.
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include "main/app/command_ids.h"
#include "main/app/ui/common/timed_message_boxes.h"
#include "main/app/ui/worksheet_round_trip_test_support.h"
#include "main/format/ui/tool_bar_edit.h"
#include "main/text/messages.h"

namespace fs = std::filesystem;

namespace {

// What the teacher sees of the window.
std::string refused_window(CMainFrame& frame) {
    frame.update_command_states();
    DummyView& view = *frame.view();
    std::string seen = "title " + frame.windowTitle().toStdString() + "\nmode " + std::to_string(view.work_mode) +
                       " display " + std::to_string(view.display_state()) + " editing " +
                       std::to_string(view.m_bEditEnabled) + "\nworksheet " +
                       (view.document_text() ? std::to_string(view.document_text()->size()) : std::string("none")) +
                       "\n";
    if (CToolBarEdit* bar = frame.character_bar())
        for (QComboBox* box : bar->findChildren<QComboBox*>()) seen += "bar " + box->currentText().toStdString() + "\n";
    seen += "enabled";
    for (const int id : frame.commands().ids())
        if (frame.commands().query(id).enabled) seen += " " + std::to_string(id);
    return seen;
}

}  // namespace

TEST(RefusedOpening, BothDocumentCopiesDamagedLeavesTheWindowAsItWas) {
    scratch_folder out{"refused_opening"};
    program p(out);
    ASSERT_NO_FATAL_FAILURE(p.start());
    const std::string why = issue_sample_problems(p.frame(), p.s->user.data_root(), out.root, 2);
    ASSERT_TRUE(why.empty()) << why;
    const fs::path package = out.root / "damaged.vnus";
    ASSERT_EQ(p.save_as(package), 1);
    p.stop();
    // Both copies of the document hold a text that is no worksheet.
    std::map<std::string, std::string> entries = package_entries(package);
    for (const char* copy : {"vnxml/vnxmlmaster.vnus", "vnxml/vnxml.vnus"})
        entries[copy] = scrambled("<?xml version=\"1.0\"?><fctext><frame type=\"mondai\"><p>壊れ");
    ASSERT_NO_FATAL_FAILURE(write_entries(package, entries));

    ASSERT_NO_FATAL_FAILURE(p.start());
    ASSERT_NO_FATAL_FAILURE(p.install_sample_book());
    p.view().repaint();
    QApplication::processEvents();
    const std::string before = refused_window(p.frame());
    const QImage shown = p.view().grab().toImage();
    timed_message_boxes boxes;
    EXPECT_FALSE(p.files().OpenWorksheet(package));
    p.view().repaint();
    QApplication::processEvents();
    EXPECT_EQ(boxes.numbers(), (std::vector<int>{115, 249}));
    EXPECT_EQ(refused_window(p.frame()), before);
    // The view shows what it showed, not a grey page.
    EXPECT_TRUE(p.view().grab().toImage() == shown);
    EXPECT_FALSE(p.files().holds_worksheet());
    EXPECT_TRUE(p.frame().session().settings.history.empty() ||
                p.frame().session().settings.history[0].path != package.string());
}
