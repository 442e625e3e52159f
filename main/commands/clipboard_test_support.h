// Worksheets for the tests of the clipboard commands: a builder worksheet of
// two problems written in the worksheet (problem 1 with a sentence holding
// a formula part and an image), held in a real worksheet document, composed
// and drawn as the view draws it, with its part files in a data root of its
// own; a clipboard that several such sheets (running programs) share; and
// an undo history that records what was filed.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "main/commands/clipboard_command_env.h"
#include "main/document/edit_blocks.h"
#include "main/document/print_doc.h"
#include "main/document/print_table.h"
#include "main/text/messages.h"
#include "tests/support/caret_sheets.h"
#include "tests/support/worksheet_sheet.h"

namespace fs = std::filesystem;

class recording_clipboard : public Clipboard {
  public:
    clipboard_read held;
    int puts = 0;
    void put_block(const std::string& block, const std::string& plain) override {
        held = {};
        held.readable = true;
        held.own_block = block;
        held.text = plain;
        ++puts;
    }
    clipboard_read read() const override { return held; }
    void put_text(const std::string& text) {
        held = {};
        held.readable = true;
        held.text = text;
    }
};

class recording_undo : public UndoRecorder {
  public:
    std::vector<std::string> filed;
    int PushUndo(std::string& text, std::string&) override {
        filed.push_back(text);
        return 0;
    }
    void ClearUndo() override { filed.clear(); }
};

// A fresh data root (removed at the end) whose "Temp" is the work root.
struct data_root_dir {
    fs::path root;
    explicit data_root_dir(const std::string& name) {
        root = fs::temp_directory_path() / (name + "_" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "Temp");
    }
    ~data_root_dir() { fs::remove_all(root); }
    fs::path work() const { return root / "Temp"; }
};

inline std::string clip_problem_id(int n) {
    return std::to_string(90000000 + n);
}

// The sentence of problem 1: a formula part and an image inside it.
inline std::string clip_sentence() {
    return "式<mobj id=\"" + clip_problem_id(1) +
           "_frm001\" fw=\"3000\" fh=\"1500\" />と図<figure src=\"pic.png\" width=\"20pt\" height=\"10pt\" "
           "/>の文。";
}

struct clip_sheet {
    drawn_sheet d;
    PrintTable prints;
    worksheet_view_state view;
    std::u16string text_copy;
    int32_t print_start = 1;
    CPrintDoc doc;
    recording_undo undo;
    std::vector<int> shown;
    int32_t modified = 0;
    edit_document_access access;
    clipboard_command_env env;
    fs::path work_root;
    int32_t pid;

    // A sheet of the running program pid (this process by default) over the
    // work root, on the clipboard.
    clip_sheet(const fs::path& root, Clipboard& clipboard, int32_t process_id = int32_t(getpid()))
        : work_root(root), pid(process_id) {
        doc.env.ctx = &d.ctx;
        doc.env.problems = &d.problems;
        doc.env.prints = &prints;
        doc.env.view = &view;
        doc.env.worksheet_text_copy = &text_copy;
        doc.env.print_start_flag = &print_start;
        doc.env.show_message = [this](const std::string& t) { shown.push_back(message_number(t)); };
        d.ctx.temp_root = root.string();
        d.set_style(two_column_style_text());
        d.style.mondai_jfont = u"ＭＳ 明朝";
        d.style.mondai_size = 10.5f;
        d.style.mondai_findent = 0.0f;
        d.view.column_count = std::max(1, int(d.style.dansu));
        access.xml_text = [this] {
            return doc.m_xmlText ? std::string_view(*doc.m_xmlText) : std::string_view{};
        };
        access.internal_text = [this] { return std::string_view(doc.m_internalXml); };
        access.set_xml_text = [this](std::string_view t) { return doc.SetXmlText(t); };
        access.recompose = [this] { return recompose(); };
        access.show_message = [this](int n) { shown.push_back(n); };
        access.undo = &undo;
        env.doc = &access;
        env.segs = &d.ctx;
        env.view = &view;
        env.style = &d.style;
        env.block_segment = DocumentBlockLookup(doc);
        env.clipboard = &clipboard;
        env.place.paths.problems = &d.problems;
        env.place.paths.process_id = pid;
        env.modified = &modified;
        write_parts();
        build();
    }
    clip_sheet(const clip_sheet&) = delete;
    clip_sheet& operator=(const clip_sheet&) = delete;

    fs::path process() const { return work_root / part_number_text(pid, 4); }
    fs::path parts(int problem) const {
        return process() / "Original" / "Parts" / (clip_problem_id(problem) + "_D");
    }

    // The parts of problem 1 in the sheet's work folder and, for a sheet
    // standing for another program, where this process's composer reads them.
    void write_parts() {
        write_parts_in(process());
        if (pid != int32_t(getpid())) write_parts_in(work_root / part_number_text(int32_t(getpid()), 4));
    }
    void write_parts_in(const fs::path& folder) {
        const fs::path one = folder / "Original" / "Parts" / (clip_problem_id(1) + "_D");
        fs::create_directories(one);
        fs::create_directories(folder / "Original" / "Parts" / (clip_problem_id(2) + "_D"));
        std::ofstream(one / "frm001.txt", std::ios::binary) << sample_placement_text();
        std::ofstream(one / "frm001.emf", std::ios::binary) << "emf of part 1";
        std::ofstream(one / "frm001.zqe", std::ios::binary) << "formula of part 1";
        std::ofstream(one / "pic.png", std::ios::binary) << "picture";
    }

    void build() {
        sheet built;
        Mondai& one = built.add(clip_problem_id(1));
        part_set p1;
        p1.problem = {para("最初の段落です。"), para(clip_sentence())};
        set_problem_text(one, p1);
        part_set p2;
        p2.problem = {para("二番の問題文です。"), para("二つ目の段落です。")};
        set_problem_text(built.add(clip_problem_id(2)), p2);
        ASSERT_EQ(built.build(), 0) << built.msg;
        d.problems = built.problems;
        ASSERT_EQ(doc.SetXmlText(built.out), 1);
        d.style = built.style;
        d.style.mondai_jfont = u"ＭＳ 明朝";
        d.style.mondai_size = 10.5f;
        ASSERT_EQ(recompose(), 0) << d.msg << " / " << doc.m_composeMessage;
    }

    int recompose() {
        const int r = doc.Recompose(2, d.style, 0);
        if (r == 0) d.draw();
        return r;
    }

    const std::string& text() const { return *doc.m_xmlText; }

    // A selection from before the first segment to before the second.
    void select(const sheet_place& from, const sheet_place& to) {
        d.ctx.anchor_rec = caret_before_place(d, from);
        d.ctx.caret_rec = caret_before_place(d, to);
    }
    void caret_before(const sheet_place& at) {
        d.ctx.anchor_rec = caret_pos{};
        d.ctx.caret_rec = caret_before_place(d, at);
    }
    // The characters of the composed document, paragraph ends as "↲".
    std::u16string chars() const {
        std::u16string out;
        for (int i = 0; i < d.ctx.seg_count; ++i) {
            const fseg& s = d.seg(i);
            if (fseg_base_kind(s.kind) == FSEG_CHAR && s.chr.codes[0] > 0)
                out += s.chr.codes[0] == kParaEndMark ? u'↲' : char16_t(s.chr.codes[0]);
        }
        return out;
    }
};

// Every file below a folder, as paths relative to it.
inline std::vector<std::string> files_below(const fs::path& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (!it->is_directory()) out.push_back(it->path().lexically_relative(folder).string());
    std::sort(out.begin(), out.end());
    return out;
}
