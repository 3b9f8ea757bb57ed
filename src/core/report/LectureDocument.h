// The paragraphs of a word-processor document, in order, as UTF-8 text: ".docx" and ".odt"
// read from their zip archive and XML (libzip, libxml2's stream reader); ".doc" converted by
// a child process (ConvertisseurDoc). Documents are recognised by their content whatever
// their name. Paragraphs are handed over one at a time, and what a document may give is
// bounded by its size.
#pragma once

#include "util/Annulation.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace morvix {

class ConvertisseurCp1252;

enum class FormatDocument { Aucun, Doc, Docx, Odt };

// The format named by a path's extension (compared in lower case).
FormatDocument FormatDocumentDe(std::string_view chemin);

// The format of a regular file told by its content (a zip holding an OpenDocument text or a
// Word main part, a compound file or Word 2), else by its extension; a file that is not a
// regular one is judged by its name only.
FormatDocument FormatDocumentDuFichier(const std::string &chemin);

// One run of blanks (`text:s`) gives at most this many blanks.
inline constexpr int32_t kBlancsMax = 100;

// Receives each paragraph's text (UTF-8, without its end; tabs stay tabs, manual line breaks
// are blanks, in ".doc" documents they end a paragraph); false stops the reading.
using RecoitParagraphe = std::function<bool(std::string_view)>;

struct ParagraphesDocument {
    bool ok = true;
    bool annule = false;
    std::string message; // UTF-8, names the document and the cause when !ok
    int32_t nbParagraphes = 0;
    // The paragraphs, when no receiver was given (an empty paragraph is an empty string).
    std::vector<std::string> paragraphes;
};

// Hands the paragraphs of the document at `chemin` to `recoit`.
ParagraphesDocument LitParagraphes(const std::string &chemin, const RecoitParagraphe &recoit,
                                   const Annulation *annulation = nullptr);
// The same, the paragraphs gathered into the result.
ParagraphesDocument LitParagraphes(const std::string &chemin,
                                   const Annulation *annulation = nullptr);

// The paragraphs of the two XML formats, from the XML of the document's body part
// (word/document.xml, content.xml); gathered into the result when `recoit` is empty. The
// text given, each paragraph counting 8 bytes more, is bounded by twice the XML and 1 MiB.
ParagraphesDocument ParagraphesWordXml(std::string_view xml, const std::string &nom,
                                       const RecoitParagraphe &recoit = {});
ParagraphesDocument ParagraphesOdt(std::string_view xml, const std::string &nom,
                                   const RecoitParagraphe &recoit = {});

// What '<' and '>' of a document's own text become in Windows-1252 ('‹' and '›'), so that
// the text never makes a tag.
inline constexpr char kChevronOuvrant = '\x8B';
inline constexpr char kChevronFermant = '\x9B';

// Appends the Windows-1252 text of a paragraph to `sortie`: converted by `conv` (which counts
// the replacements), its '<' and '>' written kChevronOuvrant and kChevronFermant.
void AjouteParagrapheCp1252(std::string_view paragraphe, ConvertisseurCp1252 &conv,
                            std::string &sortie);

} // namespace morvix
