// What every corpus reader writes into: text, tags and line ends, turned into the tagged
// Windows-1252 text (CR LF line ends) that the segmentation reads. Text may come as UTF-8
// (converted, NFC first) or already as Windows-1252 bytes. Depends on util (conversion).
#pragma once

#include "util/ConversionEntree.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace morvix {

// Longest key and value a reader writes into a tag, in source bytes (a tag of the text may
// not exceed 250 characters).
inline constexpr size_t kLongueurCleImport = 60;
inline constexpr size_t kLongueurValeurImport = 120;

// A key or value made fit for a tag: blanks, control characters, '<', '>' and '=' become
// '_', the text is cut to `longueur` bytes (never inside a UTF-8 sequence), "_" when empty.
// In UTF-8 (`utf8`), the blanks that the conversion to Windows-1252 makes blanks become '_' and
// the invisible characters it drops are dropped first, so the tag stays whole and never empty.
std::string NomBalise(std::string_view texte, size_t longueur, bool utf8 = false);

class SortieImport {
  public:
    using Ecrivain = std::function<void(std::string_view)>;

    // `ecrivain` receives the Windows-1252 bytes in order.
    explicit SortieImport(Ecrivain ecrivain);

    // How the text given next is encoded (UTF-8 until told otherwise).
    void SourceUtf8(bool utf8);
    // Appends text as it is (its own line feeds included).
    void Texte(std::string_view texte);
    // Appends words: runs of white space become one blank, leading blanks of a line are
    // dropped, and '<' and '>', which would open or close a tag, become '‹' and '›'.
    void Mots(std::string_view texte);
    // Appends "<cle=valeur>" (both passed through NomBalise), a blank between two tags.
    void Balise(std::string_view cle, std::string_view valeur);
    // Ends the current line if anything was written on it.
    void FinLigne();
    // Ends the current line even when empty (a line end is an item of the base).
    void SautLigne();
    // Flushes what the conversion kept back; call once at the end.
    void Termine();

    int64_t NbRemplaces() const { return m_conv.NbRemplaces(); }
    int64_t NbEspaces() const { return m_conv.NbEspaces(); }

  private:
    void ecrit(std::string_view octets);

    Ecrivain m_ecrivain;
    void convertit();

    ConvertisseurCp1252 m_conv;
    std::string m_attente; // UTF-8 waiting for the conversion, which works best on big pieces
    std::string m_tampon;  // Windows-1252 waiting for the writer
    bool m_utf8 = true;
    bool m_ligneVide = true; // nothing written since the last line end
    bool m_blanc = false;    // a blank is due before the next word
};

} // namespace morvix
