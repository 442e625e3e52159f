#include "platform/storage/storage.h"

#include <fcntl.h>
#include <gsf/gsf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>

namespace {

void init_gsf() {
    static bool done = [] {
        gsf_init();
        return true;
    }();
    (void)done;
}

struct unref {
    void operator()(void* p) const {
        if (p) g_object_unref(p);
    }
};
template <class T>
using gsf_ptr = std::unique_ptr<T, unref>;

// The file as libgsf reads it, or null; a folder, a pipe or a device
// standing at the name is never opened (so never waited on).
GsfInput* open_regular(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    GError* err = nullptr;
    GsfInput* in = gsf_input_stdio_new(file.c_str(), &err);
    if (err) g_error_free(err);
    return in;
}

int fail(std::string& msg, const char* text) {
    msg = text;
    return -1;
}

int read_input(GsfInput* in, std::vector<uint8_t>& out, std::string& msg, const char* too_large,
               const char* cannot_read) {
    gsf_off_t size = gsf_input_size(in);
    if (size < 0) return fail(msg, cannot_read);
    if (size_t(size) > kStgMaxStream) return fail(msg, too_large);
    out.resize(size_t(size));
    if (size > 0 && !gsf_input_read(in, size_t(size), out.data())) {
        out.clear();
        return fail(msg, cannot_read);
    }
    return 0;
}

bool sync_file(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

int stg_read_stream(const std::filesystem::path& file, std::string_view stream, std::vector<uint8_t>& out,
                    std::string& msg) {
    init_gsf();
    out.clear();
    gsf_ptr<GsfInput> in(open_regular(file));
    if (!in) return fail(msg, "Cannot open file(stg_read_stream)");
    GError* err = nullptr;
    gsf_ptr<GsfInfile> ole(gsf_infile_msole_new(in.get(), &err));
    if (err) g_error_free(err);
    if (!ole) {
        // Not a compound file: its bytes are the stream.
        gsf_input_seek(in.get(), 0, G_SEEK_SET);
        return read_input(in.get(), out, msg, "Stream is too large(stg_read_stream)",
                          "Cannot read stream(stg_read_stream)");
    }
    std::string name(stream);
    gsf_ptr<GsfInput> child(gsf_infile_child_by_name(ole.get(), name.c_str()));
    if (!child) return fail(msg, "Stream not found(stg_read_stream)");
    return read_input(child.get(), out, msg, "Stream is too large(stg_read_stream)",
                      "Cannot read stream(stg_read_stream)");
}

int stg_write_stream(const std::filesystem::path& file, std::string_view stream, const std::vector<uint8_t>& bytes,
                     std::string& msg) {
    init_gsf();
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    bool ok = false;
    {
        GError* err = nullptr;
        gsf_ptr<GsfOutput> out(gsf_output_stdio_new(tmp.c_str(), &err));
        if (err) g_error_free(err);
        if (out) {
            gsf_ptr<GsfOutfile> ole(gsf_outfile_msole_new(out.get()));
            std::string name(stream);
            gsf_ptr<GsfOutput> child(ole ? gsf_outfile_new_child(ole.get(), name.c_str(), FALSE) : nullptr);
            if (child) {
                ok = bytes.empty() || gsf_output_write(child.get(), bytes.size(), bytes.data());
                ok = gsf_output_close(child.get()) && ok;
                ok = gsf_output_close(GSF_OUTPUT(ole.get())) && ok;
                if (!gsf_output_is_closed(out.get())) ok = gsf_output_close(out.get()) && ok;
            }
        }
    }
    ok = ok && sync_file(tmp);
    std::error_code ec;
    if (ok) std::filesystem::rename(tmp, file, ec);
    if (!ok || ec) {
        std::filesystem::remove(tmp, ec);
        return fail(msg, "Cannot write file(stg_write_stream)");
    }
    return 0;
}

std::vector<std::string> stg_list(const std::filesystem::path& file) {
    init_gsf();
    std::vector<std::string> names;
    gsf_ptr<GsfInput> in(open_regular(file));
    if (!in) return names;
    GError* err = nullptr;
    gsf_ptr<GsfInfile> ole(gsf_infile_msole_new(in.get(), &err));
    if (err) g_error_free(err);
    if (!ole) return names;
    int n = gsf_infile_num_children(ole.get());
    for (int i = 0; i < n; ++i)
        if (const char* name = gsf_infile_name_by_index(ole.get(), i)) names.emplace_back(name);
    return names;
}
