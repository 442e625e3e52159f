// Fixtures shared by the unit tests: a scratch folder under the build tree,
// a document parsed by the composer's reader with pools of its own, and the
// installed IPA Mincho font the tests draw and measure "ＭＳ 明朝" with.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "main/compose/xml_parser.h"

constexpr const char* kIpaMinchoPath = "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf";

// A folder of the test's own (its name carries the process id, as two ctest
// runs may run one test at once), emptied when made and removed afterwards.
struct test_folder {
    std::filesystem::path root;
    explicit test_folder(const char* name)
        : root(std::filesystem::path(VARNO_BINARY_DIR) / "test_work" /
               (std::string(name) + "." + std::to_string(::getpid()))) {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    ~test_folder() { std::filesystem::remove_all(root); }
    test_folder(const test_folder&) = delete;
    test_folder& operator=(const test_folder&) = delete;
};

// A document parsed into a tree; result and msg are loadDocument's.
struct parsed_xml {
    element_pool epool;
    attribute_pool apool;
    xml_document doc;
    std::string msg;
    int encoding = XML_ENC_UNKNOWN;
    int result = -1;

    explicit parsed_xml(std::string_view text, int32_t elements = 1000, int32_t attributes = 1000) {
        wf_initEbt(epool, elements);
        wf_initAbt(apool, attributes);
        result = loadDocument(doc, epool, apool, text, encoding, msg);
    }
    ~parsed_xml() {
        free_document(doc, epool, apool);
        free_element_pool(epool);
        free_attribute_pool(apool);
    }
    parsed_xml(const parsed_xml&) = delete;
    parsed_xml& operator=(const parsed_xml&) = delete;
    const xml_element* root() const { return doc.root; }
};
