#include "import/OuvertureSource.h"

#include "util/SafeFiles.h"

#include <cerrno>
#include <unistd.h>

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
    const int fd = openRegularForReading(chemin);
    FluxSource f(fd < 0 ? nullptr : ::fdopen(fd, "rb"));
    if (!f) {
        const int cause = errno;
        if (fd >= 0)
            ::close(fd);
        r.ok = false;
        r.message = std::string(quoi) + " " + chemin + " ne peut être lu : " + causeOf(cause);
    }
    return f;
}

} // namespace morvix
