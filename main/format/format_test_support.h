// The formatting block over the editing commands' real worksheet, for the
// formatting commands' and dialogs' tests.
#pragma once

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <string>
#include <vector>

#include "main/commands/commands_test_support.h"
#include "main/editengine/edit_validate.h"
#include "main/format/text_border_state.h"

// The formatting block over the editing commands' worksheet: a real
// document, history and composer; the questions answered from a list.
struct format_sheet {
    command_sheet s;
    TypingFormat format;
    document_font_defaults defaults;
    std::vector<BorderKindEntry> kinds{{0, u"細線", 1}, {5, u"太線", 0}};
    TextBorderState state;
    std::vector<int> asked, released, restyled;
    bool answer_ok = true;
    // The dialogs' messages (number and fields) and the dialogs opened.
    std::vector<std::pair<int, std::vector<std::string>>> messages;
    int border_dialogs = 0, enclosed_dialogs = 0, justify_dialogs = 0;

    explicit format_sheet(int extra = 0) : s(extra) {
        text_border_env env;
        env.commands = &s.commands;
        env.format = &format;
        env.border_kinds = &kinds;
        env.defaults = &defaults;
        env.ask = [this](int n) {
            asked.push_back(n);
            return answer_ok;
        };
        env.release_button = [this](int id) { released.push_back(id); };
        env.restyle_formulas = [this](int kind, std::string&) { restyled.push_back(kind); };
        env.ui.message = [this](int n, const std::vector<std::string>& args, int) {
            messages.emplace_back(n, args);
            return answer_ok ? SETTINGS_ANSWER_OK : SETTINGS_ANSWER_CANCEL;
        };
        env.open_border_dialog = [this] { ++border_dialogs; };
        env.open_enclosed_dialog = [this] { ++enclosed_dialogs; };
        env.open_justify_dialog = [this] { ++justify_dialogs; };
        state.attach(env);
    }
    // A word (its first and last character) selected as a click before the
    // first and a Shift+click behind the last would select it.
    void select(const std::u16string& word, int nth = 0) {
        const int a = s.at({word, nth});
        ASSERT_GE(a, 0) << "no " << std::string(word.begin(), word.end());
        s.select(a, a + int(word.size()) - 1);
    }
    void caret_in(const std::u16string& text, int nth = 0) {
        const int a = s.at({text, nth});
        ASSERT_GE(a, 0);
        s.caret(a, 1);
    }
    // Replaces the worksheet (a new history) and composes it.
    void reload(const std::string& text) {
        s.doc.SetXmlText(text);
        ASSERT_EQ(s.doc.Recompose(2, s.style, 0), 0);
        s.d.draw();
        s.commands.ClearUndo();
    }
};


inline void expect_sound(const std::string& doc, const std::string& name) {
    std::string why;
    EXPECT_EQ(validate_edited_document(doc, why, 1), 0) << name << ": " << why;
    tinyxml2::XMLDocument parsed;
    EXPECT_EQ(parsed.Parse(doc.c_str(), doc.size()), tinyxml2::XML_SUCCESS) << name << ": " << parsed.ErrorStr();
}


// The document without the caret the edit leaves in it.
inline std::string without_caret(std::string text) {
    for (std::size_t at; (at = text.find(kMarkCaret)) != std::string::npos;)
        text.erase(at, kMarkCaret.size());
    return text;
}
