#include "platform/archive/archive.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A small graph of objects: a node names another node (owned or shared)
// and holds a list of children.
struct node : arc_object {
    static const arc_class klass;
    int32_t value = 0;
    std::string text;
    node* other = nullptr;
    std::vector<node*> children;
    const arc_class& runtime_class() const override { return klass; }
    void serialize(arc_archive& ar) override {
        ar.i32(value);
        ar.string(text);
        if (ar.is_storing()) {
            ar.put_object(other);
            ar.put_count(uint32_t(children.size()));
            for (node* c : children)
                ar.put_object(c);
        } else {
            other = ar.get<node>(klass);
            uint32_t n = ar.get_count(2);
            for (uint32_t i = 0; i < n; ++i)
                children.push_back(ar.get<node>(klass));
        }
    }
};
const arc_class node::klass{"CNode", 100, nullptr, []() -> arc_object* { return new node; }};

struct leaf : node {
    static const arc_class klass;
    const arc_class& runtime_class() const override { return klass; }
};
const arc_class leaf::klass{"CLeaf", 101, &node::klass, []() -> arc_object* { return new leaf; }};

struct stranger : arc_object {
    static const arc_class klass;
    const arc_class& runtime_class() const override { return klass; }
    void serialize(arc_archive&) override {}
};
const arc_class stranger::klass{"CStranger", 100, nullptr, []() -> arc_object* { return new stranger; }};

const arc_registry& registry() {
    static arc_registry r = [] {
        arc_registry reg;
        reg.add(node::klass);
        reg.add(leaf::klass);
        reg.add(stranger::klass);
        return reg;
    }();
    return r;
}

std::vector<uint8_t> store(const arc_object* root) {
    std::vector<uint8_t> out;
    arc_archive ar(&out, registry());
    ar.put_object(root);
    return out;
}

// Loads one object; the fault on failure.
std::optional<arc_fault> load_fault(const std::vector<uint8_t>& bytes) {
    try {
        arc_archive ar(bytes, registry());
        ar.get_object(&node::klass);
        return std::nullopt;
    } catch (const arc_error& e) {
        return e.fault();
    }
}

}  // namespace

TEST(Archive, ObjectsAreWrittenWithClassRecordsThenBackReferences) {
    node a, b;
    a.value = 7;
    a.text = "x";
    b.value = 8;
    a.children = {&b, &b};
    b.other = &a;  // a cycle through a back reference
    std::vector<uint8_t> bytes = store(&a);
    std::vector<uint8_t> expected = {
        0xFF, 0xFF, 100, 0, 5, 0, 'C', 'N', 'o', 'd', 'e',  // new class, index 1
        7, 0, 0, 0, 1, 'x',                                   // a (index 2)
        0, 0,                                                 // a.other: none
        2, 0,                                                 // two children
        0x01, 0x80,                                           // b: the class of index 1
        8, 0, 0, 0, 0,                                        // b (index 3)
        2, 0,                                                 // b.other: object 2
        0, 0,                                                 // no children
        3, 0,                                                 // the second child: object 3
    };
    EXPECT_EQ(bytes, expected);

    arc_archive ar(bytes, registry());
    auto* r = ar.get<node>(node::klass);
    ASSERT_NE(r, nullptr);
    std::vector<arc_object*> made = ar.take_created();
    EXPECT_EQ(made.size(), 2u);
    ASSERT_EQ(r->children.size(), 2u);
    EXPECT_EQ(r->children[0], r->children[1]);
    EXPECT_EQ(r->children[0]->other, r);
    EXPECT_EQ(r->text, "x");
    arc_delete_objects(made);
}

TEST(Archive, StringLengthsTakeTheirThreeForms) {
    for (size_t n : {size_t(0), size_t(254), size_t(255), size_t(0xFFFD), size_t(0xFFFE), size_t(70000)}) {
        std::vector<uint8_t> out;
        {
            arc_archive ar(&out, registry());
            ar.put_string(std::string(n, 'a'));
        }
        size_t head = n < 0xFF ? 1 : n < 0xFFFE ? 3 : 7;
        EXPECT_EQ(out.size(), head + n) << n;
        arc_archive in(out, registry());
        EXPECT_EQ(in.get_string().size(), n);
    }
}

TEST(Archive, ReferencesPastTheSmallTagsTakeTheBigForm) {
    // Over 0x7FFF objects: later references are 0x7FFF and 32 bits.
    node root;
    std::vector<std::unique_ptr<node>> many(0x8000);
    for (auto& m : many) {
        m = std::make_unique<node>();
        root.children.push_back(m.get());
    }
    root.children.push_back(many.back().get());
    std::vector<uint8_t> bytes = store(&root);
    // The last element: 0x7FFF, then the object index 0x8002 (class 1, root 2).
    std::vector<uint8_t> tail(bytes.end() - 6, bytes.end());
    EXPECT_EQ(tail, (std::vector<uint8_t>{0xFF, 0x7F, 0x02, 0x80, 0, 0}));
    arc_archive ar(bytes, registry());
    auto* r = ar.get<node>(node::klass);
    std::vector<arc_object*> made = ar.take_created();
    ASSERT_EQ(r->children.size(), 0x8001u);
    EXPECT_EQ(r->children.back(), r->children[0x7FFF]);
    arc_delete_objects(made);
}

TEST(Archive, FaultsOfHostileArchives) {
    node a;
    a.value = 1;
    std::vector<uint8_t> good = store(&a);
    struct {
        const char* what;
        std::vector<uint8_t> bytes;
        arc_fault fault;
    } cases[] = {
        {"cut", std::vector<uint8_t>(good.begin(), good.end() - 1), arc_fault::end_of_file},
        {"empty", {}, arc_fault::end_of_file},
        {"unknown class", {0xFF, 0xFF, 100, 0, 2, 0, 'C', 'Z'}, arc_fault::bad_class},
        {"foreign class", {0xFF, 0xFF, 100, 0, 9, 0, 'C', 'S', 't', 'r', 'a', 'n', 'g', 'e', 'r'},
         arc_fault::bad_class},
        {"schema", {0xFF, 0xFF, 99, 0, 5, 0, 'C', 'N', 'o', 'd', 'e'}, arc_fault::bad_schema},
        {"class index", {0x05, 0x80}, arc_fault::bad_index},
        {"object index", {0x09, 0x00}, arc_fault::bad_index},
        {"big index", {0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0x7F}, arc_fault::bad_index},
        {"long name", {0xFF, 0xFF, 100, 0, 200, 0}, arc_fault::bad_class},
        {"huge count", {0xFF, 0xFF, 100, 0, 5, 0, 'C', 'N', 'o', 'd', 'e', 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF,
                        0xFF, 0xFF, 0xFF, 0x7F},
         arc_fault::bad_count},
        {"huge string", {0xFF, 0xFF, 100, 0, 5, 0, 'C', 'N', 'o', 'd', 'e', 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,
                         0xFF, 0xFF, 0x7F},
         arc_fault::bad_count},
    };
    for (const auto& c : cases)
        EXPECT_EQ(load_fault(c.bytes), c.fault) << c.what;

    // An object reference to index 1, which names a class.
    std::vector<uint8_t> twice = {0xFF, 0xFF, 100, 0, 5, 0, 'C', 'N', 'o', 'd', 'e', 0, 0, 0, 0, 0, 0x01, 0x00,
                                  0, 0};
    EXPECT_EQ(load_fault(twice), arc_fault::bad_index);
}

TEST(Archive, NestingIsBounded) {
    // Each node names the next as its other node, deeper than the bound.
    std::vector<uint8_t> bytes = {0xFF, 0xFF, 100, 0, 5, 0, 'C', 'N', 'o', 'd', 'e'};
    for (int i = 0; i < kArcMaxNesting + 5; ++i) {
        bytes.insert(bytes.end(), {0, 0, 0, 0, 0});
        bytes.insert(bytes.end(), {0x01, 0x80});
    }
    EXPECT_EQ(load_fault(bytes), arc_fault::too_deep);
}
