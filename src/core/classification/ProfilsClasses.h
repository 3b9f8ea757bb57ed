// The profiles and typical segments of the classes of a classification. Internal to the
// classification module (Classification.h is its public face).
#pragma once

#include "classification/Classification.h"
#include "classification/TableSegments.h"

namespace morvix::detail {

// Fills r.profils and r.typiques from r.classes (classes 1 .. r.nbClasses) on `threads`
// threads; false when `annulation` stopped it.
bool CalculeProfils(const TableSegments &table, ResultatClassification &r, size_t threads,
                    const Annulation *annulation);

} // namespace morvix::detail
