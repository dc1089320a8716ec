/*
 * Reads JSON through accessors that either return a value of the requested type or throw with its
 * place. ReadContentFile loads the bytes and passes them to ReadContent, which parses them under
 * the limits, wraps the root and runs the caller's reader. Every ContentValue points into the
 * document held by that call, and child values extend their parent's place as the reader descends.
 * A failed check unwinds through the reader to ReadContent, which turns it into the returned error
 * line.
 */
#include "platform/content/ContentValue.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace sv {

namespace {

using Json = nlohmann::ordered_json;

// The header stores the node as void* to stay free of the JSON library. The cast holds because the
// pointers given to ContentValue here all come from Json values.
const Json& J(const void* node) { return *static_cast<const Json*>(node); }

std::string Range(double min, double max) {
  std::ostringstream s;
  // The stream's default precision is six significant digits, so a bound of 16777216 appears as
  // 1.67772e+07 in the message.
  s << "must be between " << min << " and " << max;
  return s.str();
}

// Thrown from the parser's callback when a document passes the limits.
struct LimitExceeded {
  std::string what;
};

}  // namespace

// Named as a friend in the header, this gives ReadContent its way to the private constructor. It
// stays outside the unnamed namespace because the friend declaration means sv::ContentRoot.
struct ContentRoot {
  static ContentValue Of(const Json& doc) { return ContentValue(&doc, "$"); }
};

std::string Quoted(std::string_view name) {
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "\"" + std::string(s) + "\"" at -O2.
  std::string quoted;
  quoted.reserve(name.size() + 2);
  quoted.append(1, '"').append(name).append(1, '"');
  return quoted;
}

// The base class is initialised first, so it joins both strings before they are moved into the
// members. The parts are kept separately so that ReadContent can put the file label in front.
ContentError::ContentError(std::string place, std::string what)
    : std::runtime_error(place + ": " + what), place(std::move(place)), what(std::move(what)) {}

bool ContentValue::IsObject() const { return J(node).is_object(); }
bool ContentValue::IsArray() const { return J(node).is_array(); }
bool ContentValue::IsString() const { return J(node).is_string(); }
bool ContentValue::IsNumber() const { return J(node).is_number(); }
bool ContentValue::IsBool() const { return J(node).is_boolean(); }
bool ContentValue::IsNull() const { return J(node).is_null(); }

void ContentValue::Fail(std::string_view what) const { throw ContentError(place, std::string(what)); }

bool ContentValue::Has(std::string_view key) const {
  // Answers false for a non-object, where Find would throw.
  return J(node).is_object() && J(node).contains(key);
}

std::optional<ContentValue> ContentValue::Find(std::string_view key) const {
  if (!J(node).is_object()) Fail("expected an object");
  auto it = J(node).find(key);
  if (it == J(node).end()) return std::nullopt;
  // The root's "$" is dropped before a member name, giving "roads" and then "roads[3].center". An
  // item of a root array keeps it, as in "$[3]".
  const std::string childPlace = place == "$" ? std::string(key) : place + "." + std::string(key);
  return ContentValue(&*it, childPlace);
}

ContentValue ContentValue::operator[](std::string_view key) const {
  std::optional<ContentValue> member = Find(key);
  if (!member) Fail("missing " + Quoted(key));
  return *member;
}

std::vector<std::string> ContentValue::Keys() const {
  if (!J(node).is_object()) Fail("expected an object");
  std::vector<std::string> keys;
  for (auto it = J(node).begin(); it != J(node).end(); ++it) keys.push_back(it.key());
  return keys;
}

void ContentValue::OnlyKeys(std::initializer_list<std::string_view> allowed) const {
  for (const std::string& key : Keys()) {
    // The error carries the place of the object, with the unknown member named only in the
    // message.
    if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) Fail("unknown field " + Quoted(key));
  }
}

size_t ContentValue::Size() const {
  if (!J(node).is_array()) Fail("expected an array");
  return J(node).size();
}

ContentValue ContentValue::operator[](size_t index) const {
  // Size throws first when this is not an array, so the index is compared only with a real item
  // count.
  if (index >= Size()) Fail("has no item " + std::to_string(index));
  return ContentValue(&J(node)[index], place + "[" + std::to_string(index) + "]");
}

std::vector<ContentValue> ContentValue::Items() const {
  std::vector<ContentValue> items;
  const size_t count = Size();
  items.reserve(count);
  for (size_t i = 0; i < count; ++i) items.push_back((*this)[i]);
  return items;
}

std::vector<ContentValue> ContentValue::Items(size_t min, size_t max) const {
  const size_t count = Size();
  if (count < min || count > max) {
    Fail(min == max ? "must hold " + std::to_string(min) + " items"
                    : "must hold " + std::to_string(min) + " to " + std::to_string(max) + " items");
  }
  return Items();
}

std::string ContentValue::String() const {
  if (!J(node).is_string()) Fail("expected a string");
  return J(node).get<std::string>();
}

bool ContentValue::Bool() const {
  if (!J(node).is_boolean()) Fail("expected true or false");
  return J(node).get<bool>();
}

double ContentValue::Number(double min, double max) const {
  if (!J(node).is_number()) Fail("expected a number");
  const double value = J(node).get<double>();
  // Both bounds are inclusive. The finite test is separate because NaN would pass the two
  // comparisons.
  if (!std::isfinite(value) || value < min || value > max) Fail(Range(min, max));
  return value;
}

// Rounding to float cannot leave the range, as both bounds are themselves floats.
float ContentValue::Float(float min, float max) const { return static_cast<float>(Number(min, max)); }

int64_t ContentValue::Int64(int64_t min, int64_t max) const {
  const Json& j = J(node);
  // True for signed and unsigned storage alike. The unsigned check must precede the conversion
  // below, or 2^63 would turn into a negative number and could pass as in range.
  if (j.is_number_integer()) {
    // Unsigned values above the signed range are out of any range we accept.
    if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) Fail(Range(double(min), double(max)));
    const int64_t value = j.get<int64_t>();
    if (value < min || value > max) Fail(Range(double(min), double(max)));
    return value;
  }
  if (j.is_number_float()) {
    const double d = j.get<double>();
    // Accepts whole numbers written as floating point: 3.0 and 1e3 pass, while 1.5 falls through
    // to the failure at the end.
    if (std::isfinite(d) && d == std::floor(d)) {
      if (d < double(min) || d > double(max)) Fail(Range(double(min), double(max)));
      return static_cast<int64_t>(d);
    }
  }
  Fail("expected a whole number");
}

int ContentValue::Int(int min, int max) const { return static_cast<int>(Int64(min, max)); }

Vector2 ContentValue::Vec2(float limit) const {
  // The exact count makes the indexing below valid. Each component fails under its own place, such
  // as "center[1]".
  std::vector<ContentValue> n = Items(2, 2);
  return {n[0].Float(-limit, limit), n[1].Float(-limit, limit)};
}

Vector3 ContentValue::Vec3(float limit) const {
  std::vector<ContentValue> n = Items(3, 3);
  return {n[0].Float(-limit, limit), n[1].Float(-limit, limit), n[2].Float(-limit, limit)};
}

std::string ContentValue::String(std::string_view key, std::string_view fallback) const {
  std::optional<ContentValue> v = Find(key);
  // Only an absent or null member gives the fallback; a value of the wrong type still throws.
  return v && !v->IsNull() ? v->String() : std::string(fallback);
}

bool ContentValue::Bool(std::string_view key, bool fallback) const {
  std::optional<ContentValue> v = Find(key);
  return v && !v->IsNull() ? v->Bool() : fallback;
}

float ContentValue::Float(std::string_view key, float fallback, float min, float max) const {
  std::optional<ContentValue> v = Find(key);
  // The fallback is returned without a range check. With a default of 12 and bounds 0 to 50, a
  // written 60 fails instead of becoming 12.
  return v && !v->IsNull() ? v->Float(min, max) : fallback;
}

int ContentValue::Int(std::string_view key, int fallback, int min, int max) const {
  std::optional<ContentValue> v = Find(key);
  return v && !v->IsNull() ? v->Int(min, max) : fallback;
}

std::string ContentValue::Dump() const { return J(node).dump(); }

std::string ReadContent(std::string_view text, std::string_view fileLabel,
                        const std::function<void(const ContentValue& root)>& read, const ContentLimits& limits) {
  const std::string label(fileLabel);
  if (text.size() > limits.MaxBytes) return label + ": $: larger than " + std::to_string(limits.MaxBytes) + " bytes";
  Json doc;
  try {
    size_t values = 0;
    // Returning false from this callback would merely discard a value and carry on parsing, so a
    // passed limit has to throw to stop the work.
    Json::parser_callback_t check = [&](int depth, Json::parse_event_t event, Json&) {
      if (depth > limits.MaxDepth) throw LimitExceeded{"nested deeper than " + std::to_string(limits.MaxDepth)};
      if (event == Json::parse_event_t::value && ++values > limits.MaxValues)
        throw LimitExceeded{"holds more than " + std::to_string(limits.MaxValues) + " values"};
      return true;
    };
    // The parse_error handler must come before the one for Json::exception, its base class, or the
    // byte position would be lost.
    doc = Json::parse(text.begin(), text.end(), check);
  } catch (const LimitExceeded& e) {
    return label + ": $: " + e.what;
  } catch (const Json::parse_error& e) {
    return label + ": byte " + std::to_string(e.byte) + ": not valid JSON";
  } catch (const Json::exception&) {
    // A number too large for a double is a range error, not a parse error.
    return label + ": $: not valid JSON (a number out of range)";
  }
  // The first fault ends the reader, and whatever it stored before that stays stored. Exceptions
  // other than ContentError pass on to the caller.
  try {
    read(ContentRoot::Of(doc));
  } catch (const ContentError& e) {
    return label + ": " + e.Place() + ": " + e.What();
  }
  return {};
}

std::string ReadContentFile(const std::filesystem::path& file,
                            const std::function<void(const ContentValue& root)>& read, const ContentLimits& limits) {
  // Binary mode avoids newline translation, so a reported byte position matches the file on disk.
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  if (!in || in.bad()) return file.string() + ": the file cannot be read";
  return ReadContent(text.str(), file.string(), read, limits);
}

}  // namespace sv
