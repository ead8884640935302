/*
 * Puts a byte-wide handshake in front of the DSP1Engine handlers, and resets and saves the chip's
 * state. Data reads and writes both end in transfer(), a three-phase machine: phase 0 takes a
 * command byte, phase 1 gathers input words and phase 2 hands out output words. The command table
 * gives the word counts that end phases 1 and 2 and the handler run between them. Words pass low
 * byte first through one shared data register, with DRS marking the half that is next. Matrices
 * and projection values stay in the engine between commands, so the commands that set them must
 * come first.
 */
#include <superfamicom/coprocessor/dsp1/dsp1.hpp>

namespace SuperFamicom {

DSP1 dsp1;

using E = DSP1Engine;

// Command number -> handler, input words, output words. A null handler
// freezes the chip.
const DSP1Engine::Command DSP1Engine::commands[64] = {
  /* 00 */ {&E::multiply, 2, 1},          {&E::setMatrixA, 4, 0},         {&E::setProjection, 7, 4},     {&E::rotateByMatrixA, 3, 3},
  /* 04 */ {&E::polarToCartesian, 2, 2},  {&E::setMatrixA, 4, 0},         {&E::project, 3, 3},           {&E::selfTest, 1, 1},
  /* 08 */ {&E::squaredLength, 3, 2},     {&E::rotateByTransposedA, 3, 3}, {&E::raster, 1, 4},           {&E::firstColumnDotA, 3, 1},
  /* 0c */ {&E::rotatePlane, 3, 2},       {&E::rotateByTransposedA, 3, 3}, {&E::screenToGround, 2, 2},   {&E::selfTest, 1, 1},
  /* 10 */ {&E::reciprocalCommand, 2, 2}, {&E::setMatrixB, 4, 0},         {&E::setProjection, 7, 4},     {&E::rotateByMatrixB, 3, 3},
  /* 14 */ {&E::turnAttitude, 6, 3},      {&E::setMatrixB, 4, 0},         {&E::project, 3, 3},           {&E::dumpDataRom, 1, 1024},
  /* 18 */ {&E::rangeTest, 4, 1},         {&E::rotateByTransposedB, 3, 3}, {nullptr, 0, 0},              {&E::firstColumnDotB, 3, 1},
  /* 1c */ {&E::rotateEuler, 6, 3},       {&E::rotateByTransposedB, 3, 3}, {&E::screenToGround, 2, 2},   {&E::dumpDataRom, 1, 1024},
  /* 20 */ {&E::multiplyPlusOne, 2, 1},   {&E::setMatrixC, 4, 0},         {&E::setProjection, 7, 4},     {&E::rotateByMatrixC, 3, 3},
  /* 24 */ {&E::polarToCartesian, 2, 2},  {&E::setMatrixC, 4, 0},         {&E::project, 3, 3},           {&E::sizeQuery, 1, 1},
  /* 28 */ {&E::vectorLength, 3, 1},      {&E::rotateByTransposedC, 3, 3}, {nullptr, 0, 0},              {&E::firstColumnDotC, 3, 1},
  /* 2c */ {&E::rotatePlane, 3, 2},       {&E::rotateByTransposedC, 3, 3}, {&E::screenToGround, 2, 2},   {&E::sizeQuery, 1, 1},
  /* 30 */ {&E::reciprocalCommand, 2, 2}, {&E::setMatrixA, 4, 0},         {&E::setProjection, 7, 4},     {&E::rotateByMatrixA, 3, 3},
  /* 34 */ {&E::turnAttitude, 6, 3},      {&E::setMatrixA, 4, 0},         {&E::project, 3, 3},           {&E::dumpDataRom, 1, 1024},
  /* 38 */ {&E::rangeTestPlusOne, 4, 1},  {&E::rotateByTransposedA, 3, 3}, {nullptr, 0, 0},              {&E::firstColumnDotA, 3, 1},
  /* 3c */ {&E::rotateEuler, 6, 3},       {&E::rotateByTransposedA, 3, 3}, {&E::screenToGround, 2, 2},   {&E::dumpDataRom, 1, 1024},
};

// Odd addresses read the status, even ones the data register. statusToggle flips between 0 and all
// ones, so after power() the first status read gives 0x00 and the second gives the status byte.
auto DSP1::read(uint32_t address, uint8_t data) -> uint8_t {
  auto& e = engine;
  if(address & 1) {
    // The status register reads as a 16-bit register whose low byte is 0.
    e.statusToggle = ~e.statusToggle;
    return e.statusToggle ? 0x00 : e.status;
  }
  // With RQM clear the caller's own byte comes back and the state machine does not move.
  if(!(e.status & RQM)) return data;
  return transfer(true, 0);
}

auto DSP1::write(uint32_t address, uint8_t data) -> void {
  if(address & 1) return;
  if(!(engine.status & RQM)) return;
  transfer(false, data);
}

// Reads and writes advance the phases alike. The half to move is taken from DRS before the code
// below flips it, so a word is complete when the access with DRS set has been handled.
auto DSP1::transfer(bool reading, uint8_t byte) -> uint8_t {
  auto& e = engine;
  bool high = e.status & DRS;
  uint8_t result = 0;
  if(reading) result = high ? uint8_t(e.data >> 8) : uint8_t(e.data);
  else e.data = high ? uint16_t(byte << 8 | (e.data & 0x00ff)) : uint16_t((e.data & 0xff00) | byte);

  auto finish = [&] {
    e.phase = 0;
    // The idle value matters: a read in phase 0 passes 0x80 through the command test below, where
    // the 0xc0 mask rejects it, so idle reads start nothing.
    e.data = 0x0080;
    e.status |= DRC;
  };

  if(e.phase == 0) {
    e.command = uint8_t(e.data);
    if(!(e.command & 0xc0)) {
      // These are the three null entries of the table. With RQM clear, data accesses turn back
      // before transfer(), so the chip stays stuck until power() or a loaded state.
      if(e.command == 0x1a || e.command == 0x2a || e.command == 0x3a) {
        e.frozen = true;
        e.status &= ~RQM;
      } else {
        e.counter = 0;
        e.phase = 1;
        e.status &= ~DRC;
      }
    }
  } else if(e.phase == 1) {
    e.status ^= DRS;
    if(high) {
      auto& command = DSP1Engine::commands[e.command & 0x3f];
      if(e.counter < 7) e.input[e.counter] = DSP1Engine::Word(e.data);
      e.counter++;
      // The multiply command takes 2 words, so its handler runs in the access for the fourth byte
      // and output[0] is already in the register for the next read.
      if(e.counter >= command.inputs) {
        if(command.handler) (e.*command.handler)();
        if(command.outputs) {
          e.counter = 0;
          e.phase = 2;
          e.data = uint16_t(e.output[0]);
        } else {
          // Commands without output, such as the matrix setters, go straight back to waiting for a
          // command byte.
          finish();
        }
      }
    }
  } else if(e.phase == 2) {
    e.status ^= DRS;
    if(high) {
      auto& command = DSP1Engine::commands[e.command & 0x3f];
      e.counter++;
      if(e.counter < command.outputs) {
        e.data = uint16_t(e.output[e.counter]);
      } else if(e.command == 0x0a && e.data != 0x8000) {
        // Continuous raster output: the next line follows unless the CPU
        // left 0x8000 in the register.
        e.input[0]++;
        e.raster();
        e.counter = 0;
        e.data = uint16_t(e.output[0]);
      } else {
        finish();
      }
    }
  }
  if(e.frozen) e.status &= ~RQM;
  return result;
}

// The command and counter fields are not reset here, because phase 0 sets both before they are
// used.
auto DSP1::power() -> void {
  auto& e = engine;
  for(auto matrix : {&e.matrixA, &e.matrixB, &e.matrixC}) {
    for(auto& row : *matrix) for(auto& cell : row) cell = 0;
  }
  for(auto field : {&e.centerX, &e.centerY, &e.centerZ, &e.centerZCoefficient, &e.centerZExponent, &e.verticalOffset,
                    &e.eyeDistance, &e.eyeDistanceCoefficient, &e.eyeDistanceExponent, &e.sinAzimuth, &e.cosAzimuth,
                    &e.sinZenith, &e.cosZenith, &e.sinZenithLimited, &e.cosZenithLimited, &e.secantCoefficient1,
                    &e.secantExponent1, &e.secantCoefficient2, &e.secantExponent2, &e.normalX, &e.normalY, &e.normalZ,
                    &e.screenCenterX, &e.screenCenterY, &e.screenCenterZ, &e.horizontalX, &e.horizontalY,
                    &e.verticalX, &e.verticalY, &e.verticalZ}) {
    *field = 0;
  }
  e.status = RQM | DRC;
  e.statusToggle = 0;
  e.data = 0x0080;
  e.phase = 0;
  e.frozen = false;
}

auto DSP1::serialize(molv::serializer& s) -> void {
  auto& e = engine;
  // The row loop interleaves the matrices: row 0 of A, B and C, then row 1 of each. This order and
  // that of the list below fix the layout of a saved state, so changing either breaks existing
  // states.
  for(int r = 0; r < 3; r++) {
    s.array(e.matrixA[r]);
    s.array(e.matrixB[r]);
    s.array(e.matrixC[r]);
  }
  for(auto field : {&e.centerX, &e.centerY, &e.centerZ, &e.centerZCoefficient, &e.centerZExponent, &e.verticalOffset,
                    &e.eyeDistance, &e.eyeDistanceCoefficient, &e.eyeDistanceExponent, &e.sinAzimuth, &e.cosAzimuth,
                    &e.sinZenith, &e.cosZenith, &e.sinZenithLimited, &e.cosZenithLimited, &e.secantCoefficient1,
                    &e.secantExponent1, &e.secantCoefficient2, &e.secantExponent2, &e.normalX, &e.normalY, &e.normalZ,
                    &e.screenCenterX, &e.screenCenterY, &e.screenCenterZ, &e.horizontalX, &e.horizontalY,
                    &e.verticalX, &e.verticalY, &e.verticalZ}) {
    s.integer(*field);
  }
  s.integer(e.status).integer(e.statusToggle).integer(e.data).integer(e.phase).integer(e.command);
  s.integer(e.counter);
  s.array(e.input);
  s.array(e.output);
  s.boolean(e.frozen);
  if(s.mode() == molv::serializer::Load) {
    // Indexes from a state are checked before a transfer uses them.
    e.status &= RQM | DRS | DRC;
    if(e.phase > 2) e.phase = 0;
    auto& command = DSP1Engine::commands[e.command & 0x3f];
    // A null entry has 0 inputs, so a state that claims to be gathering input for one falls back
    // to phase 0 and its handler is not reached.
    if(e.phase == 1 && e.counter >= command.inputs) e.phase = 0, e.counter = 0;
    if(e.phase == 2 && e.counter >= command.outputs) e.phase = 0, e.counter = 0;
  }
}

}
