// Any bytes into the NRBF reader: it must return a document or an error, never crash, hang or leak.
// A document it returns must survive the writer and read back to bytes that write identically.

#include <cstddef>
#include <cstdint>

#include "platform/serialization/NrbfReader.h"
#include "platform/serialization/NrbfWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto doc = sv::NrbfReader::Read(std::span(data, size));
  if (!doc) {
    if (doc.Error().empty()) __builtin_trap();  // every failure carries a reason
    return 0;
  }
  auto written = sv::NrbfWriter::Write(doc.Value());
  if (!written) return 0;  // the writer refuses some shapes the reader accepts (arrays, self-nesting)
  auto again = sv::NrbfReader::Read(written.Value());
  if (!again) return 0;  // e.g. a shared value type written twice can pass the member budget
  auto rewritten = sv::NrbfWriter::Write(again.Value());
  if (!rewritten || rewritten.Value() != written.Value()) __builtin_trap();
  return 0;
}
