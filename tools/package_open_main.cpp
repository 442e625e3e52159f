// package-open PACKAGE OUTDIR: opens a worksheet package as the program
// does (unpacking, conversions, renumbering, tidying and repair) and writes
// what the worksheet became: OUTDIR/document.xml, OUTDIR/prints.txt (per
// print its id, name and answer-print file) with OUTDIR/answerNNN.xml, and
// OUTDIR/parts.txt, the files of the work folder with their sizes. The
// work folder is OUTDIR/work, the extraction folder lies below OUTDIR/data.
// Messages go to the standard error; the exit status is 1 when the package
// was not opened (M0087 while another program holds it).
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "main/builder/worksheet_repair.h"
#include "main/document/print_doc.h"
#include "main/document/print_table.h"
#include "main/search/records/mondai.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: package-open PACKAGE OUTDIR\n";
        return 2;
    }
    const fs::path package = argv[1], out = argv[2];
    std::error_code ec;
    fs::create_directories(out / "work", ec);
    fs::create_directories(out / "data", ec);
    mondai_array problems;
    init_mondai_array(problems, 16);
    PrintTable prints;
    worksheet_view_state view;
    CPrintDoc doc;
    doc.env.problems = &problems;
    doc.env.prints = &prints;
    doc.env.view = &view;
    doc.env.work_folder = out / "work";
    doc.env.package.data_folder = out / "data";
    doc.env.show_message = [](const std::string& t) { std::cerr << t << "\n"; };
    doc.env.package.prepare_opened = PrepareOpenedText;
    if (!doc.Open(package)) return 1;

    std::ofstream(out / "document.xml", std::ios::binary) << doc.m_xmlText.value_or("");
    std::ofstream list(out / "prints.txt", std::ios::binary);
    for (int32_t i = 0; i < prints.count; ++i) {
        const PrintRecord& r = prints.records[static_cast<std::size_t>(i)];
        char name[32];
        std::snprintf(name, sizeof name, "answer%03d.xml", static_cast<int>(r.print_id));
        list << r.print_id << "\t" << r.print_name << "\t" << (r.answer_text ? name : "-") << "\n";
        if (r.answer_text) std::ofstream(out / name, std::ios::binary) << *r.answer_text;
    }
    std::ofstream parts(out / "parts.txt", std::ios::binary);
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(out / "work", ec); it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec) && !it->is_symlink(ec))
            files.push_back(fs::relative(it->path(), out / "work").string() + "\t" +
                            std::to_string(it->file_size(ec)));
    std::sort(files.begin(), files.end());
    for (const std::string& f : files)
        parts << f << "\n";
    return 0;
}
