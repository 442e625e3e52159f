// The formula notation of the package descriptions: a formula written on
// one line, as a textbook's author types it, turned into the MathML that the
// formula model reads (the contents of "m:math", with "m:" names). Each
// character becomes one token named after its record in the formula
// character table, as the editor's keyboard and palettes make it:
//
//   x^2-2x-3             letters italic, digits, "+" "-" "*" "=" "<" ">"
//                        as the keyboard types them, "<=" ">=" as ≦ ≧
//   a_n  x^{10}          a subscript, a power (of the part before it; a
//                        group in braces is one part)
//   (x-1)^2              round brackets that grow with what they hold
//   \frac{1}{2}          a fraction, numerator first
//   \sqrt{3} \sqrt[3]{2} a square root, a root with an index
//   \abs{a}  \sin{A}     the absolute value; sin, cos and tan of a part,
//   \sin^2{\theta}       with a power before it
//   \rm{cm}              upright letters (units)
//   \pm \mp \times \div \cdot \le \ge \ne \pi \theta \alpha \beta \angle
//   \triangle \deg \infty \therefore
//
// Spaces are skipped, "," ":" and characters outside ASCII (Japanese) stand
// as themselves.
#pragma once

#include <string>
#include <string_view>

// The MathML of the notation's text; 0, or -1 with a message naming what
// is wrong and where ("a \"^\" without a part before it at 4").
int formula_notation_mathml(std::string_view text, std::string& mathml, std::string& msg);
