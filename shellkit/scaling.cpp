/*
 * Turns the size of an output area and of a picture into the size to draw. The scaling functions
 * differ in what stays whole: both factors, the height factor alone, or neither for the largest
 * fit at a ratio. pixelPerfectSize and centerSize pick one of the whole-number routines by the
 * aspect flag and feed it correctedRatio, while aspectCorrectedSize uses pictureRatio. No state is
 * kept between calls.
 */
#include <shellkit/scaling.hpp>

#include <cmath>

namespace shellkit {

namespace {

struct Ratio {
  double n, d;
};

// The wanted ratio of the whole picture with aspect correction on, as N / D.
auto correctedRatio(bool overscan, bool pixelAspect) -> Ratio {
  if(pixelAspect) return {overscan ? 8.0 / 7.0 * 16.0 / 15.0 : 64.0 / 49.0, 1.0};
  return {4.0, overscan ? 45.0 / 14.0 : 3.0};
}

// The corrected values must agree with correctedRatio: 4 / (45 / 14) is 56 / 45. The uncorrected
// ones are 256 / 240 and 256 / 224.
auto pictureRatio(bool aspectCorrection, bool overscan, bool pixelAspect) -> double {
  if(!aspectCorrection) return overscan ? 16.0 / 15.0 : 8.0 / 7.0;
  if(pixelAspect) return correctedRatio(overscan, true).n;
  return overscan ? 56.0 / 45.0 : 4.0 / 3.0;
}

// The flag, not the real height, decides the result: 256 by 240 without overscan is sized as 224.
// Other sizes count as double height.
auto nominalHeight(uint32_t width, uint32_t height, bool overscan) -> uint32_t {
  if(width == 256 && (height == 224 || height == 240)) return overscan ? 240 : 224;
  return overscan ? 480 : 448;
}

}

auto integerScaledSize(uint32_t areaWidth, uint32_t areaHeight, uint32_t width, uint32_t height) -> Size {
  // A picture without area would divide by zero below.
  if(width == 0 || height == 0) return {width, height};
  // The tighter side sets the factor. For 256 by 224 in 1920 by 1080, 1080 * 256 is below 1920 *
  // 224, so height limits: 1080 / 224 gives 4, hence 1024 by 896.
  uint32_t available = areaWidth, unit = width;
  if(areaHeight * width < areaWidth * height) available = areaHeight, unit = height;
  if(available < unit) return {width, height};
  uint32_t k = available / unit;
  return {width * k, height * k};
}

auto integerScaledSizeWithAspect(uint32_t areaWidth, uint32_t areaHeight, uint32_t width, uint32_t height, double n, double d) -> Size {
  if(width == 0 || height == 0) return {width, height};
  if(d * width == n * height) return integerScaledSize(areaWidth, areaHeight, width, height);
  uint32_t xf = areaWidth / width, yf = areaHeight / height;
  double m = double(width * xf) * d, o = double(height * yf) * n;
  uint32_t fx = xf, fy = yf;
  // The side that is too long for the ratio gets a smaller factor. At 4 / 3, 256 by 224 in 1920 by
  // 1080 starts with factors 7 and 4; the ideal width factor is 4.67, and 5 misses the ratio by
  // 0.07 against 0.14 for 4, so the result is 1280 by 896.
  if(m != o) {
    double g = d * width / n / height;
    double r, t, eLo, eHi;
    bool tooTall = o > m;
    if(tooTall) {
      r = xf;
      t = m / n / height;
    } else {
      r = yf;
      t = o / d / width;
    }
    double lo = std::floor(t), hi = std::ceil(t);
    if(tooTall) {
      eLo = std::fabs(1 - g * xf / lo);
      eHi = std::fabs(1 - g * xf / hi);
    } else {
      eLo = std::fabs(1 - g * lo / yf);
      eHi = std::fabs(1 - g * hi / yf);
    }
    double choice;
    // On a near tie in error, the factor closer to the other side's wins, which keeps pixels
    // closer to square.
    if(std::fabs(eLo - eHi) < 0.001) choice = std::fabs(r - hi) > std::fabs(r - lo) ? lo : hi;
    else choice = eHi > eLo ? lo : hi;
    (tooTall ? fy : fx) = uint32_t(choice);
  }
  // An area smaller than the picture gives factor 0; at least one whole picture is returned
  // instead.
  if(fx == 0) fx = 1;
  if(fy == 0) fy = 1;
  return {width * fx, height * fy};
}

auto fixedHeightScaledSize(uint32_t areaWidth, uint32_t areaHeight, uint32_t height, double n, double d) -> Size {
  if(height == 0) return {0, 0};
  // The unrounded width at height factor 1: 224 lines at 4 / 3 give 298.67, so factor 4 yields
  // 1195 by 896. Rounding once, after multiplying, keeps the error from growing with the factor.
  double target = n * height / d;
  uint32_t k;
  if(areaHeight * target < double(height) * areaWidth) k = uint32_t(double(areaHeight) / height);
  else k = uint32_t(areaWidth / target);
  if(k == 0) k = 1;
  auto w = uint32_t(std::round(k * target));
  if(w > areaWidth) w--;
  return {w, height * k};
}

auto aspectCorrectedSize(uint32_t areaWidth, uint32_t areaHeight, bool aspectCorrection, bool overscan, bool pixelAspect) -> Size {
  if(areaWidth == 0 || areaHeight == 0) return {areaWidth, areaHeight};
  double ratio = pictureRatio(aspectCorrection, overscan, pixelAspect);
  // An area wider than the ratio is filled in height, otherwise in width: 1920 by 1080 at 4 / 3
  // gives 1440 by 1080.
  if(double(areaWidth) / areaHeight > ratio) {
    auto w = uint32_t(std::round(areaHeight * ratio));
    if(w > areaWidth) w--;
    return {w, areaHeight};
  }
  auto h = uint32_t(std::round(areaWidth / ratio));
  if(h > areaHeight) h--;
  return {areaWidth, h};
}

auto pixelPerfectSize(uint32_t areaWidth, uint32_t areaHeight, uint32_t width, uint32_t height, bool aspectCorrection, bool overscan, bool pixelAspect) -> Size {
  if(!aspectCorrection) return integerScaledSize(areaWidth, areaHeight, width, nominalHeight(width, height, overscan));
  auto ratio = correctedRatio(overscan, pixelAspect);
  return integerScaledSizeWithAspect(areaWidth, areaHeight, width, height, ratio.n, ratio.d);
}

auto centerSize(uint32_t areaWidth, uint32_t areaHeight, uint32_t width, uint32_t height, bool aspectCorrection, bool overscan, bool pixelAspect) -> Size {
  if(!aspectCorrection) return pixelPerfectSize(areaWidth, areaHeight, width, height, false, overscan, pixelAspect);
  if(width == 0 || height == 0) return {width, height};
  auto ratio = correctedRatio(overscan, pixelAspect);
  return fixedHeightScaledSize(areaWidth, areaHeight, height, ratio.n, ratio.d);
}

auto aspectCorrectedWidth(bool aspectCorrection, uint32_t width) -> uint32_t {
  if(!aspectCorrection) return width;
  // The integer division counts whole steps of 256, so 256 gives 299 (as in baseWidth) and 512
  // gives 597.
  return uint32_t(std::round(double(width / 256) * 224 * 4.0 / 3.0));
}

auto overscanCorrectedHeight(bool overscan, uint32_t height) -> uint32_t {
  if(!overscan) return height;
  return uint32_t(std::round(height * (15.0 / 14.0)));
}

auto baseWidth(bool aspectCorrection) -> uint32_t { return aspectCorrection ? 299 : 256; }

}
