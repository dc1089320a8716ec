#pragma once
// Reads the .NET binary object format ([MS-NRBF]) into an NrbfDocument. Built for bytes from outside:
// every length is checked against what is left before anything is allocated, nesting has a fixed
// limit, and every failure comes back as an error with a reason.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/serialization/Expected.h"
#include "platform/serialization/NrbfDocument.h"

namespace sv {

class NrbfReader {
 public:
  /// Nested class records deeper than this are refused.
  static constexpr int kMaxDepth = 32;
  /// Members of all objects together; a document past it is refused (it cannot be one of our records,
  /// and runs of nulls could otherwise make a few bytes expand into millions of members).
  static constexpr size_t kMaxTotalMembers = 1 << 16;
  /// Text copied into the document (names repeated per object through ClassWithId), in bytes.
  static constexpr size_t kMaxTotalText = 1 << 24;

  /// Reads one serialised graph: the stream header, then records up to the message end; whatever
  /// follows the message end (such as the zero bytes of an unused buffer tail) is ignored. Accepts any
  /// library name. Handles class records with and without member types, ClassWithId reusing earlier
  /// metadata, strings, nulls (single and runs), boxed primitives, and references to objects written
  /// later; arrays and remoting records are refused. References are checked: every object value names an
  /// object of the document (string references are replaced by the string itself).
  static Expected<NrbfDocument> Read(std::span<const uint8_t> bytes);
};

}  // namespace sv
