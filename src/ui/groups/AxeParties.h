// The part labels under the distribution graph's horizontal axis, drawn by the graph itself:
// the chart's own axis would cut every label to the width of its part. Labels stand level,
// slanted or upright as room allows (groups/VentilationTgen.h), are cut only when longer
// than a third of the chart, and the chart's bottom margin makes room for them.
#pragma once

#include "groups/VentilationTgen.h"

#include <QFont>
#include <QGraphicsItem>
#include <QStringList>

#include <cstdint>
#include <vector>

class QChart;
class QValueAxis;

namespace morvix::ui {

class AxeParties : public QGraphicsItem {
  public:
    // Labels `libelles` (one per part, part j at the value j of `axe`) on `graphe`.
    AxeParties(QChart *graphe, QValueAxis *axe, QStringList libelles);

    // Lays the labels out again for the axis range and plot area of now.
    void Dispose();
    const EtiquettesParties &Disposition() const { return m_disposition; }
    // The first part labelled; the others follow every Pas parts.
    int32_t PremiereEtiquette() const { return m_premiere; }
    int32_t DerniereVisible() const { return m_derniere; }
    // The part at a position in the chart (its column of the plot area or its label's
    // strip under it), -1 when there is none.
    int32_t PartieA(QPointF position) const;
    // The text drawn for part j (its label, cut when too long).
    QString TexteAffiche(int32_t j) const;
    // The rectangle, in chart coordinates, that part j's label covers.
    QRectF RectangleEtiquette(int32_t j) const;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

  private:
    int32_t largeurTexte(int32_t j) const;
    double positionX(int32_t j) const;
    double longueurMax(int32_t j) const;

    QChart *m_graphe;
    QValueAxis *m_axe;
    QStringList m_libelles;
    QFont m_police;
    // Widths measured on first need: a partition may have tens of thousands of parts.
    mutable std::vector<int32_t> m_largeurs;
    EtiquettesParties m_disposition;
    int32_t m_premiere = 0, m_derniere = -1;
    int32_t m_hauteur = 0;
    double m_longueur = 0;
    double m_etendue = 0;
    int m_margeBas;
    QRectF m_zone;
};

} // namespace morvix::ui
