// A check of the block level of a worksheet document as the builders write
// it: the declaration, the root `fctext`, only the five block elements as
// its children (text between them only line ends), every frame with a type of
// the frame type table, show "0" or "1", an eight-digit problem id and at
// least one paragraph or table, and every print break with both reset
// settings. Tests run it after every build; it reads the document with the
// composer's own reader.
#pragma once

#include <string>
#include <string_view>

// 0, or -1 with a message naming the first block that breaks the form.
int check_worksheet_blocks(std::string_view document, std::string& msg);
