// A worksheet that can be saved as a package and opened again: a data root
// of the test's own with a system database of one book, a work folder, a
// problem array built by the builder's own writers (a problem written in
// the worksheet with a formula part and an image, an own problem, a second
// print with a figure part and a formula in its title), the search window's
// worksheet tree and the print table, and a recorder of the messages shown.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/builder/answer_sheet.h"
#include "main/builder/builder_env.h"
#include "main/document/print_headers.h"
#include "main/builder/worksheet_builder.h"
#include "main/builder/worksheet_repair.h"
#include "main/compose/segments.h"
#include "main/database/database_test_support.h"
#include "main/document/files/data_root.h"
#include "main/document/print_doc.h"
#include "main/document/print_table.h"
#include "main/search/records/mondai.h"
#include "main/search/records/worksheet_tree.h"
#include "platform/files/files_test_support.h"
#include "tests/support/problem_text.h"

namespace fs = std::filesystem;

// One open worksheet of a process: its own work folder below the data root.
struct package_worksheet {
    fs::path work;
    mondai_array problems;
    PrintTable prints;
    worksheet_view_state view;
    worksheet_tree tree;
    PrintHeaderSet headers;
    pending_start_number pending;
    fcmini_ctx ctx;
    id_set ids;
    doc_settings settings;
    std::vector<std::string> shown;
    CPrintDoc doc;
    builder_env benv{view, headers, doc, pending, {}};

    package_worksheet(const fs::path& root, const std::string& process) {
        work = root / "Temp" / process / process;
        fs::create_directories(work);
        init_mondai_array(problems, 16);
        doc.env.problems = &problems;
        doc.env.prints = &prints;
        doc.env.view = &view;
        doc.env.settings = &settings;
        doc.env.work_folder = work;
        doc.env.show_message = [this](const std::string& t) { shown.push_back(t); };
        package_services& p = doc.env.package;
        p.tree = &tree;
        p.data_folder = root / "Data";
        p.make_print_xml = [this](std::string& out, varno_style& style, std::string& msg) {
            return mndb_make_print_xml("", "", out, style, problems, ids, msg, ctx, benv);
        };
        p.make_answer_sheet_xml = [this](std::string& out, int32_t id, const varno_style& style, std::string& msg) {
            worksheet_doc_fields fields;
            answer_sheet_env a{view, headers, fields, 10.5f, nullptr, &headers.titles};
            return make_answer_sheet_xml(out, prints, style, id, a, msg) == ANSWER_SHEET_DONE ? 0 : 1;
        };
        p.prepare_opened = PrepareOpenedText;
    }
    package_worksheet(const package_worksheet&) = delete;
    package_worksheet& operator=(const package_worksheet&) = delete;

    Mondai& add(const std::string& id, const std::string& folder, const std::string& question) {
        Mondai p;
        p.id = id;
        p.folder_name = p.book_folder = folder;
        p.shown = 1;
        p.print_position = problems.count;
        part_set set;
        set.problem = {para(question)};
        set.conclusion = {para("答")};
        set.process = {para("解説")};
        set_problem_text(p, set);
        problems.entries.push_back(p);
        ++problems.count;
        return problems.entries.back();
    }
    // A part file of its own bytes.
    void part(const fs::path& folder, const std::string& name) {
        fs::create_directories(work / folder);
        std::ofstream(work / folder / name, std::ios::binary) << "part " << folder.string() << "/" << name;
    }
    void formula(const fs::path& folder) {
        for (const char* f : {"frm001.emf", "frm001.zqe", "frm001.txt"})
            part(folder, f);
    }
};

// The sample worksheet: print 1 with 90000001 (a formula and an image) and
// the own problem 80100001 (a formula), print 2 with 90000002 (a figure)
// and a formula in its title.
inline void fill_sample_worksheet(package_worksheet& w) {
    w.add("90000001", "00000000",
          "式 <mobj id=\"90000001_frm001\" fw=\"3000\" fh=\"1500\" /> と <figure src=\"pic.png\" width=\"20pt\" "
          "height=\"20pt\" />");
    w.problems.entries[0].print_header_index = 0;
    Mondai& own = w.add("80100001", "80000000", "自作 <mobj id=\"80100001_frm001\" fw=\"3000\" fh=\"1500\" />");
    own.mydb.QuestID = "80100001";
    own.mydb.QuestTitle = "一次方程式,応用";
    own.mydb.KindCode = 2;
    Mondai& third = w.add("90000002", "00000000", "図 <dobj id=\"90000002_frm001\" fw=\"3000\" fh=\"1500\" />");
    third.print_header_index = 1;
    w.headers.titles.push_back({u"", u"<frame type=\"ptheader\"><p>第1回</p></frame>", 0, 0});
    w.headers.titles.push_back(
        {u"<ptbreak reset-page=\"false\" reset-daimon=\"false\" />",
         u"<frame type=\"ptheader\"><p>第2回 <mobj id=\"00000000_frm001\" fw=\"3000\" fh=\"1500\" /></p></frame>", 0,
         0});
    w.formula(fs::path("Original") / "Parts" / "90000001_D");
    w.part(fs::path("Original") / "Parts" / "90000001_D", "pic.png");
    w.formula(fs::path("80000000") / "Parts" / "80100001_D");
    for (const char* f : {"frm001.emf", "frm001.zqd", "frm001.txt"})
        w.part(fs::path("Original") / "Parts" / "90000002_D", f);
    w.formula(fs::path("Printhead") / "002" / "QuestHead");

    // Two prints, and the search window's tree of them.
    w.prints.count = 2;
    for (int i = 0; i < 2; ++i) {
        PrintRecord& r = w.prints.records[size_t(i)];
        r.print_id = i + 1;
        r.print_name = "print" + std::to_string(i + 1);
        r.answer_rebuild_flg = 1;
    }
    const tree_handle top = w.tree.InsertItem(kTreeNone, u"ワークシート", 0);
    const tree_handle p1 = w.tree.InsertItem(top, u"プリント1", print_node_data(1));
    w.tree.InsertItem(p1, u"1", problem_item_data(0, 0));
    w.tree.InsertItem(p1, u"2", problem_item_data(1, 0));
    const tree_handle p2 = w.tree.InsertItem(top, u"プリント2", print_node_data(2));
    w.tree.InsertItem(p2, u"3", problem_item_data(2, 0));

    w.doc.m_workingState.style = sheet_style(MONDAITHENKAITO);
    std::string text, msg;
    ASSERT_EQ(w.doc.env.package.make_print_xml(text, w.doc.m_workingState.style, msg), 0) << msg;
    ASSERT_EQ(w.doc.SetXmlText(text), 1);
}
