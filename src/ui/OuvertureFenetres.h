// Windows that one subsystem's windows open on another's: declared here so that each side
// depends on a function, not on the other's classes. Each is defined beside the windows it
// opens.
#pragma once

#include "partitions/PrimSpec.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QString;
class QWidget;

namespace morvix {
class charg1;
class Partition;
class Tgen;
} // namespace morvix

namespace morvix::ui {

class TFenConcor;
class TFenPrinc;

// ui/afc: the analysis dialog on the partition (modal), then the factorial map; `apres`
// runs once, when the map is shown.
void OuvreAFC(TFenPrinc &fen, Partition &partition, std::function<void()> apres = {});
// ui/afc: the exchange folder of the latest factorial map of the partition still open, where
// its factors are; "" when none is open.
std::string DossierDerniereAfc(TFenPrinc &fen, const Partition &partition);
// ui/afc: the dendrogram window of the clustering written in `cah` (a message when the file
// cannot be read).
void OuvreDendrogramme(TFenPrinc &fen, Partition &partition, const std::string &cah);
// ui/concordance: a new concordance window in the frame, maximised, from which the
// co-occurrences of its pole open; and one showing `pole` with the form `code` picked out.
TFenConcor *NouvelleConcordance(TFenPrinc &fen);
void OuvreConcordanceAvecForme(TFenPrinc &fen, std::shared_ptr<const Tgen> pole, int32_t code);
// ui/cooccurrences: the co-occurrence window of a pole.
void OuvreCooccurrences(TFenPrinc &fen, std::shared_ptr<const Tgen> pole);
// ui/dictionary: the Pareto graph and the vocabulary-growth graph of a partition.
void OuvrePareto(TFenPrinc &fen, Partition &partition);
void OuvreAccroissementVocabulaire(TFenPrinc &fen, Partition &partition);
// ui/groups: the group distribution graph of a new partition, shown as a child window;
// null while that window does not exist.
QWidget *CreeGrapheTgen(TFenPrinc &fen, Partition &partition);
// ui/partitions: the specificity dialog of a partition and the chronological specificity
// dialog (modal), from a factorial map.
void OuvreParamSpec(TFenPrinc &fen, Partition &partition);
void OuvreParamSpecDiac(TFenPrinc &fen, Partition &partition);
// ui/partitions: the docked list of section specificities ("Spécifs - Sections"), which
// keeps the results; `entete` is its first label.
void OuvreSpecSections(TFenPrinc &fen, const charg1 &base, std::vector<ResSpec> resultats,
                       const QString &entete);

} // namespace morvix::ui
