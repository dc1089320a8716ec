#pragma once
// Save records as JSON objects: one member per field, named as the field, in stored order; the
// control method as its number; a float that is not finite as the text "NaN", "Infinity" or "-Infinity".

#include <string_view>

#include "platform/content/ContentNode.h"
#include "platform/serialization/Expected.h"

namespace sv {

template <class Record>
ContentNode RecordToJson(const Record& record);

/// Reads a record from JSON text named `label` in errors ("<label>: <place>: <what is wrong>"). Fields
/// missing from the text keep their defaults; an unknown member or a value of the wrong type or range
/// is an error.
template <class Record>
Expected<Record> RecordFromJson(std::string_view text, std::string_view label);

}  // namespace sv
