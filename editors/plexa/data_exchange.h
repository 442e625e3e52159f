// The pages' reads of their edit fields, as the class library's data
// exchange does them: a field read as an integer or a number must hold one
// (spaces around it allowed), else the page shows "整数を入力してください。"
// or "数字を入力してください。" and the reading stops at that field; a value
// outside its range shows "%1 から %2 までの数字を入力してください。". The
// plain C reads (atoi, atof) that most fields use take what they can and
// read anything else as 0, never with a message. Numbers are read in the
// "C" locale whatever the user's.
#pragma once

#include <string>
#include <string_view>

inline constexpr const char* kZvMsgParseInt = "整数を入力してください。";
inline constexpr const char* kZvMsgParseReal = "数字を入力してください。";
inline constexpr const char* kZvMsgParseRange = "%1 から %2 までの数字を入力してください。";

// atoi: leading white space, a sign and digits; 0 without digits. A value
// past the int range stops at its end.
int zv_atoi(std::string_view text);
// atof: leading white space, then the longest number; 0 without one.
double zv_atof(std::string_view text);

// The whole field as an integer (optional sign, digits, spaces or tabs
// around); false for anything else, an empty field and values past int.
bool zv_parse_int(std::string_view text, int& out);
// The whole field as a number; false for anything else and an empty field.
bool zv_parse_double(std::string_view text, double& out);
// The range message with the two bounds written as the fields show them
// ("%g").
std::string zv_range_message(double low, double high);

// One pass of reads over a page's fields in their order. After the first
// failure the later reads change nothing and report failure too, so the
// values read before the bad field stay applied and the rest stay as they
// were; `message` and `field` name the failure.
class zv_data_exchange {
  public:
    bool Int(int field, std::string_view text, int& value);
    bool Double(int field, std::string_view text, double& value);
    // A value read before, against its bounds.
    bool IntRange(int field, int value, int low, int high);
    bool DoubleRange(int field, double value, double low, double high);
    bool Failed() const { return failed_; }

    std::string message;
    int field = -1;

  private:
    bool Fail(int at, std::string text);
    bool failed_ = false;
};
