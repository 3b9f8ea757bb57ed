// What the segmentation is given: a Windows-1252 text as it is; a UTF-8 text, the text of
// a word-processor document (one paragraph a line), or a corpus of another format read by
// its reader (starred variables, TEI, PDF, table), as its Windows-1252 copy NAME.cp1252.txt
// beside it. Depends on util (conversion) and on the document reader.
#pragma once

#include "import/Import.h"
#include "util/ConversionEntree.h"

#include <functional>
#include <string>

namespace morvix {

// Never writes `chemin` itself; the copy is written under a temporary name and renamed once
// complete. `mode` applies to texts; documents are always converted.
ResultatConversion PrepareTexte(const std::string &chemin, EncodageEntree mode,
                                const Annulation *annulation = nullptr,
                                const std::function<void(int32_t)> &gauge = {});

// The same with the reader's options; `format` forces a reader (Texte: none), detected from
// the file when absent. `options.encodage` is the mode.
ResultatConversion PrepareTexte(const std::string &chemin, std::optional<FormatImport> format,
                                const OptionsImport &options,
                                const Annulation *annulation = nullptr,
                                const std::function<void(int32_t)> &gauge = {});

} // namespace morvix
