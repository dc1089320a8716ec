// The cache folder on a real file system: names that would leave it are refused, links planted in it
// are never followed, writes land whole, and the size cap drops the oldest pictures.

#include "houseads/IASCacheFolder.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/net/TestHttpsServer.h"

namespace sv {
namespace {

namespace fs = std::filesystem;

// Exercises IASCacheFolder through a fixture that gives each test its own folder with a cap of
// 1000 bytes. Write answers with an error text that is empty on success, and Read with a status
// and the bytes, so refusals are checked as return values. Tests also plant and inspect files
// directly, past the cache, to see what really lies on disk.
std::vector<uint8_t> Bytes(size_t count, uint8_t value) { return std::vector<uint8_t>(count, value); }

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class IASCacheFolderTest : public testing::Test {
 protected:
  // Members are built in the order declared: the folder path needs root, and the cache needs the
  // path, so this order must stay.
  test::ScratchFolder root;
  fs::path folder = root.Path() / "cache";
  IASCacheFolder cache{folder, 1000};
};

TEST_F(IASCacheFolderTest, WritesReadBackAndListOnlyCacheFiles) {
  EXPECT_EQ(cache.Write("IAS_1a.png", Bytes(10, 7)), "");
  std::ofstream(folder / "prefs.sqlite3") << "not ours";
  EXPECT_TRUE(cache.Exists("IAS_1a.png"));
  const auto read = cache.Read("IAS_1a.png", 100);
  EXPECT_EQ(read.status, IASCacheFolder::ReadResult::Status::Ok);
  EXPECT_EQ(read.bytes, Bytes(10, 7));
  EXPECT_EQ(cache.Read("IAS_2a.png", 100).status, IASCacheFolder::ReadResult::Status::Missing);
  // The second argument is a limit, not a length to cut to: 10 bytes under a limit of 5 fail and
  // are not shortened.
  EXPECT_EQ(cache.Read("IAS_1a.png", 5).status, IASCacheFolder::ReadResult::Status::Failed);
  EXPECT_EQ(cache.List(), std::vector<std::string>{"IAS_1a.png"});
  EXPECT_FALSE(fs::exists(folder / "IAS_1a.png.part"));
}

TEST_F(IASCacheFolderTest, NamesThatLeaveTheFolderAreRefused) {
  // The count at the end expects this folder to be the one entry under root.
  fs::create_directories(folder);
  for (const char* name : {"../IAS_x.png", "/tmp/IAS_x.png", "IAS_a/../../x", "..", ""}) {
    EXPECT_NE(cache.Write(name, Bytes(4, 1)), "") << name;
    EXPECT_EQ(cache.Read(name, 100).status, IASCacheFolder::ReadResult::Status::Failed) << name;
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(root.Path()), fs::directory_iterator()), 1) << "only the cache";
}

TEST_F(IASCacheFolderTest, PlantedLinksAreReplacedNotFollowed) {
  fs::create_directories(folder);
  const fs::path victim = root.Path() / "victim.txt";
  std::ofstream(victim) << "precious";
  fs::create_symlink(victim, folder / "IAS_1a.png");
  // A write must not go through a link waiting at its ".part" name either, or victim.txt would be
  // overwritten.
  fs::create_symlink(victim, folder / "IAS_2a.png.part");

  EXPECT_FALSE(cache.Exists("IAS_1a.png"));
  EXPECT_EQ(cache.Read("IAS_1a.png", 100).status, IASCacheFolder::ReadResult::Status::Failed);
  EXPECT_EQ(cache.Write("IAS_1a.png", Bytes(3, 9)), "");
  EXPECT_EQ(cache.Write("IAS_2a.png", Bytes(3, 9)), "");
  EXPECT_EQ(Contents(victim), "precious");
  // symlink_status looks at the entry itself; status would follow a link and report the victim's
  // type.
  EXPECT_EQ(fs::symlink_status(folder / "IAS_1a.png").type(), fs::file_type::regular);
  cache.Remove("IAS_1a.png");
  EXPECT_TRUE(fs::exists(victim));
}

TEST_F(IASCacheFolderTest, TheOldestPicturesGoWhenTheCapIsPassed) {
  const auto now = fs::file_time_type::clock::now();
  for (int i = 0; i < 4; ++i) {
    const std::string name = "IAS_" + std::to_string(i) + "a.png";
    ASSERT_EQ(cache.Write(name, Bytes(300, 1)), "");
    fs::last_write_time(folder / name, now - std::chrono::hours(10 - i));
  }
  // 4 x 300 > 1000: the oldest ("IAS_0a.png") went when the fourth was written.
  EXPECT_EQ(cache.List(), (std::vector<std::string>{"IAS_1a.png", "IAS_2a.png", "IAS_3a.png"}));
  // 900 + 900 is over 1000, and dropping two old pictures still leaves 1200, so all three have to
  // go.
  ASSERT_EQ(cache.Write("IAS_big.png", Bytes(900, 1)), "");
  EXPECT_EQ(cache.List(), std::vector<std::string>{"IAS_big.png"}) << "the newest file stays even alone";
}

}  // namespace
}  // namespace sv
