#include "editors/control/control_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "editors/control/format_boxes.h"

zentrel_part_paths zentrel_sibling_paths(const std::string& zqe) {
    zentrel_part_paths p;
    const std::string ext = ".zqe";
    if (zqe.size() <= ext.size() || zqe.compare(zqe.size() - ext.size(), ext.size(), ext) != 0)
        return p;
    const std::string stem = zqe.substr(0, zqe.size() - ext.size());
    if (stem.back() == '/')
        return p;  // ".zqe" alone names no part
    p.ok = true;
    p.zqe = zqe;
    p.emf = stem + ".emf";
    p.txt = stem + ".txt";
    return p;
}

zentrel_key_action zentrel_route_key(int vk, int modifiers) {
    const bool shift = modifiers & kZentrelShift, ctrl = modifiers & kZentrelCtrl, alt = modifiers & kZentrelAlt;
    if (vk == 0x0D) {
        if (ctrl || shift)
            return {zentrel_key_route::nothing, 0};
        if (!alt)
            return {zentrel_key_route::focus_lost, 0};
        return {zentrel_key_route::table, 0};
    }
    if (ctrl && !shift && !alt) {
        switch (vk) {
        case 'C': return {zentrel_key_route::frame_command, 57634};
        case 'Q': return {zentrel_key_route::frame_command, 57601};
        case 'V': return {zentrel_key_route::frame_command, 57637};
        case 'X': return {zentrel_key_route::frame_command, 57635};
        case 'Z': return {zentrel_key_route::frame_command, 57643};
        default: break;
        }
    }
    if (!ctrl && !shift && !alt && vk == 0x2E)
        return {zentrel_key_route::frame_command, 32772};
    return {zentrel_key_route::table, 0};
}

std::vector<zentrel_caret_key> zentrel_caret_keys(int position) {
    constexpr int home = 0x24, end = 0x23;
    switch (position) {
    case 0: return {{home, false}};
    case 1: return {{end, false}};
    case 2: return {{end, false}, {home, true}};
    case 3: return {{home, false}, {end, true}};
    default: return {};
    }
}

void ExCommandLineInfo::ParseParam(const std::string& text, bool is_flag, bool is_last, std::string& error) {
    const std::string size_key = "EditSize=";
    if (text.compare(0, size_key.size(), size_key) == 0) {
        float v = 0;
        bool known = false;
        if (std::sscanf(text.c_str() + size_key.size(), "%f", &v) == 1) {
            // The sizes of the format toolbar's size box, in tenths.
            const float tenths = v * 10.0f;
            for (const std::string& entry : zf_size_entries())
                if (std::abs(float(zf_size_of(entry)) - tenths) < 1e-3f)
                    known = true;
        }
        if (known) {
            editSize = v;
            editSizeGiven = 1;
        } else {
            error = "外部連携対象外のフォントサイズです。" + text + "\n";
        }
    } else if (is_flag && text.compare(0, 7, "Collabo") == 0) {
        mode = 1;
    } else if (is_flag && text.compare(0, 7, "Convert") == 0) {
        mode = 2;
    } else if (!is_flag && file_name.empty()) {
        // The ordinary parsing: the first plain argument names the file.
        file_name = text;
    }
    if (is_last) {
        std::error_code ec;
        fileExists = !file_name.empty() && std::filesystem::exists(file_name, ec) &&
                     !std::filesystem::is_directory(file_name, ec);
        fileMissing = !file_name.empty() && !fileExists;
        shell_command = fileExists ? "open" : "new";
    }
}

ExCommandLineInfo ParseCommandLine(const std::vector<std::string>& arguments, std::vector<std::string>& errors) {
    ExCommandLineInfo info;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        const bool flag = !a.empty() && (a[0] == '/' || a[0] == '-');
        std::string error;
        info.ParseParam(flag ? a.substr(1) : a, flag, i + 1 == arguments.size(), error);
        if (!error.empty()) errors.push_back(error);
    }
    return info;
}

zentrel_bar_buttons ControlBarButtons(const ExCommandLineInfo& info) {
    zentrel_bar_buttons b;
    b.back = info.mode == 1;
    b.paste = info.mode == 2;
    return b;
}
