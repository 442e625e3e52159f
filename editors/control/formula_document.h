// The formula part file (.zqe): a compound file whose stream "Contents"
// holds the class library's archive: the strings "ZQE400", " " and the
// document version "VER 110", the count of embedded OLE items, and the
// object database (its root group holding the formula figure).
//
// The objects are the figure model's, stored in the formula control's older
// forms (matrices as single-precision values, no transformed flag, no
// attribute words of the numeric string, every child of a group).
//
// A part file with embedded OLE items is refused: this build has no OLE
// container to keep them in.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editors/control/formula_mathml_object.h"
#include "editors/figure/figure_group.h"
#include "editors/figure/figure_numeric_string.h"

// The messages of the part file (the text the document shows).
inline constexpr const char* kZqeMsgWrongFormat = "このﾌｧｲﾙはﾌｫｰﾏｯﾄが異なります";
inline constexpr const char* kZqeMsgNewer = "ﾃﾞｰﾀが新しい形式のため，このｱﾌﾟﾘｹｰｼｮﾝでは読み込めません";
inline constexpr const char* kZqeMsgOleItems = "埋め込みｵﾌﾞｼﾞｪｸﾄを含む数式ﾌｧｲﾙは読み込めません";
inline constexpr const char* kZqeMsgBroken = "数式ﾌｧｲﾙが壊れているため読み込めません";

// The format version in the tag this build reads and writes.
constexpr int kZqeFormatVersion = 400;

// The formula document: the object database of one formula part.
struct formula_document {
    formula_document();
    // The formula and whatever else the part file holds die with it.
    ~formula_document() { root.DestroyChildren(); }
    formula_document(const formula_document&) = delete;
    formula_document& operator=(const formula_document&) = delete;
    // The database's root group; in a formula document its first object is
    // the formula figure.
    ZmGroup root;
    ZmNumericString* Formula() const;
};

// Opens a part file into the document. The name must end exactly in
// ".zqe". Returns 0, or -1 with one of the messages above (an empty message
// when the file cannot be opened at all). On failure the document, the
// formula-wide settings and the shared attributes are as they were.
int zqe_open(formula_document& doc, const std::filesystem::path& path, std::string& msg);

// The same from the bytes of the "Contents" stream; `opening` tells whether
// a document file is being opened (the lines margin becomes the
// editor-wide value only then).
int zqe_read_contents(formula_document& doc, const std::vector<uint8_t>& contents, bool opening,
                      std::string& msg);

// The "Contents" archive of the document in the format version (110; the
// older versions 100 to 106 write the fields those versions had).
std::vector<uint8_t> zqe_contents(const formula_document& doc, int version = 110);

// Writes the part file (a compound file, to a temporary name then renamed).
// Returns 0, or -1 with the storage's message.
int zqe_save(const formula_document& doc, const std::filesystem::path& path, std::string& msg,
             int version = 110);
