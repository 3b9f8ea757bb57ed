// The opening shared by the readers of texts (starred corpora, tables): the encoding is
// detected first (or taken from the options), then the file opened for reading.
#pragma once

#include "import/Import.h"

#include <cstdio>
#include <memory>

namespace morvix {

struct FermetureSource {
    void operator()(std::FILE *f) const { std::fclose(f); }
};
using FluxSource = std::unique_ptr<std::FILE, FermetureSource>;

// The opened file and whether it is UTF-8; null with `r` telling the failure (naming the
// file, `quoi` being "le fichier", "le tableau" …) or the cancellation.
FluxSource OuvreSource(const std::string &chemin, const char *quoi, const OptionsImport &options,
                       const Annulation *annulation, bool &utf8, ResultatImport &r);

} // namespace morvix
