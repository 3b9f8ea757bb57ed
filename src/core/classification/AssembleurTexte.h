// Items of a numeric text joined back into readable text: one blank between two items,
// except after an opening sign or an elision mark ( ' ( [ { - ) and before a closing sign
// ( . , ) ] } ' - ), so that "l'homme" and "porte-monnaie" read as written; tags as
// <key=content>; ends of line as CR LF. Segmenting the result with the base's punctuation
// characters as delimiters gives the same items back. Windows-1252.
#pragma once

#include <string>
#include <string_view>

namespace morvix {

class AssembleurTexte {
  public:
    void Forme(std::string_view graphie);
    void Ponctuation(char signe);
    void Balise(std::string_view cle, std::string_view contenu);
    void FinLigne();
    std::string &Texte() { return m_texte; }

  private:
    void separe(char suivant);

    std::string m_texte;
    bool m_debutLigne = true;
    char m_precedent = ' '; // the last punctuation sign written, ' ' after anything else
};

} // namespace morvix
