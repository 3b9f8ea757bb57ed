/*
 * Stands in for the user in window tests. Constructing a Utilisateur swaps every hook of
 * ui::Interactions() it sets for a lambda that records the call in its public fields (messages,
 * file-dialogue titles, opened documents, counters) and returns the answer preset in another
 * field. The destructor restores the default hooks. cp converts UTF-8 test text to CP1252. A
 * static registry collects the factories of the test classes that main runs.
 */
#include "UiTestSupport.h"

#include "util/Encoding.h"

#include <QUrl>

namespace morvix::test {

Utilisateur::Utilisateur() {
    ui::Interaction &i = ui::Interactions();
    i.message = [this](QWidget *, QMessageBox::Icon, const QString &titre, const QString &texte,
                       QMessageBox::StandardButtons) {
        messages.push_back({titre, texte});
        return reponse;
    };
    i.choisitDelimiteurs = [this](QWidget *, std::string &) {
        ++delimiteursDemandes;
        return confirmeDelimiteurs;
    };
    i.choisitDossier = [this](QWidget *, const QString &) { return dossier; };
    // Unlike the other hooks, this one always returns an empty string and records nothing.
    i.choisitFichier = [](QWidget *, bool) { return QString(); };
    i.bip = [this] { ++bips; };
    i.ouvreDocument = [this](const QString &chemin) {
        documents.push_back(chemin);
        return documentOuvert;
    };
    i.ouvreAdresse = [this](const QUrl &adresse) {
        documents.push_back(adresse.toString());
        return documentOuvert;
    };
    i.choisitCouleur = [this](QWidget *, const QColor &) {
        ++couleursDemandees;
        return couleur;
    };
    i.choisitFichierEnregistrement = [this](QWidget *, const QString &titre, const QString &,
                                            const QString &) {
        dialoguesFichier.push_back(titre);
        return fichierEnregistrement;
    };
    i.choisitFichierOuverture = [this](QWidget *, const QString &titre, const QString &) {
        dialoguesFichier.push_back(titre);
        return fichierOuverture;
    };
    i.choisitFichiersOuverture = [this](QWidget *, const QString &titre, const QString &) {
        dialoguesFichier.push_back(titre);
        return fichiersOuverture;
    };
    i.executeDialogue = [this](QDialog &d) {
        ++dialoguesModaux;
        // With no dialogue callback set, every modal dialogue counts as rejected.
        return dialogue ? dialogue(d) : static_cast<int>(QDialog::Rejected);
    };
}

// The hooks capture this, so they must be reset before the object goes away.
Utilisateur::~Utilisateur() { ui::InteractionsParDefaut(); }

std::string cp(const char *utf8) { return utf8ToCp1252(utf8); }

namespace {
// A function-local static is built on first use, so registrations made from other files' static
// initialisers never find it unconstructed.
std::vector<FabriqueTest> &registre() {
    static std::vector<FabriqueTest> tests;
    return tests;
}
} // namespace

int EnregistreTest(FabriqueTest fabrique) {
    registre().push_back(fabrique);
    return static_cast<int>(registre().size());
}

const std::vector<FabriqueTest> &TestsEnregistres() { return registre(); }

} // namespace morvix::test
