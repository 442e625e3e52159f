/*
 * Corrects the angle and percentage texts, derives the scaling factors and carries domain regions
 * between a plain struct and a tool. An empty optional from a rewrite means the edit keeps its
 * text. Regions travel through zv_domain_access, so the same read and write work on any
 * implementation; the one here forwards to the number line it was given.
 */
#include "editors/plexa/edit_page_rules.h"

#include "editors/figure/graphs/number_line.h"
#include "editors/plexa/data_exchange.h"

std::optional<std::string> zv_rotate_angle_rewrite(std::string_view text) {
    const int value = zv_atoi(text);
    // A lone letter reads as 0 and becomes "0", but "0" itself gives no rewrite, so an edit
    // already corrected is not set again.
    if (text.size() == 1 && value <= 0) return text == "0" ? std::nullopt : std::optional<std::string>("0");
    // "361" becomes "360" and "360" stays. A longer text below zero, such as "-5", passes
    // unchanged.
    if (text.size() > 1 && value >= 361) return "360";
    return std::nullopt;
}

std::optional<std::string> zv_scaling_percent_rewrite(std::string_view text) {
    const int value = zv_atoi(text);
    if (text.size() == 1 && value <= 0) return "1";
    // An empty text also enters this test, but it counts as 0 and so stays empty.
    if (text.size() != 1 && value >= 1001) return "1000";
    return std::nullopt;
}

zv_scaling_factors zv_scaling_factors_of(std::string_view vertical, std::string_view horizontal, bool keep_aspect) {
    const int v = zv_atoi(vertical);
    return {v, keep_aspect ? v : zv_atoi(horizontal)};
}

zv_domain_enabling zv_domain_region_enabling(zv_domain_region& region) {
    zv_domain_enabling e;
    e.left = region.left != kZvRelationNone;
    e.right = region.right != kZvRelationNone;
    e.show = e.left || e.right;
    // This changes the caller's region: with left and right both 2, a show of 1 comes back as 0. A
    // later write of the region then carries the cleared value.
    if (!e.show) region.show = 0;
    return e;
}

bool zv_domain_bound_ready(std::string_view text) {
    return !text.empty() && text != "-";
}

zv_domain_region zv_read_domain_region(zv_domain_access& tool, int i) {
    zv_domain_region r;
    r.show = tool.GetDomainShow(i);
    tool.GetDomainRange(i, r.a, r.b, r.left, r.right);
    tool.GetDomainSlants(i, r.left_slant, r.right_slant);
    return r;
}

void zv_write_domain_region(zv_domain_access& tool, int i, const zv_domain_region& r) {
    tool.SetDomainShow(i, r.show);
    tool.SetDomainRange(i, r.a, r.b, r.left, r.right);
    tool.SetDomainSlants(i, r.left_slant, r.right_slant);
}

zv_edit_tool_hooks& ZvEditToolHooks() {
    // Built on the first call and shared by all callers, so hooks assigned through the reference
    // are what the pages later call.
    static zv_edit_tool_hooks hooks;
    return hooks;
}

int zv_number_line_regions::GetDomainShow(int i) {
    return line_->IsDomainOn(i);
}

void zv_number_line_regions::GetDomainRange(int i, int& a, int& b, int& left, int& right) {
    int32_t from = 0, to = 0, from_kind = 0, to_kind = 0;
    // The results land in zeroed locals first, so a value the line does not write comes back as 0.
    line_->GetDomain(i, from, to, from_kind, to_kind);
    a = from, b = to, left = from_kind, right = to_kind;
}

void zv_number_line_regions::GetDomainSlants(int i, int& left, int& right) {
    int32_t l = 0, r = 0;
    line_->GetDomainSlants(i, l, r);
    left = l, right = r;
}

void zv_number_line_regions::SetDomainShow(int i, int show) {
    line_->SetDomainOn(i, show);
}

void zv_number_line_regions::SetDomainRange(int i, int a, int b, int left, int right) {
    line_->SetDomain(i, a, b, left, right);
}

void zv_number_line_regions::SetDomainSlants(int i, int left, int right) {
    line_->SetDomainSlants(i, left, right);
}
