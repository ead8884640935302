/*
 * Takes the left corners from A and C and the right corners from the diagonals of the inner
 * square. One equal diagonal fills both right corners with its colour; two are settled by the
 * outer pixels; none leaves averages, weighted three to one where neighbours continue a line.
 */
#include <frontend/filter/sai-kernel.hpp>

namespace Filter::SaI {

struct RuleSuper2xSaI {
  [[gnu::always_inline]] static auto blend(const Neighbourhood& n) -> Block {
    auto [I, E, F, J, G, A, B, K, H, C, D, L, M, N, O, P] = n;
    uint32_t topRight, bottomRight;
    if(C == B && A != D) {
      topRight = bottomRight = C;
    } else if(A == D && C != B) {
      topRight = bottomRight = A;
    } else if(A == D && C == B) {
      int r = vote(B, A, H, N) + vote(B, A, G, E) + vote(B, A, O, L) + vote(B, A, F, K);
      // More outer pairs all A give r > 0 and pick B, the rarer colour; a tie averages.
      topRight = bottomRight = r > 0 ? B : r < 0 ? A : mix2(A, B);
    } else {
      if(B == D && D == N && C != O && D != M) bottomRight = mix4(D, D, D, C);
      else if(A == C && C == O && N != D && C != P) bottomRight = mix4(C, C, C, D);
      else bottomRight = mix2(C, D);
      if(B == D && B == E && A != F && B != I) topRight = mix4(B, B, B, A);
      else if(A == C && A == F && E != B && A != J) topRight = mix4(A, A, A, B);
      else topRight = mix2(A, B);
    }
    // Both left corners blend to the same mean of A and C; only their conditions differ.
    bool blendBottomLeft = (A == D && C != B && G == A && A != O) || (A == H && B == A && G != C && A != M);
    bool blendTopLeft = (C == B && A != D && H == C && C != F) || (G == C && D == C && H != A && C != I);
    return {blendTopLeft ? mix2(C, A) : A, topRight, blendBottomLeft ? mix2(C, A) : C, bottomRight};
  }
};

template auto kernel<RuleSuper2xSaI>(const uint32_t*, uint32_t, uint32_t*, uint32_t, uint32_t, uint32_t) -> void;

}
