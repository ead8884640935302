/*
 * Redraws all four pixels of the block, A's own corner included, from the inner square A, B, C, D.
 * A single equal diagonal is drawn solid across its two corners and the other two are averaged;
 * with no equal diagonal, each corner leans to its nearest pixel.
 */
#include <frontend/filter/sai-kernel.hpp>

namespace Filter::SaI {

struct RuleSuperEagle {
  [[gnu::always_inline]] static auto blend(const Neighbourhood& n) -> Block {
    auto [I, E, F, J, G, A, B, K, H, C, D, L, M, N, O, P] = n;
    uint32_t topLeft, topRight, bottomLeft, bottomRight;
    if(C == B && A != D) {
      topRight = bottomLeft = C;
      // The nested mean weighs C three to one: channel values C = 100 and A = 0 give 75.
      topLeft = H == C || B == F ? mix2(C, mix2(C, A)) : mix2(A, B);
      bottomRight = B == K || C == N ? mix2(C, mix2(C, D)) : mix2(C, D);
    } else if(A == D && C != B) {
      bottomRight = topLeft = A;
      topRight = E == A || D == L ? mix2(A, mix2(A, B)) : mix2(A, B);
      bottomLeft = D == O || G == A ? mix2(A, mix2(A, C)) : mix2(C, D);
    } else if(A == D && C == B) {
      // An outer pair all A adds 1, all B takes 1; a positive sum makes the rarer B solid.
      int r = vote(B, A, H, N) + vote(B, A, G, E) + vote(B, A, O, L) + vote(B, A, F, K);
      if(r > 0) {
        topRight = bottomLeft = C;
        topLeft = bottomRight = mix2(A, B);
      } else if(r < 0) {
        bottomRight = topLeft = A;
        topRight = bottomLeft = mix2(A, B);
      } else {
        bottomRight = topLeft = A;
        topRight = bottomLeft = C;
      }
    } else {
      bottomRight = mix4(D, D, D, mix2(C, B));
      topLeft = mix4(A, A, A, mix2(C, B));
      bottomLeft = mix4(C, C, C, mix2(A, D));
      topRight = mix4(B, B, B, mix2(A, D));
    }
    return {topLeft, topRight, bottomLeft, bottomRight};
  }
};

template auto kernel<RuleSuperEagle>(const uint32_t*, uint32_t, uint32_t*, uint32_t, uint32_t, uint32_t) -> void;

}
