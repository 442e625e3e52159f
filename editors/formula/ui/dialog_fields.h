// Small pieces the formula editor's dialogs share: a number edit that keeps
// only its digits, the range message with its bounds, and the check of an
// edit's value against a range (message, focus, whole text selected).
#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <string>

// Removes every character of the edit's text that is not a digit 0 to 9;
// the text is written back only when something was removed.
void zs_keep_digits(QLineEdit* edit);

// The range message (string 63000) with its bounds.
std::string zs_range_message(int low, int high);

// True when the text is not empty and its value lies in the range; else
// the message, and the edit gets the focus with its whole text selected.
bool zs_check_range(QLineEdit* edit, int low, int high);

// The dialog's "OK" (id 1) and "ｷｬﾝｾﾙ" (id 2) buttons, closing it as such.
QDialogButtonBox* zs_ok_cancel(QDialog* dialog);
