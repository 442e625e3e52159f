// The one path by which the editors show a message box: the text (a
// string of the editors' table, or a text the caller formed) with the
// buttons named, captioned with the program's title. The box is drawn by
// the installed answerer: the editors' windows install one that shows a
// QMessageBox; tests install a recording answerer, which keeps every
// message and answers from a script.
#pragma once

#include <deque>
#include <string>
#include <vector>

// Buttons and answers (the values of the original message-box flags and
// results).
enum : int { ZV_MB_OK = 0, ZV_MB_OKCANCEL = 1, ZV_MB_YESNOCANCEL = 3, ZV_MB_YESNO = 4 };
enum : int { ZV_MB_ICONNONE = 0, ZV_MB_ICONERROR = 0x10, ZV_MB_ICONQUESTION = 0x20, ZV_MB_ICONWARNING = 0x30 };
enum : int { ZV_ID_OK = 1, ZV_ID_CANCEL = 2, ZV_ID_YES = 6, ZV_ID_NO = 7 };

inline constexpr const char* kZvMsgQuitWithoutSaving =
    "編集された内容を破棄して、VARNOに戻ります。よろしいですか？";

struct zv_message {
    std::string caption;
    std::string text;
    int buttons = ZV_MB_OK;
    int icon = ZV_MB_ICONNONE;
};

class zv_message_answerer {
  public:
    virtual ~zv_message_answerer() = default;
    // Shows the message; the button pressed (ZV_ID_ values).
    virtual int answer(const zv_message& message) = 0;
};

// Installs the answerer (none: the messages go to the standard error and
// the first button answers) and returns the one it replaces.
zv_message_answerer* zv_set_message_answerer(zv_message_answerer* answerer);
// The caption of the boxes (the program's title).
void zv_set_message_caption(const std::string& caption);

// Shows a text; a Yes/No box asks with the question icon unless given.
int zv_show_message(const std::string& text, int buttons = ZV_MB_OK, int icon = -1);
// Shows the string of an id of the editors' table.
int zv_show_string(int id, int buttons = ZV_MB_OK, int icon = -1);

// The answerer of the tests: records every message and answers with the
// scripted answers in order, then with each box's first button. It
// installs itself while it lives.
class zv_recording_answerer : public zv_message_answerer {
  public:
    zv_recording_answerer();
    ~zv_recording_answerer() override;
    zv_recording_answerer(const zv_recording_answerer&) = delete;
    zv_recording_answerer& operator=(const zv_recording_answerer&) = delete;
    int answer(const zv_message& message) override;
    std::vector<std::string> texts() const;

    std::vector<zv_message> messages;
    std::deque<int> answers;

  private:
    zv_message_answerer* previous_ = nullptr;
};
