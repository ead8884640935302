/*
 * Runs the sound generator as a repeating cycle of 32 steps that yields one stereo sample and can
 * stop and resume at any step. The eight voices are staggered, so several are at different stages
 * at once and hand values on through shared fields such as pitch and voiceOutput. Voices add to
 * the sums from step 31 to step 21 of the next pass; the echo and output steps then finish the
 * sample and clear them. Because of the shared fields, the order of calls matters both within a
 * row and between rows.
 */
#include <superfamicom/dsp/voice-steps.hpp>

namespace SuperFamicom {

// The 32 steps of one stereo sample. The switch enters at the current step
// and falls through from each step to the next, so a whole sample costs one
// dispatch; the count is checked between steps.
auto DSPCore::run(int32_t count) -> void {
  // A count of 0 would be decremented past the zero test and keep the loop running.
  if(count <= 0) return;
  uint32_t from = step & 31;
  // Stored up front because every row can return: from step 30, a count of 5 runs steps 30, 31, 0,
  // 1 and 2 and leaves step at 3.
  step = (from + uint32_t(count)) & 31;

  Voice* v = voices;
  switch(from) {
  for(;;) {
  case  0: voiceStep5(v[0]); voiceStep2(v[1]);                                      if(--count == 0) return; [[fallthrough]];
  // Step 6 must save voice 0's voiceOutput before step 3 of voice 1 replaces it; voiceSteps963
  // keeps the same order.
  case  1: voiceStep6(v[0]); voiceStep3(v[1]);                                      if(--count == 0) return; [[fallthrough]];
  case  2: voiceSteps741(0);                                                        if(--count == 0) return; [[fallthrough]];
  case  3: voiceSteps852(0);                                                        if(--count == 0) return; [[fallthrough]];
  case  4: voiceSteps963(0);                                                        if(--count == 0) return; [[fallthrough]];
  case  5: voiceSteps741(1);                                                        if(--count == 0) return; [[fallthrough]];
  case  6: voiceSteps852(1);                                                        if(--count == 0) return; [[fallthrough]];
  case  7: voiceSteps963(1);                                                        if(--count == 0) return; [[fallthrough]];
  case  8: voiceSteps741(2);                                                        if(--count == 0) return; [[fallthrough]];
  case  9: voiceSteps852(2);                                                        if(--count == 0) return; [[fallthrough]];
  case 10: voiceSteps963(2);                                                        if(--count == 0) return; [[fallthrough]];
  case 11: voiceSteps741(3);                                                        if(--count == 0) return; [[fallthrough]];
  case 12: voiceSteps852(3);                                                        if(--count == 0) return; [[fallthrough]];
  case 13: voiceSteps963(3);                                                        if(--count == 0) return; [[fallthrough]];
  case 14: voiceSteps741(4);                                                        if(--count == 0) return; [[fallthrough]];
  case 15: voiceSteps852(4);                                                        if(--count == 0) return; [[fallthrough]];
  case 16: voiceSteps963(4);                                                        if(--count == 0) return; [[fallthrough]];
  case 17: voiceStep1(v[0]); voiceStep7(v[5]); voiceStep4(v[6]);                    if(--count == 0) return; [[fallthrough]];
  case 18: voiceSteps852(5);                                                        if(--count == 0) return; [[fallthrough]];
  case 19: voiceSteps963(5);                                                        if(--count == 0) return; [[fallthrough]];
  case 20: voiceStep1(v[1]); voiceStep7(v[6]); voiceStep4(v[7]);                    if(--count == 0) return; [[fallthrough]];
  case 21: voiceSteps852(6);                                                        if(--count == 0) return; [[fallthrough]];
  case 22: voiceStep3a(v[0]); voiceStep9(v[6]); voiceStep6(v[7]); echoStep22();     if(--count == 0) return; [[fallthrough]];
  case 23: voiceStep7(v[7]); echoStep23();                                          if(--count == 0) return; [[fallthrough]];
  case 24: voiceStep8(v[7]); echoStep24();                                          if(--count == 0) return; [[fallthrough]];
  case 25: voiceStep3b(v[0]); voiceStep9(v[7]); echoStep25();                       if(--count == 0) return; [[fallthrough]];
  case 26: echoStep26();                                                            if(--count == 0) return; [[fallthrough]];
  case 27: outputSample();                                                          if(--count == 0) return; [[fallthrough]];
  case 28: latchGlobals();                                                          if(--count == 0) return; [[fallthrough]];
  // The left echo write uses the FLG copy from step 28, the right one at step 30 the copy
  // echoStep29 takes afterwards.
  case 29: alternate(); echoStep29();                                               if(--count == 0) return; [[fallthrough]];
  // Keys, counter and noise move on before voice 0's step 3c, which reads them. Voices 1 to 7 use
  // the same values in steps 1 to 19 of the next sample.
  case 30: latchKeys(); counterStep(); noiseStep(); voiceStep3c(v[0]); echoStep30();if(--count == 0) return; [[fallthrough]];
  case 31: voiceStep4(v[0]); voiceStep1(v[2]);                                      if(--count == 0) return;
  }
  }
}

auto DSPCore::outputSample() -> void {
  // Dropping bit 0 leaves the voice with mask 1 unmodulated in step 3c.
  pitchModulationLatch = registers[Register::PMON] & 0xfe;
  // Each product wraps to 16 bits before the sum is clamped: -32768 at volume -128 gives 32768,
  // which becomes -32768.
  int32_t right = clamp16(trunc16((mainOut[1] * int8_t(registers[Register::MVOLR])) >> 7)
                        + trunc16((echoIn[1] * int8_t(registers[Register::EVOLR])) >> 7));
  // echoStep26 has already applied the volumes and the echo to this side.
  int32_t left = mainOut[0];
  mainOut[0] = mainOut[1] = 0;
  // Mute affects only the output pair; the echo feedback was computed at step 26 and carries on.
  if(registers[Register::FLG] & Flag::Mute) left = right = 0;

  // The area needs room for a pair on entry, since its end is tested after the write.
  out[0] = int16_t(left);
  out[1] = int16_t(right);
  out += 2;
  // A full output area carries on in the spare one rather than past its end.
  if(out >= outEnd) {
    // Once the spare area is full it starts over, overwriting its earlier samples.
    out = spareOutput;
    outEnd = spareOutput + SpareSlots;
  }
}

auto DSPCore::latchGlobals() -> void {
  noiseLatch = registers[Register::NON];
  echoFlagsLatch = registers[Register::FLG];
  echoEnableLatch = registers[Register::EON];
  directoryLatch = registers[Register::DIR];
}

// Keys are latched every other sample. A KON bit stays requested until the
// latch after the one that acted on it.
auto DSPCore::alternate() -> void {
  alternateSample ^= 1;
  // With keyOn at 0x03 and a newer request of 0x05, 0x04 remains: the voice just keyed on is not
  // started again.
  if(alternateSample) keyOnRequest &= ~keyOn;
}

auto DSPCore::latchKeys() -> void {
  if(!alternateSample) return;
  keyOn = keyOnRequest;
  // KOFF is copied as it stands and not cleared, so a set bit acts again at every latch.
  keyOffLatch = registers[Register::KOFF];
}

}
