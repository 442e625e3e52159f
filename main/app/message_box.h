// The one path by which the main program shows a message box: a message of
// the program's message table by its number (main/text/messages.h; the
// string resource 10000 + n), or a text formed beforehand (a message whose
// "@1" marks were filled, a text the program shows without a number), with the
// buttons the caller names. The box itself is drawn by the installed
// answerer: the Qt program installs one that shows a QMessageBox
// (main/app/ui/common/qt_message_box.h); tests install a recording_answerer,
// which keeps every message and answers from a script, so that the messages
// and questions of any code path can be checked without a window.
//
//   if (ShowMessage(194, MSG_YES_NO, {program, data}) != ANSWER_YES) return 0;
#pragma once

#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// Buttons (the values of the original message-box flags).
enum : int { MSG_OK = 0, MSG_OK_CANCEL = 1, MSG_YES_NO_CANCEL = 3, MSG_YES_NO = 4 };
// Icons.
enum : int { MSG_ICON_NONE = 0, MSG_ICON_ERROR = 0x10, MSG_ICON_QUESTION = 0x20, MSG_ICON_WARNING = 0x30,
             MSG_ICON_INFORMATION = 0x40 };
// Answers (the values of the original dialog results).
enum : int { ANSWER_OK = 1, ANSWER_CANCEL = 2, ANSWER_YES = 6, ANSWER_NO = 7 };

// The caption of every message box.
constexpr const char* kMessageCaption = "VARNO";

struct shown_message {
    int number = 0;    // the message number; 0 for a text formed by the caller
    std::string text;  // exactly as shown
    int buttons = MSG_OK;
    int icon = MSG_ICON_NONE;
    bool topmost = false;
};

class message_answerer {
  public:
    virtual ~message_answerer() = default;
    // Shows the message and returns the button pressed (ANSWER_ values).
    virtual int answer(const shown_message& message) = 0;
};

// Installs the answerer (null: none) and returns the one it replaces.
message_answerer* set_message_answerer(message_answerer* answerer);
message_answerer* current_message_answerer();

// Shows message n with its %s/%d fields filled from args; the icon is a
// question for Yes/No boxes unless given. Returns the answer. Without an
// answerer the text goes to the standard error and the answer is the
// first button's (OK or Yes).
int ShowMessage(int number, int buttons = MSG_OK, std::initializer_list<std::string_view> args = {},
                int icon = -1, bool topmost = false);
// The same for a text formed by the caller (a message of the table whose
// "@" marks were replaced keeps its number).
int ShowMessageText(const std::string& text, int buttons = MSG_OK, int number = 0, int icon = -1,
                    bool topmost = false);

// The answerer of the tests: records every message and answers with the
// scripted answers in order, then with the default (the first button's).
// It installs itself while it lives.
class recording_answerer : public message_answerer {
  public:
    recording_answerer();
    ~recording_answerer() override;
    recording_answerer(const recording_answerer&) = delete;
    recording_answerer& operator=(const recording_answerer&) = delete;

    int answer(const shown_message& message) override;
    // Queues answers for the next questions.
    void script(std::initializer_list<int> answers);
    // The numbers of the messages shown, in order.
    std::vector<int> numbers() const;
    bool shown(int number) const;
    void clear() { messages.clear(); }

    std::vector<shown_message> messages;
    std::deque<int> answers;
    int default_answer = 0;  // 0: the first button of each box

  private:
    message_answerer* previous_ = nullptr;
};

// The answer of a box's first button: OK for OK boxes, Yes for Yes/No boxes.
int first_button_answer(int buttons);
