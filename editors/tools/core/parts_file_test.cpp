// Parts files: the header bytes an outside reader expects, figures written
// and read back at their places, hostile files (another magic, truncated,
// an unknown class, a huge count, a newer or missing version) refused whole
// with the format message, the school type kept, a write that cannot
// happen reported with the old file kept; and a fuzz run of the reader.
#include "editors/tools/core/parts_file.h"

#include <unistd.h>

#include <random>

#include "editors/figure/figure_test_support.h"
#include "editors/figure/fuzz_mutate_test_support.h"
#include "editors/formula/formula_root.h"
#include "platform/files/files_test_support.h"

namespace {

class PartsFile : public FigureViewTest {
  protected:
    void SetUp() override {
        FigureViewTest::SetUp();
        dir = std::make_unique<scratch_folder>(std::string("parts_") +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override {
        ZmGroup owner;
        for (ZmObject* o : read)
            owner.Add(o);
        owner.DestroyChildren();
        dir.reset();
        FigureViewTest::TearDown();
    }
    std::vector<uint8_t> Sample() {
        auto* g = factory().CreateGroup(0);
        g->Add(test_polygon::Box(500, 500, 1000, 800));
        g->Add(figure_label({600, 2000}, "2x"));
        g->Update();
        owned.Add(g);
        owned.Add(test_polygon::Box(3000, 0, 400, 400));
        return zc_parts_file_bytes(owned.Children());
    }
    std::unique_ptr<scratch_folder> dir;
    ZmGroup owned;
    std::vector<ZmObject*> read;
};

TEST_F(PartsFile, WrittenFiguresComeBackAtTheirPlaces) {
    const std::vector<uint8_t> bytes = Sample();
    const std::vector<uint8_t> head = {0x03, 'Z', 'Q', 'T', 0x01, ' ', 0x07, 'V', 'E', 'R', ' ', '1', '1', '4'};
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(head.size())), head);
    std::string msg;
    const auto path = dir->root / "parts.zqt";
    ASSERT_EQ(zc_write_parts_file(path, owned.Children(), msg), 0) << msg;
    ASSERT_EQ(zc_read_parts_file(path, read, msg), 0) << msg;
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->BoundingRect(), owned.Children()[0]->BoundingRect());
    EXPECT_EQ(read[1]->BoundingRect(), owned.Children()[1]->BoundingRect());
    owned.DestroyChildren();
}

TEST_F(PartsFile, HostileFilesAreRefusedWholeAndKeepTheSchoolType) {
    const std::vector<uint8_t> good = Sample();
    owned.DestroyChildren();
    auto with = [&](size_t at, std::vector<uint8_t> over) {
        std::vector<uint8_t> b = good;
        std::copy(over.begin(), over.end(), b.begin() + std::ptrdiff_t(at));
        return b;
    };
    auto header = [](const std::string& magic, const std::string& ver) {
        std::vector<uint8_t> b;
        for (const std::string& s : {magic, std::string(" "), ver}) {
            b.push_back(uint8_t(s.size()));
            b.insert(b.end(), s.begin(), s.end());
        }
        return b;
    };
    auto after_header = [&](const std::string& magic, const std::string& ver) {
        std::vector<uint8_t> b = header(magic, ver);
        b.insert(b.end(), good.begin() + 14, good.end());
        return b;
    };
    struct hostile {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> unknown_class = good;
    // The first class name of the list ("CZm…" after the count and tag).
    for (size_t i = 14; i + 3 < unknown_class.size(); ++i)
        if (unknown_class[i] == 'Z' && unknown_class[i + 1] == 'm') {
            unknown_class[i + 1] = 'q';
            break;
        }
    const std::vector<hostile> cases = {
        {"empty", {}},
        {"another magic", after_header("ZQH", "VER 114")},
        {"a newer version", after_header("ZQT", "VER 999")},
        {"no version", after_header("ZQT", "114")},
        {"truncated in the header", std::vector<uint8_t>(good.begin(), good.begin() + 9)},
        {"truncated in the list", std::vector<uint8_t>(good.begin(), good.end() - 7)},
        {"a huge count", with(14, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F})},
        {"an unknown class", unknown_class},
    };
    SetCurrentSchoolType(2);
    for (const hostile& h : cases) {
        std::string msg, why;
        EXPECT_EQ(zc_read_parts_bytes(h.bytes, read, msg, &why), -1) << h.name;
        EXPECT_EQ(msg, kZcMsgPartsFormat) << h.name;
        EXPECT_TRUE(read.empty()) << h.name << ": " << why;
        EXPECT_EQ(GetCurrentSchoolType(), 2) << h.name;
    }
    std::string msg;
    EXPECT_EQ(zc_read_parts_file(dir->root / "none.zqt", read, msg), -1);
    EXPECT_FALSE(msg.empty());
}

TEST_F(PartsFile, AFileThatCannotBeWrittenIsReportedAndTheOldOneStays) {
    Sample();
    const auto path = dir->write("old.zqt", "old");
    std::filesystem::permissions(dir->root, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    std::string msg;
    const int r = zc_write_parts_file(path, owned.Children(), msg);
    std::filesystem::permissions(dir->root, std::filesystem::perms::owner_all);
    if (::geteuid() != 0) {
        EXPECT_EQ(r, -1);
        EXPECT_FALSE(msg.empty());
        EXPECT_EQ(file_bytes(path), "old");
    }
    // A folder standing at the path cannot be replaced by the file, root
    // or not.
    std::filesystem::create_directories(dir->root / "taken.zqt");
    EXPECT_EQ(zc_write_parts_file(dir->root / "taken.zqt", owned.Children(), msg), -1);
    EXPECT_FALSE(msg.empty());
    owned.DestroyChildren();
}

TEST_F(PartsFile, MutatedPartsFilesReadWholeOrNotAtAll) {
    const std::vector<uint8_t> seed = Sample();
    owned.DestroyChildren();
    const char* env = std::getenv("FIGURE_FUZZ_ITERATIONS");
    const int iterations = env ? std::atoi(env) : 2000;
    std::mt19937 rng(107);
    int whole = 0, refused = 0;
    for (int i = 0; i < iterations; ++i) {
        std::string msg;
        std::vector<ZmObject*> got;
        if (zc_read_parts_bytes(zm_fuzz::mutate(seed, rng), got, msg) == 0) {
            ++whole;
            view->paint([&](gdi_dc& dc) {
                for (ZmObject* o : got)
                    o->Draw(&dc);
            });
            ZmGroup owner;
            for (ZmObject* o : got)
                owner.Add(o);
            owner.DestroyChildren();
        } else {
            ++refused;
            EXPECT_TRUE(got.empty()) << i;
            EXPECT_EQ(msg, kZcMsgPartsFormat) << i;
        }
        factory().OnIdle();
    }
    std::printf("parts-file fuzz: %d files, %d read, %d refused\n", iterations, whole, refused);
    EXPECT_GT(whole, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
