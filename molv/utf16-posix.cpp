// UTF-8 and UTF-16 conversion where Windows is not there to do it, with the
// same counts and the same U+FFFD for each maximal invalid subsequence.

#include <molv/utf16.hpp>

namespace molv {

namespace {
  constexpr uint32_t Replacement = 0xfffd;
  constexpr uint64_t MaximumCount = 0x7fffffff;

  // Collects output units, or only counts them when there is no output.
  template<typename Unit>
  struct Sink {
    Unit* output;
    uint32_t capacity;
    uint64_t count = 0;
    bool overflow = false;

    auto put(uint32_t unit) -> void {
      if(output) {
        if(count >= capacity) { overflow = true; return; }
        output[count] = (Unit)unit;
      }
      count++;
    }

    auto result() const -> uint32_t {
      return overflow || count > MaximumCount ? 0 : (uint32_t)count;
    }
  };

  // Decodes one UTF-8 sequence at text; returns its code point (U+FFFD for an
  // invalid one) and steps text past what it consumed.
  auto decode(const uint8_t*& text) -> uint32_t {
    uint8_t lead = *text++;
    if(lead < 0x80) return lead;
    uint32_t length, low = 0x80, high = 0xbf, point;
    if(lead >= 0xc2 && lead <= 0xdf) length = 2, point = lead & 0x1f;
    else if(lead >= 0xe0 && lead <= 0xef) length = 3, point = lead & 0x0f;
    else if(lead >= 0xf0 && lead <= 0xf4) length = 4, point = lead & 0x07;
    else return Replacement;
    // The second byte's range excludes overlong forms, surrogates and points past U+10FFFF.
    if(lead == 0xe0) low = 0xa0;
    if(lead == 0xed) high = 0x9f;
    if(lead == 0xf0) low = 0x90;
    if(lead == 0xf4) high = 0x8f;
    for(uint32_t n = 1; n < length; n++) {
      uint8_t next = *text;
      if(next < low || next > high) return Replacement;  // a zero ends it here too
      point = point << 6 | (next & 0x3f);
      text++;
      low = 0x80, high = 0xbf;
    }
    return point;
  }
}

auto convertUtf8ToUtf16(const char* text, utf16_unit* output, uint32_t outputSize) -> uint32_t {
  Sink<utf16_unit> sink{outputSize ? output : nullptr, outputSize};
  auto p = (const uint8_t*)text;
  while(true) {
    uint32_t point = decode(p);
    if(point >= 0x10000) {
      uint32_t offset = point - 0x10000;
      sink.put(0xd800 | offset >> 10);
      sink.put(0xdc00 | (offset & 0x3ff));
    } else {
      sink.put(point);
    }
    if(!point || sink.overflow) break;
  }
  return sink.result();
}

auto convertUtf16ToUtf8(const utf16_unit* text, char* output, uint32_t outputSize) -> uint32_t {
  Sink<char> sink{outputSize ? output : nullptr, outputSize};
  while(true) {
    uint32_t point = (uint16_t)*text++;
    if(point >= 0xd800 && point <= 0xdbff && (uint16_t)*text >= 0xdc00 && (uint16_t)*text <= 0xdfff) {
      point = 0x10000 + ((point - 0xd800) << 10) + ((uint16_t)*text++ - 0xdc00);
    } else if(point >= 0xd800 && point <= 0xdfff) {
      point = Replacement;
    }
    if(point < 0x80) {
      sink.put(point);
    } else if(point < 0x800) {
      sink.put(0xc0 | point >> 6);
      sink.put(0x80 | (point & 0x3f));
    } else if(point < 0x10000) {
      sink.put(0xe0 | point >> 12);
      sink.put(0x80 | (point >> 6 & 0x3f));
      sink.put(0x80 | (point & 0x3f));
    } else {
      sink.put(0xf0 | point >> 18);
      sink.put(0x80 | (point >> 12 & 0x3f));
      sink.put(0x80 | (point >> 6 & 0x3f));
      sink.put(0x80 | (point & 0x3f));
    }
    if(!point || sink.overflow) break;
  }
  return sink.result();
}

}
