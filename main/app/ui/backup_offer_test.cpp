// The backup of a program that ended without its close (killed after a
// paste, its timer's backup written after the paste): the next start's 開く
// of the worksheet tells the teacher (M0444, in its box) and opens the
// backup when she says はい; with いいえ the worksheet opens and the backup,
// which holds work the worksheet does not, stays through her saves, the
// backup timer and the window's close. A backup another window holds is not
// offered.
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "main/app/command_ids.h"
#include "main/app/ui/worksheet_round_trip_test_support.h"
#include "main/compose/frame_types.h"
#include "platform/files/file_io.h"
#include "platform/files/file_lock.h"

namespace {

// The problem the sample worksheet's pasted block becomes.
constexpr int32_t kPastedProblem = 90000001;

bool holds_paste(const std::string& text) {
    return text.find("mondai-id=\"" + std::to_string(kPastedProblem) + "\"") != std::string::npos;
}

std::string bytes_of(const fs::path& file) {
    std::string bytes, msg;
    read_file_nofollow(file, bytes, msg);
    return bytes;
}

// The worksheet saved, a problem block pasted into it, the timer's backup
// written, and the program gone without its close handling, as a kill
// leaves them; the backup holds the paste.
void kill_after_paste(program& p, const fs::path& package) {
    p.start();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const std::string why = issue_sample_problems(p.frame(), p.s->user.data_root(), p.out.root, 2);
    ASSERT_TRUE(why.empty()) << why;
    ASSERT_EQ(p.save_as(package), 1);
    p.view().m_bEditEnabled = 1;
    ASSERT_TRUE(p.caret_in(FRAME_MONDAI, 1000012));
    p.run(CMD_BLOCK_COPY);
    ASSERT_TRUE(p.caret_in(FRAME_MONDAI, 1000011));
    ASSERT_TRUE(p.enabled(CMD_BLOCK_PASTE));
    p.run(CMD_BLOCK_PASTE);
    ASSERT_TRUE(holds_paste(p.text()));
    p.files().BackupTick();
    const fs::path backup = BackupPathOf(package);
    ASSERT_TRUE(fs::exists(backup));
    ASSERT_TRUE(holds_paste(package_document(backup)));
    ASSERT_FALSE(holds_paste(package_document(package)));
    p.stop();
    ASSERT_TRUE(fs::exists(backup));
}

// The program started again, the sample book installed.
void start_again(program& p) {
    p.start();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_NO_FATAL_FAILURE(p.install_sample_book());
}

// 開く of the worksheet, the open dialog answered with it.
void open_from_the_menu(program& p, const fs::path& package) {
    FileDialogHooks().open_file = [package](const std::string&) { return package.string(); };
    p.run(CMD_FILE_OPEN);
    FileDialogHooks().open_file = {};
}

}  // namespace

TEST(BackupOffer, TheBackupOfAKilledProgramIsOfferedAndOpensWithThePaste) {
    scratch_folder out{"backup_offer_yes"};
    program p(out);
    const fs::path package = out.root / "test.vnus", backup = BackupPathOf(package);
    ASSERT_NO_FATAL_FAILURE(kill_after_paste(p, package));
    ASSERT_NO_FATAL_FAILURE(start_again(p));
    {
        timed_message_boxes boxes;
        boxes.answers = {ANSWER_YES};
        open_from_the_menu(p, package);
        ASSERT_EQ(boxes.numbers(), std::vector<int>{444});
        EXPECT_EQ(boxes.messages[0].buttons, MSG_YES_NO);
        EXPECT_TRUE(boxes.messages[0].text.starts_with("[M0444] このファイルより新しいバックアップファイルがあります（"))
            << boxes.messages[0].text;
        EXPECT_EQ(p.frame().worksheet_path, backup.string());
        ASSERT_TRUE(p.view().document_text());
        EXPECT_TRUE(holds_paste(p.text())) << "the paste is back";
        // Saved under the worksheet's name, the worksheet holds the paste and
        // the backup, whose work it now holds, goes.
        EXPECT_EQ(p.save_as(package), 1);
        EXPECT_TRUE(holds_paste(package_document(package)));
        EXPECT_FALSE(fs::exists(backup));
        EXPECT_EQ(boxes.numbers(), std::vector<int>{444});
    }
    p.stop();
}

TEST(BackupOffer, ADeclinedBackupStaysThroughSavesTheTimerAndTheClose) {
    scratch_folder out{"backup_offer_no"};
    program p(out);
    const fs::path package = out.root / "test.vnus", backup = BackupPathOf(package);
    ASSERT_NO_FATAL_FAILURE(kill_after_paste(p, package));
    const std::string kept = bytes_of(backup);
    ASSERT_NO_FATAL_FAILURE(start_again(p));
    {
        timed_message_boxes boxes;
        boxes.answers = {ANSWER_NO};
        open_from_the_menu(p, package);
        ASSERT_EQ(boxes.numbers(), std::vector<int>{444});
        EXPECT_EQ(p.frame().worksheet_path, package.string());
        ASSERT_TRUE(p.view().document_text());
        EXPECT_FALSE(holds_paste(p.text()));
        // 上書き保存 writes the worksheet; the backup holds other work.
        const auto before = fs::last_write_time(package);
        p.run(CMD_FILE_SAVE);
        EXPECT_GT(fs::last_write_time(package), before) << "not saved";
        EXPECT_EQ(bytes_of(backup), kept) << "the save deleted or replaced the backup";
        // Nor does the backup timer write over it.
        p.files().BackupTick();
        EXPECT_EQ(bytes_of(backup), kept) << "the backup timer replaced the backup";
        // Nor does the window's close delete it.
        p.frame().close();
        QApplication::processEvents();
        EXPECT_FALSE(p.frame().isVisible());
        EXPECT_EQ(bytes_of(backup), kept) << "the close deleted the backup";
        EXPECT_EQ(boxes.numbers(), std::vector<int>{444});
    }
    p.stop();
    EXPECT_TRUE(holds_paste(package_document(backup)));
}

// A backup that another window holds (it opened that backup) is that
// window's: the worksheet opens without a question and its save leaves the
// backup alone; a backup older than the worksheet is none to offer.
TEST(BackupOffer, ABackupAnotherWindowHoldsOrAnOlderOneIsNotOffered) {
    scratch_folder out{"backup_offer_held"};
    program p(out);
    const fs::path package = out.root / "test.vnus", backup = BackupPathOf(package);
    ASSERT_NO_FATAL_FAILURE(kill_after_paste(p, package));
    const std::string kept = bytes_of(backup);
    ASSERT_NO_FATAL_FAILURE(start_again(p));
    {
        file_lock held;
        std::string msg;
        ASSERT_EQ(HoldPackage(held, backup, msg), 0) << msg;
        timed_message_boxes boxes;
        open_from_the_menu(p, package);
        EXPECT_TRUE(boxes.numbers().empty()) << testing::PrintToString(boxes.numbers());
        EXPECT_EQ(p.frame().worksheet_path, package.string());
        p.run(CMD_FILE_SAVE);
        EXPECT_EQ(bytes_of(backup), kept);
    }
    p.stop();
    fs::last_write_time(backup, fs::last_write_time(package) - std::chrono::seconds(60));
    ASSERT_NO_FATAL_FAILURE(start_again(p));
    {
        timed_message_boxes boxes;
        open_from_the_menu(p, package);
        EXPECT_TRUE(boxes.numbers().empty()) << testing::PrintToString(boxes.numbers());
        EXPECT_EQ(p.frame().worksheet_path, package.string());
        // The worksheet holds more than that backup: its save supersedes it.
        p.run(CMD_FILE_SAVE);
        EXPECT_FALSE(fs::exists(backup));
    }
    p.stop();
}
