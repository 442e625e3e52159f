// The bulk format conversion ("書式の一括変換"): the Japanese font, the
// Latin font, the size and the line spacing of the problem side (question
// and text frames) and of the answer side (answer and explanation frames)
// changed for the whole worksheet in one edit. The new fonts and sizes
// become the worksheet's print-style values; a changed line spacing is kept
// for the rest of the run, so that problems issued later compose with it.
// A refused or failed conversion leaves the worksheet, the style values and
// the kept spacing as they were.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "main/document/records/kept_spacing.h"
#include "main/settings/settings_messages.h"

class CEditCommands;
struct fcmini_ctx;

enum : int { BULK_PROBLEM_SIDE = 0, BULK_ANSWER_SIDE = 1 };

// The dialog's eight values: by side, the chosen font names (empty none),
// the chosen sizes (0 none) and the line-spacing boxes' texts.
struct bulk_format_values {
    std::u16string jfont[2], lfont[2];
    float size[2] = {0.0f, 0.0f};
    std::u16string spacing[2];
};

struct bulk_format_env {
    CEditCommands* commands = nullptr;
    varno_style* style = nullptr;        // the worksheet's print style
    kept_line_spacing* kept = nullptr;   // the run's kept spacing
    settings_ui ui;
};

// The text a side's line-spacing box opens with: empty when a paragraph of
// the side's frames carries a gyokan of its own that differs from the
// composition's line gap of the side; else the kept spacing, or the style's
// ("%.2f"; "5" for 5 or a negative value).
std::u16string BulkLineSpacingBoxText(std::string_view doc, int side, const fcmini_ctx& ctx,
                                      const varno_style& style, const kept_line_spacing& kept);

// One line-spacing box as "変換" checks it: 0 when it passes (an emptied
// box takes the text last accepted back; a passing text becomes the last
// accepted), else the message shown (58, 237, 65), after which the box
// takes the focus. underlined: the problem frames hold underlined text.
int CheckBulkLineSpacing(std::u16string& box, std::u16string& last_accepted, bool underlined,
                         const settings_ui& ui);

// The conversion over values already checked: 1 converted (M0378 shown),
// 0 nothing asked for, -1 failed (M0043, the store's message or M0379;
// the worksheet, style values and kept spacing as before).
int RunBulkFormatConversion(const bulk_format_env& env, const bulk_format_values& values);
