#include "RecordJson.h"

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

#include "persistence/RecordLayout.h"

namespace sv {
namespace {

RecordJsonValue FloatToJson(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  return v;
}

std::optional<float> FloatFromJson(const RecordJsonValue& j) {
  if (j.is_number()) return j.get<float>();
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
    if (s == "Infinity") return std::numeric_limits<float>::infinity();
    if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
  }
  return std::nullopt;
}

std::optional<int32_t> Int32FromJson(const RecordJsonValue& j) {
  if (j.is_number_unsigned()) {
    const auto v = j.get<uint64_t>();
    if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
    return static_cast<int32_t>(v);
  }
  if (j.is_number_integer()) {
    const auto v = j.get<int64_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
      return std::nullopt;
    return static_cast<int32_t>(v);
  }
  return std::nullopt;
}

}  // namespace

template <class Record>
RecordJsonValue RecordToJson(const Record& record) {
  RecordJsonValue json = RecordJsonValue::object();
  for (const RecordField<Record>& field : RecordLayout<Record>::Fields()) {
    const std::string name(field.name);
    std::visit(
        [&](auto pointer) {
          using T = std::remove_cvref_t<decltype(record.*pointer)>;
          if constexpr (std::is_same_v<T, float>) {
            json[name] = FloatToJson(record.*pointer);
          } else if constexpr (std::is_same_v<T, ControlMethods>) {
            json[name] = static_cast<int32_t>(record.*pointer);
          } else {
            json[name] = record.*pointer;
          }
        },
        field.member);
  }
  return json;
}

template <class Record>
Expected<Record> RecordFromJson(const RecordJsonValue& json) {
  using Result = Expected<Record>;
  if (!json.is_object()) return Result::Failure("the JSON is not an object");
  Record record;
  for (const auto& [key, value] : json.items()) {
    const RecordField<Record>* field = nullptr;
    for (const RecordField<Record>& f : RecordLayout<Record>::Fields()) {
      if (f.name == key) field = &f;
    }
    if (field == nullptr) {
      return Result::Failure("'" + key + "' is not a field of " +
                             std::string(RecordLayout<Record>::ClassName));
    }
    const char* wanted = nullptr;
    std::visit(
        [&](auto pointer) {
          using T = std::remove_cvref_t<decltype(record.*pointer)>;
          if constexpr (std::is_same_v<T, bool>) {
            if (value.is_boolean())
              record.*pointer = value.template get<bool>();
            else
              wanted = "true or false";
          } else if constexpr (std::is_same_v<T, float>) {
            if (auto v = FloatFromJson(value))
              record.*pointer = *v;
            else
              wanted = "a number";
          } else if constexpr (std::is_same_v<T, int32_t>) {
            if (auto v = Int32FromJson(value))
              record.*pointer = *v;
            else
              wanted = "a 32-bit integer";
          } else {
            if (auto v = Int32FromJson(value))
              record.*pointer = static_cast<ControlMethods>(*v);
            else
              wanted = "a 32-bit integer";
          }
        },
        field->member);
    if (wanted != nullptr) return Result::Failure("'" + key + "' must be " + wanted);
  }
  return record;
}

template RecordJsonValue RecordToJson(const SettingsStore&);
template RecordJsonValue RecordToJson(const AnalyticsStore&);
template Expected<SettingsStore> RecordFromJson(const RecordJsonValue&);
template Expected<AnalyticsStore> RecordFromJson(const RecordJsonValue&);

}  // namespace sv
