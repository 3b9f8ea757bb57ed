#include "import/OuvertureSource.h"

#include <cerrno>
#include <cstring>

namespace morvix {

FluxSource OuvreSource(const std::string &chemin, const char *quoi, const OptionsImport &options,
                       const Annulation *annulation, bool &utf8, ResultatImport &r) {
    const DetectionEncodage d = DetecteEncodageFichier(chemin, options.encodage, annulation);
    if (!d.ok || d.annule) {
        r.ok = d.ok;
        r.annule = d.annule;
        r.message = d.message;
        return nullptr;
    }
    utf8 = d.utf8;
    FluxSource f(std::fopen(chemin.c_str(), "rb"));
    if (!f) {
        r.ok = false;
        r.message = std::string(quoi) + " " + chemin + " ne peut être lu : " + std::strerror(errno);
    }
    return f;
}

} // namespace morvix
