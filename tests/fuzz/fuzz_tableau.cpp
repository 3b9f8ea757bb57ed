// CSV and TSV tables with any quoting, separators and encodings: read or refused with the
// file named, every row's tags well formed.
#include "FuzzImport.h"

using namespace morvix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0;
    OptionsImport o;
    static const char kSeparateurs[] = {0, ',', ';', '\t'};
    o.separateur = kSeparateurs[data[0] & 3];
    if (data[0] & 4)
        o.colonneTexte = "b";
    fuzz::LitFichier("fuzz.csv",
                     std::string_view(reinterpret_cast<const char *>(data + 1), size - 1),
                     FormatImport::Tableau, o, true);
    return 0;
}
