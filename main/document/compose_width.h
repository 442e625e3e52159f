// Around `CPrintDoc::Recompose`: the problem-number marks brought up to date
// before composing, the column width chosen for the two places where it is
// not the print style's (the single-problem view and the user-problem
// editor's print view), and the retry when an element (a formula, a figure,
// a table, enclosed or justified characters) did not fit that width: the
// document is composed again wider, the teacher is told once, and the
// user-problem editor's width selector follows.
//
// Widths are 1/100 pt: 28,353 (100 mm), 51,037 (180 mm), 119,081 (420 mm).
#pragma once

#include <cstdint>
#include <string>

class CPrintDoc;
struct fcmini_ctx;

constexpr int32_t kWidth100mm = 28353;
constexpr int32_t kWidth180mm = 51037;
constexpr int32_t kWidth420mm = 119081;

// Small problems' number marks become type "minor", the number runs are
// rewritten when the view asks it, the font tags are frozen while numbers
// or sources are text, and the source-display value is saved or restored
// as the view requests. Records the id of the document's first problem in
// the document. Returns 1.
int PrepareNumberMarks(std::string& text, CPrintDoc& doc);

// The single-problem view's column width: the view's client width less a
// vertical scroll bar, in 1/100 pt at the zoom, within 100 mm and 180 mm.
int32_t SingleProblemWidth(int32_t client_width, int32_t scroll_bar_width, float zoom);

// Chooses a width when width is 0: in the single-problem view from the
// view's client width and zoom, in the user-problem editor's print view
// from its width selector or the last successful width. A change of the
// document's first problem forgets the remembered overflow.
void ChooseComposeWidth(int32_t& width, fcmini_ctx& ctx, CPrintDoc& doc, int mode);

// After a composition in the single-problem view or the user-problem
// editor's print view: composes again, wider, when an element did not fit.
// result becomes that of the last composition.
void RetryComposeAfterOverflow(fcmini_ctx& ctx, int& result, CPrintDoc& doc, int mode);
void RecomposeAtFittingWidth(fcmini_ctx& ctx, CPrintDoc& doc, int mode, int& result);
int32_t PickFittingWidth(CPrintDoc& doc, fcmini_ctx& ctx, int mode);
// The width to compose at after a failure, from the width the element
// needs, the selected width (0 when none; the user-problem editor's
// selector), the last successful and the last attempted width. The first
// time (decided clear) a needed width that is one of those widths is taken
// and decided set; else the next of the selected, the last successful,
// 51,037 and 119,081 above the last attempt. single_problem: the
// single-problem view, which has neither selected nor successful width.
int32_t PickFittingWidth(int32_t needed, int32_t selected, int32_t last_success, int32_t last_attempt,
                         int32_t& decided, bool single_problem);
// M0441 (M0442 in the user-problem editor's print view) once per reset,
// naming the element that did not fit.
void ReportOverflowElement(fcmini_ctx& ctx, CPrintDoc& doc);
// The element the composer could not place, as the message names it
// ("(数式)", ...; empty for a kind without a name).
std::string overflow_element_name(int32_t kind);
// The width of the user-problem editor's selected width entry, or 0.
int32_t GetSelectedWidthItem(const CPrintDoc& doc);
