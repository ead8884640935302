/*
 * Gathers bytes written at even addresses into commands and queues the bytes that each command
 * returns. write assembles a command number, then its parameters, and calls execute on the last
 * one. execute marks the command as finished before running it; a multi-step command takes that
 * back through next, which names the step to resume and the bytes it needs. Results still waiting
 * come first, and written bytes are not input until those have been read or skipped. The sprite
 * commands share row counts and attribute bits, which 0x0003 or 0x000e and 0x0005 reset and 0x0006
 * returns.
 */
#include <superfamicom/coprocessor/dsp4/dsp4.hpp>

namespace SuperFamicom {

DSP4 dsp4;

namespace {

// Wraps to 16 bits and does not saturate: 40000 becomes -25536.
constexpr auto w16(int64_t value) -> int16_t { return int16_t(uint16_t(uint64_t(value))); }

// 48 times the signed nibble.
constexpr int16_t nibbles[16] = {0, 48, 96, 144, 192, 240, 288, 336, -384, -336, -288, -240, -192, -144, -96, -48};

}

auto DSP4::word(uint32_t k) const -> int16_t { return int16_t(parameters[k & 511] | parameters[(k + 1) & 511] << 8); }

auto DSP4::longword(uint32_t k) const -> int32_t {
  return int32_t(uint32_t(uint16_t(word(k))) | uint32_t(uint16_t(word(k + 2))) << 16);
}

auto DSP4::result(uint32_t k, int32_t value) -> void {
  if(k + 1 >= 512) return;
  results[k] = uint8_t(value);
  results[k + 1] = uint8_t(value >> 8);
}

// Results beyond the 512-byte buffer are dropped: a segment of more lines
// than fit never writes past it.
auto DSP4::appendByte(uint8_t value) -> void {
  if(outputCount >= 512) return;
  results[outputCount++] = value;
}

auto DSP4::append(int32_t value) -> void {
  appendByte(uint8_t(value));
  appendByte(uint8_t(value >> 8));
}

// Each step's parameters start again at byte 0 and overwrite the last ones, so a value needed
// later must first be copied into a field.
auto DSP4::next(uint8_t step, uint32_t bytes) -> void {
  waitingForCommand = 0;
  resumeStep = step;
  inputCount = bytes;
  inputIndex = 0;
}

auto DSP4::read(uint32_t address, uint8_t) -> uint8_t {
  if(address & 1) return 0x80;
  this->address = uint16_t(address);
  if(!outputCount) return latch = 0xff;
  latch = results[outputIndex & 0x1ff];
  outputIndex++;
  // With the count cleared after the last byte, further reads give 0xff and the next write is
  // taken as input.
  if(outputIndex >= outputCount) outputCount = 0;
  return latch;
}

auto DSP4::write(uint32_t address, uint8_t data) -> void {
  if(address & 1) return;
  this->address = uint16_t(address);
  latch = data;
  // While results wait, a write skips one result byte and its own data is lost, so unwanted
  // results can be flushed with dummy writes.
  if(outputIndex < outputCount) {
    outputIndex++;
    return;
  }
  if(waitingForCommand) {
    if(!halfCommand) {
      command = data;
      halfCommand = 1;
      return;
    }
    command = uint16_t(command | data << 8);
    inputIndex = outputCount = outputIndex = 0;
    waitingForCommand = halfCommand = 0;
    resumeStep = 0;
    switch(command) {
    case 0x0000: inputCount = 4; break;
    case 0x0001: inputCount = 44; break;
    case 0x0003: case 0x0005: case 0x0006: case 0x000e: inputCount = 0; break;
    case 0x0007: inputCount = 34; break;
    case 0x0008: inputCount = 90; break;
    case 0x0009: inputCount = 14; break;
    case 0x000a: case 0x000b: inputCount = 6; break;
    case 0x000d: inputCount = 42; break;
    case 0x000f: inputCount = 46; break;
    case 0x0010: inputCount = 36; break;
    case 0x0011: inputCount = 8; break;
    default: waitingForCommand = 1; return;
    }
    if(inputCount == 0) execute();
    return;
  }
  parameters[inputIndex & 511] = data;
  inputIndex++;
  if(inputIndex >= inputCount) execute();
}

auto DSP4::execute() -> void {
  waitingForCommand = 1;
  outputIndex = 0;
  inputIndex = 0;
  switch(command) {
  case 0x0000: {
    int32_t p = int32_t(word(0)) * word(2);
    result(0, p);
    // Doubling first drops the product's top bit and takes the sign from bit 30. This shows only
    // for -32768 times -32768: 0x40000000 returns 0xc000 as its high word, not 0x4000.
    result(2, int32_t(uint32_t(p) * 2) >> 17);
    inputIndex = 4;
    outputCount = 4;
    break;
  }
  case 0x0003:
  case 0x000e:
    // rowLimit starts at 0, so spriteWriter refuses all sprites until one of these commands has
    // run.
    rowLimit = command == 0x0003 ? 33 : 16;
    for(auto& count : rowCounts) count = 0;
    break;
  case 0x0005:
    attributeIndex = attributeShift = 0;
    for(auto& bits : attributeBits) bits = 0;
    spriteCount = 0;
    break;
  case 0x0006:
    for(uint32_t n = 0; n < 16; n++) result(n * 2, attributeBits[n]);
    outputCount = 32;
    break;
  case 0x000a: {
    // For example, 0x1234 returns 96, 48, 192 and 144.
    uint16_t w = uint16_t(word(2));
    result(0, nibbles[(w >> 8) & 15]);
    result(2, nibbles[(w >> 12) & 15]);
    result(4, nibbles[w & 15]);
    result(6, nibbles[(w >> 4) & 15]);
    inputIndex = 6;
    outputCount = 8;
    break;
  }
  case 0x0011: {
    int32_t a = word(6), b = word(4), c = word(2), d = word(0);
    // Each nibble is bits 14 to 17 of a word times 341, roughly the word divided by 48: 100 gives
    // 34100, and so 2.
    result(0, ((a * 341) >> 2 & 0xf000) | ((b * 341) >> 6 & 0x0f00) | ((c * 341) >> 10 & 0x00f0) | ((d * 341) >> 14 & 0x000f));
    inputIndex = 8;
    outputCount = 2;
    break;
  }
  case 0x000b: {
    inputIndex = 6;
    outputCount = 0;
    bool draw = true;
    spriteWriter(draw, word(0), word(2), word(4), false, true);
    break;
  }
  case 0x0009: objects(); break;
  case 0x0001: track0001(); break;
  case 0x000d: track000d(); break;
  case 0x000f: track000f(); break;
  case 0x0007: track0007(); break;
  case 0x0010: track0010(); break;
  case 0x0008: sides(); break;
  }
}

// Appends a 6-byte entry if the sprite passes the limits, or else a zero word if terminate is set.
// A refusal leaves the caller's draw false, so later calls with the same variable append no sprite
// either.
auto DSP4::spriteWriter(bool& draw, int16_t x, int16_t y, int16_t attribute, bool large, bool terminate) -> void {
  uint32_t r = (y >> 3) & 31, r2 = (r + 1) & 31;
  if(y >= 0 && (y & 0x1ff) > 234) draw = false;
  if(!large && rowCounts[r] >= rowLimit) draw = false;
  // A large sprite takes two places in each of two rows: with a limit of 33, a row holding 31
  // still accepts it and one holding 32 does not.
  if(large && (rowLimit <= rowCounts[r] + 1 || rowLimit <= rowCounts[r2] + 1)) draw = false;
  if(spriteCount >= 128) draw = false;
  if(draw) {
    if(large) rowCounts[r] += 2, rowCounts[r2] += 2;
    else rowCounts[r] += 1;
    spriteCount++;
    append(1);
    appendByte(uint8_t(x));
    appendByte(uint8_t(y));
    append(attribute);
    // Two bits per sprite, eight sprites per word: the tenth sprite has bits 2 and 3 of word 1. A
    // negative x exceeds 255 once unsigned, so it sets the lower bit too.
    auto& bits = attributeBits[attributeIndex & 15];
    if(uint16_t(x) > 255) bits = w16(bits | 1 << attributeShift);
    if(large) bits = w16(bits | 2 << attributeShift);
    if(attributeShift == 14) attributeShift = 0, attributeIndex++;
    else attributeShift += 2;
    return;
  }
  if(terminate) append(0);
}

// Step 0 sets up the view, step 1 reads a line and a distance, steps 2 and 3 or step 4 place an
// object, and steps 5 and 6 take its sprites one by one. A return without next ends the command.
auto DSP4::objects() -> void {
  switch(resumeStep) {
  case 0:
    spriteBias = word(2);
    horizon = word(12);
    startLine[0][0] = w16(horizon - spriteBias);
    rasterLine[0][0] = 256;
    spriteTop = word(10);
    spriteRight = word(8);
    spriteLeft = word(6);
    spriteBaseX = word(0);
    return next(1, 4);
  case 1:
    controlWord = word(0);
    // rasterLine keeps the smallest line so far, starting from 256, and the clip line moves only
    // with a new minimum. As startLine is horizon less spriteBias, the clip line equals
    // controlWord plus spriteBias.
    if(controlWord < rasterLine[0][0]) {
      spriteClipLine = w16(horizon + controlWord - startLine[0][0]);
      rasterLine[0][0] = controlWord;
    }
    distance = word(2);
    if(distance == int16_t(0x8000)) return;
    if(distance == 0) return next(1, 4);
    if(distance == int16_t(0x9000)) return next(2, 14);
    return next(4, 10);
  case 2: {
    uint32_t u = uint16_t(word(0));
    int16_t h = w16(word(12) - word(8) - w16((int64_t(word(6) - word(8)) * u) >> 16));
    result(0, h);
    outputCount = 2;
    distance = word(10);
    int16_t d = distance;
    // The distance is a fraction of 32768: an h of 100 at 0x4000 puts the sprite 50 from
    // spriteBaseX.
    spriteX = w16(((int32_t(h) * d) >> 15) + spriteBaseX);
    int16_t v = w16(word(4) - w16((int64_t(word(4) - word(2)) * u) >> 16));
    spriteY = w16(((int32_t(v) * d) >> 15) + horizon - startLine[0][0]);
    return next(3, 4);
  }
  case 3:
    spriteY = w16(spriteY + word(0));
    spriteLarge = 1;
    spriteAttribute = word(2);
    return next(5, 2);
  case 4:
    edgeBase[0][0] = word(0);
    rasterLine[0][1] = word(2);
    lineCount = w16(startLine[0][0] - controlWord);
    spriteX = w16(((int32_t(word(4)) * distance) >> 15) + spriteBaseX - edgeBase[0][0]);
    spriteY = w16(controlWord + horizon - startLine[0][0] + ((int32_t(word(6)) * distance) >> 15));
    spriteLarge = 1;
    spriteAttribute = word(8);
    return next(5, 2);
  case 5: {
    controlWord = word(0);
    if(controlWord == int16_t(0x8000)) return;
    if(controlWord == 0) {
      // The first zero switches from large to small sprites; the next one ends the object and
      // returns to step 1.
      if(spriteLarge == 1) {
        controlWord = 0;
        spriteLarge = 0;
        return next(5, 2);
      }
      return next(1, 4);
    }
    uint8_t h = uint8_t(uint16_t(controlWord) >> 8);
    if((h & 0x3f) == 0x20 || h == 0x2e || (h & 0x7f) == 0x40) return next(6, 4);
    return next(1, 4);
  }
  case 6: {
    outputCount = 0;
    bool draw = true;
    // The sprite's size less one, so that the tests below keep sprites partly in view.
    int16_t m = spriteLarge == 1 ? 15 : 7;
    int16_t sx = w16(word(2) + spriteX);
    int16_t sy = w16(word(0) + spriteY);
    int16_t c = spriteClipLine;
    int16_t attribute = w16(spriteAttribute + controlWord);
    if(!(sx < spriteLeft - m || sx > spriteRight)) {
      // A sprite that reaches across the clip line gets a second one on that line, queued ahead of
      // it.
      if(c - m <= sy && sy <= c && spriteTop - m <= c && c <= horizon) {
        spriteWriter(draw, sx, c, 0x00ee, spriteLarge == 1, false);
      }
      if(spriteTop - m <= sy && sy <= horizon && sy <= c) spriteWriter(draw, sx, sy, attribute, spriteLarge == 1, false);
    }
    spriteWriter(draw, 0, 256, 0, false, true);
    return next(5, 2);
  }
  }
}

// Resets the port group alone; the work group keeps its values, and each new command sets
// resumeStep to 0.
auto DSP4::power() -> void {
  waitingForCommand = 1;
  halfCommand = 0;
  command = 0;
  inputCount = inputIndex = outputCount = outputIndex = 0;
  for(auto& byte : parameters) byte = 0;
  for(auto& byte : results) byte = 0;
}

auto DSP4::serialize(molv::serializer& s) -> void {
  s.integer(waitingForCommand).integer(halfCommand).integer(command);
  s.integer(inputCount).integer(inputIndex).integer(outputCount).integer(outputIndex);
  s.array(parameters);
  s.array(results);
  s.integer(resumeStep).integer(stepCounter).integer(distance).integer(controlWord).integer(lineCount);
  s.integer(positionX).integer(positionY).integer(velocityX).integer(velocityY);
  s.integer(accelerationX).integer(accelerationY).integer(offsetX);
  s.integer(heightOffset).integer(screenX).integer(screenY).integer(savedScreenX).integer(savedScreenY);
  s.integer(deltaX).integer(deltaY).integer(previousScreenX).integer(previousEdge).integer(savedScreenX2);
  s.integer(savedEdge).integer(edgeExtra).integer(curve).integer(curveStep).integer(spriteBaseX).integer(spriteBias);
  s.integer(spriteLeft).integer(spriteRight).integer(spriteTop).integer(horizon).integer(spriteX).integer(spriteY);
  s.integer(spriteAttribute).integer(spriteLarge).integer(spriteClipLine).integer(spriteCount);
  for(auto table : {&edgeClipMin, &edgeClipMax, &linePointer, &rasterLine, &clipLine, &startLine, &edgeBase}) {
    for(auto& side : *table) s.array(side);
  }
  s.array(edgeStart);
  s.array(edgePlane);
  s.array(attributeBits);
  s.integer(attributeIndex).integer(attributeShift).integer(rowLimit);
  s.array(rowCounts);
  if(s.mode() == molv::serializer::Load) {
    // Counters and indexes from a state stay inside their buffers.
    if(inputCount > 512) inputCount = 0;
    if(outputCount > 512) outputCount = 0;
    inputIndex &= 511;
    outputIndex &= 511;
    attributeIndex &= 15;
    // The shift must be even and within 0 to 14: spriteWriter steps it by 2 and wraps at exactly
    // 14, which an odd value would miss.
    if(attributeShift < 0 || attributeShift > 14) attributeShift = 0;
    attributeShift &= ~1;
  }
}

}
