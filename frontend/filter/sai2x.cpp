#include <frontend/filter/sai.hpp>

namespace Filter::SaI2x {

using SaI::mix2;
using SaI::mix4;
using SaI::vote;

auto size(uint32_t& width, uint32_t& height) -> void { SaI::size(width, height); }

auto render(const uint32_t* palette, uint32_t* output, uint32_t outputPitch,
            const uint16_t* input, uint32_t inputPitch, uint32_t width, uint32_t height) -> void {
  static SaI::WorkPicture work;
  SaI::render(work, kernel, palette, output, outputPitch, input, inputPitch, width, height);
}

auto kernel(const uint32_t* source, uint32_t sourcePitch, uint32_t* output, uint32_t outputPitch,
            uint32_t width, uint32_t height) -> void {
  const int64_t s = sourcePitch / 4;
  outputPitch /= 4;
  for(uint32_t y = 0; y < height; y++) {
    auto top = output + uint64_t(2 * y) * outputPitch;
    auto bottom = top + outputPitch;
    for(uint32_t x = 0; x < width; x++) {
      auto p = source + int64_t(y) * s + x;
      uint32_t I = p[-s - 1], E = p[-s], F = p[-s + 1], J = p[-s + 2];
      uint32_t G = p[-1], A = p[0], B = p[1], K = p[2];
      uint32_t H = p[s - 1], C = p[s], D = p[s + 1], L = p[s + 2];
      uint32_t M = p[2 * s - 1], N = p[2 * s], O = p[2 * s + 1];

      uint32_t topRight, bottomLeft, bottomRight;
      if(A == D && B != C) {
        topRight = (A == E && B == L) || (A == C && A == F && B != E && B == J) ? A : mix2(A, B);
        bottomLeft = (A == G && C == O) || (A == B && A == H && G != C && C == M) ? A : mix2(A, C);
        bottomRight = A;
      } else if(B == C && A != D) {
        topRight = (B == F && A == H) || (B == E && B == D && A != F && A == I) ? B : mix2(A, B);
        bottomLeft = (C == H && A == F) || (C == G && C == D && A != H && A == I) ? C : mix2(A, C);
        bottomRight = B;
      } else if(A == D && B == C) {
        if(A == B) {
          topRight = bottomLeft = bottomRight = A;
        } else {
          topRight = mix2(A, B);
          bottomLeft = mix2(A, C);
          int r = vote(A, B, G, E) - vote(B, A, K, F) - vote(B, A, H, N) + vote(A, B, L, O);
          bottomRight = r > 0 ? A : r < 0 ? B : mix4(A, B, C, D);
        }
      } else {
        bottomRight = mix4(A, B, C, D);
        if(A == C && A == F && B != E && B == J) topRight = A;
        else if(B == E && B == D && A != F && A == I) topRight = B;
        else topRight = mix2(A, B);
        if(A == B && A == H && G != C && C == M) bottomLeft = A;
        else if(C == G && C == D && A != H && A == I) bottomLeft = C;
        else bottomLeft = mix2(A, C);
      }
      top[2 * x] = A;
      top[2 * x + 1] = topRight;
      bottom[2 * x] = bottomLeft;
      bottom[2 * x + 1] = bottomRight;
    }
  }
}

}
