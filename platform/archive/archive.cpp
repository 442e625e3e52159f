#include "platform/archive/archive.h"

#include <cstring>
#include <unordered_set>

namespace {

// The tags of the class library's object references.
constexpr uint16_t kNullTag = 0;
constexpr uint16_t kNewClassTag = 0xFFFF;
constexpr uint16_t kClassTag = 0x8000;
constexpr uint16_t kBigObjectTag = 0x7FFF;
constexpr uint32_t kBigClassTag = 0x80000000;
// Class names longer than this are refused, as the class library does.
constexpr size_t kMaxClassName = 63;

}  // namespace

bool arc_class::derives_from(const arc_class& other) const {
    for (const arc_class* c = this; c; c = c->base)
        if (c == &other) return true;
    return false;
}

void arc_registry::add(const arc_class& c) {
    classes_[std::string(c.name)] = &c;
}

void arc_registry::add_all(const arc_registry& other) {
    classes_.insert(other.classes_.begin(), other.classes_.end());
}

const arc_class* arc_registry::find(std::string_view name) const {
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : it->second;
}

arc_archive::arc_archive(std::vector<uint8_t>* out, const arc_registry& registry)
    : registry_(registry), out_(out) {}

arc_archive::arc_archive(std::span<const uint8_t> in, const arc_registry& registry)
    : registry_(registry), in_(in) {}

arc_archive::~arc_archive() {
    arc_delete_objects(created_);
}

std::vector<arc_object*> arc_archive::take_created() {
    std::vector<arc_object*> out;
    out.swap(created_);
    return out;
}

void arc_delete_objects(std::vector<arc_object*>& objects) {
    for (arc_object* o : objects)
        if (!o->adopted()) o->release_owned();
    for (arc_object* o : objects)
        if (!o->adopted()) delete o;
    objects.clear();
}

void arc_archive::fail(arc_fault fault, std::string_view what) const {
    throw arc_error(fault, std::string(what) + " at byte " + std::to_string(pos_));
}

void arc_archive::need(size_t n) {
    if (n > bytes_left()) fail(arc_fault::end_of_file, "Archive ends early");
}

// ---- storing ----

void arc_archive::put_bytes(const void* data, size_t size) {
    auto* p = static_cast<const uint8_t*>(data);
    out_->insert(out_->end(), p, p + size);
}

void arc_archive::put_u32(uint32_t v) {
    uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    put_bytes(b, 4);
}

void arc_archive::put_i32(int32_t v) {
    put_u32(uint32_t(v));
}

void arc_archive::put_u16(uint16_t v) {
    uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    put_bytes(b, 2);
}

void arc_archive::put_string(std::string_view s) {
    size_t n = s.size();
    if (n < 0xFF) {
        uint8_t b = uint8_t(n);
        put_bytes(&b, 1);
    } else if (n < 0xFFFE) {
        uint8_t b = 0xFF;
        put_bytes(&b, 1);
        put_u16(uint16_t(n));
    } else {
        uint8_t b = 0xFF;
        put_bytes(&b, 1);
        put_u16(0xFFFF);
        put_u32(uint32_t(n));
    }
    put_bytes(s.data(), n);
}

void arc_archive::put_count(uint32_t n) {
    if (n < 0xFFFF) {
        put_u16(uint16_t(n));
    } else {
        put_u16(0xFFFF);
        put_u32(n);
    }
}

void arc_archive::put_tag(uint32_t index, bool is_class) {
    if (index < kBigObjectTag) {
        put_u16(uint16_t(is_class ? (kClassTag | index) : index));
    } else {
        put_u16(kBigObjectTag);
        put_u32(is_class ? (kBigClassTag | index) : index);
    }
}

void arc_archive::write_class(const arc_class& c) {
    auto it = store_map_.find(&c);
    if (it != store_map_.end()) {
        put_tag(it->second, true);
        return;
    }
    put_u16(kNewClassTag);
    put_u16(c.schema);
    put_u16(uint16_t(c.name.size()));
    put_bytes(c.name.data(), c.name.size());
    store_map_[&c] = map_count_++;
}

void arc_archive::put_object(const arc_object* o) {
    if (!o) {
        put_u16(kNullTag);
        return;
    }
    auto it = store_map_.find(o);
    if (it != store_map_.end()) {
        put_tag(it->second, false);
        return;
    }
    write_class(o->runtime_class());
    store_map_[o] = map_count_++;
    const_cast<arc_object*>(o)->serialize(*this);
}

// ---- loading ----

void arc_archive::get_bytes(void* data, size_t size) {
    need(size);
    if (size) std::memcpy(data, in_.data() + pos_, size);
    pos_ += size;
}

uint32_t arc_archive::get_u32() {
    need(4);
    const uint8_t* b = in_.data() + pos_;
    pos_ += 4;
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

int32_t arc_archive::get_i32() {
    return int32_t(get_u32());
}

uint16_t arc_archive::get_u16() {
    need(2);
    const uint8_t* b = in_.data() + pos_;
    pos_ += 2;
    return uint16_t(b[0] | b[1] << 8);
}

uint8_t arc_archive::get_u8() {
    need(1);
    return in_[pos_++];
}

std::string arc_archive::get_string() {
    size_t n = get_u8();
    if (n == 0xFF) {
        n = get_u16();
        if (n == 0xFFFE) fail(arc_fault::bad_data, "Wide string in a single-byte archive");
        if (n == 0xFFFF) n = get_u32();
    }
    if (n > bytes_left()) fail(arc_fault::bad_count, "String longer than the archive");
    std::string s(reinterpret_cast<const char*>(in_.data() + pos_), n);
    pos_ += n;
    return s;
}

uint32_t arc_archive::get_count(size_t min_size) {
    uint32_t n = get_u16();
    if (n == 0xFFFF) n = get_u32();
    if (min_size && n > bytes_left() / min_size) fail(arc_fault::bad_count, "Count beyond the archive");
    return n;
}

const arc_class* arc_archive::read_class(uint32_t& object_tag, bool& is_object) {
    uint16_t w = get_u16();
    uint32_t tag = w == kBigObjectTag ? get_u32() : (uint32_t(w & kClassTag) << 16) | (w & ~kClassTag);
    if (!(tag & kBigClassTag)) {
        is_object = true;
        object_tag = tag;
        return nullptr;
    }
    is_object = false;
    const arc_class* cls = nullptr;
    if (w == kNewClassTag) {
        uint16_t schema = get_u16();
        uint16_t len = get_u16();
        if (len > kMaxClassName) fail(arc_fault::bad_class, "Class name too long");
        std::string name(len, '\0');
        get_bytes(name.data(), len);
        cls = registry_.find(name);
        if (!cls) fail(arc_fault::bad_class, "Unknown class " + name);
        if (cls->schema != schema) fail(arc_fault::bad_schema, "Schema " + std::to_string(schema) + " of " + name);
        if (map_count_ >= kArcMaxMapCount) fail(arc_fault::bad_count, "Too many objects");
        load_map_.push_back({cls, nullptr});
        ++map_count_;
    } else {
        uint32_t index = tag & ~kBigClassTag;
        if (index == 0 || index >= load_map_.size() || !load_map_[index].cls || load_map_[index].obj)
            fail(arc_fault::bad_index, "Class reference to nothing");
        cls = load_map_[index].cls;
    }
    return cls;
}

arc_object* arc_archive::get_object(const arc_class* required) {
    uint32_t tag = 0;
    bool is_object = false;
    const arc_class* cls = read_class(tag, is_object);
    if (is_object) {
        if (tag >= load_map_.size() || (tag != 0 && !load_map_[tag].obj))
            fail(arc_fault::bad_index, "Object reference to nothing");
        arc_object* o = load_map_[tag].obj;
        if (o && required && !o->is_kind_of(*required))
            fail(arc_fault::bad_class, "Object of class " + std::string(o->runtime_class().name));
        return o;
    }
    if (required && !cls->derives_from(*required))
        fail(arc_fault::bad_class, "Object of class " + std::string(cls->name));
    if (!cls->create) fail(arc_fault::bad_class, "Class " + std::string(cls->name) + " is not read by name");
    if (depth_ >= kArcMaxNesting) fail(arc_fault::too_deep, "Objects nested too deep");
    if (map_count_ >= kArcMaxMapCount) fail(arc_fault::bad_count, "Too many objects");
    arc_object* o = cls->create();
    created_.push_back(o);
    load_map_.push_back({nullptr, o});
    ++map_count_;
    ++depth_;
    o->serialize(*this);
    --depth_;
    return o;
}

// ---- both directions ----

void arc_archive::i32(int32_t& v) {
    if (is_storing())
        put_i32(v);
    else
        v = get_i32();
}

void arc_archive::u32(uint32_t& v) {
    if (is_storing())
        put_u32(v);
    else
        v = get_u32();
}

void arc_archive::u16(uint16_t& v) {
    if (is_storing())
        put_u16(v);
    else
        v = get_u16();
}

void arc_archive::u8(uint8_t& v) {
    if (is_storing())
        put_bytes(&v, 1);
    else
        v = get_u8();
}

void arc_archive::f32(float& v) {
    uint32_t bits;
    if (is_storing()) {
        std::memcpy(&bits, &v, 4);
        put_u32(bits);
    } else {
        bits = get_u32();
        std::memcpy(&v, &bits, 4);
    }
}

void arc_archive::f64(double& v) {
    uint64_t bits;
    if (is_storing()) {
        std::memcpy(&bits, &v, 8);
        put_u32(uint32_t(bits));
        put_u32(uint32_t(bits >> 32));
    } else {
        uint64_t lo = get_u32();
        uint64_t hi = get_u32();
        bits = lo | hi << 32;
        std::memcpy(&v, &bits, 8);
    }
}

void arc_archive::block(void* data, size_t size) {
    if (is_storing())
        put_bytes(data, size);
    else
        get_bytes(data, size);
}

void arc_archive::i32_block(int32_t* values, size_t count) {
    if (is_loading()) need(count * 4);
    for (size_t i = 0; i < count; ++i)
        i32(values[i]);
}

void arc_archive::string(std::string& s) {
    if (is_storing())
        put_string(s);
    else
        s = get_string();
}

bool arc_check_tree(const arc_object* root, const std::vector<arc_object*>& created,
                    std::vector<arc_object*>& unreached) {
    unreached.clear();
    std::unordered_set<const arc_object*> made(created.begin(), created.end());
    std::unordered_set<const arc_object*> seen{root};
    std::vector<arc_object*> owned;
    root->owned_objects(owned);
    std::vector<const arc_object*> todo(owned.begin(), owned.end());
    while (!todo.empty()) {
        const arc_object* o = todo.back();
        todo.pop_back();
        if (!o || !made.count(o) || !seen.insert(o).second) return false;
        owned.clear();
        o->owned_objects(owned);
        todo.insert(todo.end(), owned.begin(), owned.end());
    }
    for (arc_object* o : created)
        if (!seen.count(o)) unreached.push_back(o);
    return true;
}
