// The answer blocks of the worksheet builder: for one problem and one pass
// (short answers or explanations), which pieces the answer-part writer
// writes, in which order and mode, with which element ranges, part mark and
// numbers, and the placeholder frames of sub-problems that have no answer of
// their own. Questions-then-answers writes the blocks of a print's problems
// after its questions, answers-only without questions; alternating writes
// each problem's blocks right after its question, or in pieces (header, one
// sub-problem, footer) when question, short answer and explanation
// alternate by sub-problem.
#pragma once

#include <string>

#include "main/builder/builder_env.h"

// Writes the piece of the request for the pass; the pass flags carry the
// part mark and the written answers from problem to problem. Returns 0, or
// the answer-part writer's non-zero result (1 document full, 2 no memory,
// with its message).
int output_answer_block(worksheet_build& build, const answer_block_request& request, answer_pass_state& pass,
                        std::string& msg);
