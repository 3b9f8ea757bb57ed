// The merges of a clustering as a table: node, elder and younger (a part's name or a node's
// number), the number of parts below, and the index; raw values for sorting and export.
#pragma once

#include "afc/Dendrogramme.h"

#include <QAbstractTableModel>
#include <QString>

#include <vector>

namespace morvix::ui {

class ModeleFusions : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Colonne { Noeud, Aine, Cadet, Effectif, Indice, NbColonnes };

    // `noms` holds the name of each part identifier.
    ModeleFusions(const ResultatCah &cah, std::vector<QString> noms, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    QString nom(int32_t id) const;

    const ResultatCah &m_cah;
    std::vector<QString> m_noms;
};

} // namespace morvix::ui
