#include "editors/control/boundary/zentrel_calls.h"

zentrel_value zentrel_int(int64_t value) {
    zentrel_value v{};
    v.kind = ZENTREL_INT;
    v.number = value;
    v.text = "";
    return v;
}

zentrel_value zentrel_bool(bool value) {
    zentrel_value v{};
    v.kind = ZENTREL_BOOL;
    v.number = value ? 1 : 0;
    v.text = "";
    return v;
}

zentrel_value zentrel_text(const char* utf8) {
    zentrel_value v{};
    v.kind = ZENTREL_STRING;
    v.text = utf8 ? utf8 : "";
    return v;
}

bool zentrel_usable(const zentrel_control* control) {
    return control && control->version == ZENTREL_BOUNDARY_VERSION && control->size >= sizeof(zentrel_control) &&
           control->invoke && control->set_event_sink && control->widget && control->destroy;
}

int32_t zentrel_call(zentrel_control* control, int32_t dispid, std::initializer_list<zentrel_value> args,
                     int64_t* number) {
    if (!control || !control->invoke) return ZENTREL_FAILED;
    zentrel_value result{};
    result.text = "";
    const int32_t status =
        control->invoke(control, dispid, args.size() ? args.begin() : nullptr, int32_t(args.size()), &result);
    if (status == ZENTREL_OK && number && (result.kind == ZENTREL_INT || result.kind == ZENTREL_BOOL))
        *number = result.number;
    return status;
}

bool zentrel_arg_number(const zentrel_value* args, int32_t count, int32_t i, int64_t& out) {
    if (!args || i < 0 || i >= count) return false;
    if (args[i].kind != ZENTREL_INT && args[i].kind != ZENTREL_BOOL) return false;
    out = args[i].number;
    return true;
}

bool zentrel_arg_text(const zentrel_value* args, int32_t count, int32_t i, std::string& out) {
    if (!args || i < 0 || i >= count || args[i].kind != ZENTREL_STRING || !args[i].text) return false;
    out = args[i].text;
    return true;
}
