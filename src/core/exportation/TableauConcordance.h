// A concordance as a table for spreadsheets and R: one row per context with its position,
// its part (when grouped), the left context, the pole and the right context. Depends on the
// concordance's document.
#pragma once

#include "concordance/Concordance.h"
#include "exportation/ChampsTableau.h"

#include <string>

namespace morvix {

// The header ("position", "partie" when grouped, "gauche", "pole", "droite") and the rows,
// UTF-8, CR LF; contexts without their padding blanks.
std::string TexteTableauConcordance(const DocumentConcordance &doc, bool groupe,
                                    FormatTableau format);

} // namespace morvix
