// Mutated ".vnmydb" packages through the import's readers: the header, the
// info line and whole packages (their bytes, and the names of their
// entries). A header is read or refused with M0416; an info line is taken
// apart into values that fit their fields or refused; a package either
// imports whole or is refused and leaves the database and UserCreate as
// they were. The runs' length comes from MYDB_FUZZ_ITERATIONS (a few
// thousand readings by default; the whole-package runs a twentieth).
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "main/app/message_box.h"
#include "main/mydb/mydb_test_support.h"
#include "main/mydb/package_import.h"
#include "platform/text/encoding.h"

namespace fs = std::filesystem;

namespace {

int fuzz_iterations() {
    const char* env = std::getenv("MYDB_FUZZ_ITERATIONS");
    return env ? std::max(1, std::atoi(env)) : 3000;
}

// Flips, cuts, inserted and dropped bytes, copied runs, and digits, commas,
// colons and multi-byte lead bytes written over the text.
std::string mutate(std::string b, std::mt19937& rng) {
    auto pick = [&](std::size_t n) { return n ? std::size_t(rng() % n) : 0; };
    const int steps = 1 + int(rng() % 3);
    for (int s = 0; s < steps && !b.empty(); ++s) {
        const std::size_t at = pick(b.size());
        switch (rng() % 7) {
            case 0: b[at] = char(uint8_t(b[at]) ^ uint8_t(1u << (rng() % 8))); break;
            case 1: b.resize(at); break;
            case 2: b.insert(b.begin() + std::ptrdiff_t(at), char(rng())); break;
            case 3: b.erase(b.begin() + std::ptrdiff_t(at)); break;
            case 4: {
                const std::size_t from = pick(b.size()), n = std::min<std::size_t>(1 + rng() % 32, b.size() - from);
                b.insert(at, b.substr(from, n));
                break;
            }
            case 5: {
                static const char* const pieces[] = {"9", "0", "f", "F", ",", ":", "\xE3", "\xE3\x81", "\xFF", "-1",
                                                     "99999999", "MinorQuestNum:", "MydbKeyID:", "\0"};
                const std::string p = pieces[rng() % (sizeof pieces / sizeof *pieces)];
                b.replace(at, std::min(p.size(), b.size() - at), p);
                break;
            }
            default: {
                const std::size_t n = std::min<std::size_t>(1 + rng() % 8, b.size() - at);
                for (std::size_t k = 0; k < n; ++k) b[at + k] = "0123456789abcdef"[rng() % 16];
            }
        }
    }
    return b;
}

bool is_utf8(const std::string& s) {
    return utf8_to_ucs2(s).has_value();
}

struct package_fuzz : ::testing::Test {
    std::unique_ptr<own_data_root> r;
    recording_answerer rec;
    void SetUp() override {
        r = std::make_unique<own_data_root>(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    std::vector<std::string> state() {
        std::vector<std::string> out = r->rows("SELECT QuestID || '|' || QuestTitle || '|' || KindCode FROM MydbQuest");
        for (const std::string& b : r->rows("SELECT BindingID || '|' || QuestID FROM MydbQuestKeyBSInfo"))
            out.push_back(b);
        for (const std::string& f : tree_listing(r->root / "UserCreate")) out.push_back(f);
        std::sort(out.begin(), out.end());
        return out;
    }
    // Imports the bytes: whole (M0420, its rows and folders there) or
    // refused with its message and nothing changed. True when imported.
    bool import_checked(const std::string& bytes, int i) {
        const fs::path file = r->dir.root / "fuzz" / "p.vnmydb";
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        const std::vector<std::string> before = state();
        rec.clear();
        mydb_import_env env;
        env.data_root = r->root;
        env.work = r->work;
        env.max_total_size = 1024 * 1024;
        CheckMydbPackage(env, file);
        EXPECT_FALSE(rec.numbers().empty()) << "run " << i;
        const bool imported = rec.shown(420);
        if (imported) EXPECT_GT(state().size(), before.size()) << "run " << i;
        else EXPECT_EQ(state(), before) << "run " << i << " " << testing::PrintToString(rec.numbers());
        EXPECT_FALSE(fs::exists(r->dir.root / "evil")) << "run " << i;
        return imported;
    }
};

TEST(PackageReaderFuzz, MutatedHeadersAreReadWithinTheFileOrRefused) {
    const std::string seed = MakePackageHeader(2, 4096, 0x1a2b);
    std::mt19937 rng(53);
    int read = 0, refused = 0;
    for (int i = 0; i < fuzz_iterations() * 4; ++i) {
        const std::string bytes = mutate(seed, rng);
        const uint64_t file_size = rng() % 3 == 0 ? uint64_t(rng() % 100) : uint64_t(rng());
        mydb_package_header h;
        const int r = ParsePackageHeader(bytes, file_size, h);
        ASSERT_TRUE(r == 0 || r == 416) << i;
        if (r == 416) {
            ++refused;
            continue;
        }
        ++read;
        EXPECT_GT(h.length, 0u);
        EXPECT_LE(h.length + kPackageHeaderSize + 8, file_size) << i;
        EXPECT_GE(h.count, 0);
        EXPECT_LE(h.count, kMaxPackageProblems);
    }
    EXPECT_GT(read, 0);
    EXPECT_GT(refused, 0);
}

TEST(PackageReaderFuzz, MutatedInfoLinesGiveValuesThatFitOrAreRefused) {
    const std::string seed = info_line("80100001", "連立方程式の文章題", 150, "10101011,10101012,10101013", 3);
    std::mt19937 rng(153);
    int taken = 0, refused = 0;
    for (int i = 0; i < fuzz_iterations() * 4; ++i) {
        const std::string line = mutate(seed, rng);
        tagFcminiMydbQuestInfo row;
        if (!ParseMydbInfoLine(line, row)) {
            ++refused;
            continue;
        }
        ++taken;
        EXPECT_GE(row.MinorQuestNum, 0) << line;
        EXPECT_LE(row.MinorQuestNum, 99) << line;
        for (const std::string* t : {&row.QuestID, &row.QuestTitle, &row.QuestTitleSearch, &row.LevelCode,
                                     &row.QuestExplanation, &row.RegistrationName, &row.RegistrationDate,
                                     &row.RegistrationVer})
            EXPECT_TRUE(is_utf8(*t)) << line;
        for (const std::string& k : row.MydbKeyID) {
            EXPECT_TRUE(is_utf8(k)) << line;
            EXPECT_LE(k.size(), std::size_t(mydb_quest_width::kKey)) << line;
        }
    }
    EXPECT_GT(taken, 0);
    EXPECT_GT(refused, 0);
}

TEST_F(package_fuzz, MutatedPackagesImportWholeOrChangeNothing) {
    r->store_problem("80300001", "既存", {"10101011"}, 150);
    package_fixture p;
    p.add_problem("80100001", info_line("80100001", "一", 100));
    p.add_problem("80500001", info_line("80500001", "二", 201, "10101011", 2));
    const std::string seed = p.bytes(r->dir.root);
    std::mt19937 rng(253);
    int imported = 0, refused = 0;
    const int runs = std::max(30, fuzz_iterations() / 20);
    for (int i = 0; i < runs; ++i) {
        // Most mutations go to the header, the info files and the names;
        // a flip anywhere else is caught by the archive's checksums.
        std::string bytes = seed;
        const std::size_t cut = rng() % 4 == 0 ? bytes.size() : kPackageHeaderSize;
        bytes = mutate(bytes.substr(0, cut), rng) + bytes.substr(cut);
        (import_checked(bytes, i) ? imported : refused)++;
    }
    EXPECT_GT(refused, 0);
    EXPECT_EQ(r->rows("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    RecordProperty("imported", imported);
}

TEST_F(package_fuzz, PackagesWithMutatedEntryNamesImportWholeOrChangeNothing) {
    std::mt19937 rng(353);
    static const char* const names[] = {"vnmydb/Question/80100001/",
                                        "vnmydb/Question/80100001/80100001.vndat",
                                        "vnmydb/Question/80100001/MydbQuestInfo.vndat",
                                        "vnmydb/Question/80100001/Parts/80100001_D/frm001.emf",
                                        "vnmydb/Question/../../evil/x",
                                        "vnmydb/Question/80100001/../../../evil",
                                        "/evil",
                                        "vnmydb\\Question\\80100001\\x",
                                        "vnmydb/Question/80100002/",
                                        "vnmydb/Question/8010000/",
                                        "vnmydb/Question/801000011/",
                                        "vnmydb/Question/80100001//x",
                                        "vnmydb/Question/80100001/./x",
                                        "vnmydb/",
                                        ""};
    int imported = 0, refused = 0;
    const int runs = std::max(30, fuzz_iterations() / 20);
    for (int i = 0; i < runs; ++i) {
        package_fixture p;
        p.add_problem("80100001", info_line("80100001", "一", 100));
        const int changes = 1 + int(rng() % 3);
        for (int c = 0; c < changes; ++c) {
            const std::size_t at = rng() % p.entries.size();
            switch (rng() % 3) {
                case 0: p.entries[at].name = names[rng() % (sizeof names / sizeof *names)]; break;
                case 1: p.entries[at].name = mutate(p.entries[at].name, rng); break;
                default:
                    p.entries.push_back({names[rng() % (sizeof names / sizeof *names)], "x",
                                         rng() % 5 == 0 ? ZIP_LINK : ZIP_FILE});
            }
        }
        const std::string bytes = p.bytes(r->dir.root);
        (import_checked(bytes, i) ? imported : refused)++;
    }
    EXPECT_GT(refused, 0);
    EXPECT_EQ(r->rows("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    RecordProperty("imported", imported);
}

}  // namespace
