/*
 * Cuts UTF-16 text into clusters and appends each to code-page text, dropping what has no form
 * there.
 */
#include "text/typed_text.h"

#include "text/faithful_form.h"

namespace vardelo {

TakenText takeTyped(std::u16string_view typed, size_t cursor) {
  TakenText taken;
  taken.text.reserve(typed.size());
  UnkeptCharacters unkept;
  for (size_t i = 0; i < typed.size();) {
    const size_t end = endOfCluster(typed, i);
    appendFaithful(typed.substr(i, end - i), Unheld::LeftOut, taken.text, unkept);
    i = end;
    // A cursor inside a cluster lands before that cluster's text.
    if (i <= cursor) taken.cursor = taken.text.size();
  }
  taken.refused = std::move(unkept.unheld);
  return taken;
}

}  // namespace vardelo
