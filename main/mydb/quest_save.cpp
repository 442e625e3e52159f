/*
 * Turns the problem at the caret into the text and files of an own problem. Documents come from
 * the env.build callback through BuildSheetDocument, which keeps the complete ones in the sheet by
 * their settings, so the counts and the save share them. SaveQuestFiles works on two copies of the
 * full document: frames, stripped down for the problem file, and worksheet, which goes on to be
 * written. The old id is the key by which frames and parts are gathered, so the new id replaces it
 * only afterwards.
 */
#include "main/mydb/quest_save.h"

#include "main/app/message_box.h"
#include "main/document/parts_collect.h"
#include "platform/text/encoding.h"

namespace {

std::u16string quest_save_u16(std::string_view s) {
    return utf8_to_ucs2(s).value_or(std::u16string());
}

}  // namespace

output_settings section_settings(int section) {
    // One switch is on per section; any other number gives the defaults, all three on with order
    // 2.
    switch (section) {
        case 1: return {1, 0, 0, 1};
        case 2: return {0, 1, 0, 4};
        case 3: return {0, 0, 1, 4};
        default: return {};
    }
}

void replace_object_prefix(std::u16string& text, std::string_view old_id, std::string_view new_id) {
    // With 00000012 and 00000345, mobj id="00000012_3" becomes mobj id="00000345_3"; with an empty
    // new id it becomes mobj id="3".
    const std::u16string from = quest_save_u16(old_id) + u"_", to = new_id.empty() ? u"" : quest_save_u16(new_id) + u"_";
    for (const char16_t* element : {u"<mobj id=\"", u"<dobj id=\""}) {
        if (!contains_u16(text, std::u16string_view(element).substr(0, 9))) continue;
        replace_all_u16(text, std::u16string(element) + from, std::u16string(element) + to);
    }
}

int BuildSheetDocument(quest_sheet& sheet, const quest_save_env& env, const output_settings& settings,
                       std::u16string& document) {
    if (auto it = sheet.built.find(settings); it != sheet.built.end()) {
        document = it->second;
        return 0;
    }
    std::string doc, msg;
    const int r = env.build ? env.build(settings, doc, msg) : -1;
    if (!msg.empty()) sheet.builder_message = msg;
    document = quest_save_u16(doc);
    // Only a complete build is kept; after a failure the next call with these settings builds
    // again.
    if (r == 0) sheet.built[settings] = document;
    return r;
}

int CountProblemFrames(quest_sheet& sheet, const quest_save_env& env, int section, bool with_headers) {
    BuildSheetDocument(sheet, env, section_settings(section), sheet.document);
    std::string id;
    if (!env.ctx || GetCaretProblemId(*env.ctx, id) != 0) return 0;
    const std::u16string filter = mondai_filter(id);
    const int count = with_headers ? CountOccurrences(sheet.document, filter) : CountBodyFrames(sheet.document, filter);
    // One frame and none both give 0.
    return count < 1 ? 0 : count - 1;
}

int SaveQuestFiles(quest_sheet& sheet, const quest_save_env& env, const tagFcminiMydbQuestInfo& record) {
    // The whole worksheet with every section.
    std::u16string whole;
    BuildSheetDocument(sheet, env, output_settings{1, 1, 1, 2}, whole);
    std::u16string worksheet = whole;
    replace_all_u16(worksheet, u"<caret />", u"");
    std::u16string frames = worksheet;
    replace_all_u16(frames, u"<tab />", u"");
    std::string id;
    const bool found = env.ctx && GetCaretProblemId(*env.ctx, id) == 0;
    const std::u16string filter = mondai_filter(id);
    // Tested before the passes below take the breaks out.
    const bool own_break = found && ProblemHasBreak(frames, filter) == 1;
    // The breaks: the frame text loses them all, the worksheet text those
    // the rules take.
    bool breaks = RemoveBreakPass(frames, u"<pgbreak />", true);
    // The call stands left of the ||, so it runs even when the first pass already returned true.
    breaks = RemoveBreakPass(frames, u"<cbreak />", true) || breaks;
    RemoveBreakPass(worksheet, u"<pgbreak />", true);
    RemoveBreakPass(worksheet, u"<cbreak />", true);
    if (breaks) {
        replace_all_u16(frames, u"<cbreak />", u"");
        replace_all_u16(frames, u"<pgbreak />", u"");
        if (own_break) ShowMessage(415);
    }
    if (!found) return -1;
    // One slot per frame of the problem in each section's document.
    sheet.lists = {};
    // The + 1 undoes the minus one of the count: six matches give six slots, and none still gives
    // one.
    sheet.lists.question.resize(std::size_t(CountProblemFrames(sheet, env, 1, true) + 1));
    sheet.lists.short_answer.resize(std::size_t(CountProblemFrames(sheet, env, 2, true) + 1));
    sheet.lists.explanation.resize(std::size_t(CountProblemFrames(sheet, env, 3, true) + 1));
    // The problem file keeps the part numbers without the problem's id.
    replace_object_prefix(frames, id, "");
    CollectQuestionFrames(sheet.lists, frames, filter);
    CollectShortAnswerFrames(sheet.lists, frames, filter);
    CollectExplanationFrames(sheet.lists, frames, filter);
    std::vector<mydbKeyInfo> keys;
    int key_count = 0;
    LoadMydbKeyTable(keys, key_count);
    if (BuildQuestFileText(sheet.lists, record, keys, sheet.file_text) != 0) return -1;
    // The part files the problem's frames name, into its parts folder.
    std::string reduced = ucs2_to_utf8(worksheet);
    // Only this UTF-8 copy is reduced; worksheet keeps the other problems for the document written
    // at the end.
    if (KeepProblemFrames(reduced, id) != 0) return -1;
    parts_collect_env parts;
    parts.work = env.work;
    parts.user_root = env.data_root;
    parts.problems = env.problems;
    parts.prints = env.prints;
    // Here 0 is the failure, unlike the calls around it.
    if (CollectFrameParts(0, 0, digits_number(record.QuestID), reduced, PARTS_TO_NEW_OWN, PARTS_OF_WORKSHEET, parts) == 0)
        return -1;
    // The new id everywhere.
    const std::u16string new_filter = mondai_filter(record.QuestID);
    replace_all_u16(sheet.file_text, filter, new_filter);
    replace_all_u16(worksheet, filter, new_filter);
    replace_object_prefix(worksheet, id, record.QuestID);
    return WriteQuestFile(sheet.written, std::move(worksheet), sheet.file_text, id, record, env.data_root);
}
