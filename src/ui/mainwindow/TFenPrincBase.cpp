// Opening bases: the command line, the segmentation flow and OuvreBase.
#include "mainwindow/TFenPrinc.h"

#include "Interaction.h"
#include "Texte.h"
#include "Traduction.h"
#include "base/charg1.h"
#include "dictionary/TFenDicNum.h"
#include "mainwindow/ConteneurGroupes.h"
#include "mainwindow/TFenNavig.h"
#include "report/ConversionTexte.h"
#include "report/TFenEddy.h"
#include "segmentation/SegmPrinc.h"
#include "segmentation/VerifCles.h"

#include <QDir>

#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <algorithm>
#include <optional>

namespace morvix::ui {

namespace {

// Restores the normal cursor however the function ends.
struct CurseurAttente {
    // The wait cursor lasts for the enclosing block. Copying is deleted so that each object
    // restores exactly the one override it set, because Qt stacks override cursors.
    CurseurAttente() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CurseurAttente() { QGuiApplication::restoreOverrideCursor(); }
    CurseurAttente(const CurseurAttente &) = delete;
    CurseurAttente &operator=(const CurseurAttente &) = delete;
};

// Gives the phrase that follows "Erreur " in the load error message. The memory case starts with a
// colon, giving "Erreur : Allocation…". Any other code gives an empty phrase, which leaves only
// "Erreur " and the loader's own detail.
QString raisonErreur(int code) {
    switch (code) {
    case kChargeParam:
        return Tr("de lecture du fichier de paramètres");
    case kChargeDico:
        return Tr("de lecture du dictionnaire numérisé");
    case kChargeTexte:
        return Tr("de lecture du texte numérisé");
    case kChargeMemoire:
        return Tr(": Allocation mémoire impossible");
    default:
        return {};
    }
}

} // namespace

void TFenPrinc::LigneCommande(const QString &ligne) {
    // An empty command line opens nothing and leaves the current folder as it is.
    if (ligne.isEmpty()) {
        return;
    }
    // A desktop hands a path with blanks as one argument: the whole line is taken when it
    // names a file, the text up to its first blank otherwise.
    const qsizetype blanc = ligne.indexOf(QLatin1Char(' '));
    // For example, "/d/mon texte.txt" is kept whole when that file exists, while "x.par --maxart
    // 5" is cut to "x.par".
    const QFileInfo info(blanc < 0 || QFileInfo::exists(ligne) ? ligne : ligne.left(blanc));
    const QString chemin = info.absoluteFilePath();
    // The current folder changes even when the file turns out not to exist.
    QDir::setCurrent(info.absolutePath());
    if (!info.exists()) {
        return;
    }
    // The extension test is case-sensitive, so "BASE.PAR" is sent to segmentation rather than
    // opened.
    if (chemin.endsWith(QStringLiteral(".par"), Qt::CaseSensitive)) {
        OuvreBase(chemin);
    } else {
        Segmente(chemin);
    }
}

// An empty path asks the user for a text. The result is true only when the base built from the
// text then opens.
bool TFenPrinc::Segmente(const QString &choisi) {
    QString chemin = choisi;
    if (chemin.isEmpty()) {
        chemin = Interactions().choisitFichier(this, true);
        if (chemin.isEmpty()) {
            return false;
        }
    }
    // The base files and the trace go into the text's folder, where the base is opened.
    chemin = QFileInfo(chemin).absoluteFilePath();
    QDir::setCurrent(QFileInfo(chemin).absolutePath());
    // A UTF-8 text or a word-processor document is segmented through its Windows-1252 copy.
    if (!PrepareTexteSegmentation(this, m_taches, chemin)) {
        return false;
    }
    const std::string natif = CheminNatif(chemin);
    std::optional<int32_t> erreurs;
    {
        CurseurAttente attente;
        StatusMessage(Tr("Vérification des clés"));
        // Execute gives an empty optional when the runner is already busy. The wait cursor is
        // restored before any message box appears.
        erreurs =
            m_taches.Execute<int32_t>([natif](const Progression &) { return VerifCles(natif); });
    }
    if (!erreurs) {
        StatusMessage(Tr("Un calcul est en cours"));
        return false;
    }
    // Any nonzero count of key errors stops the flow. The trace is looked for in the current
    // folder, which is the text's folder set above.
    if (*erreurs != 0) {
        StatusMessage(QString());
        const QString trace = QDir::current().absoluteFilePath(QStringLiteral("atrace.txt"));
        Message(this, QMessageBox::Warning, Tr("Morvix3"),
                Tr("Problème dans les clefs.\nConsultez atrace.txt") +
                    Tr("\n(le rapport de vérification est dans %1)").arg(trace),
                QMessageBox::Ok);
        return false;
    }
    // The user edits the default delimiters. Cancelling stops the flow and clears the status bar.
    std::string delimiteurs = kDelimiteursDefaut;
    if (!Interactions().choisitDelimiteurs(this, delimiteurs)) {
        StatusMessage(QString());
        return false;
    }
    std::optional<SegmResult> resultat;
    // Segmentation is repeated only while the article limit stops it and the user accepts a higher
    // limit. Every other outcome leaves the loop.
    for (;;) {
        {
            CurseurAttente attente;
            StatusMessage(Tr("Segmentation du texte"));
            const int32_t maxart = m_reglages.MAXART;
            resultat =
                m_taches.Execute<SegmResult>([natif, delimiteurs, maxart](const Progression &p) {
                    SegmOptions options;
                    options.maxart = maxart;
                    options.annulation = p.annulation;
                    options.gauge = p.StepIt;
                    return SegmPrinc(natif, delimiteurs, options);
                });
            // The gauge is reset after every pass, whether the pass succeeded, failed or was
            // refused.
            m_gauge->setValue(0);
        }
        if (!resultat) {
            StatusMessage(Tr("Un calcul est en cours"));
            return false;
        }
        if (resultat->code == SegmCode::Annule) {
            StatusMessage(Tr("Segmentation annulée"));
            return false;
        }
        if (resultat->code != SegmCode::TropDArticles && resultat->code != SegmCode::ZonePleine) {
            break;
        }
        // The limit stopped the scan: offer to start again with one large enough.
        const int32_t limite = m_reglages.MAXART;
        // When the proposed limit is not above the current one, the text cannot be handled and the
        // flow ends with a warning.
        const int32_t propose = LimiteProposee(limite, resultat->nbart);
        StatusMessage(QString());
        if (propose <= limite) {
            Message(this, QMessageBox::Warning, Tr("Morvix3"),
                    Tr("Le texte dépasse le nombre maximum d'articles que Morvix peut traiter "
                       "(%1).")
                        .arg(limite),
                    QMessageBox::Ok);
            return false;
        }
        const auto reponse =
            Message(this, QMessageBox::Question, Tr("Morvix3"),
                    Tr("Le texte compte plus de %1 articles distincts : la limite « Nombre "
                       "maximum d'articles » des options est atteinte.\nRecommencer la "
                       "segmentation avec une limite de %2 ?")
                        .arg(limite)
                        .arg(propose),
                    QMessageBox::Yes | QMessageBox::No);
        if (reponse != QMessageBox::Yes) {
            return false;
        }
        // The accepted limit stays in the settings, so the next pass and later segmentations use
        // it.
        m_reglages.MAXART = propose;
    }
    // Only codes other than Annule and the two limit codes reach this point.
    if (!resultat->ok()) {
        // A failed segmentation leaves no new base: say why instead of opening nothing.
        StatusMessage(QString());
        Message(this, QMessageBox::Warning, Tr("Morvix3"),
                QString::fromStdString(resultat->message), QMessageBox::Ok);
        return false;
    }
    // The base's .par name comes from the text's path. "/d/texte.txt" gives "/d/texte.par".
    // "/d.v/texte" has its last dot before its last slash, so it gives "/d.v/texte.par".
    const qsizetype point = chemin.lastIndexOf(QLatin1Char('.'));
    const qsizetype barre = chemin.lastIndexOf(QLatin1Char('/'));
    const QString par = (point > barre ? chemin.left(point + 1) : chemin + QLatin1Char('.')) +
                        QStringLiteral("par");
    return OuvreBase(par);
}

void TFenPrinc::FermeFenetresBase() {
    // Every child frame is closed and deleted.
    for (QMdiSubWindow *w : m_mdi->subWindowList()) {
        w->close();
        delete w;
    }
    // The left pages are removed from the last one down to index 2, so the indices still to be
    // visited stay valid and the two fixed tabs remain.
    for (int i = m_listesGauche->count() - 1; i >= 2; --i) {
        QWidget *page = m_listesGauche->widget(i);
        m_listesGauche->removeTab(i);
        delete page;
    }
    // The sheets themselves remain; only their window records are emptied.
    for (auto &feuille : m_feuilles) {
        feuille.clear();
    }
}

// The new base is loaded first, and the open base is torn down only after that load succeeds. Any
// failure therefore leaves the previous base, its windows and its report in place.
bool TFenPrinc::OuvreBase(const QString &choisi) {
    QString chemin = choisi;
    if (chemin.isEmpty()) {
        chemin = Interactions().choisitFichier(this, false);
        if (chemin.isEmpty()) {
            return false;
        }
    }
    // The report belongs to the base it was made on: offer to keep it before it goes.
    if (m_rapport && !m_rapport->Enregistre()) {
        const auto reponse = Message(this, QMessageBox::Question, Tr("Morvix3"),
                                     Tr("Le rapport a été modifié.\nVoulez-vous le sauvegarder ?"),
                                     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Cancel, or a save that fails, keeps the current base. Answering No discards the report's
        // changes.
        if (reponse == QMessageBox::Cancel ||
            (reponse == QMessageBox::Yes && !SauveRapportSous())) {
            return false;
        }
    }
    // The new base is loaded beside the open one, which stays usable until it has loaded.
    struct Chargement {
        std::unique_ptr<charg1> base;
        int code = kChargeOk;
    };
    const std::string natif = CheminNatif(chemin);
    std::optional<Chargement> charge;
    {
        CurseurAttente attente;
        StatusMessage(Tr("Chargement des données"));
        // The job builds its own charg1. Its gauge and cancel hooks are detached before it
        // returns, so the loaded base keeps none of the job's callbacks.
        charge = m_taches.Execute<Chargement>([natif](const Progression &p) {
            Chargement c;
            c.base = std::make_unique<charg1>();
            c.base->AttribGauge(p.StepIt);
            c.base->AttribAnnulation(p.annulation);
            c.code = c.base->ChargeBase(natif);
            c.base->AttribGauge({});
            c.base->AttribAnnulation(nullptr);
            return c;
        });
        m_gauge->setValue(0);
        StatusMessage(QString());
    }
    if (!charge) {
        StatusMessage(Tr("Un calcul est en cours"));
        return false;
    }
    if (charge->code == kChargeAnnule) {
        StatusMessage(Tr("Ouverture annulée"));
        return false;
    }
    // The message box is titled with the path of the base that failed to load.
    if (charge->code != kChargeOk) {
        // The reason, then the file at fault and the cause as the loader tells them.
        QString texte = Tr("Erreur ") + raisonErreur(charge->code);
        if (!charge->base->Erreur().empty()) {
            texte += QStringLiteral("\n\n") + QString::fromStdString(charge->base->Erreur());
        }
        Message(this, QMessageBox::Warning, chemin, texte, QMessageBox::Ok);
        return false;
    }
    // The windows, the report, the queue and the corpus's link go before the base they read. The
    // segments are released after the base.
    if (m_base) {
        // Nothing may outlive the base it reads.
        FermeFenetresBase();
        m_rapport.reset();
        InitArbreRapport();
        m_queue = TgenQueue();
        m_container->Actualise();
        m_corpus.RetireBase(m_base.get());
        m_lemmes.reset();
        m_base.reset();
        m_segRep.reset();
        // One branch per open base: the closed base's branch goes with its windows.
        m_navig->RetireBranche(m_branche);
        m_branche = nullptr;
    }
    m_base = std::move(charge->base);
    // Later computations on this base step the status bar gauge through this hook.
    m_base->AttribGauge([this](int32_t) { GaugeStepIt(); });
    m_corpus.AjouteBase(m_base.get());
    m_panneaux[2]->setText(chemin);
    ActiveCommandesBase(true);
    m_branche = m_navig->AjouteBase(chemin);
    // The new sheet is the last tab, and making it current puts the base's windows on it.
    NouvelleFeuille();
    // The base's windows open on the sheet made for them.
    m_onglets->setCurrentIndex(m_onglets->count() - 1);
    // The repaint shows the new base's state before the dictionary is built.
    repaint();

    {
        CurseurAttente attente;
        StatusMessage(Tr("Affichage du dictionnaire"));
        OuvreDictionnaire();
        StatusMessage(QString());
    }
    m_navig->TreePages()->setVisible(true);

    InitArbreRapport();
    // The report writes its entries into the report tree through this window's RapportArbre side,
    // after the tree has been reset.
    m_rapport = std::make_unique<morvix::Rapport>(static_cast<RapportArbre *>(this), m_base.get());
    m_btnSauvRapport->setEnabled(true);

    StatusMessage(Tr("Affichage du texte"));
    OuvreTexte();
    StatusMessage(Tr("Prêt"));
    // Runs last, once the dictionary and the text are on screen.
    VerifieBaseLemmatisee(chemin);
    return true;
}

void TFenPrinc::OuvreDictionnaire() {
    if (!m_base) {
        return;
    }
    // m_fenDic is a QPointer and becomes null once the dictionary is destroyed, so a closed
    // dictionary is made again. It receives the lemmas when they exist and null otherwise.
    if (!m_fenDic) {
        m_fenDic = new TFenDicNum(*m_base);
        m_fenDic->AttribLemmes(m_lemmes.get());
        // A request for lemmas from the dictionary computes them with no follow-up action.
        connect(m_fenDic, &TFenDicNum::LemmesDemandes, this, [this] { CalculeLemmes(); });
        Docke(m_fenDic);
    }
    m_listesGauche->setCurrentWidget(m_fenDic);
}

void TFenPrinc::OuvreTexte() {
    if (!m_base) {
        return;
    }
    // A text window that is still open is brought forward through its parent instead of being made
    // a second time.
    if (m_fenEddy) {
        ChoixNoeud(m_fenEddy->parentWidget());
        return;
    }
    m_fenEddy = new TFenEddy(*m_base);
    QMdiSubWindow *cadre = AjouteEnfant(m_fenEddy);
    cadre->showMaximized();
    // The "Texte" node under the open base's branch is linked to the new frame.
    m_navig->SetFenetre(TFenNavig::Enfant(m_branche, Tr("Texte")), cadre);
}

void TFenPrinc::NoeudChoisi(QTreeWidgetItem *noeud) {
    // The text and the dictionary of the open base come back when they were closed.
    if (noeud == nullptr || m_branche == nullptr || noeud->parent() != m_branche) {
        return;
    }
    // "Texte" reopens the text only when it was closed. "Dictionnaire" always shows the
    // dictionary's page, making the dictionary again if it was closed.
    if (noeud->text(0) == Tr("Texte") && !m_fenEddy) {
        OuvreTexte();
    } else if (noeud->text(0) == Tr("Dictionnaire")) {
        OuvreDictionnaire();
    }
}

} // namespace morvix::ui
