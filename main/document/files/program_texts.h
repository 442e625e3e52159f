// Texts of the program that its files carry: the edition name that the
// copy-info file compares and the version text from which the installation
// reads the program version.
#pragma once

// The edition of this program (string resource 1581).
constexpr const char* kEditionName = "ケルダ版";
// The program's version text (string resource 1579).
constexpr const char* kProgramVersionText = "VARNO Version 2.1.1";
