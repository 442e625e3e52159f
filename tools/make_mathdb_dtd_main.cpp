// make-mathdb-dtd GLYPHS OUT
//
// Build-time writer of "mathdb.dtd", the document type that the MathML of
// formulas names: every MathML name of the formula character table and the
// two fence names as entities of their characters, taken from the glyph list
// of the program's fonts. Exit status 0, 1 on failure, 2 for a wrong command
// line.
#include <iostream>

#include "editors/formula/formula_mathml.h"
#include "platform/files/file_io.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make-mathdb-dtd GLYPHS OUT\n";
        return 2;
    }
    std::string glyphs, dtd, msg;
    if (read_file_nofollow(argv[1], glyphs, msg) != 0) {
        std::cerr << "make-mathdb-dtd: " << (msg.empty() ? std::string("can't read ") + argv[1] : msg)
                  << "\n";
        return 1;
    }
    if (formula_mathml_dtd(glyphs, dtd, msg) != 0 || write_file_atomic(argv[2], dtd, msg) != 0) {
        std::cerr << "make-mathdb-dtd: " << msg << "\n";
        return 1;
    }
    return 0;
}
