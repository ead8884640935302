/*
 * Computes SHA-256 over a message fed in pieces of any size. The constant tables are worked out at
 * compile time; reset() loads the initial state from them and compress() uses the round constants.
 * Input goes through push() while a block is partly filled and straight into block otherwise, and
 * each full block is folded into state. output() finishes a copy, so the running hash is
 * untouched.
 */
#include <molv/hash/sha256.hpp>

namespace molv::Hash {

namespace {

// The constants of the standard, derived here rather than copied: the first
// 32 bits of the fractional parts of the square roots of the first 8 primes
// (initial state) and of the cube roots of the first 64 primes (round constants).
using u128 = unsigned __int128;

// Counts primes from index 0 by trial division: prime(0) is 2, prime(7) is 19.
constexpr auto prime(uint32_t index) -> uint64_t {
  uint64_t candidate = 1;
  for(uint32_t found = 0; found <= index;) {
    candidate++;
    bool isPrime = true;
    for(uint64_t d = 2; d * d <= candidate; d++) {
      if(candidate % d == 0) { isPrime = false; break; }
    }
    if(isPrime) found++;
  }
  return candidate;
}

// Largest x with x^power <= value.
constexpr auto integerRoot(u128 value, uint32_t power) -> uint64_t {
  // The roots wanted stay far below 2^40, whose cube, 2^120, still fits in 128 bits.
  uint64_t low = 0, high = uint64_t(1) << 40;
  while(low < high) {
    // Rounded up, so that low = middle always advances; rounded down, the loop would hang once
    // high is low + 1.
    uint64_t middle = low + (high - low + 1) / 2;
    u128 raised = 1;
    for(uint32_t n = 0; n < power; n++) raised *= middle;
    if(raised <= value) low = middle;
    else high = middle - 1;
  }
  return low;
}

struct Constants {
  uint32_t initial[8];
  uint32_t round[64];
};

constexpr auto constants() -> Constants {
  Constants c{};
  // Shifting by 64 under a square root scales the root by 2^32. For the prime 2 that gives
  // 0x16a09e667, and the cast drops the whole part, leaving 0x6a09e667. The cube root needs 96 for
  // the same scale.
  for(uint32_t n = 0; n < 8; n++) c.initial[n] = uint32_t(integerRoot(u128(prime(n)) << 64, 2));
  for(uint32_t n = 0; n < 64; n++) c.round[n] = uint32_t(integerRoot(u128(prime(n)) << 96, 3));
  return c;
}

constexpr Constants sha256 = constants();
static_assert(sha256.initial[0] == 0x6a09e667 && sha256.initial[7] == 0x5be0cd19);
static_assert(sha256.round[0] == 0x428a2f98 && sha256.round[63] == 0xc67178f2);

// n has to be 1 to 31: at 0 the left shift would be by 32, which is undefined.
constexpr auto rotr(uint32_t x, uint32_t n) -> uint32_t { return x >> n | x << (32 - n); }

}

auto SHA256::reset() -> void {
  for(auto& word : block) word = 0;
  for(auto& word : schedule) word = 0;
  for(uint32_t n = 0; n < 8; n++) state[n] = sha256.initial[n];
  queued = 0;
  length = 0;
}

auto SHA256::input(const void* data, uint64_t size) -> void {
  auto bytes = (const uint8_t*)data;
  // Counted once here, as push() does not count.
  length += size;
  while(size && queued) push(*bytes++), size--;
  // Whole blocks straight from the message: whole images are hashed here.
  for(; size >= 64; bytes += 64, size -= 64) {
    for(uint32_t n = 0; n < 16; n++) {
      const uint8_t* word = bytes + n * 4;
      block[n] = uint32_t(word[0]) << 24 | uint32_t(word[1]) << 16 | uint32_t(word[2]) << 8 | word[3];
    }
    compress();
  }
  while(size) push(*bytes++), size--;
}

auto SHA256::output() const -> vector<uint8_t> {
  SHA256 copy = *this;
  // The 0x80 and zeros stop at 56 to leave eight bytes for the bit length. A block already past 56
  // is filled and compressed first: after 60 bytes, 0x80 and three zeros end it and 56 zeros open
  // the next.
  copy.push(0x80);
  while(copy.queued != 56) copy.push(0x00);
  uint64_t bits = length * 8;
  // The eighth byte fills the block, so push() compresses it and copy.state is final.
  for(uint32_t n = 8; n > 0; n--) copy.push(uint8_t(bits >> ((n - 1) * 8)));

  vector<uint8_t> bytes;
  bytes.reserve(32);
  for(auto word : copy.state) {
    for(uint32_t n = 4; n > 0; n--) bytes.append(uint8_t(word >> ((n - 1) * 8)));
  }
  return bytes;
}

auto SHA256::compress() -> void {
  for(uint32_t n = 0; n < 16; n++) schedule[n] = block[n];
  for(uint32_t n = 16; n < 64; n++) {
    uint32_t s0 = rotr(schedule[n - 15], 7) ^ rotr(schedule[n - 15], 18) ^ schedule[n - 15] >> 3;
    uint32_t s1 = rotr(schedule[n - 2], 17) ^ rotr(schedule[n - 2], 19) ^ schedule[n - 2] >> 10;
    schedule[n] = schedule[n - 16] + s0 + schedule[n - 7] + s1;
  }

  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
  for(uint32_t n = 0; n < 64; n++) {
    uint32_t S1 = rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25);
    uint32_t choose = (e & f) ^ (~e & g);
    uint32_t t1 = h + S1 + choose + sha256.round[n] + schedule[n];
    uint32_t S0 = rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22);
    uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
    uint32_t t2 = S0 + majority;
    h = g; g = f; f = e; e = d + t1;
    d = c; c = b; b = a; a = t1 + t2;
  }
  state[0] += a; state[1] += b; state[2] += c; state[3] += d;
  state[4] += e; state[5] += f; state[6] += g; state[7] += h;
}

}
