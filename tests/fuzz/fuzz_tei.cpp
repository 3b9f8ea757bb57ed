// TEI documents as anyone may hand them over (entities, DTDs, deep nesting, broken markup):
// read or refused without fault, nothing outside the input read, tags always well formed.
#include "FuzzImport.h"
#include "import/LectureTei.h"

using namespace morvix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0;
    OptionsImport o;
    o.teiFront = data[0] & 1;
    o.teiBack = data[0] & 2;
    o.teiNotes = data[0] & 4;
    std::string sortie;
    SortieImport s([&sortie](std::string_view octets) { sortie.append(octets); });
    const ResultatImport r = LitTeiMemoire(
        std::string_view(reinterpret_cast<const char *>(data + 1), size - 1), "fuzz.xml", o, s);
    if (r.ok && !fuzz::BalisesValides(sortie))
        __builtin_trap();
    return 0;
}
