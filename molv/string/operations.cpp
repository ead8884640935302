// Text operations of molv::string: building, comparing, searching, editing.
// Everything works on bytes; nothing decodes UTF-8.

#include <molv/string/string.hpp>
#include <molv/string/search.hpp>

#include <cstdio>
#include <stdexcept>

namespace molv {

namespace {
  auto fold(uint8_t byte) -> uint8_t {
    return byte >= 'A' && byte <= 'Z' ? byte + 32 : byte;
  }

  auto isBlank(char byte) -> bool {
    return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n';
  }

  // Takes 64 bits so that a caller's sum cannot wrap before the limit is tested; callers check
  // before they touch the text.
  auto checkedSize(uint64_t size) -> uint32_t {
    if(size > string::MaximumSize) throw std::length_error{"molv::string: text of 2 GiB or more"};
    return (uint32_t)size;
  }
}

// Building.

auto string::appendGrowing(const char* bytes, uint32_t count) -> void {
  uint32_t old = _size;
  uint32_t size = checkedSize((uint64_t)old + count);
  // The bytes may be this string's own text, which resize can move or, when
  // the inline text turns into a heap block, overwrite: keep their offset.
  auto base = (uintptr_t)data();
  auto from = (uintptr_t)bytes;
  if(from >= base && from <= base + old) {
    resize(size);
    std::memmove(text() + old, text() + (from - base), count);
  } else {
    resize(size);
    std::memcpy(text() + old, bytes, count);
  }
}

auto string::appendText(const char* text) -> void {
  // A null pointer adds nothing, so a string built from a null C text is empty.
  if(!text) return;
  appendBytes(text, checkedSize(std::strlen(text)));
}

auto string::appendString(const string& other) -> void {
  // The other string may be this one: both routes of appendBytes cope with a source inside the
  // destination.
  appendBytes(other.data(), other._size);
}

auto string::appendView(const string_view& view) -> void {
  appendBytes(view.data(), (uint32_t)view.size());
}

auto string::appendUnsigned(uint64_t value) -> void {
  // Twenty digits hold the largest value, 2^64 - 1. They are filled from the right end: 305 puts
  // '5', '0', '3' into the last three places, and the do loop still writes one digit for 0.
  char digits[20];
  uint32_t count = 0;
  do {
    digits[sizeof(digits) - ++count] = '0' + value % 10;
    value /= 10;
  } while(value);
  appendBytes(digits + sizeof(digits) - count, count);
}

auto string::appendSigned(int64_t value) -> void {
  // Digits are taken from the negative value itself so that the most
  // negative value needs no magnitude that the type cannot hold.
  char digits[20];
  uint32_t count = 0;
  bool negative = value < 0;
  do {
    // Division truncates towards zero, so the remainder carries the value's sign: -42 gives -2,
    // then -4, stored from the right as '2' and '4'. The "-" is appended before them.
    int digit = (int)(value % 10);
    digits[sizeof(digits) - ++count] = '0' + (digit < 0 ? -digit : digit);
    value /= 10;
  } while(value);
  if(negative) appendBytes("-", 1);
  appendBytes(digits + sizeof(digits) - count, count);
}

// Comparing and ordering.

auto operator==(const string& lhs, const string& rhs) noexcept -> bool {
  return lhs.size() == rhs.size() && std::memcmp(lhs.data(), rhs.data(), lhs.size()) == 0;
}

auto operator==(const string& lhs, const char* rhs) noexcept -> bool {
  return lhs == string_view{rhs};
}

auto operator==(const string& lhs, const string_view& rhs) noexcept -> bool {
  return lhs.size() == (uint32_t)rhs.size() && (!lhs.size() || std::memcmp(lhs.data(), rhs.data(), lhs.size()) == 0);
}

// Both texts end in a zero, so comparing one byte past the shorter size puts
// a proper prefix first.
auto operator<(const string& lhs, const string& rhs) noexcept -> bool {
  uint32_t length = (lhs.size() < rhs.size() ? lhs.size() : rhs.size()) + 1;
  return std::memcmp(lhs.data(), rhs.data(), length) < 0;
}

auto string::compareFolded(const string& lhs, const string& rhs) noexcept -> bool {
  uint32_t length = (lhs.size() < rhs.size() ? lhs.size() : rhs.size()) + 1;
  auto l = (const uint8_t*)lhs.data();
  auto r = (const uint8_t*)rhs.data();
  // The loop includes the terminating zero of the shorter text, so "ab" sorts before "ABC": 0 is
  // less than 'c'. Folding also puts '_' (95) ahead of 'A', compared as 'a' (97), although
  // operator< puts it after 'Z' (90).
  for(uint32_t n = 0; n < length; n++) {
    uint8_t a = fold(l[n]), b = fold(r[n]);
    if(a != b) return a < b;
  }
  // Texts equal after folding are not less either way round, which lets a stable sort keep their
  // order.
  return false;
}

auto string::beginsWith(const string_view& text) const noexcept -> bool {
  uint32_t length = (uint32_t)text.size();
  return length <= _size && (!length || std::memcmp(data(), text.data(), length) == 0);
}

auto string::endsWith(const string_view& text) const noexcept -> bool {
  uint32_t length = (uint32_t)text.size();
  return length <= _size && (!length || std::memcmp(data() + _size - length, text.data(), length) == 0);
}

// Greedy walk with one backtrack point: the most recent "*".
auto string::match(const char* pattern) const noexcept -> bool {
  if(!pattern) pattern = "";
  const char* s = data();
  const char* end = s + _size;
  const char* p = pattern;
  const char* starPattern = nullptr;
  const char* starText = nullptr;
  while(s < end) {
    if(*p == '*') {
      // A star at the pattern's end takes whatever is left. Otherwise it first takes no bytes, and
      // starText marks where the next attempt begins if that fails.
      if(!*++p) return true;
      starPattern = p;
      starText = s + 1;
    } else if(*p && (*p == '?' || *p == *s)) {
      p++, s++;
    } else if(starPattern) {
      // A mismatch lets the last star take one more byte and retries the pattern after it. For
      // "*ab" on "aab", the attempt at 0 fails on the second 'a', and the one at 1 reaches the
      // end. Earlier stars need no retry, since the latest one can take any bytes they could.
      p = starPattern;
      s = starText++;
    } else {
      return false;
    }
  }
  while(*p == '*') p++;
  // With the text used up, the match holds only if nothing but stars was left in the pattern.
  return !*p;
}

// Searching.

auto string::find(const string_view& text) const noexcept -> maybe<uint32_t> {
  uint32_t length = (uint32_t)text.size();
  // Empty text counts as not found, which also keeps findBytes to its non-zero length.
  if(!length || length > _size) return nothing;
  uint32_t at = detail::findBytes(data(), _size, 0, text.data(), length);
  if(at == _size) return nothing;
  return at;
}

// Editing.

auto string::replace(const char* from, const char* to, int32_t limit) -> string& {
  return replace(string_view{from}, string_view{to}, limit);
}

auto string::replace(const string_view& fromView, const string_view& toView, int32_t limit) -> string& {
  uint32_t fromSize = (uint32_t)fromView.size();
  uint32_t toSize = (uint32_t)toView.size();
  if(limit <= 0 || !fromSize) return *this;

  // Count first, left to right without overlap, so that the text is resized once.
  const char* from = fromView.data();
  const char* d = data();
  uint32_t size = _size;
  uint32_t count = 0;
  for(uint32_t n = detail::findBytes(d, size, 0, from, fromSize); n < size; n = detail::findBytes(d, size, n + fromSize, from, fromSize)) {
    // The limit is positive here, so the cast is exact. In "aaaaa", "aa" counts twice, at 0 and 2.
    if(++count == (uint32_t)limit) break;
  }
  // Leaving before writableData or resize keeps a shared block shared when nothing matches.
  if(!count) return *this;

  // Either text may borrow this string's own bytes, which are rewritten below.
  auto base = (uintptr_t)d;
  auto inside = [&](const char* p) { return (uintptr_t)p >= base && (uintptr_t)p <= base + size; };
  string fromCopy, toCopy;
  if(inside(from)) fromCopy.appendBytes(from, fromSize), from = fromCopy.data();
  const char* to = toView.data();
  if(toSize && inside(to)) toCopy.appendBytes(to, toSize), to = toCopy.data();

  if(fromSize == toSize) {
    char* t = writableData();
    uint32_t done = 0;
    // The next search starts after the bytes just written, so a replacement that itself contains
    // from is not replaced again.
    for(uint32_t n = detail::findBytes(t, size, 0, from, fromSize); done < count && n < size; n = detail::findBytes(t, size, n + fromSize, from, fromSize)) {
      std::memcpy(t + n, to, toSize);
      done++;
    }
  } else if(toSize < fromSize) {
    char* t = writableData();
    uint32_t write = 0, kept = 0, done = 0;
    for(uint32_t read = detail::findBytes(t, size, 0, from, fromSize); done < count && read < size; read = detail::findBytes(t, size, kept, from, fromSize)) {
      // write never passes kept, so text still to be searched is not overwritten. Turning "--"
      // into "-" in "a--b--c" finds 1 and 4, leaving write at 2 with kept at 3, then 4 with 6; the
      // tail "c" makes the final size 5.
      std::memmove(t + write, t + kept, read - kept);
      write += read - kept;
      std::memcpy(t + write, to, toSize);
      write += toSize;
      kept = read + fromSize;
      done++;
    }
    std::memmove(t + write, t + kept, size - kept);
    resize(write + (size - kept));
  } else {
    // Growing works from the right, so each byte moves once into its final place.
    uint32_t grown = checkedSize(size + (uint64_t)count * (toSize - fromSize));
    resize(grown);
    char* t = text();
    uint32_t n = size, end = size, write = grown, done = 0;
    while(done < count && n >= fromSize) {
      if(std::memcmp(t + n - fromSize, from, fromSize) == 0) {
        uint32_t tail = end - n;
        std::memmove(t + write - tail, t + n, tail);
        write -= tail;
        std::memcpy(t + write - toSize, to, toSize);
        write -= toSize;
        n -= fromSize;
        end = n;
        done++;
      } else {
        n--;
      }
    }
  }
  return *this;
}

auto string::transform(const string_view& from, const string_view& to) -> string& {
  int32_t length = from.size();
  if(length != to.size() || !length || !_size) return *this;
  uint8_t map[256];
  bool mapped[256] = {};
  for(uint32_t n = 0; n < 256; n++) map[n] = (uint8_t)n;
  auto f = (const uint8_t*)from.data();
  auto t = (const uint8_t*)to.data();
  for(int32_t n = 0; n < length; n++) {
    if(mapped[f[n]]) continue;  // the first occurrence wins
    mapped[f[n]] = true;
    map[f[n]] = t[n];
  }
  auto d = (uint8_t*)writableData();
  // Each byte is looked up once by its old value, so mapping "ab" to "ba" swaps them: "abba"
  // becomes "baab". The table is complete before the first write, so from and to may borrow this
  // text.
  for(uint32_t n = 0; n < _size; n++) d[n] = map[d[n]];
  return *this;
}

auto string::lowercase() -> string& {
  char* d = writableData();
  for(uint32_t n = 0; n < _size; n++) if(d[n] >= 'A' && d[n] <= 'Z') d[n] += 32;
  return *this;
}

auto string::uppercase() -> string& {
  char* d = writableData();
  for(uint32_t n = 0; n < _size; n++) if(d[n] >= 'a' && d[n] <= 'z') d[n] -= 32;
  return *this;
}

auto string::removePrefix(const string_view& text) -> string& {
  uint32_t length = (uint32_t)text.size();
  if(!length || !beginsWith(text)) return *this;
  char* d = writableData();
  // The kept part can overlap its new place, hence memmove. Unlike removeSuffix, this takes off
  // one occurrence at most.
  std::memmove(d, d + length, _size - length);
  return resize(_size - length);
}

auto string::removeSuffix(const string_view& text, int32_t limit) -> string& {
  uint32_t length = (uint32_t)text.size();
  if(!length) return *this;
  const char* d = data();
  uint32_t end = _size;
  for(int32_t count = 0; count < limit && end >= length; count++) {
    // Only end moves in the loop; the text is cut once afterwards. Removing ".txt" from
    // "a.txt.txt" takes end from 9 to 5 to 1, leaving "a". A limit of 1 leaves "a.txt", and one of
    // 0 or less removes nothing.
    if(std::memcmp(d + end - length, text.data(), length) != 0) break;
    end -= length;
  }
  if(end != _size) resize(end);
  return *this;
}

auto string::strip() -> string& {
  const char* d = data();
  uint32_t end = _size;
  while(end && isBlank(d[end - 1])) end--;
  uint32_t start = 0;
  while(start < end && isBlank(d[start])) start++;
  // Returning here spares a shared text a needless copy.
  if(start == 0 && end == _size) return *this;
  if(start) {
    char* t = writableData();
    std::memmove(t, t + start, end - start);
  }
  return resize(end - start);
}

auto string::pad(int32_t length, char fill) -> string& {
  if((int64_t)length == (int64_t)_size) return *this;
  bool right = length > 0;
  // Widened before negation, because the most negative int32_t has no positive counterpart; its
  // magnitude, 2^31, then exceeds the limit and throws.
  uint32_t width = checkedSize(length < 0 ? -(int64_t)length : (int64_t)length);
  uint32_t size = _size;
  if(size < width) {
    resize(width);
    char* t = text();
    if(right) {
      // The text must move before the fill, which can cover the place where it stood: "ab" fitted
      // to 5 moves to offset 3, then offsets 0 to 2 are filled.
      std::memmove(t + width - size, t, size);
      std::memset(t, fill, width - size);
    } else {
      std::memset(t + size, fill, width - size);
    }
  } else {
    if(right) {
      char* t = writableData();
      std::memmove(t, t + size - width, width);
    }
    resize(width);
  }
  return *this;
}

// Slicing and splitting.

auto slice(const string_view& text, int32_t offset, int32_t length) -> string {
  string result;
  int64_t size = text.size();
  int64_t start = offset;
  if(start < 0) start += size;
  // An offset before the start or at or past the end gives empty text, as does an empty source.
  // For "hello", offset -3 becomes 2, and length 2 then gives "ll".
  if(start < 0 || start >= size) return result;
  int64_t count = length < 0 ? size - start : length;
  // A length past the end takes only the bytes that are there.
  if(count > size - start) count = size - start;
  result.resize((uint32_t)count);
  std::memcpy(result.writableData(), text.data() + start, (size_t)count);
  return result;
}

auto slice(const string& text, int32_t offset, int32_t length) -> string {
  return slice(string_view{text}, offset, length);
}

auto slice(const char* text, int32_t offset, int32_t length) -> string {
  return slice(string_view{text}, offset, length);
}

// Output.

auto print(const char* text) -> void {
  print(string{text});
}

auto print(const string& text) -> void {
  // Written by size, so zero bytes inside the text go out too.
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}
