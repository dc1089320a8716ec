#pragma once
// Save records as JSON objects: one member per field, named as the field, in stored order; the
// control method as its number; a float that is not finite as the text "NaN", "Infinity" or "-Infinity".

#include <nlohmann/json.hpp>

#include "platform/serialization/Expected.h"

namespace sv {

/// JSON whose numbers are kept as 32-bit floats, so a record's floats print in their shortest form.
using RecordJsonValue = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                             std::int64_t, std::uint64_t, float>;

template <class Record>
RecordJsonValue RecordToJson(const Record& record);

/// Fields missing from `json` keep their defaults; an unknown member or a value of the wrong type or
/// range is an error.
template <class Record>
Expected<Record> RecordFromJson(const RecordJsonValue& json);

}  // namespace sv
