// Any text as a content document: the reader returns an error line or walks the whole tree, never
// crashes, and a document it accepts dumps to text that reads back the same.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/content/ContentValue.h"

namespace {

// Touches every value with every accessor, as a careless loader would.
void Walk(const sv::ContentValue& v, int depth) {
  if (depth > 80) return;
  if (v.IsObject()) {
    for (const std::string& key : v.Keys()) Walk(v[key], depth + 1);
  } else if (v.IsArray()) {
    for (const sv::ContentValue& item : v.Items()) Walk(item, depth + 1);
  } else {
    try {
      (void)v.Int(-1000, 1000);
    } catch (const sv::ContentError&) {
    }
    try {
      (void)v.String();
    } catch (const sv::ContentError&) {
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  sv::ContentLimits limits;
  limits.MaxDepth = 32;
  limits.MaxValues = 10000;
  std::string dumped;
  const std::string error = sv::ReadContent(text, "fuzz", [&](const sv::ContentValue& root) {
    Walk(root, 0);
    dumped = root.Dump();
  }, limits);
  if (!error.empty()) return 0;
  std::string again;
  if (!sv::ReadContent(dumped, "again", [&](const sv::ContentValue& root) { again = root.Dump(); }, limits).empty() ||
      again != dumped)
    __builtin_trap();
  return 0;
}
