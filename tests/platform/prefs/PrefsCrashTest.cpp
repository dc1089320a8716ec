// A child process writes generations of values as fast as it can and is killed with SIGKILL at random
// moments. Afterwards the file must pass SQLite's integrity check, every value must be whole, and the keys
// must show the store's memory as it was at one instant: a prefix of the latest generation over the rest
// of the previous one. Nothing a Flush confirmed may be lost.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "TempFolder.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"

namespace sv {
namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 8;
constexpr int kRounds = 50;
// Larger than a page, so a torn write would show inside one value.
constexpr size_t kTextBytes = 6000;

std::string IntKey(int k) { return "int." + std::to_string(k); }
std::string FloatKey(int k) { return "float." + std::to_string(k); }
std::string TextKey(int k) { return "text." + std::to_string(k); }

std::string TextFor(int generation, int k) {
  std::string text = "gen=" + std::to_string(generation) + ";key=" + std::to_string(k) + ";";
  for (size_t i = 0; text.size() < kTextBytes; ++i)
    text += static_cast<char>('a' + (generation * 31 + k * 7 + i) % 26);
  return text;
}

// The generation a text was written for, or -1 when it is not exactly what TextFor wrote.
int GenerationOf(const std::string& text, int k) {
  int generation = 0;
  if (std::sscanf(text.c_str(), "gen=%d;", &generation) != 1 || generation <= 0) return -1;
  return text == TextFor(generation, k) ? generation : -1;
}

// The child: never returns. It reports 'R' once open, then each generation a Flush confirmed.
[[noreturn]] void WriteGenerations(const fs::path& folder, int reportFd, bool flushEach) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  Log::SetStderrEnabled(false);
  auto store = PrefsStore::Open(folder);
  // Key 0 is written first, so it holds the newest generation.
  int generation = store->GetInt(IntKey(0));
  if (write(reportFd, "R", 1) != 1) _exit(2);
  for (;;) {
    ++generation;
    for (int k = 0; k < kKeys; ++k) {
      store->SetInt(IntKey(k), generation);
      store->SetFloat(FloatKey(k), static_cast<float>(generation) + 0.5f);
      store->SetString(TextKey(k), TextFor(generation, k));
    }
    if (flushEach) {
      if (!store->Flush()) _exit(3);
      if (write(reportFd, &generation, sizeof generation) != sizeof generation) _exit(2);
    } else {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
}

// The last generation a Flush confirmed among the reports still unread, or `earlier` if there are none.
// `readyUnread`: the child's 'R' has not been read yet (it may be missing if the child died first).
int LastConfirmed(int fd, bool readyUnread, int earlier) {
  std::string bytes;
  char buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<size_t>(n));
  if (readyUnread && !bytes.empty()) bytes.erase(0, 1);
  int confirmed = earlier;
  const size_t records = bytes.size() / sizeof(int);
  if (records > 0) std::memcpy(&confirmed, bytes.data() + (records - 1) * sizeof(int), sizeof(int));
  return confirmed;
}

bool AnythingMovedAside(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
  }
  return false;
}

// Generations of every key in write order (0 for a key never written), or a failure if a value is torn.
std::vector<int> Generations(const PrefsStore& store) {
  std::vector<int> generations;
  for (int k = 0; k < kKeys; ++k) {
    const int fromInt = store.HasKey(IntKey(k)) ? store.GetInt(IntKey(k), -1) : 0;
    generations.push_back(fromInt);

    int fromFloat = 0;
    if (store.HasKey(FloatKey(k))) {
      const float value = store.GetFloat(FloatKey(k), -1.0f);
      fromFloat = static_cast<int>(value - 0.5f);
      EXPECT_EQ(static_cast<float>(fromFloat) + 0.5f, value) << FloatKey(k);
    }
    generations.push_back(fromFloat);

    int fromText = 0;
    if (store.HasKey(TextKey(k))) {
      fromText = GenerationOf(store.GetString(TextKey(k)), k);
      EXPECT_GT(fromText, 0) << TextKey(k) << " is torn";
    }
    generations.push_back(fromText);
  }
  return generations;
}

TEST(PrefsCrash, KilledWriterNeverLeavesATornOrMixedFile) {
  test::TempFolder folder;
  std::mt19937 random(20240611);
  int previousNewest = 0;
  int roundsThatAdvanced = 0;
  int writingRounds = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Most rounds flush every generation; some leave it to the store's own writer, whose first write
    // comes a quarter of a second after the first change; some are killed while still opening.
    const bool flushEach = round % 3 != 1;
    const bool killWhileOpening = round % 10 == 9;
    std::chrono::microseconds delay{0};
    if (killWhileOpening) {
      delay = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random));
    } else if (flushEach) {
      delay = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(random));
    } else {
      delay = std::chrono::microseconds(std::uniform_int_distribution<int>(240000, 300000)(random));
    }

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      WriteGenerations(folder.Path(), fds[1], flushEach);
    }
    close(fds[1]);
    int confirmed = 0;
    if (!killWhileOpening) {
      char ready = 0;
      ASSERT_EQ(read(fds[0], &ready, 1), 1) << "the child died before opening the store";
    }
    // The random moment is counted from the first confirmed write, so every such round kills a writer
    // that is under way however slow the machine is.
    if (flushEach && !killWhileOpening) {
      ASSERT_EQ(read(fds[0], &confirmed, sizeof confirmed), static_cast<ssize_t>(sizeof confirmed));
      ++writingRounds;
    }
    std::this_thread::sleep_for(delay);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child stopped on its own: " << status;
    confirmed = LastConfirmed(fds[0], killWhileOpening, confirmed);
    close(fds[0]);

    if (fs::exists(folder.StoreFile())) {
      ASSERT_EQ(test::IntegrityCheck(folder.StoreFile()), "ok");
    }

    LogCapture log;
    auto store = PrefsStore::Open(folder.Path());
    EXPECT_EQ(log.Count("prefs:"), 0) << "the file was not accepted after the kill";
    const std::vector<int> generations = Generations(*store);
    const int newest = generations.front();
    const int oldest = generations.back();
    for (size_t i = 1; i < generations.size(); ++i) {
      ASSERT_LE(generations[i], generations[i - 1]) << "keys out of order at " << i;
    }
    EXPECT_LE(newest - oldest, 1) << "keys from more than two generations";
    EXPECT_GE(oldest, confirmed) << "a confirmed flush was lost";
    EXPECT_GE(newest, previousNewest) << "the file went back in time";
    if (newest > previousNewest) ++roundsThatAdvanced;
    previousNewest = newest;
  }
  EXPECT_FALSE(AnythingMovedAside(folder.Path()));
  EXPECT_GE(roundsThatAdvanced, writingRounds);
  EXPECT_GT(writingRounds, kRounds / 2);
}

}  // namespace
}  // namespace sv
