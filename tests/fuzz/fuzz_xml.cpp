// The XML of a word-processor document's body: accepted or refused without fault; what is
// accepted is handed over paragraph by paragraph within the document's bound.
#include "report/LectureDocument.h"

#include <cstdint>
#include <string>
#include <string_view>

using namespace morvix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0;
    const std::string_view xml(reinterpret_cast<const char *>(data + 1), size - 1);
    int64_t recus = 0, octets = 0;
    const RecoitParagraphe recoit = [&](std::string_view p) {
        ++recus;
        octets += static_cast<int64_t>(p.size()) + 8;
        return true;
    };
    const ParagraphesDocument d = data[0] % 2 == 0 ? ParagraphesWordXml(xml, "fuzz.docx", recoit)
                                                   : ParagraphesOdt(xml, "fuzz.odt", recoit);
    if (d.ok && (d.nbParagraphes != recus || !d.paragraphes.empty() ||
                 octets > 2 * static_cast<int64_t>(xml.size()) + (1 << 20)))
        __builtin_trap();
    return 0;
}
