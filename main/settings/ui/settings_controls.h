// What the print-settings windows share: the message helper as the engines
// take it, the option-list filler of the pages, and the copying of texts
// and choices between the Qt controls and the engines' values without the
// controls' change signals.
#pragma once

#include <QString>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "main/document/files/option_lists.h"
#include "main/app/settings_message_ui.h"
#include "main/settings/settings_messages.h"

class QAbstractButton;
class QKeyEvent;
class QComboBox;
class QLineEdit;
class QWidget;


// The page's option-list filler: the combo emptied, the list's entries
// added in order and its default selected. Returns the number of entries,
// 0 when the list cannot be read (the combo then stays empty).
int FillOptionCombo(QComboBox* combo, const std::filesystem::path& options_file, const char* key, int capacity,
                    std::vector<option_entry>& entries, int& default_index);

QString qtext(const std::u16string& text);
std::u16string wtext(const QString& text);

// Setters that do not run the controls' change handlers.
void set_text(QLineEdit* edit, const std::u16string& text);
void set_combo_text(QComboBox* combo, const std::u16string& text);
void set_index(QComboBox* combo, int index);
void set_checked(QAbstractButton* button, bool checked);

// An up-down pair of arrows (the control of that id) beside a number edit;
// a press calls step with +1 or -1.
QWidget* make_up_down(QWidget* parent, int id, const std::function<void(int direction)>& step);
// Enter and Escape pressed in a settings page: swallowed (true), so that
// neither closes it.
bool swallow_page_keys(QKeyEvent* event);
