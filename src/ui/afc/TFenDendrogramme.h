// The result of a hierarchical clustering of a partition's parts: the dendrogram with its
// movable cut (the number of classes can also be typed), the parts of a class ticked in the
// partition on request, the picture saved or added to the report, and the merges as a table and as
// CSV.
#pragma once

#include "ExportImage.h"
#include "afc/Dendrogramme.h"

#include <QWidget>

#include <memory>

class QAction;
class QComboBox;
class QSpinBox;
class QTableView;
class QTabWidget;

namespace morvix {
class Partition;
}

namespace morvix::ui {

class ModeleFusions;
class VueDendrogramme;

class TFenDendrogramme : public QWidget {
    Q_OBJECT
  public:
    TFenDendrogramme(Partition &partition, ResultatCah cah, FournisseurRapport rapport,
                     QWidget *parent = nullptr);
    ~TFenDendrogramme() override;

    const Dendrogramme &Arbre() const { return *m_dendro; }
    VueDendrogramme *Vue() const { return m_vue; }
    QSpinBox *NbClasses() const { return m_nbClasses; }
    QComboBox *ChoixClasse() const { return m_classe; }
    QTableView *Table() const { return m_table; }
    QTabWidget *Onglets() const { return m_onglets; }
    // "Exporter les données (CSV)..." of the tree's context menu: the merges.
    QAction *ActionDonnees() const { return m_actionDonnees; }

    // Ticks the parts of class `classe` (0-based, at the current cut) and unticks the
    // others; parts the clustering left out keep their tick.
    void CocheClasse(int32_t classe);
    void AjouteAuRapport();

  protected:
    bool event(QEvent *event) override;

  private:
    void coupeChangee();

    Partition &m_partition;
    ResultatCah m_cah;
    std::unique_ptr<Dendrogramme> m_dendro;
    FournisseurRapport m_rapport;
    VueDendrogramme *m_vue;
    QSpinBox *m_nbClasses;
    QComboBox *m_classe;
    QTableView *m_table;
    ModeleFusions *m_modele;
    QTabWidget *m_onglets;
    QAction *m_actionDonnees;
};

} // namespace morvix::ui
