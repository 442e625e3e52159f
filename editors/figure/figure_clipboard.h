// The figure clipboard: lists of figure-model objects between the figure
// editor and the system clipboard, under a private format registered by
// name. The selection tool registers "KORRIN_VERSION_NEUTRAL_1_0", the
// formula-editing tool "KORRIN_VERSION_EDIT_1_0". The payload is the class
// library's archive of the list: the count, then each object by class name
// and schema. This build embeds no objects, so there is no embedded-object
// branch: a list of only embedded-object figures is not copied, and data
// holding client items is refused.
//
// Clipboard data is outside input: it is read into a scratch list whose
// objects must form a tree and pass their checks, and a paste appends
// everything read or nothing.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "editors/figure/figure_group.h"

class ZmObject;

// The objects of a list in the class library's object-list form (a count,
// then each object by class name), read as a group's children so that they
// are checked and laid out as a group's are. The clipboard's payload and
// the parts files hold one.
class ZmObjectList : public ZmGroup {
  public:
    void Serialize(arc_archive& ar) override;
};

inline constexpr const char* kZpNeutralFormat = "KORRIN_VERSION_NEUTRAL_1_0";
inline constexpr const char* kZpEditFormat = "KORRIN_VERSION_EDIT_1_0";

// The system clipboard as the editor's windows give it (private MIME types
// of the formats' names beside a plain-text form); the memory clipboard
// below stands in without windows.
class zp_clipboard_port {
  public:
    virtual ~zp_clipboard_port() = default;
    virtual bool has_format(const std::string& name) = 0;
    virtual bool get(const std::string& name, std::vector<uint8_t>& out) = 0;
    // Replaces what the clipboard holds with the data under the format.
    virtual bool set(const std::string& name, const std::vector<uint8_t>& bytes) = 0;
    // The same with several formats at once and a plain-text form (the
    // memory clipboard keeps the first format).
    virtual bool set_many(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& formats,
                          const std::string& text) {
        (void)text;
        return !formats.empty() && set(formats.front().first, formats.front().second);
    }
};

class zp_memory_clipboard : public zp_clipboard_port {
  public:
    bool has_format(const std::string& name) override { return !bytes_.empty() && name == name_; }
    bool get(const std::string& name, std::vector<uint8_t>& out) override;
    bool set(const std::string& name, const std::vector<uint8_t>& bytes) override;

  private:
    std::string name_;
    std::vector<uint8_t> bytes_;
};

// The clipboard in use: the windows' once set, else a memory clipboard.
zp_clipboard_port& zp_clipboard();
void zp_set_clipboard(zp_clipboard_port* port);

class ZpClipboard {
  public:
    virtual ~ZpClipboard() { Clear(); }
    // 0 when a format is registered already (the first stays); else true
    // for a name that is not empty.
    int Register(const std::string& name);
    void Clear() { format_.clear(); }
    // The registered format's name; 0 without one.
    int GetFormatName(std::string& out) const;
    // Puts the list on the clipboard; 1, or 0 without a format, for an empty
    // list or one of embedded-object figures only.
    int Copy(const std::vector<ZmObject*>& list);
    // The payload of the list under the private format; 1, or 0 as Copy.
    int FillDataSource(std::vector<uint8_t>& out, const std::vector<ZmObject*>& list) const;
    // Whether a paste would find the private format.
    int CanPaste() const;
    // Appends the objects on the clipboard to the list, all or none; the
    // formula model's school type stays as it was. 1 when the private format
    // was not there or was read whole; 0 when its data were refused.
    int Paste(std::vector<ZmObject*>& list);

  private:
    std::string format_;
};
