// Word-processor containers (.docx, .odt) as a user may hand them over: recognised by their
// content or not, read or refused without fault, their paragraphs handed over one by one.
#include "report/LectureDocument.h"

#include <cstdint>
#include <cstdio>
#include <string>

using namespace morvix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0;
    // The name's extension is the fallback when the content says nothing.
    const char *nom = data[0] % 3 == 0 ? "fuzz.docx" : data[0] % 3 == 1 ? "fuzz.odt" : "fuzz.bin";
    std::FILE *f = std::fopen(nom, "wb");
    if (!f)
        return 0;
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
    const FormatDocument format = FormatDocumentDuFichier(nom);
    if (format == FormatDocument::Aucun || format == FormatDocument::Doc)
        return 0;
    int64_t recus = 0;
    const ParagraphesDocument d = LitParagraphes(
        nom,
        [&](std::string_view) {
            ++recus;
            return true;
        },
        nullptr);
    if (d.ok && d.nbParagraphes != recus)
        __builtin_trap();
    return 0;
}
