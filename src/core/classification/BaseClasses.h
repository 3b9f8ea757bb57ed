// The base of the classes: the text of a classified base rewritten with a tag <classe=N>
// before each segment (<classe=0> before the unclassified ones) and segmented into a base of
// its own, which a partition by the key "classe" cuts into the classes. Both are written
// beside the base: NAME.classes.txt and NAME.classes.par/.dic/.num. Depends on base
// (charg1) and segmentation (SegmPrinc).
#pragma once

#include "classification/Classification.h"
#include "util/Annulation.h"

#include <cstdint>
#include <functional>
#include <string>

namespace morvix {

class charg1;

// The key of the class tags; a key of that name already in the base is written as
// kCleClasseOrigine in the rewritten text.
inline constexpr const char *kCleClasse = "classe";
inline constexpr const char *kCleClasseOrigine = "classe_base";

struct ResultatBaseClasses {
    bool ok = false;
    bool annule = false;
    std::string message;   // UTF-8, when not ok
    std::string texte;     // the rewritten text's path
    std::string cheminPar; // the new base's .par path
};

// The rewritten text (Windows-1252, CR LF line ends, joined by AssembleurTexte): every item
// of the base in order, each segment's class tag before its first item other than an end of
// line.
std::string TexteAvecClasses(const charg1 &base, const ResultatClassification &r);

// The delimiter characters of the base: those of its punctuation articles (">" excepted,
// which is punctuation whatever the delimiters).
std::string DelimiteursDeBase(const charg1 &base);

// Writes the rewritten text and segments it (`gauge`: the segmentation's 200 calls). A
// failed or cancelled run leaves an older base of that name as it was.
ResultatBaseClasses EcritBaseClasses(const charg1 &base, const ResultatClassification &r,
                                     const Annulation *annulation = nullptr,
                                     const std::function<void(int32_t)> &gauge = {});

} // namespace morvix
