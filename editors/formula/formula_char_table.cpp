/*
 * Builds one character table on first use and answers every lookup from it, by code, id, name, or
 * glyph and face. Each search runs through the rows from the front and returns the first match, so
 * the row order decides wherever rows share a glyph or an id. The rows are not changed once built,
 * so the returned pointers stay valid for the rest of the run. Two functions work beside the
 * table: one picks the face for a record and its style flags, the other turns an ASCII symbol into
 * a table code.
 */
#include "editors/formula/formula_char_table.h"

#include <cctype>
#include <vector>

#include "editors/formula/formula_attribute.h"
#include "editors/formula/formula_root.h"

namespace {

constexpr std::string_view R = kFaceRoman, RI = kFaceRomanItalic, RB = kFaceRomanBold, K2 = kFaceKigou2New,
                           OK = kFaceOmbrelKigou, OI = kFaceOmbrelIcon, NONE = "";

struct builder {
    std::vector<formula_char> rows;
    void add(uint16_t id, int32_t code, int32_t glyph, std::string_view face, std::string_view italic_face,
             std::string_view bold_face, int italic, std::string_view name) {
        rows.push_back({id, code, glyph, face, italic_face, bold_face, italic, 0, name});
    }
};

std::vector<formula_char> make_table() {
    builder b;
    // Has to stay the first row: GetDefaultFormulaChar returns the front of the table, and
    // ResolveFormulaFace treats id 1 specially.
    b.add(1, 0, 0, R, RI, RB, 0, NONE);
    b.add(2, 1, 0, K2, NONE, NONE, 0, NONE);
    // This row and the next are fetched by their ids, 3 and 1001, in GetJapaneseFontChar; the row
    // before them is fetched as id 2 for the return character.
    b.add(3, 2, 0, kFacePMincho, NONE, NONE, 0, NONE);
    b.add(1001, 3, 0, kFacePGothic, NONE, NONE, 0, NONE);
    static const std::string_view digits[10] = {"m0", "m1", "m2", "m3", "m4", "m5", "m6", "m7", "m8", "m9"};
    // Id, code and glyph advance together, the glyph being the ASCII digit: for i = 7 the row is
    // id 11, code 157, glyph 55, name "m7".
    for (int i = 0; i < 10; ++i)
        b.add(uint16_t(4 + i), 150 + i, 48 + i, R, NONE, RB, 0, digits[i]);
    b.add(14, 160, 46, R, NONE, RB, 0, "mPeriod");
    const int32_t ops[4] = {79, 80, 65, 67};
    const std::string_view op_names[4] = {"mPlus", "mMinus", "mMul", "mDiv"};
    for (int i = 0; i < 4; ++i)
        b.add(uint16_t(15 + i), 180 + i, ops[i], K2, NONE, NONE, 0, op_names[i]);
    // Shares glyph 188 and its face with the small letter of code 315 added further down. Coming
    // first, this row is the one a glyph lookup answers; the later row is found by its own code,
    // id or name.
    b.add(19, 100, 188, RI, RI, NONE, 1, "mSymbolPi");
    b.add(20, 101, 33, R, NONE, RB, 0, "mExclamation");
    b.add(21, 102, 190, RI, RI, NONE, 1, "mSymbolSigma");
    b.add(22, 103, 34, RI, RI, NONE, 1, "mSymbolEpsilon");
    b.add(23, 104, 49, K2, NONE, NONE, 0, "mInfinity");
    b.add(24, 105, 103, R, RI, RB, 1, "mGram");
    b.add(25, 106, 184, R, NONE, RB, 0, "mDegree");
    b.add(26, 107, 120, R, RI, NONE, 1, NONE);
    b.add(27, 108, 101, R, RI, NONE, 1, NONE);
    static const int32_t capitals[24] = {65, 66, 161, 162, 69, 90, 72, 163, 73, 75, 164, 77,
                                         78, 165, 79, 166, 80, 167, 84, 168, 169, 88, 170, 171};
    static const std::string_view capital_names[24] = {
        "mAlpha", "mBeta", "mGamma",   "mDelta", "mEpsilon", "mZeta",    "mEta", "mTheta",
        "mIota",  "mKappa", "mLamda",  "mMu",    "mNu",      "mXi",      "mOmicron", "mPi",
        "mRho",   "mSigma", "mTau",    "mUpsilon", "mPhi",   "mChi",     "mPsi", "mOmega"};
    for (int i = 0; i < 24; ++i) {
        // The capitals drawn with a Latin glyph, and Upsilon, have an italic form.
        bool shared = capitals[i] < 128 || capitals[i] == 168;
        // A capital without an italic face, such as the one with glyph 161, keeps the roman face
        // when italic is asked for, and the italic flag stays set in ResolveFormulaFace.
        b.add(uint16_t(28 + i), 200 + i, capitals[i], R, shared ? RI : NONE, RB, 0, capital_names[i]);
    }
    static const int32_t smalls[24] = {174, 175, 176, 177, 34,  179, 180, 181, 182, 196, 184, 185,
                                       186, 187, 111, 188, 189, 190, 191, 192, 39,  194, 195, 33};
    static const std::string_view small_names[24] = {
        "malpha", "mbeta", "mgamma", "mdelta", "mepsilon", "mzeta", "meta", "mtheta",
        "miota",  "mkappa", "mlamda", "mmu",   "mnu",      "mxi",   "momicron", "mpi",
        "mrho",   "msigma", "mtau",  "mupsilon", "mphi",   "mchi",  "mpsi", "momega"};
    for (int i = 0; i < 24; ++i)
        b.add(uint16_t(52 + i), 300 + i, smalls[i], RI, RI, NONE, 1, small_names[i]);
    // The rows are given views of these strings, so the array is static, and each element is
    // filled before it is passed on and not changed afterwards.
    static std::string letter_names[52];
    for (int i = 0; i < 26; ++i) {
        letter_names[i] = std::string("m") + char('A' + i);
        b.add(uint16_t(76 + i), 400 + i, 65 + i, R, RI, NONE, 1, letter_names[i]);
    }
    for (int i = 0; i < 26; ++i) {
        letter_names[26 + i] = std::string("m") + char('a' + i);
        b.add(uint16_t(102 + i), 500 + i, 97 + i, R, RI, NONE, 1, letter_names[26 + i]);
    }
    static const int32_t sets[16] = {62, 63, 90, 91, 163, 164, 50, 82, 83, 86, 87, 162, 41, 40, 44, 106};
    static const std::string_view set_names[16] = {
        "mUnion",      "mIntersection",  "mSubset",          "mSuperset",         "mSubsetEqual", "mSupersetEqual",
        "mElement",    "mNotElement2",   "mNotReverseElement2", "mNotElement",    "mNotReverseElement",
        "mEmptyset",   "mDoubleRightArrow", "mDoubleLeftArrow", "mDoubleLeftRightArrow", "mDivides"};
    for (int i = 0; i < 16; ++i)
        b.add(uint16_t(128 + i), 800 + i, sets[i], K2, NONE, NONE, 0, set_names[i]);
    // The first three glyphs and the fifth repeat those of codes 180 to 183 in the same face, so a
    // lookup by glyph 79 gives code 180 and not 900.
    static const int32_t rels[15] = {79, 80, 65, 64, 67, 69, 70, 120, 126, 125, 122, 116, 117, 84, 85};
    static const std::string_view rel_names[15] = {
        "mPlus2",     "mMinus2",   "mMul2",     "mMiddleDot", "mDiv2", "mPlusMinus", "mMinusPlus", "mEqual",
        "mNotEqual1", "mNotEqual2", "mDotEqual", "lt",        "gt",    "mLessEqual", "mGreaterEqual"};
    for (int i = 0; i < 15; ++i)
        b.add(uint16_t(144 + i), 900 + i, rels[i], K2, NONE, NONE, 0, rel_names[i]);
    b.add(159, 1007, 180, R, NONE, NONE, 0, "mAccent");
    b.add(160, 1008, 125, R, NONE, NONE, 0, "mDoubleAccent");
    static const int32_t marks[10] = {123, 52, 61, 107, 81, 119, 161, 33, 37, 38};
    static const std::string_view mark_names[10] = {"mAngle",     "mTriangle",      "mVertical",  "mDoubleBackSlash",
                                                    "mIdentical", "mTherefore",     "mReversedTilde",
                                                    "mRightArrow", "mNorthEastArrow", "mSouthEastArrow"};
    // The last three entries all get id 168 and differ in code and name. A lookup by id 168
    // therefore answers code 1107, while 1108 and 1109 are reached by code, name or glyph.
    for (int i = 0; i < 10; ++i)
        b.add(uint16_t(i < 7 ? 161 + i : 168), 1100 + i, marks[i], K2, NONE, NONE, 0, mark_names[i]);
    static const int32_t greek2[4] = {174, 175, 176, 181};
    for (int i = 0; i < 4; ++i)
        b.add(uint16_t(169 + i), 1110 + i, greek2[i], RI, RI, NONE, 1, NONE);
    b.add(173, 1114, 170, K2, NONE, NONE, 0, "mNotParallel");
    b.add(174, 818, 51, K2, NONE, NONE, 0, "mReverseElement");
    static const int32_t arrows[5] = {171, 168, 169, 172, 173};
    static const std::string_view arrow_names[5] = {"mCompositeFunction", "mRoundNorthEastArrow",
                                                    "mRoundSouthEastArrow", "mRoundNorthEastArrow2",
                                                    "mRoundSouthEastArrow2"};
    for (int i = 0; i < 5; ++i)
        b.add(uint16_t(175 + i), 1115 + i, arrows[i], K2, NONE, NONE, 0, arrow_names[i]);
    b.add(180, 1218, 102, K2, NONE, NONE, 0, "mLeftCurlyBracket");
    b.add(181, 1219, 103, K2, NONE, NONE, 0, "mRightCurlyBracket");
    b.add(182, 1221, 255, K2, NONE, NONE, 0, "mLowLine");
    b.add(183, 1222, 255, K2, NONE, NONE, 0, "mYenSign");
    b.add(184, 1801, 58, R, NONE, RB, 0, NONE);
    b.add(185, 1802, 175, K2, NONE, NONE, 0, NONE);
    b.add(186, 1121, 33, RI, RI, NONE, 1, NONE);
    b.add(187, 1122, 46, K2, NONE, NONE, 0, NONE);
    b.add(188, 1123, 45, K2, NONE, NONE, 0, NONE);
    static const int32_t ombrel[7] = {98, 99, 100, 101, 97, 102, 103};
    for (int i = 0; i < 7; ++i)
        b.add(uint16_t(189 + i), 1124 + i, ombrel[i], OK, NONE, NONE, 0, NONE);
    b.add(195, 1133, 118, K2, NONE, NONE, 0, NONE);
    int32_t id = 196, code = 2000;
    // Id and code count up with each call, so the order of the loops below fixes the numbers:
    // glyph 48 gets code 2000, 45 gets 2010 and 65 gets 2012. An entry inserted in between would
    // shift all that follow.
    auto icon = [&](int32_t glyph) { b.add(uint16_t(id++), code++, glyph, OI, NONE, NONE, 0, NONE); };
    for (int g = 48; g <= 57; ++g)
        icon(g);
    icon(45);
    icon(43);
    for (int g = 65; g <= 90; ++g)
        icon(g);
    for (int g = 97; g <= 122; ++g)
        icon(g);
    b.add(1002, 1120, 174, K2, NONE, NONE, 0, "mParallelogram");
    return b.rows;
}

const std::vector<formula_char>& table() {
    // A function-local static is built at the first call, once even with several threads.
    static const std::vector<formula_char> t = make_table();
    return t;
}

// These are codes of the rows built from sets and rels above, so renumbering either block means
// changing this list too.
constexpr int32_t kSpacedOperators[18] = {800, 801, 802, 803, 806, 807, 808, 809, 810,
                                          905, 906, 908, 909, 910, 911, 912, 913, 914};

}  // namespace

std::span<const formula_char> formula_char_table() {
    return table();
}

std::span<const int32_t> formula_spaced_operator_codes() {
    return kSpacedOperators;
}

// Gives null for a code that has no row.
const formula_char* FindFormulaChar(int32_t code) {
    for (const auto& r : table())
        if (r.code == code) return &r;
    return nullptr;
}

const formula_char* FindFormulaCharById(uint16_t id) {
    for (const auto& r : table())
        if (r.id == id) return &r;
    return nullptr;
}

const formula_char* FindFormulaCharByName(std::string_view name) {
    // The empty-name check keeps the many unnamed rows from matching, which an empty search name
    // would otherwise do at the first row.
    for (const auto& r : table())
        if (!r.name.empty() && r.name == name) return &r;
    return nullptr;
}

const formula_char* GetDefaultFormulaChar() {
    return &table()[0];
}

const formula_char* GetReturnCharEntry() {
    return FindFormulaCharById(2);
}

const formula_char* GetJapaneseFontChar(int type) {
    return FindFormulaCharById(type == 1 ? 1001 : 3);
}

const formula_char* FindFormulaCharByGlyph(int32_t glyph, std::string_view face) {
    // ResolveFormulaFace may hand out the J variant, which no row carries, so it is mapped back
    // before the comparison.
    if (face == kFaceRomanItalicJ) face = kFaceRomanItalic;
    if (glyph == 10 || glyph >= 256) return GetReturnCharEntry();
    // A row's own face goes before italic forms, and those before bold ones. Glyph 65 in the
    // italic face matches no row here; the second pass then finds code 200, which stands before
    // code 400.
    for (const auto& r : table())
        if (r.glyph == glyph && r.face == face) return &r;
    for (const auto& r : table())
        if (r.glyph == glyph && !r.italic_face.empty() && r.italic_face == face) return &r;
    for (const auto& r : table())
        if (r.glyph == glyph && !r.bold_face.empty() && r.bold_face == face) return &r;
    return GetDefaultFormulaChar();
}

// The flags go in as the wanted styles and come back with the one supplied by the chosen face
// cleared. A flag still set is a style the face does not provide.
std::string ResolveFormulaFace(const formula_char& record, int32_t code, int& italic, int& bold) {
    std::string face(record.face);
    // With both styles wanted and no italic face, the record's own face is kept and both flags
    // stay set, even if a bold face exists.
    if (!(italic && bold && record.italic_face.empty())) {
        bool alphabetic = std::isalpha(code & 0xFF) != 0;
        // For id 1 only letters turn italic. With both flags set, 'x' gets the italic face and
        // leaves bold set, while '5' gets the bold face and leaves italic set.
        if (italic && !record.italic_face.empty() && (record.id != 1 || alphabetic)) {
            face = std::string(record.italic_face);
            italic = 0;
        } else if (bold && !record.bold_face.empty()) {
            face = std::string(record.bold_face);
            bold = 0;
        }
    }
    if (GetCurrentSchoolType() == 2 && face == kFaceRomanItalic) face = std::string(kFaceRomanItalicJ);
    return face;
}

// The results are codes for FindFormulaChar: '+' gives 180 and '<' gives 911. Zero means no symbol
// and has to be tested before a lookup, because the default row itself has code 0.
int32_t GetSymbolCodeForAscii(int c) {
    switch (c) {
        case 0x22: return 1008;
        case 0x27: return 1007;
        case 0x2A: return 182;
        case 0x2B: return 180;
        case 0x2D: return 181;
        case 0x2F: return 183;
        case 0x3C: return 911;
        case 0x3D: return 907;
        case 0x3E: return 912;
        case 0x5C: return 1222;
        case 0x5F: return 1221;
        case 0x7B: return 1218;
        case 0x7C: return 815;
        case 0x7D: return 1219;
        default: return 0;
    }
}
