// `CVarnoEdit`, the program's edit control, and `CVNEdit`: both paste the
// clipboard as plain text (the program's own worksheet fragments without
// their tags, main/app/clipboard_text.h), reporting what cannot be pasted;
// `CVarnoEdit` also holds its text to a weighted length limit (characters
// above U+00FF count 2) and lets only Ctrl+C and Ctrl+V through of the Ctrl
// combinations.
#pragma once

#include <QLineEdit>
#include <filesystem>

#include "main/commands/core/clipboard.h"

// The per-process work folder, where a pasted own block is read back
// ("tmpdec.dat"); set by the program at start.
void set_paste_work_folder(const std::filesystem::path& folder);
// The private clipboard type of the program's own text blocks.
constexpr const char* kOwnTextMime = kTextBlockMime;

// `GetClipboardText`: the text to paste, empty after a message was shown.
QString GetClipboardText();

class CVNEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit CVNEdit(QWidget* parent = nullptr);
    // Replaces the selection with the clipboard's plain text.
    virtual void SendPaste();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};

class CVarnoEdit : public CVNEdit {
    Q_OBJECT
  public:
    explicit CVarnoEdit(QWidget* parent = nullptr);
    void set_length_limit(int limit) { limit_ = limit; }
    int length_limit() const { return limit_; }
    int GetWeightedLength() const;
    void SendPaste() override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

  private:
    void cut_to_limit();
    int limit_ = 0;
    int ctrl_ = 0;
};
