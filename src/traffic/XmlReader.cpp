/*
 * Parses by recursive descent in one forward pass over the text, building a tree of elements.
 * Parse checks the size and runs a Parser; Document skips the prolog, reads the root through
 * Element, which calls itself for each child, and then accepts only space and comments. The
 * methods share one cursor and one line counter. A syntax fault throws XmlFault, which Parse turns
 * into the error text, so no partial tree gets out.
 */
#include "traffic/XmlReader.h"

#include <cstdint>
#include <stdexcept>

namespace sv {
namespace {

// Carries the line number out of the nested calls to Parse, which catches it.
struct XmlFault : std::runtime_error {
  XmlFault(int line, const std::string& what) : std::runtime_error(what), line(line) {}
  int line;
};

bool IsNameStart(char c) {
  // Bytes from 0x80 up pass, so UTF-8 names are taken without decoding. The cast matters where
  // char is signed, as such bytes would be negative there.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || static_cast<unsigned char>(c) >= 0x80;
}
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

class Parser {
 public:
  Parser(std::string_view text, const XmlLimits& limits) : s(text), limits(limits) {}

  XmlElement Document() {
    SkipMisc(true);
    if (AtEnd() || s[pos] != '<') Fail("the document has no root element");
    XmlElement root = Element(1);
    SkipMisc(false);
    if (!AtEnd()) Fail("there is more after the root element");
    return root;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const { throw XmlFault(line, what); }
  bool AtEnd() const { return pos >= s.size(); }
  // Near the end substr gives a shorter piece, which does not match. It would throw for pos beyond
  // the size, which Advance never lets happen.
  bool StartsWith(std::string_view p) const { return s.substr(pos, p.size()) == p; }
  // Cursor moves go through here, because changing pos directly would miss newlines and make later
  // error lines wrong.
  void Advance(size_t n = 1) {
    for (size_t i = 0; i < n && pos < s.size(); ++i, ++pos)
      if (s[pos] == '\n') ++line;
  }
  void SkipSpace() {
    while (!AtEnd() && IsSpace(s[pos])) Advance();
  }
  void SkipComment() {
    // Steps over the opener first, so its own dashes cannot count as part of the closing mark.
    Advance(4);
    const size_t end = s.find("-->", pos);
    if (end == std::string_view::npos) Fail("a comment is not closed");
    Advance(end + 3 - pos);
  }
  /// Space, comments and (before the root) the declaration and processing instructions.
  void SkipMisc(bool prolog) {
    for (;;) {
      SkipSpace();
      // Must come before the test for a bare <! below, which would also match a comment.
      if (StartsWith("<!--")) {
        SkipComment();
      } else if (StartsWith("<?")) {
        if (!prolog) Fail("a processing instruction after the root element");
        const size_t end = s.find("?>", pos);
        if (end == std::string_view::npos) Fail("a processing instruction is not closed");
        Advance(end + 2 - pos);
      } else if (StartsWith("<!")) {
        Fail("document type declarations are not read");
      } else {
        return;
      }
    }
  }
  std::string Name() {
    if (AtEnd() || !IsNameStart(s[pos])) Fail("a name was expected");
    const size_t start = pos;
    while (!AtEnd() && IsNameChar(s[pos])) Advance();
    return std::string(s.substr(start, pos - start));
  }
  void Reference(std::string& out) {
    const size_t end = s.find(';', pos);
    // At most 11 characters may stand between & and the semicolon, so a stray & is not paired with
    // a distant one.
    if (end == std::string_view::npos || end - pos > 12) Fail("a character reference is not closed");
    const std::string_view ref = s.substr(pos + 1, end - pos - 1);
    if (ref == "amp") out += '&';
    else if (ref == "lt") out += '<';
    else if (ref == "gt") out += '>';
    else if (ref == "quot") out += '"';
    else if (ref == "apos") out += '\'';
    else if (ref.size() > 1 && ref[0] == '#') {
      const bool hex = ref[1] == 'x';
      const std::string_view digits = ref.substr(hex ? 2 : 1);
      if (digits.empty()) Fail("an empty character reference");
      uint32_t cp = 0;
      for (char c : digits) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else Fail("a bad character reference");
        cp = cp * (hex ? 16u : 10u) + static_cast<uint32_t>(d);
        // Tested after each digit, so cp is at most 127 before the next multiplication and cannot
        // overflow. For &#x41; it goes 4, then 4 * 16 + 1 = 65, the letter A.
        if (cp > 0x7F) Fail("character references beyond ASCII are not read; write the character itself");
      }
      if (cp == 0) Fail("a character reference to a character XML has not");
      out += static_cast<char>(cp);
    } else {
      Fail("an unknown entity &" + std::string(ref) + ";");
    }
    Advance(end + 1 - pos);
  }
  std::string Value() {
    if (AtEnd() || (s[pos] != '"' && s[pos] != '\'')) Fail("an attribute value must be quoted");
    const char quote = s[pos];
    Advance();
    std::string out;
    while (!AtEnd() && s[pos] != quote) {
      if (s[pos] == '<') Fail("'<' inside an attribute value");
      if (s[pos] == '&') {
        Reference(out);
      } else {
        out += s[pos];
        Advance();
      }
    }
    if (AtEnd()) Fail("an attribute value is not closed");
    Advance();
    return out;
  }
  // Expects the cursor on '<' and leaves it just past the element's end. The root has depth 1, and
  // the depth limit also bounds this recursion.
  XmlElement Element(int depth) {
    if (depth > limits.MaxDepth) Fail("elements are nested too deeply");
    if (++elements > limits.MaxElements) Fail("too many elements");
    XmlElement e;
    e.Line = line;
    Advance();  // '<'
    e.Name = Name();
    for (;;) {
      // Noted before the space is skipped: a tag end needs none, but a="1"b="2" is refused.
      const bool spaced = !AtEnd() && IsSpace(s[pos]);
      SkipSpace();
      if (AtEnd()) Fail("<" + e.Name + "> is not closed");
      if (StartsWith("/>")) {
        Advance(2);
        return e;
      }
      if (s[pos] == '>') {
        Advance();
        break;
      }
      if (!spaced) Fail("attributes must be separated by space");
      std::string name = Name();
      SkipSpace();
      if (AtEnd() || s[pos] != '=') Fail("attribute " + name + " has no value");
      Advance();
      SkipSpace();
      for (const auto& a : e.Attributes)
        if (a.first == name) Fail("attribute " + name + " is given twice");
      e.Attributes.emplace_back(std::move(name), Value());
    }
    for (;;) {
      while (!AtEnd() && s[pos] != '<') Advance();  // text is not read
      if (AtEnd()) Fail("<" + e.Name + "> is not closed");
      if (StartsWith("<!--")) {
        SkipComment();
      } else if (StartsWith("</")) {
        Advance(2);
        const std::string name = Name();
        if (name != e.Name) Fail("</" + name + "> closes <" + e.Name + ">");
        SkipSpace();
        if (AtEnd() || s[pos] != '>') Fail("</" + name + " is not closed");
        Advance();
        return e;
      } else if (StartsWith("<!") || StartsWith("<?")) {
        Fail("markup of a kind that is not read inside <" + e.Name + ">");
      } else {
        e.Children.push_back(Element(depth + 1));
      }
    }
  }

  std::string_view s;
  // Held by reference, so the limits must outlive the parser; Parse uses both within one call.
  const XmlLimits& limits;
  size_t pos = 0;
  int line = 1;
  size_t elements = 0;
};

}  // namespace

// The pointer leads into Attributes and is good only while that list is unchanged and the element
// lives. Names must match exactly, case included.
const std::string* XmlElement::Attribute(std::string_view name) const {
  for (const auto& a : Attributes)
    if (a.first == name) return &a.second;
  return nullptr;
}

XmlParse XmlReader::Parse(std::string_view text, std::string_view label, const XmlLimits& limits) {
  XmlParse result;
  if (text.size() > limits.MaxBytes) {
    result.Error = std::string(label) + ": the file is larger than " + std::to_string(limits.MaxBytes) + " bytes";
    return result;
  }
  try {
    Parser parser(text, limits);
    // Assigned only once the whole document has been read; on a fault Root stays empty.
    result.Root = parser.Document();
  } catch (const XmlFault& fault) {
    result.Error = std::string(label) + ": line " + std::to_string(fault.line) + ": " + fault.what();
  }
  return result;
}

}  // namespace sv
