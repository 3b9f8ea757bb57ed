// The co-occurrence window: the forms specific to the neighbourhood of a pole (handed over
// by a concordance window or dropped on this one), with the parameters of the computation,
// a sortable list that drags out as a group, exports and goes to the report with its
// parameters. Each computation runs on the job runner; a double click on a row opens the
// pole's concordance with that form picked out.
#pragma once

#include "CalculRelance.h"
#include "cooccurrences/Cooccurrences.h"
#include "groups/TgenDrag.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QStatusBar;
class QTableView;
class QToolButton;

namespace morvix {
class PoleCooc;
class Rapport;
class Tgen;
} // namespace morvix

namespace morvix::ui {

class ModeleCooc;
class Pastille;

class TFenCooc : public QWidget {
    Q_OBJECT
  public:
    // `rapport` gives the current report (null when there is none). `pole`, when given, is
    // computed at once.
    TFenCooc(const charg1 &base, ExecuteurTaches &taches, std::function<Rapport *()> rapport,
             std::shared_ptr<const Tgen> pole = nullptr, QWidget *parent = nullptr);
    ~TFenCooc() override;

    // What opens the concordance of a pole with a form picked out (set by the opener).
    void SetOuvreConcordance(std::function<void(std::shared_ptr<const Tgen>, int32_t)> ouvre) {
        m_ouvreConcordance = std::move(ouvre);
    }

    // Makes the group the pole and computes its co-occurrents.
    void MontrePole(std::shared_ptr<const Tgen> pole);
    // Computes again with the current parameters (the running computation, out of date, is
    // cancelled and started again once stopped).
    void Calcule();
    // The options the controls give.
    OptionsCooccurrences Options() const;
    // The pole of a group drop, or of a text naming a form or a sign.
    void Depose(const TgenDrag &drag);
    void DeposeTexte(const QString &texte);
    // The concordance of the pole with the row's form picked out.
    void ListCoocDblClick(int ligne);
    // Writes the page of the shown result, with its parameters, into the report; nothing
    // without a result or a report.
    void AjouteAuRapport();

    const Tgen *Pole() const { return m_pole.get(); }
    // The result shown (null before the first one) and the options it was computed with.
    const ResultatCooccurrences *Resultat() const;
    const OptionsCooccurrences &OptionsResultat() const { return m_optionsResultat; }
    bool EnCours() const { return m_calcul.EnCours(); }

    QLabel *LbPole() const { return m_lbPole; }
    QSpinBox *SpinFenetre() const { return m_spinFenetre; }
    QCheckBox *ChkPhrase() const { return m_chkPhrase; }
    QLineEdit *EdDelims() const { return m_edDelims; }
    QToolButton *BtnFrontieres() const { return m_btnFrontieres; }
    QSpinBox *SpinCofrq() const { return m_spinCofrq; }
    QSpinBox *SpinSeuil() const { return m_spinSeuil; }
    QCheckBox *ChkNegatifs() const { return m_chkNegatifs; }
    QCheckBox *ChkNonSpecifiques() const { return m_chkNonSpecifiques; }
    QToolButton *BtnRecycle() const { return m_btnRecycle; }
    QToolButton *BtnAjouteRap() const { return m_btnRapport; }
    Pastille *ShPastille() const { return m_pastille; }
    QTableView *ListCooc() const { return m_liste; }
    ModeleCooc *Modele() const { return m_modele; }
    QStatusBar *StatusBar() const { return m_status; }

  protected:
    bool event(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

  private:
    struct Calcul;

    void statut(const QString &texte);
    void majFrontieres();
    void ecritPage();

    const charg1 &m_base;
    std::function<Rapport *()> m_rapport;
    std::function<void(std::shared_ptr<const Tgen>, int32_t)> m_ouvreConcordance;
    std::shared_ptr<const Tgen> m_pole;
    // The pole as read from the base by its first computation.
    std::shared_ptr<const PoleCooc> m_poleLu;
    // The result shown, its pole and options.
    std::shared_ptr<const ResultatCooccurrences> m_resultat;
    std::shared_ptr<const Tgen> m_poleResultat;
    OptionsCooccurrences m_optionsResultat;
    CalculRelance m_calcul;
    bool m_rapportEnAttente = false;

    QLabel *m_lbPole;
    QSpinBox *m_spinFenetre;
    QCheckBox *m_chkPhrase;
    QLineEdit *m_edDelims;
    QToolButton *m_btnFrontieres;
    QSpinBox *m_spinCofrq;
    QSpinBox *m_spinSeuil;
    QCheckBox *m_chkNegatifs;
    QCheckBox *m_chkNonSpecifiques;
    QToolButton *m_btnRecycle;
    QToolButton *m_btnRapport;
    Pastille *m_pastille;
    QTableView *m_liste;
    ModeleCooc *m_modele;
    QStatusBar *m_status;
};

} // namespace morvix::ui
