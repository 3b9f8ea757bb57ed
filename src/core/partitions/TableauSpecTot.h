// The per-part specificity table of a CalcSpecTot as tab-separated text. Depends on
// CalcSpecTot, Partition and the base (and its attached segment store).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace morvix {

class CalcSpecTot;

// Writes a header "graphie\tF" followed by "\tLABEL f\tLABEL coeff" per computed part, then
// a row per form (by code) and per segment of the store attached to the base: its graphy,
// its frequency, and per computed part its frequency there and its coefficient; every line
// ends with '\n'. `texte` turns a Windows-1252 graphy or label into the output's text; it is
// called from several threads at once. `ecrit` receives the text in order, in blocks of
// whole rows, on this thread; once it returns false nothing more is written and false is
// returned. Rows are formatted on `fils` threads (0: one per core); the text is the same
// for any number.
bool EcritTableauSpecTot(const CalcSpecTot &tot,
                         const std::function<std::string(std::string_view)> &texte,
                         const std::function<bool(std::string_view)> &ecrit, size_t fils = 0);

} // namespace morvix
