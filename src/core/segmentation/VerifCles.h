// Verification of the «<key=value>» markup of a text before segmentation: writes its report
// into the trace log (started afresh) and counts the malformed tags; on its own, or in the
// segmentation's own pass over the text.
#pragma once

#include "segmentation/SegmPrinc.h"
#include "util/Trace.h"

#include <cstdint>
#include <string>

namespace morvix {

// VerifCles returns this when the text cannot be opened or is not a file (the trace says so).
inline constexpr int32_t kVerifTexteNonOuvert = -1;
// ... and this, without touching the trace, when the text is the trace log itself.
inline constexpr int32_t kVerifTexteEstJournal = -2;

// Number of errors in the markup of the text at `path` (0 when sound), or one of the
// negative codes above. The trace names the text `nomTexte`, or `path` when it is empty.
int32_t VerifCles(const std::string &path, Trace &trace, const std::string &nomTexte = {});
int32_t VerifCles(const std::string &path);

// A segmentation whose tags were verified in the same pass.
struct SegmVerifiee {
    // What VerifCles returns; the segmentation ran only when it is 0.
    int32_t erreursCles = 0;
    SegmResult segm;
};

// VerifCles into options.tracePath, then, when the tags are sound, SegmPrinc: the same trace,
// files and results, the text read once (SegmPrinc.cpp).
SegmVerifiee VerifEtSegmPrinc(const std::string &path, const std::string &delimiters,
                              const SegmOptions &options = {});

} // namespace morvix
