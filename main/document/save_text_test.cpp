#include "main/document/save_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "main/document/problem_text_index.h"
#include "main/document/save_text_lines.h"
#include "main/search/records/mondai.h"
#include "platform/text/encoding.h"
#include "tests/support/fixtures.h"
#include "tests/support/legacy_save_files.h"
#include "tests/support/worksheet_samples.h"

namespace {

namespace fs = std::filesystem;

// The plain lines of a scrambled file.
std::vector<std::string> lines_of(const fs::path& path) {
    std::string text;
    EXPECT_EQ(read_scrambled_text(path, text), 0);
    std::vector<std::string> out;
    for (std::string_view l : split_text(text, '\n'))
        out.emplace_back(l);
    return out;
}

// Local time pinned for the date tests.
struct fixed_zone {
    std::string old;
    bool had = false;
    explicit fixed_zone(const char* tz) {
        if (const char* v = std::getenv("TZ")) old = v, had = true;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~fixed_zone() {
        if (had)
            setenv("TZ", old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
};

TEST(SaveText, VersionLines) {
    EXPECT_EQ(save_text_version_line(), "VNXS:2.100");
    EXPECT_EQ(save_text_version("VNXS:2.100"), 2100);
    EXPECT_EQ(save_text_version("VNXS:1.200"), 1200);
    EXPECT_EQ(save_text_version("VNXS:1.001"), 1001);
    EXPECT_EQ(save_text_version("VNXS:1.0"), 1000);
    EXPECT_EQ(save_text_version("VNXS:3.0"), -1);
    EXPECT_EQ(save_text_version("VNXS:1.1", true), -1);
    EXPECT_EQ(save_text_version("VNXS"), -1);
}

TEST(SaveText, WorksheetSaveTextRoundTrip) {
    test_folder dir("save_text_round_trip");
    varno_style style = print_style_of(two_column_style_text());
    style.show_kotae = 1;
    std::string style_string, msg;
    ASSERT_EQ(write_varno_style_str(style_string, 10001, style, false, msg), 1) << msg;
    id_set ids;
    id_set_adjust(ids, 1001000001, 2);
    id_set_adjust(ids, 900000003, 1);
    const std::vector<book_table_entry> books = {{1010101, u"中学数学１年"}, {1010102, u"中学数学２年"}};
    const fs::path target = dir.root / "other.vnus";
    ASSERT_EQ(write_save_text(target, style_string, books, ids, 3, 1, "01010101,10000001,1\n99999999,99999999,2\n",
                              msg),
              1)
        << msg;
    // Line by line, each ended with CR LF.
    const std::vector<std::string> lines = lines_of(target);
    ASSERT_GE(lines.size(), 9u);
    EXPECT_EQ(lines[0], "VNXS:2.100\r");
    EXPECT_EQ(lines[2], "1\r");
    EXPECT_EQ(lines[3], "中学数学１年,中学数学２年\r");
    EXPECT_EQ(lines[4], "2,1001000001,2,900000003,1\r");
    EXPECT_EQ(lines[5], "3\r");
    EXPECT_EQ(lines[6], "01010101,10000001,1\r");
    EXPECT_EQ(lines[7], "99999999,99999999,2\r");

    varno_style read;
    save_text_read out;
    ASSERT_EQ(read_save_text(target, read, false, 0, out, msg), 1) << msg;
    EXPECT_EQ(out.version, 2100);
    // The style comes back arranged by its print targets: questions and
    // answers printed, "questions only" read as the answer sheet behind them.
    ASSERT_EQ(style.order, MONDAIONLY);
    EXPECT_EQ(read.order, MONDAITHENKAITO);
    style.order = MONDAITHENKAITO;
    EXPECT_EQ(compare_varno_style(read, style), 0);

    // An empty book table still writes line 4.
    ASSERT_EQ(write_save_text(target, style_string, {}, id_set(), 0, 3, "", msg), 1);
    EXPECT_EQ(lines_of(target)[3], "\r");
    EXPECT_EQ(lines_of(target)[4], "0\r");
}

TEST(SaveText, RefusalsAndDamage) {
    test_folder dir("save_text_refusals");
    std::string msg;
    varno_style style;
    save_text_read out;
    const fs::path p = dir.root / "x.vnus";
    write_scrambled_file(p, "VNXS:3.000\r\nsize:10;\r\n");
    EXPECT_EQ(read_save_text(p, style, false, 0, out, msg), 0);
    EXPECT_EQ(msg, kSaveTextNotVarno);
    write_scrambled_file(p, "VNXS:2.100\r\n");
    EXPECT_EQ(read_save_text(p, style, false, 0, out, msg), 0);
    EXPECT_EQ(msg, "ファイル(" + p.string() + ")が壊れています。");
    EXPECT_EQ(read_save_text(dir.root / "missing.vnus", style, false, 0, out, msg), 0);
    EXPECT_EQ(msg, kSaveTextUnreadable);
}

TEST(SaveText, OldVersionsAreConverted) {
    test_folder dir("save_text_old");
    const std::string style_text = "size:10.5;order:KAITOONLY;show-mondai:TRUE;show-kotae:TRUE;show-kaisetsu:FALSE;"
                                   "daimon-num:（1）;shomon-num:?;src-number:TRUE;daimon-pagebreak:TRUE;"
                                   "mondai-findent:2;";
    std::string msg;
    for (const char* version : {"VNXS:1.100", "VNXS:1.000"}) {
        SCOPED_TRACE(version);
        const fs::path p = dir.root / "other.vnus";
        write_scrambled_file(p, old_save_text(version, style_text, 1, "", {}));
        varno_style style;
        save_text_read out;
        ASSERT_EQ(read_save_text(p, style, false, 0, out, msg), 1) << msg;
        EXPECT_EQ(style.show_mondai, 0);
        EXPECT_EQ(style.show_kotae, 0);
        EXPECT_EQ(style.show_kaisetsu, 1);
        EXPECT_EQ(style.src_number, 0);
        EXPECT_EQ(style.daimon_pagebreak, 0);
        EXPECT_EQ(style.daimon_num, u"3");
        EXPECT_EQ(style.shomon_num, u"6");
        EXPECT_EQ(style.mondai_findent, 0.0f);
    }
    // 1.2 keeps what the style says.
    const fs::path p = dir.root / "new.vnus";
    write_scrambled_file(p, old_save_text("VNXS:1.200", style_text, 1, "", {}));
    varno_style style;
    save_text_read out;
    ASSERT_EQ(read_save_text(p, style, false, 0, out, msg), 1);
    EXPECT_EQ(style.show_mondai, 1);
    EXPECT_EQ(style.src_number, 1);
}

TEST(SaveText, LegacySaveFiles) {
    test_folder dir("save_text_legacy");
    const std::vector<legacy_tree_line> records = {
        {"1010001", 0, 1, 1, "問題1"}, {"1010001", 1, 0, 0, "(1)"}, {"80000002", 0, 1, 0, "自作"}};
    std::string msg;
    for (int minor : {1, 2}) {
        SCOPED_TRACE(minor);
        const fs::path p = dir.root / ("old" + std::to_string(minor) + ".vnu");
        write_scrambled_file(p, legacy_save_text(minor, "size:10.5;order:MONDAIONLY;", {"数学", "理科"},
                                                 {{1001000001, 2}}, records));
        int32_t count = 0;
        ASSERT_EQ(read_save_text_record_count(p, count, msg), 1) << msg;
        EXPECT_EQ(count, 3);
        varno_style style;
        save_text_read out;
        ASSERT_EQ(read_save_text(p, style, true, count, out, msg), 1) << msg;
        EXPECT_EQ(out.version, 1000 + minor);
        EXPECT_EQ(out.names, (std::vector<std::u16string>{u"数学", u"理科"}));
        EXPECT_EQ(out.ids.size, minor == 2 ? 1 : 0);
        ASSERT_EQ(out.tree.count(), 3);
        EXPECT_EQ(out.tree.items[0].problem_id, "01010001");  // "%08s" padded with zeros
        EXPECT_EQ(out.tree.items[0].descendants, 1);
        EXPECT_EQ(out.tree.items[1].sub_number, 1);
        EXPECT_EQ(out.tree.items[2].text, u"自作");
        EXPECT_EQ(out.tree.items[2].check, 1);
        // A record line too few is a damaged file.
        ASSERT_EQ(read_save_text(p, style, true, count + 1, out, msg), 0);
        EXPECT_EQ(msg, "ファイル(" + p.string() + ")が壊れています。");
    }
    // A package's save text is no legacy file.
    const fs::path p = dir.root / "other.vnus";
    write_scrambled_file(p, old_save_text("VNXS:2.100", "size:10;", 1, "", {}));
    int32_t count = 0;
    EXPECT_EQ(read_save_text_record_count(p, count, msg), 0);
    EXPECT_EQ(msg, kSaveTextNotVarno);
}

TEST(SaveText, AnswerPrintRoundTrip) {
    fixed_zone zone("JST-9");
    test_folder dir("answer_print_text");
    PrintRecord r;
    r.print_id = 3;
    r.print_name = *utf8_to_sjis("第３回 小テスト");
    r.answer_create_date = 1700000000;
    r.answer_update_date = 1700003600;
    r.chk_hidden_issue = 1;
    r.answer_row_count = 3;
    r.answer_rows[0] = {"A", 1, 2};
    r.answer_rows[1] = {"", 3, 4};
    r.answer_rows[2] = {"C", 5, 6};
    varno_page_style page;
    page.paper_size = u"B4";
    page.dansu = 2;
    std::string page_text, msg;
    ASSERT_EQ(write_varno_style_to_str(page_text, 10001, page, false, msg), 1);
    const fs::path p = dir.root / "ansother003.vnus";
    ASSERT_EQ(write_answer_print_text(p, page_text, r, msg), 1) << msg;
    const std::vector<std::string> lines = lines_of(p);
    EXPECT_EQ(lines[4], "answer_create_date=20231115071320\r");
    EXPECT_EQ(lines[7], "major_issue=A, ,C,\r");

    PrintRecord back;
    varno_page_style back_page;
    ASSERT_EQ(read_answer_print_text(p, back, back_page, msg), 1) << msg;
    EXPECT_EQ(back.print_id, 3);
    EXPECT_EQ(back.print_name, r.print_name);
    EXPECT_EQ(back.answer_create_date, r.answer_create_date);
    EXPECT_EQ(back.answer_update_date, r.answer_update_date);
    EXPECT_EQ(back.chk_hidden_issue, 1);
    ASSERT_EQ(back.answer_row_count, 3);
    EXPECT_EQ(back.answer_rows[1].major_issue, "");
    EXPECT_EQ(back.answer_rows[2].major_issue, "C");
    EXPECT_EQ(back.answer_rows[2].minor_number, 5);
    EXPECT_EQ(back.answer_rows[2].row_number, 6);
    EXPECT_EQ(compare_varno_page_style(back_page, page), 0);

    // A missing line: the fields read so far stay.
    write_scrambled_file(p, "VNXS:2.100\r\npaper-size:A4;\r\nprint_id=7\r\n");
    PrintRecord partial;
    EXPECT_EQ(read_answer_print_text(p, partial, back_page, msg), 0);
    EXPECT_EQ(partial.print_id, 7);
}

TEST(SaveText, OwnProblemRecords) {
    test_folder dir("own_problem_records");
    tagFcminiMydbQuestInfo a, b;
    a.QuestID = "80100001";
    a.QuestTitle = "一次方程式";
    a.LevelCode = "2";
    a.KindCode = 100;
    a.SubjectCode = 100;
    a.MydbKeyID = {"k1", "k2", "k3", "k4", "k5"};
    b.QuestID = "80100002";
    b.QuestTitle = "関数, グラフ";
    b.KindCode = -1;
    const fs::path p = dir.root / "mydb.vnus";
    write_scrambled_file(p, FormatMydbProblemRecord(a) + FormatMydbProblemRecord(b));
    std::string msg;
    tagFcminiMydbQuestInfo r;
    ASSERT_EQ(read_own_problem_record(p, r, "80100001", msg), 1) << msg;
    EXPECT_EQ(r.QuestTitle, "一次方程式");
    EXPECT_EQ(r.KindCode, 100);
    EXPECT_EQ(r.MydbKeyID, a.MydbKeyID);
    ASSERT_EQ(read_own_problem_record(p, r, "80100002", msg), 1);
    EXPECT_EQ(r.QuestID, "80100002");
    EXPECT_EQ(r.QuestTitle, "関数， グラフ");  // a comma is written full-width, so the value stays whole
    EXPECT_EQ(r.KindCode, 0);
    EXPECT_EQ(r.MydbKeyID[0], "");
    ASSERT_EQ(read_own_problem_record(p, r, "80100009", msg), 1);
    EXPECT_EQ(r.QuestID, "");
}

TEST(ProblemTextIndex, SetsOfTheLastMinorBlockAndTheObjectKey) {
    mondai_array problems;
    init_mondai_array(problems, 4);
    Mondai m;
    m.id = "00001234";
    m.lines = {"<major>", "<mset>", "<problem>", "<mobj id=\"XXXYYXXX_frm001\" />", "</problem>", "</mset>",
               "</major>", "<minor>", "<mset>", "</mset>", "</minor>", "<minor num=\"2\">", "<mset>",
               "</mset>", "<mset>", "</mset>", "</minor>"};
    problems.entries.push_back(m);
    problems.count = 1;
    std::string msg;
    ASSERT_EQ(make_mondai_array(problems, "00001234", msg, false), 0);
    const Mondai& e = problems.entries[0];
    EXPECT_EQ(e.lines[3], "<mobj id=\"00001234_frm001\" />");
    EXPECT_EQ(e.first_line, 1);
    EXPECT_EQ(e.last_line, 5);
    ASSERT_EQ(e.sub_count, 2);
    EXPECT_EQ(e.sub_count2, 2);
    EXPECT_EQ(e.subs[0].first_line, 12);
    EXPECT_EQ(e.subs[1].last_line, 15);
    EXPECT_EQ(make_mondai_array(problems, "99999999", msg, false), 0);

    std::string line = "XXXYYXXX";
    EXPECT_EQ(rep_mobj_key(line, "123456789", msg), -1);
    EXPECT_EQ(msg, "Something wrong with the conversion(rep_mobj_key)");
}

}  // namespace
