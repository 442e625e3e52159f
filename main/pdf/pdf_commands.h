// The page command text: the device-independent description of one PDF page
// between the composed pages and the PDF file. One command a line, the
// command name and then each operand after a TAB; points in 1/72 inch with y
// downward from the top-left corner of the current frame. The page command
// writer and the metafile conversion write it; page storing, the content
// interpreter, the used-character collection and the image writer read it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Command codes; 0 for a name that is not a command.
enum : int {
    CMD_UNKNOWN = 0,
    CMD_GSAVE = 1,
    CMD_GRESTORE = 2,
    CMD_TRANSLATE = 3,
    CMD_SCALE = 4,
    CMD_SETFONT = 5,
    CMD_MOVETO = 6,
    CMD_PLACE = 7,
    CMD_SHOW = 8,
    CMD_ASHOW = 9,
    CMD_SETLINEWIDTH = 10,
    CMD_LINETO = 11,
    CMD_RECTANGLE = 12,
    CMD_SETRGBCOLOR = 13,
    CMD_SETRGBCOLOR2 = 14,
    CMD_FRECTANGLE = 15,
    CMD_POLYGON = 16,
    CMD_ELLIPSE = 17,
    CMD_ARC = 18,
    CMD_SETDASH = 19,
    CMD_PAINTRECT = 20,
    CMD_SETGRAY = 21,
    CMD_SETLINECAP = 22,
    CMD_SETLINEJOIN = 23,
    CMD_PATHTO = 24,
    CMD_STROKE = 25,
    CMD_SETMITERLIMIT = 26,
    CMD_NEWPATH = 27,
    CMD_RMOVETO = 28,
    CMD_RPATHTO = 29,
    CMD_RLINETO = 30,
    CMD_CLOSEPATH = 31,
    CMD_FILL = 32,
    CMD_SETBRUSHPATTERN = 33,
    CMD_PAINTRGN = 34,
    CMD_FILL2 = 35,
    CMD_CLIPRECT = 36,
    CMD_ROTATE = 37,
    CMD_COMMENT = 38,
};

// `setbrushpattern` n, w, h, colour, bits: the pattern's 1 bits are the
// background (white), its 0 bits the foreground colour (0x00BBGGRR); a
// colour with this bit set leaves the background unpainted.
constexpr uint32_t kPatternTransparentBackground = 0x01000000;

// The code of a command name (exact, case-sensitive), or 0.
int lookup_command(std::string_view name);

// Reads the line at pos: a line ends at the first CR or LF, and the CRs and
// LFs after it are skipped, so empty lines vanish and both line ends read
// alike. The name is what precedes the first TAB, the operands what follows
// it. Returns false when no line is left; otherwise pos moves to the next
// line. Lines of any length are read.
bool split_command_line(std::string_view text, std::size_t& pos, std::string_view& name,
                        std::string_view& operands);

// One line of a command text as split_command_line reads it: its command
// code (0 for a name that is not a command) and where its name and its
// operands lie in the text.
struct page_command {
    int code = CMD_UNKNOWN;
    uint32_t name_at = 0, name_size = 0, operands_at = 0, operands_size = 0;
    std::string_view name(std::string_view text) const { return text.substr(name_at, name_size); }
    std::string_view operands(std::string_view text) const { return text.substr(operands_at, operands_size); }
};

// Appends the lines of text from pos on, read as split_command_line reads
// them; false when a NUL ended the reading before the end of the text.
bool read_command_lines(std::string_view text, std::size_t pos, std::vector<page_command>& lines);

// The n-th TAB-separated field (from 0) of an operand text, or empty.
std::string_view command_field(std::string_view operands, int n);

// Numbers as the commands write them: "%.2f", and float_to_str (four
// decimals without trailing zeros). A value that is not finite is written
// as 0, so no command ever carries "inf" or "nan".
std::string fmt2(double value);
std::string cmd_num(double value);
// cmd_num and fmt2 appended to a text.
void append_num(std::string& out, double value);
void append_fmt2(std::string& out, double value);

// Pieces of a command line appended one after the other, without a text
// made for each: texts as they are, cmd_num(v) for num{v} and fmt2(v) for
// fix2{v}.
struct num {
    double v;
};
struct fix2 {
    double v;
};
inline void cmd_put_piece(std::string& out, std::string_view s) {
    out.append(s);
}
inline void cmd_put_piece(std::string& out, char c) {
    out.push_back(c);
}
inline void cmd_put_piece(std::string& out, num n) {
    append_num(out, n.v);
}
inline void cmd_put_piece(std::string& out, fix2 n) {
    append_fmt2(out, n.v);
}
template <typename... Pieces>
void cmd_put(std::string& out, const Pieces&... pieces) {
    (cmd_put_piece(out, pieces), ...);
}

// Operand readers of the command text, by its rules: exactly n valid number
// fields (digits, '.', '-'), else false.
bool parse_numbers(std::string_view operands, int n, std::vector<float>& out);
bool parse_pair(std::string_view operands, float& a, float& b);

// `place` w, h, file, flag: exactly four fields, valid width and height.
struct place_operands {
    float w = 0, h = 0;
    std::string file;
    bool flag = false;
};
bool parse_place(std::string_view operands, place_operands& out);

// `setfont` name, size[,half-width size], style, mode with the defaults for
// missing or invalid fields: 10.5, 0, regular, horizontal. The style is
// "bold", "italic", "bolditalic" (both, as a character of both looks is
// drawn) or regular; its bits are FONT_BOLD and FONT_ITALIC.
enum : int { FONT_REGULAR = 0, FONT_BOLD = 1, FONT_ITALIC = 2 };
enum : int { WRITING_VERTICAL = 1, WRITING_HORIZONTAL = 2 };
struct setfont_operands {
    std::string name;
    float size = 10.5f;
    float half_width = 0;
    int style = FONT_REGULAR;
    int mode = WRITING_HORIZONTAL;
};
void parse_setfont(std::string_view operands, setfont_operands& out);

// `polygon` style, n, x1, y1 …: the points (empty when fewer than 2 or a
// used field is not a valid number).
struct polygon_operands {
    int style = 0;
    std::vector<float> xy;
};
void parse_polygon(std::string_view operands, polygon_operands& out);

// Whether a file name's extension (after its last '.', cut at a TAB) is
// "emf" in any case: a formula or figure part.
bool is_emf_file(std::string_view file);

// Text from documents and part files that goes into one operand: TAB, CR
// and LF would end the operand or the command and add commands of their
// own, so they are dropped.
std::string command_text(std::string_view text);
