/*
 * Exercises the mesh cache on disk behind NavMesh::LoadOrBuild: storing a mesh, reading it back
 * under a matching key, and rebuilding when the content differs or the file is damaged. The
 * fixture gives each test a folder of its own, and the tests look at the file through NavMeshCache
 * or overwrite its bytes and then watch the log. Where a test alters the file, an earlier
 * LoadOrBuild must have created it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "NavTestGeometry.h"
#include "platform/core/Log.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshCache.h"

namespace sv::test {
namespace {

namespace fs = std::filesystem;

class NavCacheTest : public ::testing::Test {
 protected:
  // gtest makes a new fixture for each test, so the current test's name is known here and keeps
  // the folders apart.
  fs::path dir = fs::temp_directory_path() / ("sv_nav_cache_" + std::to_string(::testing::UnitTest::GetInstance()
                                                                                     ->random_seed()) +
                                              "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // The stem must match the name "Street" that the tests hand to LoadOrBuild.
  fs::path file = dir / "Street.navcache";
  // Clears leftovers but creates nothing, so the code under test has to make the folder itself.
  void SetUp() override { fs::remove_all(dir); }
  void TearDown() override { fs::remove_all(dir); }

  std::vector<char> Bytes() {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void SetBytes(const std::vector<char>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
};

TEST_F(NavCacheTest, ABuiltMeshIsStoredAndReadBackForTheSameContent) {
  const NavGeometry street = Street();
  auto built = NavMesh::LoadOrBuild(street, {}, dir, "Street");
  ASSERT_TRUE(fs::exists(file));
  // The key covers the settings as Checked returns them, so a reader must take the same step to
  // arrive at the stored key.
  const uint64_t key = NavMeshCache::ContentKey(street, NavMeshBuilder::Checked({}));
  auto data = NavMeshCache::Read(file, key);
  ASSERT_TRUE(data);
  ASSERT_EQ(data->Tiles.size(), built->Data().Tiles.size());
  EXPECT_EQ(data->Tiles[0].Bytes, built->Data().Tiles[0].Bytes);
  EXPECT_FALSE(NavMeshCache::Read(file, key + 1));
}

TEST_F(NavCacheTest, TheCacheIsUsedWhenItsKeyMatches) {
  // Store the mesh of another street under this street's key: what loads shows where it came from.
  const NavGeometry street = Street();
  NavGeometry elsewhere;
  AddRect(elsewhere, 100, 100, 110, 140, 0, NavArea::Road);
  NavMeshCache::Write(file, NavMeshCache::ContentKey(street, NavMeshBuilder::Checked({})),
                      NavMeshBuilder::Build(elsewhere, {}));
  auto mesh = NavMesh::LoadOrBuild(street, {}, dir, "Street");
  NavMeshHit hit;
  // (105, 0, 120) is the middle of the other rectangle, while the street only reaches from x = -8
  // to 8. A rebuild would fail this check and find the origin below.
  EXPECT_TRUE(mesh->SamplePosition({105, 0, 120}, 1.0f, NavQueryFilter::All(), hit));
  EXPECT_FALSE(mesh->SamplePosition({0, 0, 0}, 1.0f, NavQueryFilter::All(), hit));
}

TEST_F(NavCacheTest, OtherContentRebuildsQuietlyAndReplacesTheFile) {
  NavMesh::LoadOrBuild(Street(), {}, dir, "Street");
  // Capturing starts after the first build, so only messages from the second call count.
  LogCapture log;
  NavMeshSettings wider;
  wider.AgentRadius = 1.0f;
  auto mesh = NavMesh::LoadOrBuild(Street(), wider, dir, "Street");
  EXPECT_TRUE(log.Entries().empty());
  EXPECT_TRUE(NavMeshCache::Read(file, NavMeshCache::ContentKey(Street(), NavMeshBuilder::Checked(wider))));
}

TEST_F(NavCacheTest, ADamagedFileIsReportedOnceAndRebuilt) {
  const NavGeometry street = Street();
  NavMesh::LoadOrBuild(street, {}, dir, "Street");
  const std::vector<char> good = Bytes();
  struct Damage {
    const char* name;
    std::vector<char> bytes;
  };
  std::vector<char> flipped = good;
  // XOR with a nonzero mask is certain to change the byte.
  flipped[flipped.size() / 2] ^= 0x5A;
  std::vector<char> cut(good.begin(), good.begin() + static_cast<long>(good.size() - 7));
  std::vector<char> foreign = good;
  foreign[0] = 'X';
  std::vector<char> stub(good.begin(), good.begin() + 5);
  for (const Damage& d : {Damage{"flipped byte", flipped}, Damage{"cut short", cut}, Damage{"foreign", foreign},
                          Damage{"stub", stub}}) {
    SCOPED_TRACE(d.name);
    SetBytes(d.bytes);
    // A fresh capture per case, so each damaged file must account for exactly one entry.
    LogCapture log;
    auto mesh = NavMesh::LoadOrBuild(street, {}, dir, "Street");
    ASSERT_TRUE(mesh);
    EXPECT_GT(mesh->PolygonCount(), 0);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_NE(log.Entries()[0].message.find("damaged"), std::string::npos);
    // Equal bytes also require that building the same content twice gives the same file.
    EXPECT_EQ(Bytes(), good);
  }
}

TEST_F(NavCacheTest, AnUnwritableFolderStillGivesAMesh) {
  fs::create_directories(dir);
  { std::ofstream(dir / "blocker") << "x"; }
  LogCapture log;
  // The cache folder given here is a regular file, so nothing can be created below it, whatever
  // rights the user running the test has.
  auto mesh = NavMesh::LoadOrBuild(Street(), {}, dir / "blocker", "Street");
  ASSERT_TRUE(mesh);
  EXPECT_GT(mesh->PolygonCount(), 0);
  EXPECT_EQ(log.Count("cannot write the mesh cache"), 1);
}

}  // namespace
}  // namespace sv::test
