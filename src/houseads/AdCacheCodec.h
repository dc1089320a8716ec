#pragma once
// The cached ad data as kept in the preferences store: the data written as JSON, then Base64.

#include <string>
#include <string_view>

#include "houseads/AdData.h"

namespace sv {

std::string EncodeAdCache(const AdJsonFileData& data);

struct AdCacheLoad {
  enum class Result { Loaded, Corrupt, FormatChanged };
  Result result = Result::Loaded;
  /// Why Base64 decoding failed (for Corrupt).
  std::string reason;
  AdJsonFileData data;
};

/// Reads what EncodeAdCache wrote. Text that is not Base64 is Corrupt; Base64 whose contents do not
/// read as this version's data (any missing or mistyped field) is FormatChanged. Every ad comes back
/// with no picture loaded (adTextureId -1) and neither ready nor downloading.
AdCacheLoad DecodeAdCache(std::string_view text);

}  // namespace sv
