// A batch whose write failed is put back under the changes made since; writing the merged batch must
// leave the file exactly as writing the two batches one after the other would have.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/prefs/PrefsChanges.h"

namespace sv {
namespace {

using Disk = std::map<std::string, PrefsValue>;
using Step = std::function<void(PrefsChanges&)>;

// Models what writing a batch does to the stored values. The wipe comes first, because values
// recorded beside it were set after it and must survive. An entry without a value is a delete. The
// disk is taken by copy, so each case starts from the same contents.
Disk Apply(Disk disk, const PrefsChanges& changes) {
  if (changes.clearAll) disk.clear();
  for (const auto& [key, value] : changes.values) {
    if (value) {
      disk[key] = *value;
    } else {
      disk.erase(key);
    }
  }
  return disk;
}

PrefsChanges Make(const std::vector<Step>& steps) {
  PrefsChanges changes;
  for (const Step& step : steps) step(changes);
  return changes;
}

Step Set(std::string key, PrefsValue value) {
  // Key and value are captured by copy, since the step runs after this call has returned.
  return [=](PrefsChanges& c) { c.Set(key, value); };
}
Step Delete(std::string key) {
  return [=](PrefsChanges& c) { c.Delete(key); };
}
Step Wipe() {
  return [](PrefsChanges& c) { c.DeleteAll(); };
}

struct RebaseCase {
  const char* name;
  std::vector<Step> older;
  std::vector<Step> newer;
};

TEST(PrefsChanges, RebasedBatchWritesWhatBothBatchesInOrderWould) {
  const Disk disk = {{"a", int32_t{1}}, {"b", std::string("old")}, {"c", 2.5f}};
  const std::vector<RebaseCase> cases = {
      {"newer value wins", {Set("a", int32_t{5})}, {Set("a", int32_t{6})}},
      {"older keys survive", {Set("x", int32_t{1}), Set("b", std::string("o"))}, {Set("y", 3.0f)}},
      {"older delete survives", {Delete("b")}, {Set("a", int32_t{9})}},
      {"newer set undoes older delete", {Delete("b")}, {Set("b", std::string("back"))}},
      {"newer delete undoes older set", {Set("q", int32_t{4})}, {Delete("q")}},
      {"newer wipe drops everything older", {Set("x", int32_t{1}), Delete("a")}, {Wipe(), Set("z", 1.0f)}},
      {"older wipe stays under newer sets", {Wipe(), Set("x", int32_t{1})}, {Set("y", int32_t{2})}},
      {"older wipe with newer delete", {Wipe(), Set("x", int32_t{1})}, {Delete("x")}},
      {"type change", {Set("a", std::string("text"))}, {Set("a", 7.0f)}},
      {"both empty", {}, {}},
  };
  for (const RebaseCase& c : cases) {
    SCOPED_TRACE(c.name);
    const PrefsChanges older = Make(c.older);
    const PrefsChanges newer = Make(c.newer);
    PrefsChanges merged = newer;
    // The older batch goes underneath: where both touch a key, the newer entry stays.
    merged.Rebase(older);
    // For "older wipe with newer delete", the right side clears a, b and c, sets x, then deletes
    // it. The merged batch must also end with an empty disk, so it has to keep the older wipe.
    EXPECT_EQ(Apply(disk, merged), Apply(Apply(disk, older), newer));
  }
}

TEST(PrefsChanges, WipeForgetsEarlierChangesOfTheSameBatch) {
  PrefsChanges changes = Make({Set("a", int32_t{1}), Delete("b"), Wipe()});
  EXPECT_TRUE(changes.clearAll);
  EXPECT_TRUE(changes.values.empty());
  // A wipe alone is still work to write, even with no values beside it.
  EXPECT_FALSE(changes.Empty());
}

}  // namespace
}  // namespace sv
