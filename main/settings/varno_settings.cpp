#include "main/settings/varno_settings.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "main/document/records/print_style.h"
#include "main/document/records/scrambler.h"
#include "main/text/units.h"
#include "main/text/text_helpers.h"

namespace {

enum key_form { FORM_TEXT, FORM_NUMBER, FORM_FLAG, FORM_EMPTY };

// One key of a section: its form, its field (a text with its capacity or a
// number) and whether the reader takes it (the two password entries are
// written empty and never read).
struct key_def {
    std::string key;
    key_form form;
    std::function<std::string&(VarnoSettings&)> text;
    int32_t VarnoSettings::*number = nullptr;
    std::size_t capacity = 0;  // bytes with the terminator
    std::size_t units = 0;     // a UTF-16 field: its units without the terminator
};

struct section_def {
    const char* name;   // as written
    const char* lower;  // as the reader compares it
    std::vector<key_def> keys;
};

key_def text_key(std::string key, std::function<std::string&(VarnoSettings&)> field, std::size_t capacity) {
    return {std::move(key), FORM_TEXT, std::move(field), nullptr, capacity};
}
key_def number_key(std::string key, int32_t VarnoSettings::*field) {
    return {std::move(key), FORM_NUMBER, {}, field, 0};
}
key_def flag_key(std::string key, int32_t VarnoSettings::*field) {
    return {std::move(key), FORM_FLAG, {}, field, 0};
}
#define TEXT_FIELD(member) [](VarnoSettings& s) -> std::string& { return s.member; }

const char* const kShortcutKeys[kShortcutKeyCount] = {
    "File", "Edit", "Insert", "Font", "EditTable", "Formula", "Display", "EditBlock", "Help", "New", "Open",
    "Save", "SaveName", "Print", "WritePDF", "PrintSetup", "RecentFile", "Option", "Quit", "Undo", "Redo",
    "Cut", "Copy", "Paste", "Delete", "SelectAll", "StandardEditMode", "BlockEditMode", "InsertText",
    "InsertFormula", "InsertPicture", "InsertTable", "InsertDaimon", "InsertShomon", "InsertTextBlock",
    "ToolFont", "ToolLayout", "RowRange", "StartFormula", "EndFormula", "FInsert", "FSetup", "FCancel",
    "FDisplay", "FFont", "FFullDisplay", "FNonDisplay"};

std::vector<section_def> build_layout() {
    std::vector<section_def> layout;
    section_def history{"HistoryFile", "historyfile", {}};
    for (int k = 0; k < kRecentFileCount; ++k) {
        history.keys.push_back(text_key(
            "HistoryFileName" + std::to_string(k + 1),
            [k](VarnoSettings& s) -> std::string& { return s.history[size_t(k)].name; }, kRecentFieldSize));
        history.keys.push_back(text_key(
            "HistoryFilePath" + std::to_string(k + 1),
            [k](VarnoSettings& s) -> std::string& { return s.history[size_t(k)].path; }, kRecentFieldSize));
    }
    layout.push_back(std::move(history));
    layout.push_back({"Option",
                      "option",
                      {{"CdDataBasePass", FORM_EMPTY, {}, nullptr, 0},
                       {"SummaryDataBasePass", FORM_EMPTY, {}, nullptr, 0},
                       flag_key("ShortCutDisplayFlg", &VarnoSettings::ShortCutDisplayFlg),
                       flag_key("ViewSwitchModeFlg", &VarnoSettings::ViewSwitchModeFlg),
                       number_key("EditStringDisplayFlg", &VarnoSettings::EditStringDisplayFlg),
                       flag_key("OptionDisplayFlg", &VarnoSettings::OptionDisplayFlg),
                       flag_key("AutomaticSaveFlg", &VarnoSettings::AutomaticSaveFlg),
                       number_key("AutomaticSaveInterval", &VarnoSettings::AutomaticSaveInterval)}});
    // The print set name is a field of 127 UTF-16 units.
    key_def set_name = text_key("SetName", TEXT_FIELD(SetName), kSetNameUnits * 3 + 1);
    set_name.units = kSetNameUnits;
    layout.push_back({"PrintSet", "printset", {set_name, number_key("SetMode", &VarnoSettings::SetMode)}});
    layout.push_back({"ScreenState",
                      "screenstate",
                      {number_key("BookCategory", &VarnoSettings::BookCategory),
                       text_key("BookSelect", TEXT_FIELD(BookSelect), kBookSelectSize),
                       number_key("ProblemSearch", &VarnoSettings::ProblemSearch)}});
    layout.push_back({"ChangeImgSize", "changeimgsize", {flag_key("FixAspect", &VarnoSettings::FixAspect)}});
    layout.push_back({"ScreenProperty",
                      "screenproperty",
                      {number_key("ScreenSizeHeight", &VarnoSettings::ScreenSizeHeight),
                       number_key("ScreenSizeWidth", &VarnoSettings::ScreenSizeWidth),
                       number_key("ScreenPositionX", &VarnoSettings::ScreenPositionX),
                       number_key("ScreenPositionY", &VarnoSettings::ScreenPositionY),
                       flag_key("ScreenMaxFlg", &VarnoSettings::ScreenMaxFlg)}});
    layout.push_back({"ViewState",
                      "viewstate",
                      {flag_key("RulerViewFlg", &VarnoSettings::RulerViewFlg),
                       flag_key("AnswerViewFlg", &VarnoSettings::AnswerViewFlg),
                       number_key("ViewScale", &VarnoSettings::ViewScale),
                       flag_key("ToolFontViewFlg", &VarnoSettings::ToolFontViewFlg),
                       flag_key("ToolLayoutViewFlg", &VarnoSettings::ToolLayoutViewFlg),
                       flag_key("ToolMathViewFlg", &VarnoSettings::ToolMathViewFlg),
                       number_key("CurrentView", &VarnoSettings::CurrentView),
                       flag_key("KotaeViewFlg", &VarnoSettings::KotaeViewFlg),
                       flag_key("BlockViewFlg", &VarnoSettings::BlockViewFlg),
                       flag_key("ToolTableViewFlg", &VarnoSettings::ToolTableViewFlg),
                       flag_key("ToolAnswerViewFlg", &VarnoSettings::ToolAnswerViewFlg),
                       flag_key("ToolAnswercolumn", &VarnoSettings::ToolAnswercolumn),
                       flag_key("ToolStandardViewFlg", &VarnoSettings::ToolStandardViewFlg),
                       flag_key("ToolInsertViewFlg", &VarnoSettings::ToolInsertViewFlg)}});
    layout.push_back({"VarnoVersion",
                      "varnoversion",
                      {text_key("VarnoVersion", TEXT_FIELD(VarnoVersion), kVersionFieldSize),
                       text_key("Copyright", TEXT_FIELD(Copyright), kVersionFieldSize)}});
    section_def shortcuts{"ShortCutKey", "shortcutkey", {}};
    for (int k = 0; k < kShortcutKeyCount; ++k)
        shortcuts.keys.push_back(text_key(
            kShortcutKeys[k], [k](VarnoSettings& s) -> std::string& { return s.shortcuts[size_t(k)]; },
            kVersionFieldSize));
    layout.push_back(std::move(shortcuts));
    layout.push_back({"Sql", "sql", {text_key("SqlPath", TEXT_FIELD(SqlPath), kSqlPathSize)}});
    section_def mydb{"MydbQuest",
                     "mydbquest",
                     {text_key("QuestID", TEXT_FIELD(QuestID), 9),
                      text_key("QuestTitle", TEXT_FIELD(QuestTitle), 512),
                      text_key("QuestTitleSearch", TEXT_FIELD(QuestTitleSearch), 512),
                      text_key("LevelCode", TEXT_FIELD(LevelCode), 4),
                      text_key("QuestExplanation", TEXT_FIELD(QuestExplanation), 1024),
                      text_key("QuestExplanationSearch", TEXT_FIELD(QuestExplanationSearch), 1024),
                      text_key("RegistrationName", TEXT_FIELD(RegistrationName), 512),
                      text_key("RegistrationNameSearch", TEXT_FIELD(RegistrationNameSearch), 512),
                      text_key("RegistrationDate", TEXT_FIELD(RegistrationDate), 9),
                      text_key("RegistrationVer", TEXT_FIELD(RegistrationVer), 36),
                      number_key("KindCode", &VarnoSettings::KindCode),
                      number_key("SubjectCode", &VarnoSettings::SubjectCode)}};
    for (int k = 0; k < 5; ++k)
        mydb.keys.push_back(text_key(
            "MydbKeyID" + std::to_string(k + 1),
            [k](VarnoSettings& s) -> std::string& { return s.MydbKeyID[size_t(k)]; }, 32));
    for (const auto& [name, field] :
         std::initializer_list<std::pair<const char*, int32_t VarnoSettings::*>>{
             {"Categoryc", &VarnoSettings::Categoryc},
             {"CategoryId", &VarnoSettings::CategoryId},
             {"CategoryMydb", &VarnoSettings::CategoryMydb},
             {"SearchStrCheckFlg", &VarnoSettings::SearchStrCheckFlg},
             {"SearchStrCondition", &VarnoSettings::SearchStrCondition},
             {"LevelCheckFlg", &VarnoSettings::LevelCheckFlg},
             {"RegistDateCheckFlg", &VarnoSettings::RegistDateCheckFlg},
             {"Sort", &VarnoSettings::Sort},
             {"Dansu", &VarnoSettings::Dansu},
             {"MydbLineWidth", &VarnoSettings::MydbLineWidth},
             {"MydbGuide", &VarnoSettings::MydbGuide}})
        mydb.keys.push_back(number_key(name, field));
    layout.push_back(std::move(mydb));
    return layout;
}

const std::vector<section_def>& layout() {
    static const std::vector<section_def> l = build_layout();
    return l;
}

// A line of the file holds no line break; a text that carries one is cut
// there, so that it cannot add lines of its own.
std::string one_line(const std::string& text) {
    const std::size_t cut = text.find_first_of("\r\n");
    return cut == std::string::npos ? text : text.substr(0, cut);
}

// The text without a character left unfinished at its end: a value is
// cut only between characters.
std::string whole_characters(std::string text) {
    std::size_t lead = text.size(), continuations = 0;
    while (lead > 0 && continuations < 4 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80) {
        --lead;
        ++continuations;
    }
    if (lead == 0) return text;
    const unsigned char b = static_cast<unsigned char>(text[lead - 1]);
    const std::size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    if (len > continuations + 1) text.resize(lead - 1);
    return text;
}

// A text held to its field.
std::string fit_field(const key_def& k, const std::string& text) {
    if (k.units == 0) return whole_characters(cut_utf8(text, k.capacity - 1));
    std::size_t units = 0, i = 0;
    while (i < text.size()) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        const std::size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        const std::size_t u = len == 4 ? 2 : 1;
        if (units + u > k.units) break;
        units += u;
        i += len;
    }
    return whole_characters(text.substr(0, std::min(i, text.size())));
}

}  // namespace

int32_t number_from_text(const std::string& text) {
    return c_atoi(text);
}

std::filesystem::path varno_settings_path(const std::filesystem::path& data_root) {
    return data_root / "Data" / "varno.ini";
}

std::string format_varno_settings(const VarnoSettings& settings) {
    VarnoSettings& s = const_cast<VarnoSettings&>(settings);  // the accessors only read here
    std::string out;
    for (const section_def& section : layout()) {
        out += "[";
        out += section.name;
        out += "]\r\n";
        for (const key_def& k : section.keys) {
            out += k.key;
            out += "=";
            switch (k.form) {
            case FORM_TEXT: out += fit_field(k, one_line(k.text(s))); break;
            case FORM_NUMBER: out += std::to_string(s.*k.number); break;
            case FORM_FLAG: out += flag_value_str(s.*k.number); break;
            case FORM_EMPTY: break;
            }
            out += "\r\n";
        }
    }
    return out;
}

int write_varno_settings(const VarnoSettings& settings, const std::filesystem::path& data_root) {
    const std::filesystem::path path = varno_settings_path(data_root);
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    return write_scrambled_text(format_varno_settings(settings), path);
}

int parse_varno_settings(VarnoSettings& settings, const std::string& text) {
    const section_def* current = nullptr;
    int taken = 0;
    auto take_line = [&](const std::string& line) {
        if (!line.empty() && line[0] == '[') {
            std::string name = line.substr(1, line.rfind(']') == std::string::npos ? std::string::npos
                                                                                   : line.rfind(']') - 1);
            for (char& c : name)
                if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
            for (const section_def& section : layout())
                if (name == section.lower) current = &section;
            return;
        }
        if (!current) return;
        for (const key_def& k : current->keys) {
            if (k.form == FORM_EMPTY || line.size() <= k.key.size() || line.compare(0, k.key.size(), k.key) != 0 ||
                line[k.key.size()] != '=')
                continue;
            const std::string value = line.substr(k.key.size() + 1);
            switch (k.form) {
            case FORM_TEXT: k.text(settings) = fit_field(k, value); break;
            case FORM_NUMBER: settings.*k.number = number_from_text(value); break;
            case FORM_FLAG: settings.*k.number = flag_value_parse(value); break;
            case FORM_EMPTY: break;
            }
            ++taken;
            return;
        }
    };
    // A line is read whole, however long: its value is held to its field,
    // and what lies beyond the field is never taken for a key of its own.
    for_each_settings_line(text, [&](const std::string& line) {
        take_line(line);
        return true;
    });
    return taken;
}

void for_each_settings_line(const std::string& text, const std::function<bool(const std::string&)>& take) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!take(line)) return;
    }
}

int read_varno_settings(VarnoSettings& settings, const std::filesystem::path& data_root) {
    std::string text;
    if (read_scrambled_text(varno_settings_path(data_root), text) < 0) return -1;
    return parse_varno_settings(settings, text);
}
