// The control's windowless rules: part sibling paths, forwarded key routes,
// caret keys and the command line record;
// the format toolbar's select operations and box choices.
#include <gtest/gtest.h>

#include <fstream>

#include "editors/control/control_rules.h"
#include "editors/control/format_boxes.h"
#include "platform/files/files_test_support.h"

TEST(ControlRules, OnlyThePartsFinalExtensionGivesThePictureAndPlacementPaths) {
    struct {
        std::string zqe;
        bool ok;
        std::string emf, txt;
    } cases[] = {
        {"/w/p/00000001/x.zqe", true, "/w/p/00000001/x.emf", "/w/p/00000001/x.txt"},
        {"/w/a.zqe/x.zqe", true, "/w/a.zqe/x.emf", "/w/a.zqe/x.txt"},  // a folder named like a part
        {"/w/x.zqe.zqe", true, "/w/x.zqe.emf", "/w/x.zqe.txt"},
        {"/w/x.ZQE", false, "", ""},
        {"/w/x.zqe/", false, "", ""},
        {"/w/x", false, "", ""},
        {"/w/.zqe", false, "", ""},
        {"", false, "", ""},
    };
    for (const auto& c : cases) {
        const zentrel_part_paths p = zentrel_sibling_paths(c.zqe);
        EXPECT_EQ(p.ok, c.ok) << c.zqe;
        EXPECT_EQ(p.emf.string(), c.emf) << c.zqe;
        EXPECT_EQ(p.txt.string(), c.txt) << c.zqe;
    }
}

TEST(ControlRules, ForwardedKeysGoWhereTheirModifiersSay) {
    constexpr int S = kZentrelShift, C = kZentrelCtrl, A = kZentrelAlt;
    using R = zentrel_key_route;
    struct {
        int key, modifiers;
        R route;
        uint32_t command;
    } cases[] = {
        {0x0D, 0, R::focus_lost, 0},       {0x0D, S, R::nothing, 0},          {0x0D, C, R::nothing, 0},
        {0x0D, A, R::table, 0},            {'C', C, R::frame_command, 57634}, {'Q', C, R::frame_command, 57601},
        {'V', C, R::frame_command, 57637}, {'X', C, R::frame_command, 57635}, {'Z', C, R::frame_command, 57643},
        {'Q', C | S, R::table, 0},         {'A', C, R::table, 0},             {0x2E, 0, R::frame_command, 32772},
        {0x2E, C, R::table, 0},            {'F', A, R::table, 0},             {'a', 0, R::table, 0},
    };
    for (const auto& c : cases) {
        const zentrel_key_action a = zentrel_route_key(c.key, c.modifiers);
        EXPECT_EQ(a.route, c.route) << c.key << "/" << c.modifiers;
        EXPECT_EQ(a.command, c.command) << c.key << "/" << c.modifiers;
    }
}

TEST(ControlRules, CaretKeysPutTheCaretAtAnEndOrSelectAll) {
    struct {
        int position;
        std::vector<std::pair<int, bool>> keys;
    } cases[] = {
        {0, {{0x24, false}}}, {1, {{0x23, false}}}, {2, {{0x23, false}, {0x24, true}}},
        {3, {{0x24, false}, {0x23, true}}}, {4, {}}, {-1, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<int, bool>> got;
        for (auto k : zentrel_caret_keys(c.position))
            got.push_back({k.virtual_key, k.shift});
        EXPECT_EQ(got, c.keys) << c.position;
    }
}

TEST(ControlRules, TheCommandLineRecordTakesEditSizesModesAndTheFile) {
    scratch_folder dir{"x_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
    const auto file = dir.root / "a.zqe";
    std::ofstream(file) << "x";
    struct {
        std::vector<std::pair<std::string, bool>> args;
        int mode, size_given;
        float size;
        std::string error;
        int exists, missing;
        std::string shell;
    } cases[] = {
        {{{"EditSize=10.5", false}}, 0, 1, 10.5f, "", 0, 0, "new"},
        {{{"EditSize=10.4", false}}, 0, 0, 0, "外部連携対象外のフォントサイズです。EditSize=10.4\n", 0, 0, "new"},
        {{{"EditSize=abc", false}}, 0, 0, 0, "外部連携対象外のフォントサイズです。EditSize=abc\n", 0, 0, "new"},
        {{{"CollaboXYZ", true}}, 1, 0, 0, "", 0, 0, "new"},
        {{{"Collabo", false}}, 0, 0, 0, "", 0, 1, "new"},  // not a flag: a file name
        {{{"Convert", true}, {file.string(), false}}, 2, 0, 0, "", 1, 0, "open"},
        {{{(dir.root / "none.zqe").string(), false}}, 0, 0, 0, "", 0, 1, "new"},
        {{{dir.root.string(), false}}, 0, 0, 0, "", 0, 1, "new"},  // a folder is not a file
    };
    for (const auto& c : cases) {
        ExCommandLineInfo info;
        std::string error;
        for (size_t i = 0; i < c.args.size(); ++i)
            info.ParseParam(c.args[i].first, c.args[i].second, i + 1 == c.args.size(), error);
        const std::string what = c.args[0].first;
        EXPECT_EQ(info.mode, c.mode) << what;
        EXPECT_EQ(info.editSizeGiven, c.size_given) << what;
        EXPECT_FLOAT_EQ(info.editSize, c.size) << what;
        EXPECT_EQ(error, c.error) << what;
        EXPECT_EQ(info.fileExists, c.exists) << what;
        EXPECT_EQ(info.fileMissing, c.missing) << what;
        EXPECT_EQ(info.shell_command, c.shell) << what;
    }
}

// The host's whole command line: the program's name is not examined, "/"
// and "-" make flags, and the mode decides the property bar's buttons.
TEST(ControlRules, TheHostsCommandLineDecidesTheBarsButtons) {
    struct row {
        std::vector<std::string> args;
        int mode;
        bool paste, back;
        std::size_t errors;
    } rows[] = {
        {{"varno"}, 0, false, false, 0},
        {{"/Collabo"}, 0, false, false, 0},  // the program's name
        {{"varno", "/Collabo:1234"}, 1, false, true, 0},
        {{"varno", "-Convert"}, 2, true, false, 0},
        {{"varno", "Collabo", "x.vnus"}, 0, false, false, 0},
        {{"varno", "/EditSize=13", "/Collabo"}, 1, false, true, 1},
    };
    for (const row& r : rows) {
        std::vector<std::string> errors;
        const ExCommandLineInfo info = ParseCommandLine(r.args, errors);
        const std::string what = r.args.back();
        EXPECT_EQ(info.mode, r.mode) << what;
        EXPECT_EQ(errors.size(), r.errors) << what;
        const zentrel_bar_buttons b = ControlBarButtons(info);
        EXPECT_EQ(b.paste, r.paste) << what;
        EXPECT_EQ(b.back, r.back) << what;
    }
}

TEST(FormatBoxes, SelectOperationsTakeOnlyWhatTheBoxesKnow) {
    zf_box size{zf_size_entries()};
    EXPECT_TRUE(zf_select_font_size(size, 105));
    EXPECT_EQ(zf_box_text(size), "10.5");
    EXPECT_TRUE(zf_select_font_size(size, 100));
    EXPECT_EQ(zf_box_text(size), "10.0");
    EXPECT_FALSE(zf_select_font_size(size, 130));
    EXPECT_EQ(zf_box_text(size), "10.0");

    zf_box zoom{zf_zoom_entries()};
    EXPECT_TRUE(zf_select_zoom(zoom, 150));
    EXPECT_EQ(zoom.entries.size(), 8u);
    EXPECT_EQ(zoom.entries.back(), "150%");
    EXPECT_EQ(zoom.selected, 7);
    EXPECT_TRUE(zf_select_zoom(zoom, 150));  // found the second time
    EXPECT_EQ(zoom.entries.size(), 8u);
    EXPECT_EQ(zf_zoom_command(zf_zoom_of(zf_box_text(zoom))), 0u);
    EXPECT_TRUE(zf_select_zoom(zoom, 200));
    EXPECT_EQ(zf_zoom_command(zf_zoom_of(zf_box_text(zoom))), 32817u);

    zf_box school{zf_school_type_entries()}, face{zf_face_entries()};
    for (int t : {1, 5})
        EXPECT_FALSE(zf_select_school_type(school, t)) << t;
    EXPECT_EQ(school.selected, -1);
    EXPECT_TRUE(zf_select_school_type(school, 4));
    EXPECT_EQ(zf_box_text(school), "高校理科");
    EXPECT_FALSE(zf_select_font_type(face, 0));
    EXPECT_TRUE(zf_select_font_type(face, 2));
    EXPECT_EQ(zf_box_text(face), "ＭＳ 明朝");
    EXPECT_EQ(zf_face_command(0), 1407u);
    EXPECT_EQ(zf_face_command(1), 1408u);
}

TEST(FormatBoxes, ChoicesReadTheirTextAndTheColoursTheirTable) {
    struct {
        std::string text;
        int size, zoom;
        uint32_t command;
    } cases[] = {
        {"10.5", 105, 10, 0}, {"6.0", 60, 6, 0}, {"48.0", 480, 48, 0}, {"30%", 300, 30, 32823},
        {"50%", 500, 50, 32818}, {"100%", 1000, 100, 32819}, {"500%", 5000, 500, 32822}, {"", 0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zf_size_of(c.text), c.size) << c.text;
        EXPECT_EQ(zf_zoom_of(c.text), c.zoom) << c.text;
        EXPECT_EQ(zf_zoom_command(zf_zoom_of(c.text)), c.command) << c.text;
    }
    zf_box none{zf_zoom_entries()};
    EXPECT_EQ(zf_box_text(none, "200%"), "200%");
    ASSERT_EQ(zf_colour_menu().size(), 16u);
    EXPECT_EQ(zf_colour_of(32985), gdi_rgb(0, 0, 0));
    EXPECT_EQ(zf_colour_of(32994), gdi_rgb(255, 0, 0));
    EXPECT_EQ(zf_colour_of(33000), gdi_rgb(255, 255, 255));
    EXPECT_STREQ(zf_colour_menu()[15].text, "白");
}
