// Questions about the problems of a worksheet that the builders, the block
// operations and the settings share: the displayed problem number, the
// column width of the print, whether a print has explanations or short
// answers to show, and whether hidden own sub-problems precede a
// sub-problem.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct builder_env;
struct mondai_array;
struct Mondai;
struct PrintHeaderSet;
struct varno_style;
struct worksheet_doc_fields;
struct pending_start_number;

// A stored frame text that is missing or marked deleted.
bool absent_or_deleted(const std::optional<std::string>& text);
// A problem is counted when shown with an edit state of 0 or 1.
bool problem_counted(const Mondai& p);

// The displayed number of the i-th problem: the pending start number of the
// print settings + i - 1 while one is pending and flag is 0, else the
// document's start number + i - 1.
int32_t get_mondai_number(const worksheet_doc_fields& doc, const pending_start_number& pending, int32_t i,
                          int32_t flag);

// The column width of the print in whole points (the print's page style is
// read for printing with the print style applied and kept with the
// document, as is the width in 1/100 pt), or 0 when the page style cannot be
// read.
int get_column_width_pt(worksheet_doc_fields& doc, const varno_style& style);
// The text column width of a page style (1/100 pt): the body width with one
// column, else (body width + gap) / columns - gap, the gap being the
// column gap in the body's font size.
int32_t page_column_width(const page_style& ps);

// 1 when a problem of the list (of print `print` when the title list is not
// empty and print >= 0) has an explanation (short answer) to print.
int has_printed_process(const PrintHeaderSet& headers, const std::vector<int>& indexes,
                        const mondai_array& problems, int count, int print);
int has_printed_conclusion(const PrintHeaderSet& headers, const std::vector<int>& indexes,
                           const mondai_array& problems, int count, int print);

// 1 when, walking back from sub-problem number a to 1, no shown sub-problem
// comes before one of the teacher's own; mode 3 and problems without
// sub-problems give 0, a below 1 gives 1.
int hidden_own_before(int32_t a, const Mondai& problem, int mode);
