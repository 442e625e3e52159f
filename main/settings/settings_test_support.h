// For the print-settings engine tests: a recording message answerer, the
// built-in high-school style and the option lists of the program's
// resources (read from their plain sources), and a temporary folder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "main/document/files/option_lists.h"
#include "main/document/records/print_style.h"
#include "main/settings/basic_style_page.h"
#include "main/settings/settings_messages.h"
#include "main/text/messages.h"
#include "platform/text/encoding.h"

// Both handlers of ui end in answer(), which records the message and picks the reply. They capture
// this, so the object must stay where it was built. The default reply OK satisfies ask(), but
// ask_yes() compares with Yes (6), so a test that wants Yes has to queue it.
struct recorded_ui {
    struct shown {
        int number;
        std::string text;
        int buttons;
    };
    std::vector<shown> messages;
    std::deque<int> answers;  // then OK
    settings_ui ui;
    recorded_ui() {
        ui.message = [this](int n, const std::vector<std::string>& args, int buttons) {
            // Formatted without arguments so that the placeholders stay in the text and can be
            // filled below from left to right.
            std::string text = format_message(n, {});
            for (const std::string& a : args) {
                // npos is the largest size_t, so min picks the earlier placeholder, or the only
                // one: with "%d" at 3 and no "%s" it gives 3. An argument left over when no
                // placeholder remains is dropped.
                const std::size_t at = std::min(text.find("%s"), text.find("%d"));
                if (at != std::string::npos) text.replace(at, 2, a);
            }
            return answer({n, text, buttons});
        };
        ui.text = [this](const std::string& t, int n, int buttons) { return answer({n, t, buttons}); };
    }
    int answer(shown s) {
        messages.push_back(std::move(s));
        if (answers.empty()) return SETTINGS_ANSWER_OK;
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    std::vector<int> numbers() const {
        std::vector<int> out;
        for (const shown& s : messages) out.push_back(s.number);
        return out;
    }
};

// A file that cannot be opened gives an empty string, not a test failure; callers notice it only
// through what they parse from it.
inline std::string resource_text(const std::string& name) {
    std::ifstream in(std::filesystem::path(VARNO_SOURCE_DIR) / "resources" / "style" / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A built-in style from its source text (comment lines left out).
inline varno_style builtin_style(const std::string& level) {
    // The level serves as both file name and style name. Its lines are joined with nothing between
    // them.
    std::string text, line;
    std::istringstream in(resource_text(level + ".txt"));
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#') text += line;
    varno_style s;
    std::string msg;
    EXPECT_EQ(reda_varno_style_from_str(s, text, msg), 1) << msg;
    s.name = utf8_to_ucs2(level).value_or(u"");
    return s;
}

// A list of options.txt as read_option_list gives it.
inline std::vector<option_entry> option_list(const std::string& name, int* default_index = nullptr) {
    std::istringstream in(resource_text("options.txt"));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string key, index, entries;
        // A line holds key, default index and comma-separated entries, parted by tabs: "k", "1",
        // "x,y" gives two entries and default 1. An unknown key returns an empty list and leaves
        // default_index alone.
        std::getline(fields, key, '\t');
        std::getline(fields, index, '\t');
        std::getline(fields, entries);
        if (key != name) continue;
        if (default_index) *default_index = std::stoi(index);
        std::vector<option_entry> out;
        std::istringstream items(entries);
        std::string item;
        while (std::getline(items, item, ',')) out.push_back({0, utf8_to_ucs2(item).value_or(u"")});
        return out;
    }
    return {};
}

inline basic_page_lists basic_lists() {
    basic_page_lists l;
    l.paper = option_list("paper_size", &l.paper_default);
    l.dansu = option_list("dansu", &l.dansu_default);
    l.dankan = option_list("dankan", &l.dankan_default);
    l.gaps = option_list("mondai_gap", &l.gap_default);
    l.major_codes = numbering_codes(option_list("num_format_major"));
    l.minor_codes = numbering_codes(option_list("num_format_minor"));
    return l;
}

struct temp_folder {
    std::filesystem::path path;
    temp_folder() {
        // mkdtemp writes the final name over the X's, so this must be a writable array, not a
        // pointer to a literal.
        char t[] = "/tmp/varno-settings-XXXXXX";
        path = ::mkdtemp(t);
    }
    ~temp_folder() {
        std::error_code ec;
        // Owner rights come back first, so a folder that a test made read-only can still be
        // removed. The error_code forms keep the destructor from throwing.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path, ec);
    }
};
