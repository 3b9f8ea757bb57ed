// PDF: the text layer of each page (poppler's C++ library, through the documents module),
// each page opened by "<page=N>"; a word cut by a hyphen at a line end is joined; lines
// repeated at the top or bottom of most pages (running heads, page numbers) are left out
// when asked; a PDF without any text (a scan) is refused. The file is read in a child
// process bounded in memory and time, so a hostile PDF cannot take the program down.
// Depends on SortieImport and ModuleDocuments.
#pragma once

#include "import/Import.h"

#include <functional>
#include <vector>

namespace morvix {

// A page's text above this size, or a document's above kTextePdfMax, is refused.
inline constexpr size_t kPagePdfMax = size_t{64} << 20;
inline constexpr size_t kTextePdfMax = size_t{512} << 20;
// The child reading the PDF is stopped when a page takes longer than this.
inline constexpr int kSecondesPagePdf = 120;

ResultatImport LitPdf(const std::string &chemin, const OptionsImport &options, SortieImport &sortie,
                      const Annulation *annulation = nullptr);

// The text of each page in order, in this process, in the order of the page's content (the
// reading-order layout of poppler joins every hyphenated line end, proper names included):
// UTF-8, lines ended by '\n'; `page` gets each one and returns false to stop. False with
// `erreur` (French, without the file's name) when the document cannot be read.
bool ExtraitPagesPdf(const std::string &chemin, const std::function<bool(std::string &&)> &page,
                     std::string &erreur);
bool ExtraitPagesPdfMemoire(std::string_view donnees,
                            const std::function<bool(std::string &&)> &page, std::string &erreur);

// Writes the pages read (as ExtraitPagesPdf gives them) into `sortie`; false when no page
// holds any text.
bool EcritPagesPdf(std::vector<std::string> &pages, bool sansEntetes, SortieImport &sortie);

} // namespace morvix
