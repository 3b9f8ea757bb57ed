/*
 * Counts a group's occurrence positions in each part of a partition, then turns the counts into
 * plain or per-10 000 frequencies or into specificities against the whole text. It also picks the
 * tick step of the axis, the colour of a new series and the layout of the part labels for the
 * distribution graph. Both series take their counts from parPartie, which asks the partition
 * itself.
 */
#include "groups/VentilationTgen.h"

#include "base/charg1.h"
#include "partitions/Partition.h"
#include "partitions/Specificite.h"

#include <algorithm>
#include <cmath>

namespace morvix {

namespace {

// One count per part, filled by the partition from the positions in `occ`.
std::vector<int32_t> parPartie(const Partition &partition, std::span<const int32_t> occ) {
    std::vector<int32_t> k(static_cast<size_t>(partition.NbParties));
    partition.FrqPositionsParties(occ.data(), static_cast<int32_t>(occ.size()), k.data());
    return k;
}

// An empty part is taken as size 1, so the division and CoeffSpec never get a zero size.
int64_t taille(const Partition &partition, size_t j) {
    const int32_t t = partition.Taille[j];
    return t == 0 ? 1 : t;
}

} // namespace

std::vector<int64_t> FrequencesVentilation(const Partition &partition, std::span<const int32_t> occ,
                                           bool relatives) {
    const std::vector<int32_t> k = parPartie(partition, occ);
    std::vector<int64_t> v(k.size());
    for (size_t j = 0; j < k.size(); ++j)
        v[j] = relatives ? int64_t{k[j]} * 10000 / taille(partition, j) : k[j];
    return v;
}

std::vector<int32_t> SpecificitesVentilation(const Partition &partition,
                                             std::span<const int32_t> occ) {
    const std::vector<int32_t> k = parPartie(partition, occ);
    // T is the whole text's occurrence count, and F the group's frequency, taken as the number of
    // positions given.
    const double T = partition.Base().Nbocc();
    const double F = static_cast<double>(occ.size());
    std::vector<int32_t> v(k.size());
    for (size_t j = 0; j < k.size(); ++j)
        v[j] = CoeffSpec(T, static_cast<double>(taille(partition, j)), F, k[j], kSeuilVentilation);
    return v;
}

double PasAxe(double etendue) {
    // A range of 10 or less, or NaN, gives a step of 1.
    if (!(etendue > 10))
        return 1;
    const double brut = etendue / 10;
    // Example: a range of 73 gives brut 7.3 and puissance 1. Neither 1, 2 nor 5 reaches 7.3, so
    // the step is 10. A range of 35 gives 3.5, so the step is 5.
    const double puissance = std::pow(10.0, std::floor(std::log10(brut)));
    for (double m : {1.0, 2.0, 5.0})
        if (m * puissance >= brut)
            return m * puissance;
    return 10 * puissance;
}

int64_t CouleurSerieGroupe(uint32_t couleurGroupe, std::span<const uint32_t> couleursPrises) {
    if (couleurGroupe == 0 || std::find(couleursPrises.begin(), couleursPrises.end(),
                                        couleurGroupe) != couleursPrises.end())
        return -1;
    return couleurGroupe;
}

EtiquettesParties DisposeEtiquettesParties(double largeurPartie, int32_t largeurTexte,
                                           int32_t hauteurTexte) {
    if (largeurTexte + kEcartEtiquettes <= largeurPartie)
        return {0, 1};
    // Slanted labels stand apart by the part width times sin 45°.
    if ((hauteurTexte + kEcartEtiquettes) * std::sqrt(2.0) <= largeurPartie)
        return {45, 1};
    // Each label needs its height plus the gap: a part 10 px wide with text 16 px high gives
    // ceil(20 / 10) = 2, one label every two parts. A width of 0 or less gives a step capped at
    // 1e9, so at most the first label is shown.
    const double pas =
        largeurPartie > 0 ? std::ceil((hauteurTexte + kEcartEtiquettes) / largeurPartie) : 1e9;
    return {90, static_cast<int32_t>(std::min(pas, 1e9))};
}

} // namespace morvix
