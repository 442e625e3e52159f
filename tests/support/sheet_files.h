// A worksheet on disk as the developer tools take it: the document file,
// a ".vnsty" print style and the parts folder of problems written in the
// worksheet ("<id>_D/frm001.txt" …), in a scratch folder of the test.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "main/compose/fonts.h"
#include "main/document/records/print_style.h"
#include "tests/support/fixtures.h"
#include "tests/support/worksheet_samples.h"

struct sheet_files : test_folder {
    std::filesystem::path doc, style, parts;

    sheet_files(const char* name, const std::vector<std::string>& blocks, const std::string& style_text)
        : test_folder(name), doc(root / "sheet.xml"), style(root / "style.vnsty"), parts(root / "parts") {
        // The publisher's fonts of the build, as the tools beside them find them.
        set_program_fonts_folder(std::filesystem::path(VARNO_BIN_DIR) / "fonts");
        std::ofstream(doc, std::ios::binary) << worksheet_text(blocks);
        std::string msg;
        EXPECT_EQ(write_varno_style(print_style_of(style_text), root, u"style", false, nullptr, msg), 1)
            << msg;
        std::filesystem::create_directories(parts);
    }
    // The folder of a sample problem's parts.
    std::filesystem::path part_folder(int problem) const {
        std::filesystem::path p = parts / (sample_problem_id(problem) + "_D");
        std::filesystem::create_directories(p);
        return p;
    }
    void add_placement(int problem) const { write_sample_placement_in(parts, problem); }
};
