// Any body as the house-ad list: the reader refuses it or returns entries the merge can use, and the
// merged data survives the cache's round trip.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "houseads/AdCacheCodec.h"
#include "houseads/AdListDocument.h"
#include "houseads/AdListMerge.h"
#include "houseads/AdNames.h"
#include "houseads/AdRotation.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool muted = [] {
    sv::Log::SetStderrEnabled(false);
    return true;
  }();
  (void)muted;
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  const sv::AdList list = sv::ReadAdList(body);
  if (list.fault != sv::AdListFault::None) {
    if (!list.entries.empty()) __builtin_trap();
    return 0;
  }
  sv::AdListContext context;
  context.googlePlay = size % 2 == 0;
  context.bundleId = "com.tamsel.sirenvale";
  context.installedApps = {"com.tamsel.fire"};
  const sv::MergedAdList first = sv::MergeAdList(list.entries, nullptr, context);
  const sv::MergedAdList again = sv::MergeAdList(list.entries, &first.data, context);
  for (const sv::AdSlotData& slot : again.data.slotInts) {
    for (const sv::AdData& ad : slot.advert)
      if (!sv::IsSafeCacheName(sv::PictureFileName(ad.fileName))) __builtin_trap();  // names stay in the folder
    for (int offset = 0; offset < 5; ++offset) (void)sv::ChooseAdLetter(slot, offset, 3, 'a');
  }
  const sv::AdCacheLoad load = sv::DecodeAdCache(sv::EncodeAdCache(again.data));
  if (load.result != sv::AdCacheLoad::Result::Loaded || load.data.slotInts.size() != again.data.slotInts.size())
    __builtin_trap();
  return 0;
}
