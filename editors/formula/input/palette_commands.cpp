// The palettes' commands of the formula editing tool: characters of the
// formula character table, constructs wrapped at the caret, the caret
// keys, the size and face, and the science palette's units.
#include "editors/formula/formula_bracket.h"
#include "editors/formula/formula_brace.h"
#include "editors/formula/formula_character.h"
#include "editors/formula/formula_column.h"
#include "editors/formula/formula_decoration.h"
#include "editors/formula/formula_fraction.h"
#include "editors/formula/formula_frame.h"
#include "editors/formula/formula_function.h"
#include "editors/formula/formula_large_operator.h"
#include "editors/formula/formula_matrix.h"
#include "editors/formula/formula_root.h"
#include "editors/formula/formula_script.h"
#include "editors/formula/input/numeric_string_controller.h"

namespace {

// Both ends belong to the range, so in(c, 1200, 1213) accepts 14 codes.
bool in(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

// The characters a palette button inserts as they are.
bool plain_character(int c) {
    // OnPaletteCommand asks this first, so a code listed here never reaches its switch. 1131 and
    // 1132 are left out between 1130 and 1133 because they build arrow frames. Adding a code that
    // already has a case below would make that case dead.
    return in(c, 100, 108) || in(c, 150, 160) || in(c, 180, 183) || in(c, 200, 225) || in(c, 300, 323) ||
           in(c, 400, 425) || in(c, 500, 525) || in(c, 800, 818) || in(c, 900, 914) || in(c, 1100, 1130) ||
           c == 1133 || in(c, 2000, 2063);
}

// Upright Latin letters of the units (no small-letter remapping).
int letter(char ch) {
    // Small letters count from 500 and capitals from 400: 'm' gives 512 and 'F' gives 405.
    // Whatever is not a small letter is taken for a capital, so only Latin letters may be passed.
    return ch >= 'a' && ch <= 'z' ? 500 + (ch - 'a') : 400 + (ch - 'A');
}

struct unit {
    int command;
    const char* letters;  // "" for a special one
    int power;            // 2 or 3 for a superscript after the letters
};
// Rows are found by command, so their order is free, and two commands may type the same letters,
// as 1833 and 1836 do. 1848, 1850, 1864 and 1866 have no row because OnPaletteCommand handles them
// itself.
constexpr unit kUnits[] = {
    {1831, "mm", 0},  {1832, "cm", 0}, {1833, "m", 0},   {1834, "km", 0}, {1835, "s", 0},   {1836, "m", 0},
    {1837, "h", 0},   {1838, "mm", 2}, {1839, "cm", 2},  {1840, "m", 2},  {1841, "mm", 3},  {1842, "cm", 3},
    {1843, "m", 3},   {1844, "L", 0},  {1845, "mL", 0},  {1846, "g", 0},  {1847, "kg", 0},  {1849, "K", 0},
    {1851, "rad", 0}, {1852, "N", 0},  {1853, "Pa", 0},  {1854, "J", 0},  {1855, "kJ", 0},  {1856, "W", 0},
    {1857, "kW", 0},  {1858, "Hz", 0}, {1859, "C", 0},   {1860, "V", 0},  {1861, "mV", 0},  {1862, "A", 0},
    {1863, "mA", 0},  {1865, "F", 0},  {1867, "H", 0},   {1868, "mH", 0}, {1869, "T", 0},   {1870, "Wb", 0},
    {1871, "eV", 0},  {1872, "u", 0},  {1873, "Bq", 0},  {1874, "Gy", 0}, {1875, "Sv", 0},  {1876, "mol", 0},
};

// The position is the meaning: command 1200 + i wraps entry i, so 1204 wraps CNfFraction. An entry
// put in or taken out in the middle shifts the later commands, and the range test in
// OnPaletteCommand must match the length.
const arc_class* const kStructures1200[] = {
    &CNfSigma::klass,      &CNfIntegral::klass,      &CNfLimit::klass,       &CNfLogarithm::klass,
    &CNfFraction::klass,   &CNfRoot::klass,          &CNfAbsolute::klass,    &CNfDivision::klass,
    &CNfParentheses::klass, &CNfLargeParentheses::klass, &CNfMiddleParentheses::klass, &CNfVector::klass,
    &CNfArc::klass,        &CNfRemainderSetContainer::klass,
};
// Indexed by command - 1700, a left half at each even command and its right half after it: 1708 is
// CNfLeftAbs and 1709 CNfRightAbs.
const arc_class* const kHalfBrackets1700[] = {
    &CNfLeftParentheses::klass,       &CNfRightParentheses::klass,      &CNfLargeLeftParentheses::klass,
    &CNfLargeRightParentheses::klass, &CNfMiddleLeftParentheses::klass, &CNfMiddleRightParentheses::klass,
    &CNfMiddleLargeLeftParentheses::klass, &CNfMiddleLargeRightParentheses::klass, &CNfLeftAbs::klass,
    &CNfRightAbs::klass,
};

}  // namespace

// The size level is taken before the new formula part exists. WrapWith then builds the part,
// inserts it and deletes it when either step fails, so nothing is left for the caller to free.
int ZcEditNumericStringController::WrapConstruct(const arc_class& cls, int left_moves) {
    const int level = CurrentLevel();
    return WrapWith([&](CENumericalFormula& w) { return w.WrapByClass(cls, level); }, left_moves);
}

// Types the unit letter by letter at the caret. 1838 types "m" twice, opens a superscript, types
// character 152 in it and steps out again. The result says whether kUnits has the command.
int ZcEditNumericStringController::InsertUnits(int command) {
    for (const unit& u : kUnits) {
        if (u.command != command) continue;
        for (const char* c = u.letters; *c; ++c)
            InsertStyledCharacter(letter(*c), 0, 0);
        if (u.power) {
            // The order matters: 1000 wraps an empty upper formula and moves the caret back into
            // it, the digit is typed there, and 193 is the right arrow key that takes the caret
            // out. Without the last step, whatever is typed next would land in the superscript.
            OnPaletteCommand(1000);
            InsertStyledCharacter(u.power == 2 ? 152 : 153, 0, 0);
            OnPaletteCommand(193);
        }
        return 1;
    }
    return 0;
}

// Tries the ranges that need only a table first, then the single commands in the switch, then the
// matrix sizes. InsertUnits calls it again for the superscript steps, so 1000 and 193 must keep
// their effect on the caret.
int ZcEditNumericStringController::OnPaletteCommand(int c) {
    const int level = CurrentLevel();
    if (plain_character(c)) return InsertFormulaCharacter(c);
    if (in(c, 1200, 1213)) return WrapConstruct(*kStructures1200[c - 1200]);
    if (in(c, 1700, 1709)) return WrapConstruct(*kHalfBrackets1700[c - 1700]);
    // The four excepted commands lie inside the unit range but have cases of their own below.
    // Without the exceptions InsertUnits would find no row for them and return 0.
    if (in(c, 1831, 1876) && c != 1848 && c != 1850 && c != 1864 && c != 1866) return InsertUnits(c);
    switch (c) {
        case 170: return DeleteBackward();
        case 171: return DeleteForward();
        case 190:
        case 191:
        case 192:
        case 193: {
            // Windows virtual key codes for up, down, left and right, in the order of commands 190
            // to 193; 192 gives 0x25, the left arrow.
            static constexpr int keys[4] = {0x26, 0x28, 0x25, 0x27};
            std::unique_ptr<gdi_dc> dc = ViewDC();
            MoveCaretByKey(keys[c - 190], dc.get(), true);
            return 1;
        }
        case 600:
        case 601:
        case 602: {
            // 600 and 601 have fixed line counts of 2 and 3, while 602 takes the count from the
            // palette's setting.
            const int lines = c == 600 ? 2 : c == 601 ? 3 : plural_lines_;
            return WrapWith([&](CENumericalFormula& w) { return w.WrapPluralFormula(lines, level); });
        }
        case 717:
            return WrapWith([&](CENumericalFormula& w) {
                return w.WrapTable(table_columns_, table_rows_, level, kTableDoubleRule);
            });
        case 718: {
            // Walks outwards from the caret to the innermost table. Tables further out are not
            // tried: when no cell is found in this one, the command returns 0.
            for (CEPart* p = caret_ ? caret_->CurrentPart() : nullptr; p; p = p->GetParent())
                if (auto* t = dynamic_cast<CNfTable*>(p)) {
                    int column = 0, row = 0;
                    // The caret's part may lie deep inside a cell, so the walk starts again from
                    // the caret and offers each ancestor to FindCell until one is known as a cell.
                    // It stops at the table itself.
                    for (CEPart* q = caret_->CurrentPart(); q && q != t; q = q->GetParent())
                        if (t->FindCell(q, column, row)) {
                            t->SetCellDiagonal(column, row, -1);
                            std::unique_ptr<gdi_dc> dc = ViewDC();
                            CommonTail(dc.get());
                            return 1;
                        }
                    return 0;
                }
            return 0;
        }
        case 719: {
            CNfTable* table = nullptr;
            CEPart* cell = nullptr;
            // Looks for a part whose parent is a table that knows it as a cell. Setting table ends
            // the loop, so the innermost such table is used together with the cell that holds the
            // caret.
            for (CEPart* p = caret_ ? caret_->CurrentPart() : nullptr; p && !table; p = p->GetParent()) {
                int column = 0, row = 0;
                if (auto* t = dynamic_cast<CNfTable*>(p->GetParent()); t && t->FindCell(p, column, row)) {
                    table = t;
                    cell = p;
                }
            }
            auto* box = dynamic_cast<CEContainer*>(cell);
            // Only a cell of a double-rule table can be split. With the caret inside a cell that
            // is already split, the innermost table is the plain one, so the command is refused
            // here.
            if (!table || table->Kind() != kTableDoubleRule || !box) return 0;
            // The caret leaves its place within the cell for the cell's first part, so the new
            // table is inserted from there.
            caret_->SetCurrentPart(box->FirstChild());
            // Catches a caret that stands in the outer cell but beside a table that already begins
            // it; the kind test above sees only the outer table then.
            if (dynamic_cast<CENumericalFormula*>(box->FirstChild()) &&
                dynamic_cast<CNfTable*>(static_cast<CENumericalFormula*>(box->FirstChild())->GetConstruct()))
                return 0;
            // One column and two rows, so the cell is divided into an upper and a lower half.
            return WrapWith([&](CENumericalFormula& w) { return w.WrapTable(1, 2, level, kTablePlain); });
        }
        case 1000:
        case 1001:
        case 1002:
        case 1003:
        case 1004:
        case 1005: {
            static const arc_class* const scripts[3] = {&CNfUpperFormula::klass, &CNfBottomFormula::klass,
                                                        &CNfUpperBottomFormula::klass};
            // 1000 to 1002 and 1003 to 1005 are the same three scripts on different sides. 1004
            // gives index (1004 - 1000) % 3 = 1, the bottom formula, with side 0.
            const int side = c <= 1002 ? 1 : 0;
            return WrapWith([&](CENumericalFormula& w) {
                const int r = w.WrapByClass(*scripts[(c - 1000) % 3], level);
                // The construct is looked at only after a successful wrap, and the side is set
                // before WrapWith inserts the part.
                if (r == 1)
                    if (auto* fit = dynamic_cast<CNfFitContainer*>(w.GetConstruct())) fit->SetSide(side);
                return r;
            });
        }
        case 1006: {
            CEPart* at = caret_ ? caret_->CurrentPart() : nullptr;
            CEPart* after = caret_ && caret_->HasSelection() ? caret_->SelectionEnd() : at;
            // Neither the part at the caret nor the one at the selection's end may be an end mark
            // or an ornament. Without a selection both are the same part, and without a caret both
            // are null and skipped.
            for (CEPart* p : {at, after})
                if (p && (p->GetKind() == kPartKindEndMark || p->GetKind() == kPartKindOrnament)) return 0;
            auto* d = new CNfRecurringDecimal;
            // This part goes in directly, without a formula part around it, so WrapWith's clean-up
            // does not apply and a refused part must be deleted here.
            if (InsertPart(d, 1, nullptr)) return 1;
            delete d;
            return 0;
        }
        case 1007:
        case 1008:
        case 1880: {
            const formula_char* r = FindFormulaChar(1007);
            if (!r) return 0;
            // The three dashes share the table entry and glyph of 1007; only the number given to
            // CNfDash, 1 to 3, tells them apart.
            auto* dash = new CNfDash(c == 1007 ? 1 : c == 1008 ? 2 : 3);
            const std::string text(1, char(r->glyph));
            // The character is set before the insertion, and a failure there skips InsertPart, so
            // in both failing cases the dash still belongs to this code and is deleted.
            if (dash->SetCharacter(text, MakeCharacterAttribute(text, r)) != 1 || !InsertPart(dash, 0, nullptr)) {
                delete dash;
                return 0;
            }
            return 1;
        }
        case 1009: return WrapConstruct(CNfCancelLineContainer::klass);
        case 1010: return WrapConstruct(CNfFrameContainer::klass);
        case 1011: return WrapConstruct(CNfReverseCancelLineContainer::klass);
        case 1012: return WrapConstruct(CNfUnderLineContainer::klass);
        case 1015: return WrapConstruct(CNfCircleContainer::klass);
        case 1013: return InsertBlankFrame();
        case 1014: return WrapWith([&](CENumericalFormula& w) { return w.WrapHorizonParenthesis(level); });
        // Three left moves instead of the usual one bring the caret back after the insertion.
        case 1016: return WrapConstruct(CNf3Box::klass, 3);
        case 1131:
        case 1132:
            return WrapWith([&](CENumericalFormula& w) { return w.WrapArrowFrame(level, c == 1131 ? 1 : 0); });
        case 1215: return WrapConstruct(CNfIndefiniteIntegral::klass);
        case 1216: return WrapConstruct(CNfCommonLogarithm::klass);
        case 1217: return WrapConstruct(CNfMiddleLargeParentheses::klass);
        case 1300:
        case 1301:
        case 1302:
        case 1303:
        case 1304:
        case 1305: {
            static const char* const names[3] = {"sin", "cos", "tan"};
            // Odd offsets take the form with an exponent and half the offset picks the name: 1303
            // gives offset 3, so "cos" as a CNfSin2.
            const bool exponent = (c - 1300) % 2 == 1;
            CNfSin* form = exponent ? new CNfSin2 : new CNfSin;
            // The form gets its name and level before it is wrapped. Until then no formula part
            // holds it, so a failure must delete it here.
            if (form->InitWithName(names[(c - 1300) / 2], level) != 1) {
                delete form;
                return 0;
            }
            return WrapWith([&](CENumericalFormula& w) { return w.WrapPart(form); });
        }
        // Applies the size already held in the settings, in tenths of a point: 105 is 10.5 pt.
        case 1402: SetCharacterSize(font_size_); return 1;
        case 1407: SetTwoByteFace(1); return 1;
        case 1408: SetTwoByteFace(2); return 1;
        case 1500:
        case 1501: {
            auto* p = new CNfProbability;
            if (p->InitWithKind(c == 1500 ? 1 : 2, level) != 1) {
                delete p;
                return 0;
            }
            // Two left moves, where most constructs need one.
            return WrapWith([&](CENumericalFormula& w) { return w.WrapPart(p); }, 2);
        }
        case 1600: {
            // A setting of 0 or 1 gives 3 rows; from 2 on it is the setting plus 3, so 2 gives 5.
            const int rows = multiplication_rows_ == 1 ? 3 : multiplication_rows_ + 3;
            return WrapWith([&](CENumericalFormula& w) { return w.WrapLongMultiplication(rows, level); });
        }
        case 1601:
            // Each step of the setting adds two rows: 0 gives 3, 1 gives 5 and 2 gives 7.
            return WrapWith([&](CENumericalFormula& w) { return w.WrapLongDivision(2 * division_rows_ + 3, level); });
        case 1602:
            return WrapWith([&](CENumericalFormula& w) { return w.WrapLongAddition(addition_rows_ + 1, level); });
        case 1603: return WrapWith([&](CENumericalFormula& w) { return w.WrapLongSubtraction(level); });
        case 1610: return WrapWith([&](CENumericalFormula& w) { return w.WrapLongCordMultiplication(level); });
        case 1800:
        case 1848: {
            // "∵" and "℃" in the current two-byte face.
            const std::string text = c == 1800 ? "\x81\xE6" : "\x81\x8E";
            // The entry of the chosen face serves both the attribute and the insertion, so the two
            // must come from the same lookup.
            const formula_char* entry = GetJapaneseFontChar(settings_.two_byte_font_type);
            return InsertText(text, MakeCharacterAttribute(text, entry), entry);
        }
        case 1801: {
            const formula_char* r = FindFormulaChar(1801);
            if (!r) return 0;
            auto* ratio = new CNfRetio(r->id);
            if (ratio->SetCharacter(":", MakeCharacterAttribute(":", r)) != 1 || !InsertPart(ratio, 0, nullptr)) {
                delete ratio;
                return 0;
            }
            return 1;
        }
        case 1802: return InsertFormulaCharacter(1802);
        case 1803: return 1;
        case 1830: return WrapConstruct(CNfRoot3::klass);
        case 1850: return InsertStyledCharacter(106, 0, 0);
        case 1864: return InsertStyledCharacter(223, 0, 0);
        case 1866:
            // The second of two characters, code 405; the unit's first character is not a Latin
            // letter, so it cannot be a row of kUnits.
            InsertStyledCharacter(311, 0, 0);
            return InsertStyledCharacter(letter('F'), 0, 0);
        case 1877: return WrapConstruct(CNfVector2::klass);
        case 1878: return InsertStyledCharacter(203, 1, 0);
        case 1879: return InsertStyledCharacter(220, 1, 0);
        case 1881: {
            const formula_char* entry = GetDefaultFormulaChar();
            return InsertText("/", MakeCharacterAttribute("/", entry), entry);
        }
        default: break;
    }
    if (in(c, 700, 708)) {
        // Each pair is rows, then columns: 705 is one row of three columns. The last pair only
        // fills the place of 708, whose size comes from the settings. WrapTable and WrapMatrix
        // take the columns first.
        static constexpr int sizes[9][2] = {{2, 1}, {1, 2}, {2, 2}, {3, 1}, {3, 2}, {1, 3}, {2, 3}, {3, 3}, {0, 0}};
        const int rows = c == 708 ? matrix_rows_ : sizes[c - 700][0];
        const int columns = c == 708 ? matrix_columns_ : sizes[c - 700][1];
        // The same buttons build a plain ruled table instead of a matrix while the table flag is
        // 1.
        if (table_flag_ == 1)
            return WrapWith([&](CENumericalFormula& w) { return w.WrapTable(columns, rows, level, kTablePlain); });
        return WrapWith([&](CENumericalFormula& w) { return w.WrapMatrix(columns, rows, level); });
    }
    return 0;
}
