// What a report page records so that it can be made again: when and by which version it was
// computed, on which base (its name and the SHA-256 of its .num), and the morvix-cli command
// line that computes the same table (or the parameters in words). Written into the page,
// after its header table, and beside its entry in the index. Texts are Windows-1252.
#pragma once

#include <string>
#include <vector>

namespace morvix {

struct ProvenanceRapport {
    std::string date;     // DateRapport() at registration
    std::string version;  // the program's
    std::string base;     // the base's name
    std::string sha256;   // of the base's .num ("" when it could not be read)
    std::string commande; // "morvix-cli ..." or the parameters in words
};

// The command line of arguments (Windows-1252): "morvix-cli" then each argument, quoted
// for a POSIX shell when it holds anything but letters, digits and "._-,/=+:".
std::string LigneCommande(const std::vector<std::string> &arguments);

// The HTML block of the record (one small table).
std::string BlocProvenance(const ProvenanceRapport &p);
// The record as one line of the index.
std::string ResumeProvenance(const ProvenanceRapport &p);

// Rewrites the HTML page at `chemin` with `bloc` inserted just after its header table (the
// first "</TABLE>" of its first 64 KiB), else after its "<body>" tag, else at its start.
// The page is replaced only once rewritten whole; false when it cannot be.
bool InsereDansPage(const std::string &chemin, const std::string &bloc);

} // namespace morvix
