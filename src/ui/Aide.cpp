/*
 * Maps window classes to chapters of the HTML guide and opens them in the desktop's browser.
 * ChapitreDe starts at a widget and climbs through its parents, comparing each class name,
 * stripped of its namespace, against the table. OuvreAide turns the chapter found into a local
 * file address under DossierGuide and falls back to the contents page when no class matches. The
 * guide's folder comes from InitAide, or from the data folder when InitAide was not called or was
 * given an empty string; a missing language subfolder falls back to French. An application-wide
 * filter sends an unmodified F1 through the same path.
 */
#include "Aide.h"

#include "Interaction.h"
#include "Texte.h"
#include "Traduction.h"
#include "util/Programme.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QWidget>

#include <array>
#include <cstring>

namespace morvix::ui {

namespace {

// Searched in order and the first matching class wins; several classes may share one page and
// anchor, e.g. TFenParamSpec and TFenSpecGrp both lead to "listes-specificites".
constexpr std::array kChapitres{
    ChapitreAide{"TFenPrinc", "fenetre-principale.html", "fenetre-principale"},
    ChapitreAide{"TSplashScreen", "fenetre-principale.html", "fenetre-principale"},
    ChapitreAide{"TFenNavig", "fenetre-principale.html", "navigation"},
    ChapitreAide{"TFenOpt", "fenetre-principale.html", "options"},
    ChapitreAide{"TOptionsOpenDialog", "fenetre-principale.html", "segmentation"},
    ChapitreAide{"TFenChoixDelimForme", "fenetre-principale.html", "segmentation"},
    ChapitreAide{"TFenEddy", "texte.html", "texte"},
    ChapitreAide{"TFenDicNum", "dictionnaire.html", "dictionnaire"},
    ChapitreAide{"TFenZipf", "dictionnaire.html", "pareto"},
    ChapitreAide{"TFenGrapheAC", "dictionnaire.html", "accroissement"},
    ChapitreAide{"TFenConcor", "concordance.html", "concordance"},
    ChapitreAide{"TFenCooc", "cooccurrences.html", "fenetre-cooccurrences"},
    ChapitreAide{"TFenPrepSR", "segments.html", "calcul-segments"},
    ChapitreAide{"TfrmSR", "segments.html", "segments"},
    ChapitreAide{"TFenChoixPart", "partitions.html", "choix-partition"},
    ChapitreAide{"TFenStatPart", "partitions.html", "fenetre-partition"},
    ChapitreAide{"TFenParamSpecTot", "specificites.html", "table-specificites"},
    ChapitreAide{"TFenParamSpec", "specificites.html", "listes-specificites"},
    ChapitreAide{"TFenSpecGrp", "specificites.html", "listes-specificites"},
    ChapitreAide{"TFenParamSpecDiac", "specificites.html", "chronologie"},
    ChapitreAide{"TFenSelecFormes", "groupes.html", "selection-formes"},
    ChapitreAide{"TFenGrapheTgen", "groupes.html", "distribution"},
    ChapitreAide{"TFenParamAFC", "afc.html", "parametres-afc"},
    ChapitreAide{"TFenGrapheAFC", "afc.html", "carte-factorielle"},
    ChapitreAide{"TFenDendrogramme", "afc.html", "classification-parties"},
    ChapitreAide{"TFenParamClassification", "classification.html", "parametres-classification"},
    ChapitreAide{"TFenClassification", "classification.html", "fenetre-classification"},
    ChapitreAide{"TFenChoixDelim", "sections.html", "choix-delimiteurs"},
    ChapitreAide{"TFenCarteParag", "sections.html", "carte-sections"},
    ChapitreAide{"TFenParamCarte", "sections.html", "reglages-carte"},
    ChapitreAide{"TFenParamSpecSect", "sections.html", "specificites-sections"},
    ChapitreAide{"TFenCreerCorpus", "corpus.html", "creation-corpus"},
    ChapitreAide{"TFenLemmatisation", "lemmes.html", "base-lemmatisee"},
    ChapitreAide{"TFenTableLexicale", "partitions.html", "tableau-lexical"},
};

// The class name without its namespace.
const char *nomCourt(const char *classe) {
    // The last colon ends the namespace, so "morvix::ui::TFenConcor" gives "TFenConcor"; a name
    // with no colon comes back whole.
    const char *fin = std::strrchr(classe, ':');
    return fin != nullptr ? fin + 1 : classe;
}

// Opens F1's chapter for the widget that receives the key, before any window sees it.
class FiltreF1 : public QObject {
  public:
    using QObject::QObject;

  protected:
    // Returning true consumes the key, so no widget handles F1 itself. Other events, F1 with any
    // modifier and targets that are not widgets pass through untouched.
    bool eventFilter(QObject *objet, QEvent *e) override {
        if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(e)->key() != Qt::Key_F1 ||
            static_cast<QKeyEvent *>(e)->modifiers() != Qt::NoModifier || !objet->isWidgetType()) {
            return false;
        }
        OuvreAide(static_cast<QWidget *>(objet));
        return true;
    }
};

} // namespace

std::span<const ChapitreAide> ChapitresAide() { return kChapitres; }

const ChapitreAide *ChapitreDe(const QWidget *fenetre) {
    // The whole table is tried for each ancestor, innermost first, so a known dialog inside a
    // known window gets the dialog's chapter. A null widget gives null at once.
    for (const QWidget *w = fenetre; w != nullptr; w = w->parentWidget()) {
        const char *classe = nomCourt(w->metaObject()->className());
        for (const ChapitreAide &c : kChapitres) {
            if (std::strcmp(c.classe, classe) == 0) {
                return &c;
            }
        }
    }
    return nullptr;
}

namespace {
QString g_dossierAide;
} // namespace

void InitAide(const QString &dossierAide) { g_dossierAide = dossierAide; }

QString DossierGuide() {
    // An empty value means InitAide was not called or got an empty string; the "aide" folder under
    // DossierDonnees() is then used.
    const QString aide =
        g_dossierAide.isEmpty() ? DeCheminNatif(DossierDonnees() + "aide") : g_dossierAide;
    const QString langue = LangueInterface();
    // "en" and regional forms such as "en_GB" select English; every other language takes French.
    const bool anglais = langue == QStringLiteral("en") || langue.startsWith(QStringLiteral("en_"));
    const QString guide = aide + (anglais ? QStringLiteral("/en/") : QStringLiteral("/fr/"));
    // For French the same path comes back whether or not it exists; ouvre then reports the missing
    // page.
    return QFileInfo(guide).isDir() ? guide : aide + QStringLiteral("/fr/");
}

QUrl AdresseAide(const QString &page, const QString &ancre) {
    QUrl adresse = QUrl::fromLocalFile(DossierGuide() + page);
    if (!ancre.isEmpty()) {
        // With no anchor the page opens at its top.
        adresse.setFragment(ancre);
    }
    return adresse;
}

namespace {

void ouvre(QWidget *parent, const QUrl &adresse) {
    // The file is checked first, so a missing guide gives a message naming its path instead of a
    // browser error page.
    if (!QFileInfo::exists(adresse.toLocalFile())) {
        Message(parent, QMessageBox::Warning, Tr("Morvix3"),
                Tr("La page du guide est introuvable :\n%1").arg(adresse.toLocalFile()),
                QMessageBox::Ok);
        return;
    }
    if (!Interactions().ouvreAdresse(adresse)) {
        Message(parent, QMessageBox::Warning, Tr("Morvix3"),
                Tr("Aucun navigateur n'a pu être lancé pour ouvrir la page\n%1")
                    .arg(adresse.toLocalFile()),
                QMessageBox::Ok);
    }
}

} // namespace

void OuvreAide(QWidget *fenetre) {
    const ChapitreAide *c = ChapitreDe(fenetre);
    if (c == nullptr) {
        OuvreSommaireAide(fenetre);
        return;
    }
    // Message boxes are parented to the widget's top-level window.
    ouvre(fenetre != nullptr ? fenetre->window() : nullptr,
          AdresseAide(QString::fromLatin1(c->page), QString::fromLatin1(c->ancre)));
}

void OuvreSommaireAide(QWidget *parent) {
    ouvre(parent != nullptr ? parent->window() : nullptr,
          AdresseAide(QStringLiteral("index.html")));
}

void InstalleAideContextuelle() {
    // The static pointer keeps one filter for the process, so later calls do nothing. A call made
    // before the application object exists installs nothing and leaves a later call free to do it.
    // The filter is a child of qApp.
    static FiltreF1 *filtre = nullptr;
    if (filtre == nullptr && qApp != nullptr) {
        filtre = new FiltreF1(qApp);
        qApp->installEventFilter(filtre);
    }
}

} // namespace morvix::ui
