// The rules of the edit palette pages and the domain page: how the angle
// and percentage edits are rewritten as the teacher types, the factors the
// scaling command gets, which controls of a domain region are enabled, and
// the seam through which the pages hand their values to the transform and
// region tools (filled when those tools are registered; while a part is
// unset its values go nowhere).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class ZcController;

// The angle edit after a change: a one-character text not above 0 becomes
// "0", a longer text of 361 or more "360"; none when it stays.
std::optional<std::string> zv_rotate_angle_rewrite(std::string_view text);
// The angle the rotate-right tool gets for an entered angle.
inline int zv_rotate_right_angle(int angle) {
    return 360 - angle;
}
// A percentage edit after a change: a one-character text not above 0
// becomes "1", any other text of 1001 or more "1000"; none when it stays
// (an empty edit stays and counts as 0).
std::optional<std::string> zv_scaling_percent_rewrite(std::string_view text);
struct zv_scaling_factors {
    int vertical;
    int horizontal;
};
// The factors of 拡大･縮小: 縦 from its edit, 横 from its own or, while
// 縦横比を保つ is checked, from 縦's.
zv_scaling_factors zv_scaling_factors_of(std::string_view vertical, std::string_view horizontal, bool keep_aspect);

// ---- the domain page ----
inline constexpr int kZvDomainRegions = 5;
inline constexpr int kZvRelationNone = 2;  // "＜" 0, "≦" 1, none 2
struct zv_domain_region {
    int show = 0;
    int a = 0, b = 0;
    int left = kZvRelationNone, right = kZvRelationNone;
    int left_slant = 0, right_slant = 0;
    bool operator==(const zv_domain_region&) const = default;
};
struct zv_domain_enabling {
    bool left = false;   // the left bound and its 斜め
    bool right = false;  // the right bound and its 斜め
    bool show = false;   // 表示
};
// A region's enabling; with both relations none its 表示 is also cleared.
zv_domain_enabling zv_domain_region_enabling(zv_domain_region& region);
// A bound edit that can be applied: not empty and not a lone "-".
bool zv_domain_bound_ready(std::string_view text);

// The regions of the number line the region tool edits, as the tool
// offers them (each setter updates and redraws the number line).
class zv_domain_access {
  public:
    virtual ~zv_domain_access() = default;
    virtual int GetDomainShow(int i) = 0;
    virtual void GetDomainRange(int i, int& a, int& b, int& left, int& right) = 0;
    virtual void GetDomainSlants(int i, int& left, int& right) = 0;
    virtual void SetDomainShow(int i, int show) = 0;
    virtual void SetDomainRange(int i, int a, int b, int left, int right) = 0;
    virtual void SetDomainSlants(int i, int left, int right) = 0;
};
class ZmNumberLine;
// The regions of a number line itself (what the region tool forwards to).
class zv_number_line_regions : public zv_domain_access {
  public:
    explicit zv_number_line_regions(ZmNumberLine* line) : line_(line) {}
    int GetDomainShow(int i) override;
    void GetDomainRange(int i, int& a, int& b, int& left, int& right) override;
    void GetDomainSlants(int i, int& left, int& right) override;
    void SetDomainShow(int i, int show) override;
    void SetDomainRange(int i, int a, int b, int left, int right) override;
    void SetDomainSlants(int i, int left, int right) override;

  private:
    ZmNumberLine* line_;
};

zv_domain_region zv_read_domain_region(zv_domain_access& tool, int i);
// Show, then bounds and relations, then slants.
void zv_write_domain_region(zv_domain_access& tool, int i, const zv_domain_region& r);

// What the pages hand to the tools.
struct zv_edit_tool_hooks {
    // Tool 21 (左) or 20 (右) gets its angle before its command goes out.
    std::function<void(int tool_code, int angle)> set_rotate_angle;
    std::function<void(int keep)> set_keep_on_rotate;
    // Tool 17 gets the factors before 32809 goes out.
    std::function<void(int vertical, int horizontal)> set_scaling_factors;
    std::function<void(int keep)> set_keep_on_scaling;
    std::function<void(int keep)> set_keep_on_symmetry;
    // The regions of a controller that is the region tool; none otherwise.
    std::function<zv_domain_access*(ZcController*)> domain_of;
};
zv_edit_tool_hooks& ZvEditToolHooks();
