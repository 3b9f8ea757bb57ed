// PDF files, damaged or hostile: poppler reads them in this process here (the programs read
// them in a bounded child); our page handling must take any text it gives.
#include "FuzzImport.h"
#include "import/LecturePdf.h"

#include <vector>

using namespace morvix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::ExigeModuleDocuments();
    std::vector<std::string> pages;
    std::string erreur;
    ExtraitPagesPdfMemoire(
        std::string_view(reinterpret_cast<const char *>(data), size),
        [&pages](std::string &&p) {
            pages.push_back(std::move(p));
            return pages.size() < 64;
        },
        erreur);
    // The same bytes taken as the text of pages (hyphens, running heads, any UTF-8).
    std::vector<std::string> textes;
    const std::string_view octets(reinterpret_cast<const char *>(data), size);
    for (size_t i = 0; i < octets.size(); i += 256)
        textes.emplace_back(octets.substr(i, 256));
    for (std::vector<std::string> *p : {&pages, &textes}) {
        std::string sortie;
        SortieImport s([&sortie](std::string_view o) { sortie.append(o); });
        if (EcritPagesPdf(*p, (size & 1) != 0, s)) {
            s.Termine();
            if (!fuzz::BalisesValides(sortie))
                __builtin_trap();
        }
    }
    return 0;
}
