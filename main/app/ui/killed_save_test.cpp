// Saves killed before their rename, then the program started again by the
// same teacher (offscreen): a 名前を付けて保存 to a new name is there under
// its name and offered in the recent files, a 上書き保存 cut short puts its
// later save in place, and a write cut short goes; the clean-up deletes no
// only copy.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "main/app/app_folders.h"
#include "main/app/command_ids.h"
#include "main/app/ui/common/timed_message_boxes.h"
#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/file_commands.h"
#include "main/app/ui/issued_window_test_support.h"
#include "main/app/ui/worksheet_round_trip_test_support.h"
#include "main/document/package_leftovers.h"
#include "platform/files/file_io.h"

namespace fs = std::filesystem;

namespace {

// The id of a process that ran and is gone: the program the kill ended.
int killed_process() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return int(child);
}

std::string killed_save_bytes(const fs::path& file) {
    std::string bytes, msg;
    read_file_nofollow(file, bytes, msg);
    return bytes;
}

}  // namespace

TEST(KilledSave, TheSaveIsThereAfterTheNextStartAndNoOnlyCopyGoes) {
    scratch_folder out{"killed_save"};
    std::unique_ptr<started> s;
    start_program(s);
    std::string save_to;
    FileDialogHooks().save_file = [&](const std::string&, const std::string&) { return save_to; };
    CMainFrame& frame = s->frame();
    const std::string why = issue_sample_problems(frame, s->user.data_root(), out.root, 2);
    ASSERT_TRUE(why.empty()) << why;
    const fs::path first = out.root / "sheet1.vnus", second = out.root / "sheet2.vnus";
    save_to = first.string();
    ASSERT_EQ(frame.files().SaveWorksheetAs(), 1);
    const std::string first_save = killed_save_bytes(first);
    // A later state of the worksheet, written whole.
    const fs::path later = out.root / "later.vnus";
    frame.view()->document_style().order = ALTERNATE;
    frame.view()->RebuildPrint("", "", 2, frame.view()->document_style());
    save_to = later.string();
    ASSERT_EQ(frame.files().SaveWorksheetAs(), 1);
    const std::string later_save = killed_save_bytes(later);
    ASSERT_NE(later_save, first_save);
    s->app.ExitInstance();
    FileDialogHooks() = {};

    // What kills left, as a program killed after writing its package and
    // before renaming it leaves it: 名前を付けて保存 to "sheet2.vnus" (its
    // note names the new name), 上書き保存 of "sheet1.vnus" with the later
    // state, and a write cut short of "sheet2.vnus".
    const fs::path data = data_folder(s->user.data_root());
    const int save_as = killed_process(), save = killed_process(), cut = killed_process();
    const fs::path new_name = second.string() + ".tmp" + std::to_string(save_as) + "-7";
    const fs::path over = first.string() + ".tmp" + std::to_string(save) + "-8";
    const fs::path short_write = second.string() + ".tmp" + std::to_string(cut) + "-9";
    std::ofstream(new_name, std::ios::binary) << first_save;
    std::ofstream(over, std::ios::binary) << later_save;
    fs::last_write_time(over, fs::last_write_time(first) + std::chrono::seconds(5));
    std::ofstream(short_write, std::ios::binary) << first_save.substr(0, first_save.size() / 2);
    const fs::path note_a = data / ("SaveNote" + std::to_string(save_as) + ".txt");
    const fs::path note_b = data / ("SaveNote" + std::to_string(save) + ".txt");
    std::ofstream(note_a) << second.string();
    std::ofstream(note_b) << first.string();

    // The teacher starts the program again.
    timed_message_boxes boxes;
    CmarloApp again{{}};
    again.session.program_folder = kProgramFolder;
    ASSERT_EQ(again.InitInstance(), 1);
    EXPECT_TRUE(killed_save_bytes(second) == first_save) << "sheet2.vnus does not hold the save 名前を付けて保存 wrote";
    EXPECT_TRUE(killed_save_bytes(first) == later_save) << "sheet1.vnus does not hold the later save";
    for (const fs::path& f : {new_name, over, short_write}) EXPECT_FALSE(fs::exists(f)) << f;
    EXPECT_FALSE(fs::exists(note_a));
    EXPECT_FALSE(fs::exists(note_b));
    // The new name is offered in the recent files and opens.
    QMenu* recent = again.frame()->recent_files_menu();
    ASSERT_NE(recent, nullptr);
    QAction* entry = nullptr;
    for (QAction* a : recent->actions())
        if (a->text().contains("sheet2.vnus")) entry = a;
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    // The recent-files menu opens its worksheet once the menu has closed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !again.frame()->worksheet_path.empty(); }, 5000));
    EXPECT_TRUE(boxes.messages.empty()) << boxes.messages.front().text;
    EXPECT_EQ(again.frame()->worksheet_path, second.string());
    ASSERT_TRUE(again.frame()->view()->document_text());
    EXPECT_NE(again.frame()->view()->document_text()->find("mondai-id=\"01000011\""), std::string::npos);
    again.ExitInstance();
}
