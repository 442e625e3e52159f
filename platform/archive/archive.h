// The class library's archive: the byte form in which the two editors store
// their documents, clipboard data and figure parts. Objects are written with
// their class name and schema number the first time their class appears and
// by a back reference afterwards; an object written twice becomes a back
// reference to its first writing, so a graph of objects (a container and the
// lines that name it) comes back with the same sharing. Integers are
// little-endian, strings a length and single-byte (Shift-JIS) characters,
// lists a count and their elements.
//
// Objects read from a file are not trusted: every count and length is held
// to the bytes that are left, objects nest at most kArcMaxNesting deep, a
// class must be registered and match the schema and the class the reader
// asks for, and every fault raises arc_error, which the document loader
// turns into a failed load. Until the caller takes them (arc_archive::
// take_created), the objects made by a loading archive belong to it and are
// deleted with it.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class arc_archive;
class arc_object;

// A persistent class: its name in the files, its schema number, its base
// class and how an empty object of it is made.
struct arc_class {
    std::string_view name;
    uint16_t schema = 0;
    const arc_class* base = nullptr;
    arc_object* (*create)() = nullptr;  // none for classes that are never read by name
    bool derives_from(const arc_class& other) const;
};

class arc_object {
  public:
    virtual ~arc_object() = default;
    virtual const arc_class& runtime_class() const = 0;
    // Writes or reads the object's data, by the direction of the archive.
    virtual void serialize(arc_archive& ar) = 0;
    // Before the objects of a failed or partly unused load are deleted one by
    // one, each lets go of the objects it would delete with itself.
    virtual void release_owned() {}
    // The objects it deletes with itself, for the check that what was read
    // is a tree (arc_take_tree).
    virtual void owned_objects(std::vector<arc_object*>& out) const { (void)out; }
    // True when something outside the archive took the object over while it
    // was read (a shared attribute registered with its manager).
    virtual bool adopted() const { return false; }
    bool is_kind_of(const arc_class& c) const { return runtime_class().derives_from(c); }
};

// The classes a reader may create by name.
class arc_registry {
  public:
    void add(const arc_class& c);
    // Every class of another registry.
    void add_all(const arc_registry& other);
    const arc_class* find(std::string_view name) const;

  private:
    std::map<std::string, const arc_class*, std::less<>> classes_;
};

// Why a load failed.
enum class arc_fault {
    end_of_file,    // fewer bytes than a field needs
    bad_class,      // a class name that is not registered, or of the wrong kind
    bad_schema,     // a registered class with another schema number
    bad_index,      // a back reference to nothing read so far
    too_deep,       // objects nested deeper than kArcMaxNesting
    bad_count,      // a count or length beyond the bytes left
    bad_data,       // a value the reading class refuses
};

class arc_error : public std::runtime_error {
  public:
    arc_error(arc_fault fault, const std::string& what) : std::runtime_error(what), fault_(fault) {}
    arc_fault fault() const { return fault_; }

  private:
    arc_fault fault_;
};

// Deepest nesting of objects within objects that a reader follows.
constexpr int kArcMaxNesting = 1000;
// Largest number of classes and objects one archive holds (the class
// library's own bound of its reference table).
constexpr uint32_t kArcMaxMapCount = 0x3FFFFFFE;

class arc_archive {
  public:
    // A storing archive appending to out.
    arc_archive(std::vector<uint8_t>* out, const arc_registry& registry);
    // A loading archive over bytes that must outlive it.
    arc_archive(std::span<const uint8_t> in, const arc_registry& registry);
    ~arc_archive();
    arc_archive(const arc_archive&) = delete;
    arc_archive& operator=(const arc_archive&) = delete;

    bool is_storing() const { return out_ != nullptr; }
    bool is_loading() const { return out_ == nullptr; }

    // Fields in both directions: storing writes the value, loading reads it.
    void i32(int32_t& v);
    void u32(uint32_t& v);
    void u16(uint16_t& v);
    void u8(uint8_t& v);
    void f32(float& v);
    void f64(double& v);
    void block(void* data, size_t size);  // raw bytes, as the class library's Write and Read
    void i32_block(int32_t* values, size_t count);  // count 32-bit values as one block
    void string(std::string& s);  // a counted single-byte string

    // Storing.
    void put_i32(int32_t v);
    void put_u32(uint32_t v);
    void put_u16(uint16_t v);
    void put_bytes(const void* data, size_t size);
    void put_string(std::string_view s);
    void put_count(uint32_t n);
    void put_object(const arc_object* o);

    // Loading. get_count holds the count to the bytes left at min_size bytes
    // an element.
    int32_t get_i32();
    uint32_t get_u32();
    uint16_t get_u16();
    uint8_t get_u8();
    void get_bytes(void* data, size_t size);
    std::string get_string();
    uint32_t get_count(size_t min_size);
    // An object or none; with a required class, an object of another class
    // is a fault.
    arc_object* get_object(const arc_class* required);
    template <class T>
    T* get(const arc_class& required) {
        return static_cast<T*>(get_object(&required));
    }

    size_t bytes_left() const { return in_.size() - pos_; }
    size_t position() const { return pos_; }
    // Raises arc_error with the fault and a text naming the place.
    [[noreturn]] void fail(arc_fault fault, std::string_view what) const;

    // What the archive belongs to (the document being stored or opened); the
    // classes read it through the caller's own type.
    void* context = nullptr;

    // The objects a loading archive made, in the order they were made; the
    // caller takes ownership of every one of them.
    std::vector<arc_object*> take_created();

  private:
    void need(size_t n);
    const arc_class* read_class(uint32_t& object_tag, bool& is_object);
    void write_class(const arc_class& c);
    void put_tag(uint32_t index, bool is_class);

    const arc_registry& registry_;
    std::vector<uint8_t>* out_ = nullptr;
    std::span<const uint8_t> in_;
    size_t pos_ = 0;
    int depth_ = 0;
    // Storing: the index of each class and object written so far.
    std::map<const void*, uint32_t> store_map_;
    // Loading: what each index names (index 0 is none).
    struct loaded {
        const arc_class* cls = nullptr;
        arc_object* obj = nullptr;
    };
    std::vector<loaded> load_map_{1};
    uint32_t map_count_ = 1;
    std::vector<arc_object*> created_;
};

// Lets every object go of what it holds, then deletes each one.
void arc_delete_objects(std::vector<arc_object*>& objects);

// Checks that the objects owned from the root (owned_objects, followed
// without recursion) form a tree of objects the archive made (the root
// itself may be the caller's): each reached
// once, no cycle. Returns false when they do not. The objects made but not
// reached are returned in unreached (the caller deletes them with
// arc_delete_objects once nothing refers to them).
bool arc_check_tree(const arc_object* root, const std::vector<arc_object*>& created,
                    std::vector<arc_object*>& unreached);
