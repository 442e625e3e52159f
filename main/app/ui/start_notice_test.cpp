// The start of the program (offscreen) after its settings file was damaged,
// with the program's own message box and start-up dialog, each closed by a
// timer once it is up: the teacher is told that the settings begin anew
// before the school level is asked again.
#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>

#include "main/app/app_test_support.h"
#include "main/app/ui/common/timed_message_boxes.h"
#include "main/app/ui/common/widgets_test_support.h"
#include "main/app/ui/main_frame.h"
#include "main/app/ui/main_frame_test_support.h"
#include "main/app/ui/marlo_app.h"
#include "main/app/ui/startup_dialogs.h"
#include "main/mydb/last_values.h"
#include "main/settings/varno_settings.h"

namespace fs = std::filesystem;

TEST(StartNotice, ADamagedSettingsFileIsToldOfBeforeTheSchoolLevelIsAsked) {
    fresh_user user;
    widgets_test_app();
    const fs::path file = varno_settings_path(user.data_root());
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << std::string(700, '\x7f');
    // What the teacher meets, in order.
    std::vector<std::string> met;
    timed_message_boxes boxes;
    boxes.at_box = [&] {
        met.push_back("notice");
        return std::string();
    };
    QTimer level;
    level.setInterval(10);
    QObject::connect(&level, &QTimer::timeout, [&] {
        auto* d = qobject_cast<CSelectDefaultStyle*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible()) return;
        met.push_back("school level");
        d->accept();
    });
    level.start();
    CmarloApp app{{}};
    app.session.program_folder = kProgramFolder;
    ASSERT_EQ(app.InitInstance(), 1);
    EXPECT_EQ(met, (std::vector<std::string>{"notice", "school level"}));
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_NE(boxes.messages[0].text.find("設定ファイルが壊れていたため"), std::string::npos);
    EXPECT_NE(boxes.messages[0].text.find(file.string() + ".damaged"), std::string::npos);
    app.ExitInstance();
}

// The last own problem's description, 340 characters of three bytes (its
// field holds 1,023 bytes), comes back whole after the program has started
// and written its settings back twice, and so do the keys after it.
TEST(StartNotice, ALongDescriptionOfTheLastOwnProblemComesBackAfterTwoStarts) {
    fresh_user user;
    widgets_test_app();
    std::string description;
    for (int k = 0; k < 340; ++k) description += "あ";
    tagFcminiMydbQuestInfo last;
    last.QuestTitle = "連立方程式";
    last.QuestExplanation = description;
    last.QuestExplanationSearch = "あああ";
    last.RegistrationName = "山川";
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE(start);
        timed_message_boxes boxes;
        CmarloApp app{{}};
        app.session.program_folder = kProgramFolder;
        app.hooks.choose_school_level = [] { return std::string("高校"); };
        app.hooks.offer_installation = [](const std::vector<fs::path>&) {};
        ASSERT_EQ(app.InitInstance(), 1);
        if (start == 0) {
            // Registered: the values are kept for the next sheet.
            StoreLastMydbQuest(last, app.session.settings);
            app.session.write_settings();
        } else {
            tagFcminiMydbQuestInfo next;
            LoadLastMydbQuest(next, app.session.settings);
            EXPECT_EQ(next.QuestExplanation, description);
            EXPECT_EQ(next.QuestExplanationSearch, "あああ");
            EXPECT_EQ(next.RegistrationName, "山川");
            EXPECT_EQ(next.QuestTitle, "連立方程式");
        }
        app.ExitInstance();
        EXPECT_EQ(boxes.numbers(), std::vector<int>{});
    }
}
