/*
 * Decides three pixels of A's block by comparing the diagonals A-D and B-C of the inner square;
 * the top left stays A. When just one diagonal is equal, its colour fills the bottom right, and
 * outer pixels settle whether the other two corners copy or average.
 */
#include <frontend/filter/sai-kernel.hpp>

namespace Filter::SaI {

struct Rule2xSaI {
  [[gnu::always_inline]] static auto blend(const Neighbourhood& n) -> Block {
    auto [I, E, F, J, G, A, B, K, H, C, D, L, M, N, O, P] = n;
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
        // Each outer pair that is all B adds 1 and each that is all A takes 1, so the colour rarer
        // outside wins: G = E = B with the other pairs mixed gives r = 1 and A.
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
    return {A, topRight, bottomLeft, bottomRight};
  }
};

template auto kernel<Rule2xSaI>(const uint32_t*, uint32_t, uint32_t*, uint32_t, uint32_t, uint32_t) -> void;

}
