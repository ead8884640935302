/*
 * Collects bytes written to the even address into a command and its parameters, runs the command
 * and offers the result bytes for reading. write() calls execute() once inputIndex reaches
 * inputCount, and execute() fills the results and the outputCount that bounds read(). Overlay,
 * mirror and scale go through execute() twice: the first pass takes the lengths and asks for data
 * by clearing waitingForCommand, the second does the work. Their HasLength flags tell the passes
 * apart, so they have to last between calls and in saved states.
 */
#include <superfamicom/coprocessor/dsp2/dsp2.hpp>

namespace SuperFamicom {

DSP2 dsp2;

auto DSP2::read(uint32_t address, uint8_t) -> uint8_t {
  if(address & 1) return 0x00;
  if(!outputCount) return 0xff;
  uint8_t byte = results[outputIndex];
  outputIndex = (outputIndex + 1) % 512;
  // Reaching the count ends the output, and further reads give 0xff until a command produces new
  // results.
  if(outputIndex == outputCount) outputCount = 0;
  return byte;
}

auto DSP2::write(uint32_t address, uint8_t data) -> void {
  if(address & 1) return;
  if(waitingForCommand) {
    command = data;
    inputIndex = 0;
    waitingForCommand = false;
    switch(data) {
    case 0x01: inputCount = 32; break;
    case 0x03: case 0x05: case 0x06: inputCount = 1; break;
    case 0x09: inputCount = 4; break;
    case 0x0d: inputCount = 2; break;
    // With no parameters wanted, the test at the end of write() holds at once, and execute() just
    // returns to waiting for a command.
    case 0x0f: inputCount = 0; break;
    }
  } else {
    parameters[inputIndex] = data;
    inputIndex = (inputIndex + 1) % 512;
  }
  if(inputCount == inputIndex) execute();
}

auto DSP2::execute() -> void {
  waitingForCommand = true;
  outputIndex = 0;
  switch(command) {
  case 0x01: {
    outputCount = 32;
    for(uint32_t row = 0; row < 8; row++) {
      uint8_t planes[4] = {};
      for(uint32_t k = 0; k < 8; k++) {
        // Each row is 4 bytes, left pixel in the high nibble, and the leftmost pixel lands in bit
        // 7 of its planes. A row of 0x50 and three zero bytes has a first pixel of 5, so planes 0
        // and 2 become 0x80 and the other two stay 0.
        uint8_t byte = parameters[row * 4 + k / 2];
        uint8_t pixel = k & 1 ? byte & 15 : byte >> 4;
        for(uint32_t p = 0; p < 4; p++) planes[p] |= ((pixel >> p) & 1) << (7 - k);
      }
      results[row * 2 + 0] = planes[0];
      results[row * 2 + 1] = planes[1];
      results[16 + row * 2 + 0] = planes[2];
      results[16 + row * 2 + 1] = planes[3];
    }
    break;
  }
  case 0x03:
    transparentColor = parameters[0];
    break;
  case 0x05:
    if(!overlayHasLength) {
      overlayLength = parameters[0];
      overlayHasLength = true;
      inputIndex = 0;
      // The data is two bitmaps of overlayLength bytes, one after the other. The largest length,
      // 255, needs 510 bytes and so fits the 512-byte buffer.
      inputCount = 2 * overlayLength;
      if(overlayLength) waitingForCommand = false;
    } else {
      overlayHasLength = false;
      outputCount = overlayLength;
      uint8_t t = transparentColor & 15;
      for(uint32_t i = 0; i < overlayLength; i++) {
        uint8_t first = parameters[i], second = parameters[overlayLength + i];
        // Each nibble of the second bitmap wins unless it equals the transparent colour. With
        // colour 0, first 0x12 and second 0x03 give 0x13.
        uint8_t high = (second >> 4) == t ? first & 0xf0 : second & 0xf0;
        uint8_t low = (second & 15) == t ? first & 0x0f : second & 0x0f;
        results[i] = high | low;
      }
    }
    break;
  case 0x06:
    if(!mirrorHasLength) {
      mirrorLength = parameters[0];
      mirrorHasLength = true;
      inputIndex = 0;
      inputCount = mirrorLength;
      if(mirrorLength) waitingForCommand = false;
    } else {
      mirrorHasLength = false;
      outputCount = mirrorLength;
      for(uint32_t i = 0; i < mirrorLength; i++) {
        uint8_t byte = parameters[i];
        // Reversing the bytes alone would leave the two pixels inside each byte in the old order,
        // so the nibbles are swapped too: 0x12 0x34 becomes 0x43 0x21.
        results[mirrorLength - 1 - i] = uint8_t(byte << 4 | byte >> 4);
      }
    }
    break;
  case 0x09: {
    outputCount = 4;
    multiplicand = uint16_t(parameters[0] | parameters[1] << 8);
    multiplier = uint16_t(parameters[2] | parameters[3] << 8);
    // The cast keeps the multiplication unsigned; 0xffff times 0xffff is 0xfffe0001, which would
    // overflow a signed int.
    uint32_t product = uint32_t(multiplicand) * multiplier;
    for(uint32_t n = 0; n < 4; n++) results[n] = uint8_t(product >> (n * 8));
    break;
  }
  case 0x0d:
    if(!scaleHasLength) {
      scaleInputLength = parameters[0];
      scaleOutputLength = parameters[1];
      scaleHasLength = true;
      inputIndex = 0;
      inputCount = (scaleInputLength + 1) >> 1;
      if(scaleOutputLength) waitingForCommand = false;
    } else {
      scaleHasLength = false;
      outputCount = scaleOutputLength;
      uint32_t in = scaleInputLength, out = scaleOutputLength;
      // The step is a pixel distance with 16 fraction bits. Lengths 8 and 4 give 1048576 / 9 =
      // 116508, about 1.78 pixels, while an input no longer than the output moves by exactly one
      // pixel.
      uint32_t step = in <= out ? 0x10000 : (in << 17) / (2 * out + 1);
      uint32_t p = 0;
      auto pixel = [&]() {
        // Bits 17 and up of p choose the byte and bit 16 the nibble, so positions 0x00000, 0x10000
        // and 0x20000 read byte 0 high, byte 0 low and byte 1 high.
        uint8_t byte = parameters[(p >> 17) % 512];
        uint8_t value = p & 0x10000 ? byte & 15 : byte >> 4;
        p += step;
        return value;
      };
      for(uint32_t i = 0; i < out; i++) {
        // Each call moves p, so the two pixels are fetched in separate statements to keep left
        // before right.
        uint8_t left = pixel();
        uint8_t right = pixel();
        results[i] = uint8_t(left << 4 | right);
      }
    }
    break;
  }
}

auto DSP2::power() -> void {
  waitingForCommand = true;
  inputCount = inputIndex = outputCount = outputIndex = 0;
  transparentColor = 0;
  overlayHasLength = mirrorHasLength = scaleHasLength = false;
  overlayLength = mirrorLength = 0;
  multiplicand = multiplier = 0;
  scaleOutputLength = scaleInputLength = 0;
}

auto DSP2::serialize(molv::serializer& s) -> void {
  s.boolean(waitingForCommand);
  s.integer(command).integer(inputCount).integer(inputIndex).integer(outputCount).integer(outputIndex);
  s.array(parameters);
  s.array(results);
  s.integer(transparentColor);
  s.boolean(overlayHasLength).integer(overlayLength);
  s.boolean(mirrorHasLength).integer(mirrorLength);
  s.integer(multiplicand).integer(multiplier);
  s.boolean(scaleHasLength).integer(scaleOutputLength).integer(scaleInputLength);
  if(s.mode() == molv::serializer::Load) {
    // Counters from a state stay inside the two byte buffers.
    inputIndex %= 512, outputIndex %= 512;
    if(inputCount > 512) inputCount = 0;
    if(outputCount > 512) outputCount = 0;
    // Masked to a byte, a length can ask for no more than 510 parameters or 255 results in the
    // second pass.
    overlayLength &= 0xff, mirrorLength &= 0xff, scaleInputLength &= 0xff, scaleOutputLength &= 0xff;
  }
}

}
