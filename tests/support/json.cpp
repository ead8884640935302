/*
 * Turns JSON text into a tree of Json values and loads files that may be gzip-compressed.
 * parseJson runs one Parser over the text: a cursor moves forward while value() calls itself for
 * array elements and object members, and a failing step records its reason and returns false up
 * through the callers. Lookups on the finished tree fall back to one shared null value. The file
 * loader is separate from the parser and hands back plain or inflated bytes.
 */
#include "support/json.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "molv/decode/inflate.hpp"

namespace tarquil::test {

namespace {

// Lookups return references, so a miss needs an object that outlives the call. It has no fields or
// items, so a chained lookup on a miss lands here again.
const Json nullJson;

struct Parser {
  const char* p;
  const char* end;
  std::string error;

  // Returns false so that a failing step can report and leave in one statement; the first reason
  // recorded is kept.
  bool fail(const char* why) {
    if(error.empty()) error = why;
    return false;
  }

  void skipSpace() {
    while(p < end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) p++;
  }

  bool literal(const char* word) {
    size_t n = strlen(word);
    // The length is compared first because the text need not end in a zero byte. Only a prefix is
    // matched: the x of "nullx" is left for the caller to reject.
    if((size_t)(end - p) < n || memcmp(p, word, n) != 0) return fail("bad literal");
    p += n;
    return true;
  }

  // Expects the cursor on the opening quote and leaves it past the closing one; serves both object
  // keys and string values.
  bool string(std::string& out) {
    if(p >= end || *p != '"') return fail("expected string");
    p++;
    while(p < end && *p != '"') {
      char c = *p++;
      if(c != '\\') { out.push_back(c); continue; }
      if(p >= end) return fail("bad escape");
      char e = *p++;
      switch(e) {
      case '"': case '\\': case '/': out.push_back(e); break;
      case 'b': out.push_back('\b'); break;
      case 'f': out.push_back('\f'); break;
      case 'n': out.push_back('\n'); break;
      case 'r': out.push_back('\r'); break;
      case 't': out.push_back('\t'); break;
      case 'u': {
        if(end - p < 4) return fail("bad unicode escape");
        unsigned code = (unsigned)strtoul(std::string(p, 4).c_str(), nullptr, 16);
        p += 4;
        if(code < 0x80) out.push_back((char)code);
        else if(code < 0x800) { out.push_back((char)(0xc0 | code >> 6)); out.push_back((char)(0x80 | (code & 63))); }
        else { out.push_back((char)(0xe0 | code >> 12)); out.push_back((char)(0x80 | (code >> 6 & 63))); out.push_back((char)(0x80 | (code & 63))); }
        break;
      }
      default: return fail("bad escape");
      }
    }
    if(p >= end) return fail("unterminated string");
    p++;
    return true;
  }

  // Leaves the cursor right after the value, so callers skip the space that follows. The depth
  // limit bounds the recursion on deeply nested input.
  bool value(Json& out, int depth) {
    if(depth > 256) return fail("nesting too deep");
    skipSpace();
    if(p >= end) return fail("unexpected end");
    switch(*p) {
    case 'n': out.type = Json::Type::Null; return literal("null");
    case 't': out.type = Json::Type::Bool; out.boolean = true; return literal("true");
    case 'f': out.type = Json::Type::Bool; out.boolean = false; return literal("false");
    case '"': out.type = Json::Type::String; return string(out.text);
    case '[': {
      out.type = Json::Type::Array;
      p++;
      skipSpace();
      if(p < end && *p == ']') { p++; return true; }
      while(true) {
        out.items.emplace_back();
        // The reference to the new element stays valid because the nested call grows only that
        // element's own vectors. After a comma a value must follow, so "[1,]" fails here on the
        // bracket.
        if(!value(out.items.back(), depth + 1)) return false;
        skipSpace();
        if(p < end && *p == ',') { p++; continue; }
        if(p < end && *p == ']') { p++; return true; }
        return fail("expected , or ]");
      }
    }
    case '{': {
      out.type = Json::Type::Object;
      p++;
      skipSpace();
      if(p < end && *p == '}') { p++; return true; }
      while(true) {
        skipSpace();
        out.fields.emplace_back();
        if(!string(out.fields.back().first)) return false;
        skipSpace();
        if(p >= end || *p != ':') return fail("expected :");
        p++;
        if(!value(out.fields.back().second, depth + 1)) return false;
        skipSpace();
        if(p < end && *p == ',') { p++; continue; }
        if(p < end && *p == '}') { p++; return true; }
        return fail("expected , or }");
      }
    }
    default: {
      // Integers are by far the most common; take the fast road for them.
      const char* q = p;
      // q scans ahead while p stays on the sign or first digit, so a fraction or exponent can be
      // read again from the start.
      bool negative = false;
      if(q < end && *q == '-') { negative = true; q++; }
      int64_t whole = 0;
      const char* digits = q;
      while(q < end && *q >= '0' && *q <= '9') whole = whole * 10 + (*q++ - '0');
      if(q == digits) return fail("bad value");
      out.type = Json::Type::Number;
      if(q < end && (*q == '.' || *q == 'e' || *q == 'E')) {
        // strtod needs a terminated string, hence the copy. For -1.5e1 it stops after six
        // characters, and p advances by that much.
        std::string number(p, (size_t)std::min<ptrdiff_t>(end - p, 64));
        char* stop = nullptr;
        out.number = strtod(number.c_str(), &stop);
        p += stop - number.c_str();
        return true;
      }
      out.number = (double)(negative ? -whole : whole);
      p = q;
      return true;
    }
    }
  }
};

}  // namespace

const Json& Json::operator[](std::string_view key) const {
  // With duplicate keys the first in file order wins.
  for(auto& [name, value] : fields) if(name == key) return value;
  return nullJson;
}

const Json& Json::operator[](size_t index) const {
  return index < items.size() ? items[index] : nullJson;
}

std::optional<Json> parseJson(std::string_view text, std::string* error) {
  Parser parser{text.data(), text.data() + text.size(), {}};
  Json root;
  bool ok = parser.value(root, 0);
  if(ok) {
    parser.skipSpace();
    // Only space may follow the root value, so "[1] x" is refused.
    if(parser.p != parser.end) ok = parser.fail("trailing text");
  }
  if(!ok) {
    if(error) *error = parser.error;
    return std::nullopt;
  }
  return root;
}

std::optional<std::string> readMaybeGzipFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if(!file) return std::nullopt;
  std::stringstream buffer;
  buffer << file.rdbuf();
  std::string data = buffer.str();
  // Data without the gzip signature is returned unchanged.
  if(data.size() < 2 || (uint8_t)data[0] != 0x1f || (uint8_t)data[1] != 0x8b) return data;

  // gzip member: fixed header, optional fields, raw DEFLATE, CRC-32, size mod 2^32.
  auto byte = [&](size_t at) -> uint32_t { return at < data.size() ? (uint8_t)data[at] : 0; };
  // 18 bytes are the 10-byte header plus the 8-byte trailer; method 8 is DEFLATE.
  if(data.size() < 18 || byte(2) != 8) return std::nullopt;
  uint32_t flags = byte(3);
  size_t at = 10;
  // The optional fields are skipped in the order they are stored: extra data with a two-byte
  // length, zero-terminated name and comment, then the header checksum.
  if(flags & 4) at += 2 + (byte(at) | byte(at + 1) << 8);
  if(flags & 8) { while(at < data.size() && data[at]) at++; at++; }
  if(flags & 16) { while(at < data.size() && data[at]) at++; at++; }
  if(flags & 2) at += 2;
  // The skips can run past the end; this check also keeps the sourceLength subtraction below from
  // wrapping.
  if(at + 8 > data.size()) return std::nullopt;
  size_t tail = data.size() - 4;
  uint32_t declared = byte(tail) | byte(tail + 1) << 8 | byte(tail + 2) << 16 | byte(tail + 3) << 24;
  if(declared > (1u << 30)) return std::nullopt;  // the suites are far smaller

  std::string out(declared, '\0');
  uint32_t targetLength = declared;
  uint32_t sourceLength = (uint32_t)(data.size() - 8 - at);
  int result = molv::Decode::inflate((uint8_t*)out.data(), targetLength, (const uint8_t*)data.data() + at, sourceLength);
  if(result != 0 || targetLength != declared) return std::nullopt;
  return out;
}

std::string testdataPath(std::string_view relative) {
  std::string root = TARQUIL_TESTDATA_ROOT;
  return root + "/" + std::string(relative);
}

}  // namespace tarquil::test
