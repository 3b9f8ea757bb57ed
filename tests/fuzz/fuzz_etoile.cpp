// Starred-variable corpora: any line read or refused with the file named; the tags of a
// starred or thematic line are always well formed (text lines are copied as they are).
#include "FuzzImport.h"
#include "import/LectureEtoile.h"

using namespace morvix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view octets(reinterpret_cast<const char *>(data), size);
    fuzz::LitFichier("fuzz.txt", octets, FormatImport::Etoile, {}, false);
    // One line on its own: what it becomes holds only well-formed tags and its rest.
    const std::string_view ligne = octets.substr(0, octets.find('\n'));
    if (ligne.find('<') == std::string_view::npos && ligne.find('>') == std::string_view::npos) {
        std::string sortie;
        SortieImport s([&sortie](std::string_view o) { sortie.append(o); });
        s.SourceUtf8(false);
        BalisesLigneEtoilee(ligne, s);
        s.Termine();
        if (!fuzz::BalisesValides(sortie))
            __builtin_trap();
    }
    return 0;
}
