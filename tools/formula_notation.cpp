#include "tools/formula_notation.h"

#include <cctype>
#include <vector>

namespace {

struct notation_command {
    std::string_view name, element;
};

// Characters named by a command: the operator or identifier token of the
// character table's record.
const notation_command kNotationSymbols[] = {
    {"pm", "<m:mo>&mPlusMinus;</m:mo>"},
    {"mp", "<m:mo>&mMinusPlus;</m:mo>"},
    {"times", "<m:mo>&mMul;</m:mo>"},
    {"div", "<m:mo>&mDiv;</m:mo>"},
    {"cdot", "<m:mo>&mMiddleDot;</m:mo>"},
    {"le", "<m:mo>&mLessEqual;</m:mo>"},
    {"ge", "<m:mo>&mGreaterEqual;</m:mo>"},
    {"ne", "<m:mo>&mNotEqual1;</m:mo>"},
    {"pi", "<m:mi mathvariant=\"italic\">&mSymbolPi;</m:mi>"},
    {"theta", "<m:mi mathvariant=\"italic\">&mtheta;</m:mi>"},
    {"alpha", "<m:mi mathvariant=\"italic\">&malpha;</m:mi>"},
    {"beta", "<m:mi mathvariant=\"italic\">&mbeta;</m:mi>"},
    {"angle", "<m:mo>&mAngle;</m:mo>"},
    {"triangle", "<m:mo>&mTriangle;</m:mo>"},
    {"deg", "<m:mo>&mDegree;</m:mo>"},
    {"infty", "<m:mo>&mInfinity;</m:mo>"},
    {"therefore", "<m:mo>&mTherefore;</m:mo>"},
};

// The keyboard's operators, the two-character ones first.
const notation_command kNotationOperators[] = {
    {"<=", "<m:mo>&mLessEqual;</m:mo>"}, {">=", "<m:mo>&mGreaterEqual;</m:mo>"},
    {"+", "<m:mo>&mPlus;</m:mo>"},       {"-", "<m:mo>&mMinus;</m:mo>"},
    {"*", "<m:mo>&mMul;</m:mo>"},        {"=", "<m:mo>&mEqual;</m:mo>"},
    {"<", "<m:mo>&lt;</m:mo>"},          {">", "<m:mo>&gt;</m:mo>"},
    {",", "<m:mo>,</m:mo>"},             {":", "<m:mo>:</m:mo>"},
};

class notation_reader {
  public:
    explicit notation_reader(std::string_view text) : text_(text) {}

    int read(std::string& out, std::string& msg) {
        std::vector<std::string> parts;
        if (!sequence('\0', parts)) {
            msg = error_;
            return -1;
        }
        for (const std::string& p : parts)
            out += p;
        return 0;
    }

  private:
    std::string_view text_;
    std::size_t at_ = 0;
    bool upright_ = false;
    std::string error_;

    bool fail(const std::string& what) {
        error_ = what + " at " + std::to_string(at_);
        return false;
    }
    void skip_spaces() {
        while (at_ < text_.size() && text_[at_] == ' ')
            ++at_;
    }
    bool ahead(std::string_view s) const { return text_.substr(at_).starts_with(s); }

    // Parts up to the closing character (none: the text's end), which is
    // taken; a script joins the part before it.
    bool sequence(char close, std::vector<std::string>& parts) {
        for (;;) {
            skip_spaces();
            if (at_ == text_.size()) {
                if (close == '\0') return true;
                return fail(std::string("a missing \"") + close + "\"");
            }
            const char c = text_[at_];
            if (c == close) {
                ++at_;
                return true;
            }
            if (c == '}' || c == ')') return fail(std::string("a \"") + c + "\" without its opening");
            if (c == '^' || c == '_') {
                ++at_;
                if (parts.empty()) return fail(std::string("a \"") + c + "\" without a part before it");
                std::string script;
                if (!atom(script)) return false;
                const char* element = c == '^' ? "m:msup" : "m:msub";
                parts.back() = std::string("<") + element + ">" + parts.back() + script + "</" + element + ">";
                continue;
            }
            std::string part;
            if (!atom(part)) return false;
            parts.push_back(std::move(part));
        }
    }

    // A group's parts as one part: a row of two or more, the part itself
    // when it is alone.
    static std::string row(const std::vector<std::string>& parts) {
        if (parts.size() == 1) return parts[0];
        std::string out = "<m:mrow>";
        for (const std::string& p : parts)
            out += p;
        if (parts.empty()) out += "<m:mspace/>";
        return out + "</m:mrow>";
    }

    bool group(char close, std::string& out) {
        std::vector<std::string> parts;
        if (!sequence(close, parts)) return false;
        out = row(parts);
        return true;
    }

    // A braced group where a command takes one.
    bool argument(std::string_view command, std::string& out) {
        skip_spaces();
        if (at_ == text_.size() || text_[at_] != '{')
            return fail("\\" + std::string(command) + " without its \"{\"");
        ++at_;
        return group('}', out);
    }

    bool atom(std::string& out) {
        skip_spaces();
        if (at_ == text_.size()) return fail("a missing part");
        const unsigned char c = static_cast<unsigned char>(text_[at_]);
        if (c == '{') {
            ++at_;
            return group('}', out);
        }
        if (c == '(') {
            ++at_;
            std::string inner;
            if (!group(')', inner)) return false;
            out = "<m:mfenced open=\"(\" close=\")\">" + inner + "</m:mfenced>";
            return true;
        }
        if (c == '\\') return command(out);
        if (std::isdigit(c)) {
            ++at_;
            out = std::string("<m:mn>&m") + char(c) + ";</m:mn>";
            return true;
        }
        if (c == '.') {
            ++at_;
            out = "<m:mn>&mPeriod;</m:mn>";
            return true;
        }
        if (std::isalpha(c)) {
            ++at_;
            out = std::string(upright_ ? "<m:mi>&m" : "<m:mi mathvariant=\"italic\">&m") + char(c) + ";</m:mi>";
            return true;
        }
        for (const notation_command& op : kNotationOperators)
            if (ahead(op.name)) {
                at_ += op.name.size();
                out = op.element;
                return true;
            }
        if (c >= 0x80) {
            // One UTF-8 character as it is.
            std::size_t end = at_ + 1;
            while (end < text_.size() && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80)
                ++end;
            out = "<m:mi>" + std::string(text_.substr(at_, end - at_)) + "</m:mi>";
            at_ = end;
            return true;
        }
        return fail(std::string("an unknown character \"") + char(c) + "\"");
    }

    bool command(std::string& out) {
        const std::size_t start = ++at_;
        while (at_ < text_.size() && std::isalpha(static_cast<unsigned char>(text_[at_])))
            ++at_;
        const std::string_view name = text_.substr(start, at_ - start);
        for (const notation_command& s : kNotationSymbols)
            if (name == s.name) {
                out = s.element;
                return true;
            }
        std::string a, b;
        if (name == "frac") {
            if (!argument(name, a) || !argument(name, b)) return false;
            out = "<m:mfrac>" + a + b + "</m:mfrac>";
            return true;
        }
        if (name == "sqrt") {
            skip_spaces();
            if (at_ < text_.size() && text_[at_] == '[') {
                ++at_;
                if (!group(']', b)) return false;
            }
            if (!argument(name, a)) return false;
            out = b.empty() ? "<m:msqurt>" + a + "</m:msqurt>" : "<m:mroot>" + a + b + "</m:mroot>";
            return true;
        }
        if (name == "abs") {
            if (!argument(name, a)) return false;
            out = "<m:apply><m:abs/>" + a + "</m:apply>";
            return true;
        }
        if (name == "sin" || name == "cos" || name == "tan") {
            // The function's power stands between its name and its
            // argument: \sin^2{\theta}.
            skip_spaces();
            std::string power;
            if (at_ < text_.size() && text_[at_] == '^') {
                ++at_;
                if (!atom(power)) return false;
            }
            if (!atom(a)) return false;
            out = "<m:apply><m:" + std::string(name) + "/>" + a + "</m:apply>";
            if (!power.empty()) out = "<m:apply><m:power/>" + out + power + "</m:apply>";
            return true;
        }
        if (name == "rm") {
            // Upright letters: units, the names of points.
            const bool outer = upright_;
            upright_ = true;
            const bool read = argument(name, a);
            upright_ = outer;
            if (!read) return false;
            out = a;
            return true;
        }
        return fail("an unknown command \\" + std::string(name));
    }
};

}  // namespace

int formula_notation_mathml(std::string_view text, std::string& mathml, std::string& msg) {
    mathml.clear();
    return notation_reader(text).read(mathml, msg);
}
