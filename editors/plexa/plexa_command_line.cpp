#include "editors/plexa/plexa_command_line.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

namespace {

bool starts_with_nocase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) != std::toupper(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// ASCII letters only: the bytes of other characters stay as they are.
std::string upper_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

std::string_view skip_spaces(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    return s;
}

// The leading decimal number with its sign; 0 when there is none.
long leading_int(std::string_view s) {
    s = skip_spaces(s);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    long value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') break;
        value = std::min(value * 10 + (c - '0'), 1000000000L);
    }
    return negative ? -value : value;
}

// The leading number as a float, in the C locale's notation; 0 when there is
// none.
float leading_float(std::string_view s) {
    s = skip_spaces(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    float value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    (void)end;
    return ec == std::errc() ? value : 0.0f;
}

}  // namespace

void CKorrinCommandLineInfo::ParseParam(std::string_view option) {
    std::string up = upper_ascii(option);
    std::string_view text = up;
    if (text.starts_with("AREA:")) {
        float mm = leading_float(text.substr(5));
        // Out of range (and not a number) falls to the nearer limit.
        float hundredths = mm * 100.0f;
        if (!(hundredths >= 100.0f)) area_ = 100;
        else if (hundredths > 42000.0f) area_ = 42000;
        else area_ = std::clamp(int(hundredths), 100, 42000);
    } else if (text.starts_with("ZOOM:")) {
        zoom_given_ = true;
        long value = std::clamp(leading_int(text.substr(5)), 1L, 500L);
        zoom_ = float(value) / 100.0f;
    } else if (text.starts_with("SCHOOL:")) {
        std::string_view rest = text.substr(7);
        if (rest == "1") {
            school_ = 2;
            school_given_ = true;
        } else if (rest == "2") {
            school_ = 3;
            school_given_ = true;
        }
    }
}

void CKorrinCommandLineInfo::ApplyZoomToArea() {
    if (zoom_given_) area_ = int(float(area_) / zoom_);
}

plexa_command_line ParseKorrinCommandLine(const std::vector<std::string>& args) {
    plexa_command_line out;
    for (const std::string& arg : args) {
        std::string_view a = arg;
        if (starts_with_nocase(a, "/Collabo:")) {
            long pid = leading_int(a.substr(9));
            out.parent = pid > 0 && pid <= 0x7fffffffL ? uint32_t(pid) : 0u;
        } else if (out.run_mode == kPlexaBatch) {
            out.documents.push_back(arg);
        } else if (a.starts_with("/e:")) {
            out.documents.emplace_back(a.substr(3));
            out.run_mode = kPlexaEdit;
        } else if (a.starts_with("/i:")) {
            out.documents.emplace_back(a.substr(3));
            out.run_mode = kPlexaBatch;
        } else if (a.starts_with("/")) {
            out.info.ParseParam(a.substr(1));
        }
    }
    out.info.ApplyZoomToArea();
    return out;
}

std::filesystem::path BatchOutputPath(const std::string& entry) {
    if (entry.empty()) return {};
    std::filesystem::path out(entry);
    if (!out.has_filename()) return {};
    out.replace_extension(".emf");
    return out;
}
