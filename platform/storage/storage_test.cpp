#include "platform/storage/storage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>

namespace {

std::filesystem::path temp_dir() {
    auto dir = std::filesystem::temp_directory_path() /
               ("storage_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    return dir;
}

std::string run(const std::string& cmd) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
    char buf[256];
    while (p && fgets(buf, sizeof buf, p.get()))
        out += buf;
    return out;
}

}  // namespace

TEST(Storage, StreamWrittenThenReadBackAndListedByGsf) {
    auto dir = temp_dir();
    auto file = dir / "frm001.zqe";
    std::vector<uint8_t> bytes(5000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 7);
    std::string msg;
    ASSERT_EQ(stg_write_stream(file, "Contents", bytes, msg), 0) << msg;
    EXPECT_FALSE(std::filesystem::exists(dir / "frm001.zqe.tmp"));
    std::vector<uint8_t> back;
    ASSERT_EQ(stg_read_stream(file, "Contents", back, msg), 0) << msg;
    EXPECT_EQ(back, bytes);
    EXPECT_EQ(stg_list(file), std::vector<std::string>{"Contents"});
    // The outside tool sees the stream too.
    EXPECT_NE(run("gsf list '" + file.string() + "' 2>&1").find("Contents"), std::string::npos);
    EXPECT_EQ(stg_read_stream(file, "Other", back, msg), -1);
    EXPECT_EQ(msg, "Stream not found(stg_read_stream)");
    std::filesystem::remove_all(dir);
}

TEST(Storage, PlainFileReadsAsTheBareStream) {
    auto dir = temp_dir();
    auto file = dir / "plain.zqe";
    std::ofstream(file, std::ios::binary) << "ZQE400";
    std::vector<uint8_t> back;
    std::string msg;
    ASSERT_EQ(stg_read_stream(file, "Contents", back, msg), 0) << msg;
    EXPECT_EQ(std::string(back.begin(), back.end()), "ZQE400");
    EXPECT_TRUE(stg_list(file).empty());
    EXPECT_EQ(stg_read_stream(dir / "missing.zqe", "Contents", back, msg), -1);
    EXPECT_EQ(msg, "Cannot open file(stg_read_stream)");
    std::filesystem::remove_all(dir);
}
