// Word documents through the converter path, with a stub converter (cat, under the name
// catdoc) that hands the document back as its text: the signature check, the child process
// and its limits, the cutting into paragraphs; and the reading of the compound file's main
// text, its length and its fields, matched against that text.
#include "FuzzImport.h"
#include "report/ConvertisseurDoc.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

using namespace morvix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::ExigeModuleDocuments();
    static const unsigned char kOle[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::FILE *f = std::fopen("fuzz.doc", "wb");
    if (!f)
        return 0;
    // Most inputs carry a compound file's signature, so that the converter runs.
    if (size > 0 && data[0] % 4 != 0)
        std::fwrite(kOle, 1, sizeof kOle, f);
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    const int64_t principal = CaracteresTextePrincipal("fuzz.doc");
    if (principal == 0 || principal < -1)
        __builtin_trap();
    LimitesConvertisseur limites;
    limites.secondes = 10;
    limites.memoire = int64_t{1} << 30;
    static const bool stub = [] {
        std::error_code ec;
        std::filesystem::create_symlink("/bin/cat", "catdoc", ec);
        return true;
    }();
    (void)stub;
    const TexteDoc t = ConvertitDoc("fuzz.doc", {{"./catdoc", "--"}}, limites);
    size_t octets = 0;
    for (const std::string &l : t.lignes)
        octets += l.size() + 1;
    if (t.ok && octets > size + sizeof kOle + 1)
        __builtin_trap();
    return 0;
}
