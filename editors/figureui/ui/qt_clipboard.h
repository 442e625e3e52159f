// The system clipboard for the editors' private formats: each format is a
// MIME type of the format's own name, offered beside a plain-text form, so
// that another process of the editors reads what one put there.
#pragma once

#include "editors/figure/figure_clipboard.h"

class zv_qt_clipboard : public zp_clipboard_port {
  public:
    bool has_format(const std::string& name) override;
    bool get(const std::string& name, std::vector<uint8_t>& out) override;
    bool set(const std::string& name, const std::vector<uint8_t>& bytes) override;
    bool set_many(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& formats,
                  const std::string& text) override;
};

// Makes the system clipboard the editors' for the life of the program.
void zv_install_qt_clipboard();
