/*
 * Joins items into text: each call first lets separe decide on a blank, then appends and sets
 * m_precedent, which holds a gluing sign only after Ponctuation.
 */
#include "classification/AssembleurTexte.h"

#include <cstring>

namespace morvix {

namespace {

// The '\0' tests matter because strchr finds the string's terminator when asked for '\0'.
bool ColleApres(char c) { return c != '\0' && std::strchr("'([{-", c) != nullptr; }
bool ColleAvant(char c) { return c != '\0' && std::strchr(".,)]}'-", c) != nullptr; }

} // namespace

void AssembleurTexte::separe(char suivant) {
    // Forme and Balise pass a character that glues nothing, so only the previous sign decides:
    // after "(" a form follows with no blank.
    if (!m_debutLigne && !ColleApres(m_precedent) && !ColleAvant(suivant))
        m_texte += ' ';
    m_debutLigne = false;
}

void AssembleurTexte::Forme(std::string_view graphie) {
    separe(' ');
    m_texte += graphie;
    m_precedent = ' ';
}

void AssembleurTexte::Ponctuation(char signe) {
    separe(signe);
    m_texte += signe;
    m_precedent = signe;
}

void AssembleurTexte::Balise(std::string_view cle, std::string_view contenu) {
    separe('<');
    m_texte += '<';
    m_texte += cle;
    m_texte += '=';
    m_texte += contenu;
    m_texte += '>';
    m_precedent = ' ';
}

void AssembleurTexte::FinLigne() {
    m_texte += "\r\n";
    m_debutLigne = true;
    m_precedent = ' ';
}

} // namespace morvix
