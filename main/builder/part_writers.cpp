/*
 * Binds the three writer slots of the builder to the output functions from the included headers
 * and returns the set by value.
 */
#include "main/builder/answer_blocks.h"
#include "main/builder/answer_part.h"
#include "main/builder/builder_env.h"
#include "main/builder/question_part.h"

builder_part_writers default_part_writers() {
    builder_part_writers writers;
    writers.question_part = output_question_part;
    writers.output_mondai = output_mondai;
    writers.answer_block = output_answer_block;
    return writers;
}
