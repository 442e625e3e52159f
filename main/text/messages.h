// The main program's message table: every message the teacher is shown, by
// its number. The string resource of message n has the id 10000 + n and its
// text begins "[M" and the four-digit number ("[M0094] VARNOは既に起動されてい
// ます。"). The engines return either such a text or a bare number ("M0180"),
// which the window code shows as the table's text.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// Resource id of message n.
constexpr int kMessageResourceBase = 10000;
constexpr int message_resource_id(int number) {
    return kMessageResourceBase + number;
}

struct message_entry {
    int number;
    const char* text;
};
// Sorted by number; generated at build time from the message list.
extern const message_entry message_table[];
extern const int message_table_size;

// The text of message n as shown, or an empty view when there is none.
std::string_view message_text(int number);

// The number of a message given bare ("M0180") or as its text ("[M0180] …"),
// or -1 for any other text.
int message_number(std::string_view text);

// What a message box shows for a text an engine returned: a bare number
// becomes its table text; any other text is shown as it is.
std::string message_for_display(std::string_view text);

// Message n with its "%s" and "%d" fields filled in order from args (a field
// without an argument stays as written); empty when there is no message n.
std::string format_message(int number, std::initializer_list<std::string_view> args);
