#include "import/OuvertureSource.h"

#include "util/SafeFiles.h"

#include <cerrno>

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
    // A FIFO or a device is refused unread, whatever the encoding: a FIFO without writer
    // would block, a device never ends.
    FluxSource f(fopenRegular(chemin));
    if (!f) {
        r.ok = false;
        r.message = std::string(quoi) + " " + chemin + " ne peut être lu : " + causeOf(errno);
    }
    return f;
}

} // namespace morvix
