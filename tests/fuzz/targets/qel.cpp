// qel documents: read, queried and written back. A document that reads
// must read again from its own text.

#include "../bytes.hpp"
#include "../target.hpp"

#include <cstdlib>

#include <molv/markup/qel.hpp>

TARQUIL_FUZZ_TARGET("qel") {
  auto text = Fuzz::text(data, size);
  auto document = molv::qel::unserialize(text, "");
  (void)document["game/board/memory"].text();
  (void)document.find("game/board/memory");
  auto written = molv::qel::serialize(document, "");
  auto again = molv::qel::unserialize(written, "");
  if(molv::qel::serialize(again, "") != written) abort();
}
