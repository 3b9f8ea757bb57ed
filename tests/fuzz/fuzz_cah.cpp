// The clustering program's reader and its clustering: any factor file is refused or
// clustered without fault, within the bounds its values are held to.
#include "ClassificationWard.h"
#include "afc/TListePoints.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

using namespace morvix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::FILE *f = std::fopen("facteurs.txt", "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    TListePoints points("facteurs.txt");
    if (!points.Valide())
        return 0;
    std::string texte, erreur;
    if (cah::TexteCah(points, texte, erreur) &&
        texte.size() > 4096 + 512 * static_cast<size_t>(points.NbPoints))
        __builtin_trap();
    return 0;
}
