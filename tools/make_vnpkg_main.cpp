// make-vnpkg [--etc DIR] [--hostile KIND] DESCRIPTION OUT
// make-vnpkg [--etc DIR] [--hostile KIND] --generate N BOOK-ID OUT
// make-vnpkg --mutations PACKAGE
// make-vnpkg --mutate K PACKAGE OUT
//
// Writes the problem-database package of the book that DESCRIPTION describes
// (tools/vnpkg_book.h), or of a generated book of N problems, to OUT. --etc
// names the folder with schema.sql, template_rows.sql and sqlite3.property
// (the program folder's etc by default). --hostile writes a damaged variant
// for the installation's tests: dotdot, absolute, drive, backslash, link,
// short-header, short-archive, nondigit-n, nondigit-m, mark, nondigit-id,
// escaping-folder, device, missing-table, damaged-problems, damaged-archive,
// teacher-rows, damaged-page, damaged-book-page. --mutations lists the
// damaged copies of a sound package that the installation's robustness run
// installs (tools/vnpkg_mutate.h), one "K ENTRY: CHANGE" line each; --mutate
// writes copy K. Exit status 0, 1 on failure, 2 for a wrong command line.
//
// The formula and figure parts of a described book are written as the
// editors keep them (tools/part_documents.h), drawn offscreen with the
// program's fonts: a figure part as the figure model's document with its
// picture and text, a formula part as the formula control's part file with
// its picture and placement, each in the book's school type.
#include <QGuiApplication>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "editors/figure/figure_database.h"
#include "editors/figure/figure_store.h"
#include "editors/formula/formula_root.h"
#include "tools/part_documents.h"

#include "platform/files/file_io.h"
#include "platform/files/user_folders.h"
#include "tools/vnpkg_mutate.h"
#include "tools/vnpkg_write.h"

namespace {

int mutations(int argc, char** argv) {
    const std::string a = argv[1];
    std::string msg;
    if (a == "--mutations" && argc == 3) {
        std::vector<vnpkg_mutation> list;
        if (list_vnpkg_mutations(argv[2], list, msg) != 0) {
            std::cerr << "make-vnpkg: " << msg << "\n";
            return 1;
        }
        for (std::size_t i = 0; i < list.size(); ++i)
            std::cout << i << " " << list[i].entry << ": " << list[i].how << "\n";
        return 0;
    }
    if (a == "--mutate" && argc == 5) {
        if (write_vnpkg_mutation(argv[3], std::size_t(std::atoll(argv[2])), argv[4], msg) != 0) {
            std::cerr << "make-vnpkg: " << msg << "\n";
            return 1;
        }
        return 0;
    }
    std::cerr << "usage: make-vnpkg --mutations PACKAGE | --mutate K PACKAGE OUT\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]).starts_with("--mutat")) return mutations(argc, argv);
    vnpkg_sources sources{program_folder() / "etc"};
    vnpkg_hostile hostile = VNPKG_SOUND;
    int generate = -1;
    std::vector<std::string> args;
    auto usage = [] {
        std::cerr << "usage: make-vnpkg [--etc DIR] [--hostile KIND] [--generate N] DESCRIPTION|BOOK-ID OUT\n";
        return 2;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--etc" || a == "--hostile" || a == "--generate") && i + 1 < argc) {
            const std::string v = argv[++i];
            if (a == "--etc") sources.etc = v;
            else if (a == "--generate") generate = std::atoi(v.c_str());
            else if (!vnpkg_hostile_of(v, hostile)) return usage();
        } else if (a.starts_with("--")) {
            return usage();
        } else {
            args.push_back(a);
        }
    }
    if (args.size() != 2 || (generate != -1 && (generate < 1 || args[0].size() != 8))) return usage();
    vnpkg_book book;
    std::string msg;
    if (generate > 0) {
        book = generated_vnpkg_book(args[0], generate);
    } else {
        std::string text;
        if (read_file_nofollow(args[0], text, msg) != 0) {
            std::cerr << "make-vnpkg: " << (msg.empty() ? "can't read " + args[0] : msg) << "\n";
            return 1;
        }
        if (read_vnpkg_description(text, book, msg) != 0) {
            std::cerr << "make-vnpkg: " << args[0] << ": " << msg << "\n";
            return 1;
        }
    }
    // The editors' documents of the parts, drawn offscreen.
    std::unique_ptr<QGuiApplication> app;
    std::unique_ptr<tool_view> view;
    bool edited_parts = false;
    for (const vnpkg_problem& p : book.problems)
        for (const vnpkg_part& part : p.parts)
            edited_parts = edited_parts || part.kind != VNPKG_IMAGE;
    if (edited_parts) {
        register_program_fonts();
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
        figure_register_all();
        // 中学 books are junior high school's.
        SetCurrentSchoolType(book.category == "01" ? 2 : 3);
        view = std::make_unique<tool_view>();
        sources.write_part = write_editor_part;
    }
    int code = 0;
    if (write_vnpkg(book, sources, args[1], hostile, msg) != 0) {
        std::cerr << "make-vnpkg: " << msg << "\n";
        code = 1;
    }
    if (edited_parts) {
        view.reset();
        ZpSingleton<ZmModelManager>::Destroy();
    }
    return code;
}
