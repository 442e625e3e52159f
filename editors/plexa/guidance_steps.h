// The rules of the guidance bar: the step tabs' captions and the step back
// that a click on an earlier step's tab asks for.
#pragma once

#include <functional>
#include <string>

inline constexpr int kZvGuidanceTipsText = 61480;
inline constexpr int kZvGuidanceFirstCaption = 61484;
inline constexpr int kZvGuidanceCaptions = 9;

// The caption of tab i (from 0): "手順①" to "手順⑨" from the strings, and
// past the ninth the same form with the circled numbers up to ⑳ (then the
// plain number).
std::string zv_guidance_tab_caption(int index);

// Takes the tool back to the step of tab `tab` (from 0): while the tool's
// current step lies past that step, one step back is asked for. A tool that
// does not step back (its step stays as it was after a call) ends the
// loop, so a tool without its own step back is asked once and the loop
// never waits on it. The number of step backs asked for.
int zv_step_back_to_tab(int tab, const std::function<int()>& current_step, const std::function<void()>& step_back);
