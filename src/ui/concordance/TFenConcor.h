// The concordance window: a pole typed, found by a pattern or dropped, its concordance
// (sorted, gathered by part, of a chosen width) or its distributional inventory shown in a
// view of the core's document, a history of the poles shown, a drag of a selected form out
// of the view, and on request a page of the report. Documents are built on the job runner.
#pragma once

#include "CalculRelance.h"
#include "concordance/Concordance.h"
#include "groups/TgenDrag.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QStatusBar;
class QToolButton;

namespace morvix {
class charg1;
class Corpus;
class Partition;
class Rapport;
class Tgen;
} // namespace morvix

namespace morvix::ui {

class ExecuteurTaches;
class TTgenDragObject;
class VueConcordance;

class TFenConcor : public QWidget {
    Q_OBJECT
  public:
    // Types of document of CbTypeDocu.
    enum TypeDocument { Concordance = 0, Inventaire = 1 };
    // One pole shown, with the sort chosen when it was shown.
    struct EntreeHistorique {
        std::shared_ptr<const Tgen> groupe;
        int tri = 0; // index of ComboTri
    };

    // `rapport` gives the current report (null when there is none). `groupe`, when given,
    // is shown at once.
    TFenConcor(const charg1 &base, ExecuteurTaches &taches, Corpus &corpus,
               std::function<Rapport *()> rapport, std::unique_ptr<Tgen> groupe = nullptr,
               QWidget *parent = nullptr);
    ~TFenConcor() override;

    // Makes the group the pole: pushed on the history after the current entry, then shown.
    void MontrePole(std::shared_ptr<const Tgen> groupe);
    // The pole from EdForme (a graphy, or a pattern when ChkExpRep is ticked); nothing when
    // it names nothing.
    void EdFormeValide();
    void BtnPrecClick();
    void BtnSuivClick();
    // Builds the document of the pole with the current controls, on the job runner.
    void Reconstruit();
    // The group made from a group drop (named by the drag when it has a name).
    void Depose(const TgenDrag &drag);
    // A text dropped or handed over: a one-article pole when it names a form or a sign.
    void DeposeTexte(const QString &texte);
    // The drag object of a selected text: one code when the trimmed text is exactly one
    // form or sign, null otherwise (the drag is cancelled).
    TTgenDragObject *ObjetGlisse(const QString &texte) const;
    // What opens the co-occurrences of a pole (set by the main window); BtnCooc and the
    // view's menu are disabled without it.
    void SetOuvreCooccurrences(std::function<void(std::shared_ptr<const Tgen>)> ouvre);
    // Opens the co-occurrences of the current pole.
    void BtnCoocClick();
    // Shows the pole with the form `code` picked out in its contexts, for as long as this
    // pole is the one shown.
    void MontreAvecForme(std::shared_ptr<const Tgen> groupe, int32_t code);
    // Writes the document shown as a table (position, part, left context, pole, right
    // context) in the TSV or CSV file the user names.
    void ExporteTableauConcordance();
    // Writes the page of the report: the inventory's when the inventory is shown, the
    // concordance's otherwise (built first when the view shows something else); nothing
    // without a pole or a report.
    void AjouteAuRapport();

    const Tgen *Pole() const { return m_pole.get(); }
    const std::vector<EntreeHistorique> &Historique() const { return m_historique; }
    int32_t IndexCourant() const { return m_courant; }
    const Partition *Regroupement() const { return m_partition; }
    // Refills ComboGrp: "<Aucun>" and the partitions of the corpus on this base.
    void RemplitComboGrp();

    QToolButton *BtnPrec() const { return m_btnPrec; }
    QToolButton *BtnSuiv() const { return m_btnSuiv; }
    QLineEdit *EdForme() const { return m_edForme; }
    QCheckBox *ChkExpRep() const { return m_chkExpRep; }
    QComboBox *ComboTri() const { return m_comboTri; }
    QComboBox *CbTypeDocu() const { return m_cbTypeDocu; }
    QComboBox *ComboGrp() const { return m_comboGrp; }
    QSpinBox *SpinLgCont() const { return m_spinLgCont; }
    QLineEdit *EdDelims() const { return m_edDelims; }
    QToolButton *BtnRecycle() const { return m_btnRecycle; }
    QToolButton *BtnCooc() const { return m_btnCooc; }
    VueConcordance *ConcorEdit() const { return m_vue; }
    QStatusBar *StatusBar() const { return m_status; }

  protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *objet, QEvent *event) override;

  private:
    // What a document is built from.
    struct Parametres {
        const Tgen *pole = nullptr;
        int32_t sens = kTriAucun;
        int32_t largeur = kLargeurDefaut;
        const Partition *partition = nullptr;
        bool inventaire = false;
        std::string delimiteurs;
        bool operator==(const Parametres &) const = default;
    };
    // What the view's document was built from: the history, the pole and the controls as
    // they stood when its building started. A cancelled building puts them back.
    struct Etat {
        std::vector<EntreeHistorique> historique;
        int32_t courant = -1;
        std::shared_ptr<const Tgen> pole;
        QString forme;
        bool expressionRationnelle = false;
        int tri = 0;
        int type = Concordance;
        int largeur = 0;
        const Partition *partition = nullptr;
        QString delimiteurs;
    };

    Parametres parametresCourants() const;
    Etat etatCourant() const;
    // Puts back the state of the document shown, without rebuilding, and says the building
    // was cancelled.
    void restaureEtatAffiche();
    // Starts building; `fin` receives the document on the interface thread (not called
    // when the building was cancelled or could not start).
    bool lance(const Parametres &p,
               std::function<void(std::shared_ptr<const DocumentConcordance>)> fin);
    void affiche(const Parametres &p, std::shared_ptr<const DocumentConcordance> doc);
    void ecritPage(const Parametres &p, const DocumentConcordance &doc);
    void majBoutons();
    void choisitRegroupement(int index);
    // The grouping partition, dropped when it is no longer registered.
    const Partition *partitionValide();
    int32_t sensTri() const;
    void statut(const QString &texte);

    const charg1 &m_base;
    ExecuteurTaches &m_taches;
    Corpus &m_corpus;
    std::function<Rapport *()> m_rapport;
    std::shared_ptr<const Tgen> m_pole;
    std::vector<EntreeHistorique> m_historique;
    int32_t m_courant = -1;
    const Partition *m_partition = nullptr;
    std::vector<const Partition *> m_partitionsListe; // ComboGrp items 1..
    // The document shown and what it was built from.
    std::shared_ptr<const DocumentConcordance> m_document;
    Parametres m_parametresDocument;
    Etat m_etatAffiche;
    CalculRelance m_calcul;
    bool m_rapportEnAttente = false; // a page asked for while a building ran
    std::function<void(std::shared_ptr<const Tgen>)> m_ouvreCooccurrences;
    // The pole whose contexts pick out a form, and that form's graphy.
    std::shared_ptr<const Tgen> m_poleSurligne;
    std::string m_graphieSurlignee;

    QToolButton *m_btnPrec;
    QToolButton *m_btnSuiv;
    QLineEdit *m_edForme;
    QCheckBox *m_chkExpRep;
    QComboBox *m_comboTri;
    QComboBox *m_cbTypeDocu;
    QComboBox *m_comboGrp;
    QSpinBox *m_spinLgCont;
    QLineEdit *m_edDelims;
    QToolButton *m_btnRecycle;
    QToolButton *m_btnCooc;
    VueConcordance *m_vue;
    QStatusBar *m_status;
};

} // namespace morvix::ui
