/*
 * Turns save records into JSON objects and back, led by the field table in RecordLayout. Both
 * directions visit a field's member pointer and pick the conversion from the member's type at
 * compile time. Writing follows the table; reading follows the keys in the text and looks each one
 * up, so a field left out keeps its default. A value that does not fit calls Fail, and the message
 * comes back as the failed result.
 */
#include "RecordJson.h"

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

#include "persistence/RecordLayout.h"
#include "platform/content/ContentValue.h"

namespace sv {
namespace {

// JSON has no number for NaN or the infinities, so these become text that FloatFromJson reads
// back.
ContentNode FloatToJson(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  return v;
}

constexpr double kAnyNumber = std::numeric_limits<double>::max();

float FloatFromJson(const ContentValue& v, const std::string& key) {
  if (v.IsNumber()) return static_cast<float>(v.Number(-kAnyNumber, kAnyNumber));
  if (v.IsString()) {
    const std::string s = v.String();
    if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
    if (s == "Infinity") return std::numeric_limits<float>::infinity();
    if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
  }
  v.Fail("'" + key + "' must be a number");
}

int32_t Int32FromJson(const ContentValue& v, const std::string& key) {
  // A value that is not a number becomes 0.5, which is not whole, so it fails the same test as
  // 3.5. The range is tested before the cast, because casting a double outside int32_t is
  // undefined; 2147483648 is refused.
  const double d = v.IsNumber() ? v.Number(-kAnyNumber, kAnyNumber) : 0.5;
  if (d != std::floor(d) || d < std::numeric_limits<int32_t>::min() ||
      d > std::numeric_limits<int32_t>::max())
    v.Fail("'" + key + "' must be a 32-bit integer");
  return static_cast<int32_t>(d);
}

// Null when no field has the name. The pointer leads into what Fields() returns, so that must
// outlive this call.
template <class Record>
const RecordField<Record>* FindField(std::string_view name) {
  for (const RecordField<Record>& f : RecordLayout<Record>::Fields())
    if (f.name == name) return &f;
  return nullptr;
}

}  // namespace

template <class Record>
ContentNode RecordToJson(const Record& record) {
  ContentNode json = ContentNode::Object();
  for (const RecordField<Record>& field : RecordLayout<Record>::Fields()) {
    std::visit(
        [&](auto pointer) {
          using T = std::remove_cvref_t<decltype(record.*pointer)>;
          if constexpr (std::is_same_v<T, float>) {
            json.Set(field.name, FloatToJson(record.*pointer));
          } else if constexpr (std::is_same_v<T, ControlMethods>) {
            json.Set(field.name, static_cast<int>(record.*pointer));
          } else {
            json.Set(field.name, record.*pointer);
          }
        },
        field.member);
  }
  return json;
}

template <class Record>
Expected<Record> RecordFromJson(std::string_view text, std::string_view label) {
  Record record;
  const std::string error = ReadContent(text, label, [&](const ContentValue& root) {
    if (!root.IsObject()) root.Fail("the JSON is not an object");
    for (const std::string& key : root.Keys()) {
      const RecordField<Record>* field = FindField<Record>(key);
      const ContentValue value = root[key];
      if (!field)
        value.Fail("'" + key + "' is not a field of " + std::string(RecordLayout<Record>::ClassName));
      std::visit(
          [&](auto pointer) {
            using T = std::remove_cvref_t<decltype(record.*pointer)>;
            if constexpr (std::is_same_v<T, bool>) {
              if (!value.IsBool()) value.Fail("'" + key + "' must be true or false");
              record.*pointer = value.Bool();
            } else if constexpr (std::is_same_v<T, float>) {
              record.*pointer = FloatFromJson(value, key);
            } else if constexpr (std::is_same_v<T, int32_t>) {
              record.*pointer = Int32FromJson(value, key);
            } else {
              // A type other than bool, float or int32_t lands here, so a new field type needs its
              // own branch above.
              record.*pointer = static_cast<ControlMethods>(Int32FromJson(value, key));
            }
          },
          field->member);
    }
  });
  if (!error.empty()) return Expected<Record>::Failure(error);
  return record;
}

// The template bodies are in this file, so other files can link just to the records named here; a
// new record type needs its own pair of lines.
template ContentNode RecordToJson(const SettingsStore&);
template ContentNode RecordToJson(const AnalyticsStore&);
template Expected<SettingsStore> RecordFromJson(std::string_view, std::string_view);
template Expected<AnalyticsStore> RecordFromJson(std::string_view, std::string_view);

}  // namespace sv
