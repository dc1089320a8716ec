#pragma once
// Writes an NrbfDocument in the byte layout the .NET BinaryFormatter produces for the same graph.

#include <cstdint>
#include <vector>

#include "platform/serialization/Expected.h"
#include "platform/serialization/NrbfDocument.h"

namespace sv {

class NrbfWriter {
 public:
  /// Serialises `document` as the .NET formatter lays such a graph out: the stream header (root id 1,
  /// no header id), each library record just before the first class record that needs it, the root
  /// object, nested value-type objects inline where their member stands, referenced objects after the
  /// root in the order they were first met, and the message end. A class met again reuses its metadata
  /// (ClassWithId). Ids are handed out afresh from one counter, as the formatter does (root 1, its
  /// library 2, a nested enum value -3, ...); the document's own ids only say which object is which and,
  /// by their sign, which objects are value types. Arrays are not supported.
  /// Fails (with the reason) on a member whose value does not fit its type, a missing object, or nested
  /// value types that contain themselves.
  static Expected<std::vector<uint8_t>> Write(const NrbfDocument& document);
};

}  // namespace sv
