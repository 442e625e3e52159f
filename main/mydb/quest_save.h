// Saving a worksheet problem as an own problem (`SaveQuestFiles`) and the
// frame counts the registration asks (`CountProblemFrames`): the whole
// worksheet document is built with the sections switched on that the step
// needs (the teacher's own print settings are never touched: the builder
// gets a copy), the problem's frames become the problem file text, its part
// files are copied into its parts folder, and the document with the
// problem's new id is kept for the worksheet.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "main/mydb/quest_files.h"
#include "main/mydb/quest_text.h"

struct fcmini_ctx;
struct PrintTable;

// The output settings of a document build: the question, short-answer and
// explanation switches and the print kind (the style's order: 1 questions
// only, 2 full document, 4 answers only).
struct output_settings {
    int32_t show_mondai = 1, show_kotae = 1, show_kaisetsu = 1, order = 2;
    auto operator<=>(const output_settings&) const = default;
};

// What the save reaches of the worksheet around it.
struct quest_save_env {
    std::filesystem::path data_root;
    std::filesystem::path work;  // the process's work folder
    const mondai_array* problems = nullptr;
    const PrintTable* prints = nullptr;
    const fcmini_ctx* ctx = nullptr;  // the composed worksheet with the caret
    // Builds the whole worksheet document (UTF-8) with the settings; the
    // builder's result (0 complete).
    std::function<int(const output_settings& settings, std::string& document, std::string& msg)> build;
};

// The registration sheet's working state (the members of
// `CMydbQuestProperty` the save fills).
struct quest_sheet {
    quest_frame_lists lists;
    quest_written written;       // the document string and the two numbers
    std::u16string file_text;    // the assembled problem file text
    std::u16string document;     // the last document CountProblemFrames built
    std::string builder_message;
    // Documents built during this sheet's run by their settings: the
    // worksheet does not change while the sheet runs.
    std::map<output_settings, std::u16string> built;
};

// The document of the settings as UTF-16 (built once a run); its result.
int BuildSheetDocument(quest_sheet& sheet, const quest_save_env& env, const output_settings& settings,
                       std::u16string& document);

// Section 1 questions, 2 short answers, 3 explanations: the number of the
// caret problem's frames in that section's document (with header and footer
// frames, or its body frames only) minus one, at least 0.
int CountProblemFrames(quest_sheet& sheet, const quest_save_env& env, int section, bool with_headers);

// The save of a new registration into the record's QuestID. 0 when the
// problem file was written, -1 otherwise (the registration shows M0412);
// M0415 once when the problem's own frames held a break.
int SaveQuestFiles(quest_sheet& sheet, const quest_save_env& env, const tagFcminiMydbQuestInfo& record);

// The output settings of a count's section.
output_settings section_settings(int section);
// The document's formula and figure object ids lose the problem's prefix
// (the problem file keeps the part numbers alone), or take another.
void replace_object_prefix(std::u16string& text, std::string_view old_id, std::string_view new_id);
