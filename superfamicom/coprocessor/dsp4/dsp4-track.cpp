// The DSP-4's track commands: segments projected to screen lines and the
// rows between two segments' edges, in the order of shifts that fixes every
// bit of the result.

#include <superfamicom/coprocessor/dsp4/dsp4.hpp>

namespace SuperFamicom {

namespace {

// Keeps the low 16 bits and wraps instead of saturating: 40000 becomes -25536.
constexpr auto w16(int64_t value) -> int16_t { return int16_t(uint16_t(uint64_t(value))); }
// A 32-bit product shifted arithmetically by 15, as a signed word.
constexpr auto scale(int32_t a, int32_t b) -> int16_t { return w16((int64_t(a) * b) >> 15); }
// Takes the whole part of a value with 16 fraction bits, rounding down, so -1 gives -1 and not 0.
constexpr auto hi(int32_t value) -> int16_t { return int16_t(value >> 16); }

// Gives 1/index with 15 fraction bits, such as 8192 for 4. For 1 the result would be 32768, which
// a signed word cannot hold, so it comes out as -32768 with the wrong sign; callers have to allow
// for that. Counts above 63 use the value for 63, which is 520.
auto reciprocal(int32_t index) -> int32_t {
  if(index <= 0) return 0;
  if(index == 1) return -32768;
  if(index > 63) index = 63;
  return 32768 / index;
}

}

// Writes one pointer word, one left word and one right word for each of n rows, moving in a
// straight line from the previous point to (sx, e). previousScreenX and previousEdge must still
// hold the old point, so callers update them afterwards. A count of 0 leaves stepCounter alone,
// and a negative one clears it and writes nothing.
auto DSP4::spanRows(int16_t n, int16_t sx, int16_t e) -> void {
  if(n == 0) return;
  stepCounter = 0;
  if(n < 0) return;
  int32_t r = reciprocal(n);
  // Both edges carry 16 fraction bits. The added 0x8000 is one half, so that hi() rounds to the
  // nearest value.
  int32_t right = int32_t(uint32_t(uint16_t(w16(previousScreenX + edgeBase[0][0]))) << 16) + 0x8000;
  int32_t left = int32_t(uint32_t(uint16_t(w16(previousEdge + edgeBase[1][0] - horizon + edgeExtra - heightOffset))) << 16) + 0x8000;
  // Doubling turns the 15 fraction bits of r into 16. A move of 10 over 4 rows gives 10 * 8192 * 2
  // = 163840, or 2.5 a row. The doubling is done unsigned because it can pass the signed range.
  int32_t dRight = int32_t(uint32_t(int32_t(sx - previousScreenX) * r) * 2);
  int32_t dLeft = int32_t(uint32_t(int32_t(e - previousEdge) * r) * 2);
  for(int32_t i = 0; i < n; i++) {
    append(w16(linePointer[0][0] - 4 * i));
    // The value is written before the step is added, so the first row shows the old point. For a
    // single row the wrongly signed step from reciprocal(1) is therefore never written out.
    append(hi(left));
    append(hi(right));
    left = int32_t(uint32_t(left) + uint32_t(dLeft));
    right = int32_t(uint32_t(right) + uint32_t(dRight));
  }
  linePointer[0][0] = w16(linePointer[0][0] - 4 * n);
  stepCounter = n;
}

// Counts the rows a segment newly uncovers as lines move towards smaller numbers. With rasterLine
// 100 and clipLine 20, a y of 90 gives 10 rows; with y 10 and the previous screenY at 30, only the
// 10 lines down to the clip line count. screenY must still be the previous point's line. The
// result also stays in lineCount for later steps.
auto DSP4::lineCountA(int16_t y) -> int16_t {
  int16_t n = 0;
  lineCount = w16(rasterLine[0][0] - y);
  if(y < rasterLine[0][0]) {
    rasterLine[0][0] = y;
    if(y >= clipLine[0][0]) n = lineCount;
    else if(screenY >= clipLine[0][0]) n = w16(screenY - clipLine[0][0]);
  } else if(y < clipLine[0][0] && screenY >= clipLine[0][0]) {
    n = w16(screenY - clipLine[0][0]);
  }
  lineCount = n;
  return n;
}

// Unlike lineCountA(), this measures from the previous line p and not from rasterLine: with
// rasterLine 100, p 98 and y 90 it gives 8, not 10. It does not touch lineCount, so a caller that
// needs the count later has to store it.
auto DSP4::lineCountB(int16_t y, int16_t p) -> int16_t {
  bool raised = y < rasterLine[0][0];
  if(raised) rasterLine[0][0] = y;
  if(y < clipLine[0][0]) return clipLine[0][0] <= p ? w16(p - clipLine[0][0]) : int16_t(0);
  if(raised) return w16(p - y);
  return 0;
}

// Multiplies the three 5-bit fields of a colour by a factor with 15 fraction bits. The shifts put
// each product back in its field and the masks drop the fraction: factor 0x4000 on 0x7fff turns
// each 31 into 15, giving 0x3def.
auto DSP4::colour() -> uint16_t {
  int32_t m = word(0), c = uint16_t(word(2));
  return uint16_t((((((c >> 10) & 31) * m) >> 5) & 0x7c00) | (((((c >> 5) & 31) * m) >> 10) & 0x03e0) |
                  ((((c & 31) * m) >> 15) & 0x001f));
}

// Works as a resumable routine: next() names the step to enter when more input has come, and its
// second argument covers the bytes that step reads. Step 0 loads the header and step 3 a further
// segment, and both fall into the shared projection below. Local variables do not last between
// steps, so position, velocity and curve are kept in members.
auto DSP4::track0001() -> void {
  int32_t X = 0, Y = 0, vX = 0, vY = 0;
  int16_t aX = 0, aY = 0, c = 0;
  switch(resumeStep) {
  case 0:
    Y = longword(0);
    rasterLine[0][0] = word(4);
    clipLine[0][0] = word(6);
    edgeBase[1][0] = word(8);
    horizon = word(10);
    edgeBase[0][0] = word(16);
    linePointer[0][0] = word(18);
    heightOffset = word(20);
    vY = longword(22);
    vX = longword(26);
    distance = word(30);
    offsetX = longword(34);
    aY = word(38);
    aX = word(40);
    edgeExtra = word(42);
    X = int32_t(uint32_t(offsetX) + uint32_t(longword(12)));
    curve = curveStep = 0;
    screenY = hi(Y);
    screenX = 0;
    // The starting edge leaves out offsetX, while X above includes it, so the offset shows up as a
    // sideways move within the first segment.
    previousScreenX = hi(longword(12));
    previousEdge = heightOffset;
    // lineCountA() lowers rasterLine as segments are drawn, so the original line is kept here for
    // computing every edge height.
    startLine[0][0] = rasterLine[0][0];
    c = 0;
    break;
  case 1:
    distance = word(0);
    // 0x8000 ends the list, returning without asking for another step. 0x8001 announces a change
    // of curve in step 2, and other values are the distance of a normal segment.
    if(distance == int16_t(0x8000)) return;
    return next(distance == int16_t(0x8001) ? 2 : 3, 6);
  case 2: {
    distance = word(0);
    curveStep = word(4);
    curve = w16(word(2) + word(4));
    int16_t t = scale(word(0), word(2));
    screenX = w16(screenX + t);
    // The previous edge moves by the same amount as screenX, so the next span starts from the
    // shifted position. No rows are drawn in this step.
    previousScreenX = w16(previousScreenX + t);
    return next(1, 2);
  }
  case 3:
    offsetX = 0;
    X = positionX, Y = positionY, vX = velocityX, vY = velocityY;
    aY = word(0);
    aX = word(2);
    edgeExtra = word(4);
    // This segment is still projected with the old curve; the stepped value waits in c and is
    // stored after the rows are done.
    c = w16(curve + curveStep);
    screenX = scale(curve, distance);
    break;
  default: return;
  }

  int16_t d = distance;
  result(0, hi(X));
  result(4, hi(Y));
  // The distance acts as a scale with 15 fraction bits: 0x4000 puts a whole part of 100 at 50. The
  // sum keeps the curve shift already in screenX.
  screenX = w16(screenX + scale(hi(X), d));
  result(2, screenX);
  int16_t y = scale(hi(Y), d);
  result(6, y);
  int16_t e = w16(scale(heightOffset, d) - y + startLine[0][0]);
  accelerationX = aX, accelerationY = aY;
  savedScreenX = savedScreenX2 = screenX;
  savedScreenY = y;
  savedEdge = e;
  int16_t n = lineCountA(y);
  result(8, n);
  // The five result words take 10 bytes, and the rows from spanRows() follow them.
  outputCount = 10;
  spanRows(n, screenX, e);
  // Accelerations have 8 fraction bits, so times 256 they match the 16 of the velocities; 128 adds
  // half a unit. Velocity is updated first, and the position then moves by the new velocity.
  velocityX = int32_t(uint32_t(aX * 256) + uint32_t(vX));
  velocityY = int32_t(uint32_t(aY * 256) + uint32_t(vY));
  curve = c;
  positionX = int32_t(uint32_t(velocityX) + uint32_t(X));
  positionY = int32_t(uint32_t(velocityY) + uint32_t(Y));
  screenY = y;
  previousScreenX = screenX;
  previousEdge = e;
  next(1, 2);
}

// Follows the same steps as track0001() without the curve change. It reads curve but does not set
// it, so the value left by an earlier command still bends this track.
auto DSP4::track000d() -> void {
  int32_t X = 0, Y = 0, vX = 0, vY = 0;
  int16_t aX = 0, aY = 0, p = 0;
  switch(resumeStep) {
  case 0: {
    Y = longword(0);
    rasterLine[0][0] = word(4);
    clipLine[0][0] = word(6);
    edgeBase[1][0] = word(8);
    horizon = word(10);
    int32_t X0 = longword(12);
    edgeBase[0][0] = word(16);
    linePointer[0][0] = word(18);
    heightOffset = word(20);
    vY = longword(22);
    vX = longword(26);
    distance = word(30);
    offsetX = int32_t(word(34)) * 256;
    aY = word(36);
    aX = word(38);
    edgeExtra = word(40);
    X = int32_t(uint32_t(offsetX) + uint32_t(X0));
    // The previous line is kept in p because screenY is overwritten with the new line before
    // lineCountB() is called.
    p = hi(Y);
    previousScreenX = hi(X0);
    previousEdge = heightOffset;
    startLine[0][0] = rasterLine[0][0];
    break;
  }
  case 1:
    distance = word(0);
    if(distance == int16_t(0x8000)) return;
    return next(2, 6);
  case 2:
    offsetX = 0;
    X = positionX, Y = positionY, vX = velocityX, vY = velocityY;
    p = screenY;
    aY = word(0);
    aX = word(2);
    edgeExtra = word(4);
    break;
  default: return;
  }

  int16_t d = distance;
  result(0, hi(X));
  result(4, hi(Y));
  screenX = w16(scale(d, hi(X)) + scale(curve, d));
  result(2, screenX);
  int16_t y = scale(d, hi(Y));
  screenY = y;
  result(6, y);
  int16_t e = w16(scale(heightOffset, d) + startLine[0][0] - y);
  accelerationX = aX, accelerationY = aY;
  savedScreenX = savedScreenX2 = screenX;
  savedScreenY = y;
  savedEdge = e;
  int16_t n = lineCountB(y, p);
  result(8, n);
  outputCount = 10;
  spanRows(n, screenX, e);
  velocityX = int32_t(uint32_t(aX * 256) + uint32_t(vX));
  velocityY = int32_t(uint32_t(aY * 256) + uint32_t(vY));
  previousEdge = e;
  previousScreenX = screenX;
  positionY = int32_t(uint32_t(velocityY) + uint32_t(Y));
  positionX = int32_t(uint32_t(velocityX) + uint32_t(X));
  next(1, 2);
}

// Adds shading to the scheme of track0001(). When a segment has rows, step 1 runs four times, each
// taking a factor and a colour and returning one shaded colour, and the fourth reply also carries
// the rows.
auto DSP4::track000f() -> void {
  int32_t X = 0;
  // Moves the state on to the next segment. It has to run after spanRows(), which still needs the
  // previous edge and screen position.
  auto complete = [&](int32_t x, int16_t sx, int16_t y, int16_t e) {
    velocityX = int32_t(uint32_t(velocityX) + uint32_t(accelerationX * 256));
    velocityY = int32_t(uint32_t(velocityY) + uint32_t(accelerationY * 256));
    curve = w16(curve + curveStep);
    previousEdge = e;
    previousScreenX = sx;
    screenY = y;
    screenX = sx;
    positionY = int32_t(uint32_t(positionY) + uint32_t(velocityY));
    positionX = int32_t(uint32_t(velocityX) + uint32_t(x));
    next(2, 2);
  };
  switch(resumeStep) {
  case 0:
    positionY = longword(2);
    rasterLine[0][0] = word(6);
    clipLine[0][0] = word(8);
    edgeBase[1][0] = word(10);
    horizon = word(12);
    positionX = longword(14);
    edgeBase[0][0] = word(18);
    linePointer[0][0] = word(20);
    heightOffset = word(22);
    velocityY = longword(24);
    velocityX = longword(28);
    distance = word(32);
    offsetX = longword(36);
    accelerationY = word(40);
    accelerationX = word(42);
    edgeExtra = word(44);
    curve = curveStep = 0;
    X = int32_t(uint32_t(offsetX) + uint32_t(positionX));
    screenX = hi(X);
    screenY = hi(positionY);
    previousScreenX = hi(positionX);
    previousEdge = heightOffset;
    startLine[0][0] = rasterLine[0][0];
    break;
  case 1: {
    outputCount = 2;
    result(0, colour());
    // stepCounter goes 1, 2, 3 over the first three colours, and the fourth falls through to the
    // rows.
    if(stepCounter + 1 < 4) {
      stepCounter++;
      return next(1, 4);
    }
    spanRows(lineCount, savedScreenX2, savedEdge);
    // The local X is gone by now, so it is rebuilt from offsetX and positionX, which have not
    // changed since the projection. After the first segment offsetX is 0.
    return complete(int32_t(uint32_t(offsetX) + uint32_t(positionX)), savedScreenX2, savedScreenY, savedEdge);
  }
  case 2:
    distance = word(0);
    if(distance == int16_t(0x8000)) return;
    return next(distance == int16_t(0x8001) ? 3 : 4, 6);
  case 3: {
    distance = word(0);
    curveStep = word(4);
    curve = w16(word(2) + word(4));
    int16_t t = scale(word(0), word(2));
    screenX = w16(screenX + t);
    previousScreenX = w16(previousScreenX + t);
    return next(2, 2);
  }
  case 4:
    offsetX = 0;
    accelerationY = word(0);
    accelerationX = word(2);
    edgeExtra = word(4);
    X = positionX;
    break;
  default: return;
  }

  int16_t d = distance;
  result(0, hi(X));
  result(4, hi(positionY));
  int16_t y = scale(d, hi(positionY));
  int16_t e = w16(startLine[0][0] + scale(heightOffset, d) - y);
  int16_t sx = scale(d, hi(X));
  savedScreenX = savedScreenX2 = sx;
  savedScreenY = y;
  savedEdge = e;
  result(2, sx);
  result(6, y);
  int16_t n = lineCountA(y);
  result(8, n);
  outputCount = 10;
  if(n != 0) {
    stepCounter = 0;
    return next(1, 4);
  }
  // Without rows there are no colours to ask for, so the segment is finished in this same step.
  complete(X, sx, y, e);
}

// Takes points directly instead of integrating velocities: each point is a base plus an offset
// scaled by distance. The distance arrives in step 1 and has to be in place before step 2 scales
// the offsets with it.
auto DSP4::track0007() -> void {
  int16_t y0 = 0;
  switch(resumeStep) {
  case 0:
    positionY = longword(0);
    rasterLine[0][0] = word(4);
    clipLine[0][0] = word(6);
    edgeBase[1][0] = word(8);
    horizon = word(10);
    positionX = longword(12);
    edgeBase[0][0] = word(16);
    linePointer[0][0] = word(18);
    heightOffset = word(20);
    screenY = hi(positionY);
    previousScreenX = hi(positionX);
    distance = word(22);
    y0 = word(24);
    deltaY = scale(word(26), distance);
    screenX = word(28);
    deltaX = scale(word(30), distance);
    edgeExtra = word(32);
    previousEdge = heightOffset;
    startLine[0][0] = rasterLine[0][0];
    break;
  case 1:
    distance = word(0);
    if(distance == int16_t(0x8000)) return;
    return next(2, 10);
  case 2:
    y0 = word(0);
    deltaY = scale(word(2), distance);
    screenX = word(4);
    deltaX = scale(word(6), distance);
    edgeExtra = word(8);
    break;
  default: return;
  }

  int16_t y = w16(y0 + deltaY);
  screenX = w16(screenX + deltaX);
  int16_t e = w16(startLine[0][0] - y + scale(distance, heightOffset));
  outputIndex = 0;
  savedScreenX = savedScreenX2 = screenX;
  savedScreenY = y;
  savedEdge = e;
  result(0, screenX);
  result(2, y);
  // screenY is still the previous point's line here and is replaced only after the rows are
  // written.
  int16_t n = lineCountB(y, screenY);
  result(4, n);
  outputCount = 6;
  spanRows(n, screenX, e);
  screenY = y;
  previousScreenX = screenX;
  previousEdge = e;
  next(1, 2);
}

// Combines the direct points of track0007() with the four colour steps of track000f(). The new
// point waits in the saved members while colours are exchanged.
auto DSP4::track0010() -> void {
  int16_t y0 = 0, x0 = 0;
  switch(resumeStep) {
  case 0:
    positionY = longword(2);
    rasterLine[0][0] = word(6);
    clipLine[0][0] = word(8);
    edgeBase[1][0] = word(10);
    horizon = word(12);
    positionX = longword(14);
    edgeBase[0][0] = word(18);
    linePointer[0][0] = word(20);
    screenY = hi(positionY);
    screenX = hi(positionX);
    heightOffset = word(22);
    distance = word(24);
    y0 = word(26);
    deltaY = scale(word(28), distance);
    x0 = word(30);
    deltaX = scale(word(32), distance);
    edgeExtra = word(34);
    previousScreenX = screenX;
    previousEdge = heightOffset;
    startLine[0][0] = rasterLine[0][0];
    break;
  case 1:
    outputCount = 2;
    result(0, colour());
    stepCounter++;
    if(stepCounter < 4) return next(1, 4);
    if(lineCount == 0) {
      stepCounter = 4;
    } else if(lineCount < 0) {
      stepCounter = 0;
    } else {
      spanRows(lineCount, savedScreenX2, savedEdge);
    }
    // Only now does the saved point become the previous one, because spanRows() above had to start
    // from the old point.
    screenX = savedScreenX;
    screenY = savedScreenY;
    previousScreenX = savedScreenX2;
    previousEdge = savedEdge;
    return next(2, 2);
  case 2:
    distance = word(0);
    if(distance == int16_t(0x8000)) return;
    return next(3, 10);
  case 3:
    y0 = word(0);
    deltaY = scale(word(2), distance);
    x0 = word(4);
    deltaX = scale(word(6), distance);
    break;
  default: return;
  }

  int16_t y = w16(y0 + deltaY);
  int16_t sx = w16(x0 + deltaX);
  result(2, y);
  result(0, sx);
  int16_t e = savedEdge = w16(startLine[0][0] - y + scale(heightOffset, distance));
  int16_t n = lineCountB(y, screenY);
  result(4, n);
  outputCount = 6;
  // With rows to draw, the previous point is left untouched until the fourth colour. With none,
  // the code below commits the new point at once and skips the colours.
  if(n != 0) {
    savedScreenX2 = savedScreenX = sx;
    savedScreenY = y;
    lineCount = n;
    stepCounter = 0;
    return next(1, 4);
  }
  savedScreenX2 = savedScreenX = previousScreenX = screenX = sx;
  savedScreenY = screenY = y;
  previousEdge = e;
  lineCount = 0;
  next(2, 2);
}

// Tracks two regions, each with a left and a right edge, and writes clipped edge positions row by
// row. The first index of the edge tables is the region and the second is the edge, so k from 0 to
// 3 fills [0][0], [0][1], [1][0] and [1][1].
auto DSP4::sides() -> void {
  auto clamp = [](int16_t value, int16_t low, int16_t high) -> int16_t {
    if(value < low) value = low;
    if(value > high) value = high;
    return value;
  };
  switch(resumeStep) {
  case 0: {
    for(uint32_t k = 0; k < 4; k++) {
      edgeClipMax[k >> 1][k & 1] = word(0 + 2 * k);
      edgeClipMin[k >> 1][k & 1] = word(8 + 2 * k);
      edgeBase[k >> 1][k & 1] = word(32 + 2 * k);
      linePointer[k >> 1][k & 1] = word(40 + 2 * k);
      startLine[k >> 1][k & 1] = word(48 + 2 * k);
      clipLine[k >> 1][k & 1] = word(56 + 2 * k);
    }
    distance = word(72);
    edgeStart[0] = word(74);
    rasterLine[0][0] = word(76);
    edgeStart[1] = word(78);
    rasterLine[1][0] = word(80);
    int16_t lo = clamp(w16(edgeBase[0][0] + word(82) - edgeStart[0]), edgeClipMin[0][0], edgeClipMax[0][0]);
    int16_t hiEdge = clamp(w16(edgeBase[0][1] + word(84) - edgeStart[0]), edgeClipMin[0][1], edgeClipMax[0][1]);
    // The starting edges of region 0 share one word, left in the low byte and right in the high
    // byte.
    result(0, uint8_t(lo) | uint8_t(hiEdge) << 8);
    outputCount = 2;
    rasterLine[0][1] = rasterLine[0][0];
    rasterLine[1][1] = rasterLine[1][0];
    edgePlane[0] = edgePlane[1] = distance;
    return next(1, 2);
  }
  case 1:
    distance = word(0);
    if(distance == int16_t(0x8000)) {
      // The end marker is answered with a zero word before the command stops.
      result(0, 0);
      outputCount = 2;
      return;
    }
    return next(2, 16);
  case 2: {
    int16_t B[2] = {word(0), word(4)}, Y[2] = {word(2), word(6)};
    int16_t L[2] = {word(8), word(12)}, R[2] = {word(10), word(14)};
    outputCount = 0;
    int16_t rows = -1;
    for(uint32_t k = 0; k < 2; k++) {
      lineCount = w16(rasterLine[k][0] - Y[k]);
      if(lineCount < 1) lineCount = 0;
      else rasterLine[k][0] = rasterLine[k][1] = Y[k];
      int16_t b = B[k];
      // A target above the clip line yields no rows, yet rasterLine has already moved to it, so
      // later counts start from there. The zero count is still written, which keeps one count word
      // per region in the reply.
      if(Y[k] < clipLine[k][0]) {
        lineCount = 0;
        append(0);
      } else {
        append(lineCount);
        if(lineCount != 0) {
          uint32_t j = k;
          // These two extreme values make region 0 borrow the plane, start and target of region 1.
          // Region 1 is handled second, so its plane and start are still those of the previous
          // segment here.
          if(L[k] == -0x3fff || R[k] == 0x3fff) j = 1, b = B[1];
          int32_t pl = edgePlane[j];
          int32_t st = uint16_t(edgeStart[j]);
          int32_t d = distance;
          int32_t r = reciprocal(lineCount);
          int16_t tL = scale(L[k], pl), tR = scale(pl, R[k]);
          // The step covers the way from the old position, scaled with the old plane, to the new
          // one, scaled with the current distance. Added to the start value below, the whole move
          // ends near edgeBase + scale(L, d) - b.
          int32_t dL = int32_t(uint32_t(2 * r) * uint32_t(int32_t(w16(scale(L[k], d) + st)) - w16(b + tL)));
          int32_t dR = int32_t(uint32_t(2 * r) * uint32_t(int32_t(w16(scale(R[k], d) + st)) - w16(b + tR)));
          // Undoes the wrong sign of reciprocal(1). It matters here because the step is added
          // before a row is written, unlike in spanRows().
          if(lineCount == 1) dL = int32_t(0u - uint32_t(dL)), dR = int32_t(0u - uint32_t(dR));
          edgePlane[k] = distance;
          int32_t accL = int32_t(uint32_t(tL + edgeBase[k][0] - st) << 16);
          int32_t accR = int32_t(uint32_t(tR + edgeBase[k][1] - st) << 16);
          for(int32_t i = 0; i < lineCount; i++) {
            accL = int32_t(uint32_t(accL) + uint32_t(dL));
            accR = int32_t(uint32_t(accR) + uint32_t(dR));
            append(w16(linePointer[k][0] - 4 * i));
            appendByte(uint8_t(clamp(hi(accL), edgeClipMin[k][0], edgeClipMax[k][0])));
            appendByte(uint8_t(clamp(hi(accR), edgeClipMin[k][1], edgeClipMax[k][1])));
          }
          // The pointer passes over the rows just written, so the next segment carries on from
          // there: 3 rows from 100 use 100, 96 and 92 and leave 88.
          linePointer[k][0] = linePointer[k][1] = w16(linePointer[k][0] - 4 * lineCount);
          rows = lineCount;
        }
      }
      edgeStart[k] = b;
    }
    // If neither region had rows, stepCounter keeps its old value; if both had, the count of
    // region 1 is the one that stays.
    if(rows >= 0) stepCounter = rows;
    return next(1, 2);
  }
  }
}

}
