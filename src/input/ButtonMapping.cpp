/*
 * Maps a column number to the matching named fields of a ButtonMapping, and turns the names held
 * there into ids. The three field helpers serve the public accessors, and Resolve goes through
 * AxesOf to fill axisIds. The ids are a copy made at that moment: editing names through the
 * accessors leaves them stale until Resolve runs again.
 */
#include "input/ButtonMapping.h"

namespace sv {

namespace {

// Mapping is deduced as const or non-const from the caller's `*this`, so one switch serves both
// accessors and the reference returned has the same constness.
template <class Mapping>
auto& TypeField(Mapping& m, ButtonMapColumn column) {
  switch (column) {
    case ButtonMapColumn::Keyboard: return m.KeyboardInputType;
    case ButtonMapColumn::Xbox: return m.XboxInputType;
    case ButtonMapColumn::Sony: return m.SonyInputType;
    case ButtonMapColumn::Sony_DS3: return m.Sony_DS3InputType;
    case ButtonMapColumn::Amazon: return m.AmazonInputType;
    // Default shares the return below the switch, so a value outside the enum also gets the
    // default field.
    case ButtonMapColumn::Default: break;
  }
  return m.DefaultInputType;
}

template <class Mapping>
auto& KeysField(Mapping& m, ButtonMapColumn column) {
  switch (column) {
    case ButtonMapColumn::Keyboard: return m.KeyboardKeyName;
    case ButtonMapColumn::Xbox: return m.XboxKeyName;
    case ButtonMapColumn::Sony: return m.SonyKeyName;
    case ButtonMapColumn::Sony_DS3: return m.Sony_DS3KeyName;
    case ButtonMapColumn::Amazon: return m.AmazonKeyName;
    case ButtonMapColumn::Default: break;
  }
  return m.DefaultKeyName;
}

template <class Mapping>
auto& AxesField(Mapping& m, ButtonMapColumn column) {
  switch (column) {
    case ButtonMapColumn::Keyboard: return m.KeyboardAxisName;
    case ButtonMapColumn::Xbox: return m.XboxAxisName;
    case ButtonMapColumn::Sony: return m.SonyAxisName;
    case ButtonMapColumn::Sony_DS3: return m.Sony_DS3AxisName;
    case ButtonMapColumn::Amazon: return m.AmazonAxisName;
    case ButtonMapColumn::Default: break;
  }
  return m.DefaultAxisName;
}

}  // namespace

InputType& ButtonMapping::TypeOf(ButtonMapColumn column) { return TypeField(*this, column); }
const InputType& ButtonMapping::TypeOf(ButtonMapColumn column) const { return TypeField(*this, column); }
std::vector<MappedKey>& ButtonMapping::KeysOf(ButtonMapColumn column) { return KeysField(*this, column); }
const std::vector<MappedKey>& ButtonMapping::KeysOf(ButtonMapColumn column) const {
  return KeysField(*this, column);
}
bool ButtonMapping::Resolve() {
  // An unknown RefName leaves Id empty but does not make the result false; that reports axis names
  // alone.
  Id = ControlIdFromName(RefName);
  bool known = true;
  for (int c = 0; c < kButtonMapColumnCount; ++c) {
    std::vector<NamedAxis>& ids = axisIds[static_cast<size_t>(c)];
    // Clearing first lets Resolve run again without doubling the ids.
    ids.clear();
    for (const std::string& name : AxesOf(static_cast<ButtonMapColumn>(c))) {
      // A name left out closes the gap: with "leftx", an unknown name and "lefty", the ids are two
      // long and "lefty" sits at index 1, not 2.
      const std::optional<NamedAxis> axis = NamedAxisFromName(name);
      if (axis)
        ids.push_back(*axis);
      else
        known = false;
    }
  }
  return known;
}

std::vector<std::string>& ButtonMapping::AxesOf(ButtonMapColumn column) { return AxesField(*this, column); }
const std::vector<std::string>& ButtonMapping::AxesOf(ButtonMapColumn column) const {
  return AxesField(*this, column);
}

}  // namespace sv
