/*
 * Checks a text's markup in one pass and reports on it. It refuses the trace log itself, opens the
 * text only as a regular file and notes CR-only line ends. A verifying ChunkScanner then collects
 * the tag faults of the whole file, which are written into the trace between its heading and
 * closing line, and their count is returned.
 */
#include "segmentation/VerifCles.h"

#include "segmentation/ChunkScanner.h"
#include "segmentation/LineEnds.h"
#include "util/SafeFiles.h"

#include <string>
#include <unistd.h>

namespace morvix {

int32_t VerifCles(const std::string &path, Trace &trace, const std::string &nomTexte) {
    const std::string &nom = nomTexte.empty() ? path : nomTexte;
    // Starting the trace must not be what empties the text.
    if (const auto text = fileId(path); text && fileId(trace.path(), false) == text)
        return kVerifTexteEstJournal;
    trace.start("\n*****COMPTE-RENDU DE LA SEGMENTATION*****\n\n");
    // Only a file: a folder reads as nothing, a pipe could be read only once.
    int64_t size = 0;
    const int fd = openRegularForReading(path, &size);
    if (fd < 0) {
        trace.append("\nfichier %s pas ouvert !", nom.c_str());
        return kVerifTexteNonOuvert;
    }
    trace.append("Fichier -- %s -- ouvert pour vérification", nom.c_str());
    segm::ScanSettings settings;
    settings.verify = true;
    // The line-end choice is made once, before the scan, and reaches the scanner through its
    // settings.
    settings.crLines = crLineEnds(fd, size);
    if (settings.crLines)
        trace.append("\nFins de ligne CR seules : chaque CR est lu comme une fin de ligne");
    segm::ChunkScanner scanner(settings);
    scanner.verify(fd, 0, -1);
    ::close(fd);
    trace.hold();
    // The scan covers the file from its start, so the fault lines need no shift.
    scanner.faults().write(trace, 0);
    trace.append("\n*****Fin de la vérification******");
    trace.release();
    return scanner.faults().errors();
}

int32_t VerifCles(const std::string &path) {
    Trace trace;
    return VerifCles(path, trace);
}

} // namespace morvix
