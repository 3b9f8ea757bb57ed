// TEI P5 XML: the text of <text> (its <front>, <body> and <back> as asked), one paragraph
// (<p>, <l>, <head>, <sp>…) a line; divisions as tags ("<div1=N>", or "<TYPE=N>" from @type
// and @n); speakers as "<locuteur=…>"; notes and running heads left out unless asked; the
// header's author, title and date as tags at the start. Read as a stream (libxml2) with no
// network, no DTD, and no entity taken from outside the file. Depends on SortieImport.
#pragma once

#include "import/Import.h"

namespace morvix {

ResultatImport LitTei(const std::string &chemin, const OptionsImport &options, SortieImport &sortie,
                      const Annulation *annulation = nullptr);

// The same from XML held in memory (`nom` names it in messages).
ResultatImport LitTeiMemoire(std::string_view xml, const std::string &nom,
                             const OptionsImport &options, SortieImport &sortie,
                             const Annulation *annulation = nullptr);

} // namespace morvix
