/*
 * Draws the part labels under the chart's plot area as an item placed on the chart. Dispose reads
 * the plot area and the axis range and keeps the whole parts inside that range. It gets an angle
 * and a step from DisposeEtiquettesParties, moves the first label to a multiple of the step, and
 * grows the chart's bottom margin by how far the labels reach. paint and PartieA then use that
 * stored layout. Label widths are measured once each and kept in a mutable cache.
 */
#include "groups/AxeParties.h"

#include <QChart>
#include <QFontMetrics>
#include <QPainter>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>

namespace morvix::ui {

namespace {

constexpr double kCos45 = 0.70710678118654752;
// Room between the plot area's bottom edge (and its ticks) and the labels.
constexpr double kSousAxe = 6;

} // namespace

// Every width starts at -1, meaning not yet measured. m_margeBas keeps the chart's bottom margin
// from before any label room, so each Dispose adds the room to that base rather than to the last
// result.
AxeParties::AxeParties(QChart *graphe, QValueAxis *axe, QStringList libelles)
    : QGraphicsItem(graphe), m_graphe(graphe), m_axe(axe), m_libelles(std::move(libelles)),
      m_police(axe->labelsFont()), m_largeurs(static_cast<size_t>(m_libelles.size()), -1),
      m_margeBas(graphe->margins().bottom()) {
    m_hauteur = QFontMetrics(m_police).height();
    setZValue(10);
}

int32_t AxeParties::largeurTexte(int32_t j) const {
    int32_t &l = m_largeurs[static_cast<size_t>(j)];
    if (l < 0) {
        l = QFontMetrics(m_police).horizontalAdvance(m_libelles[j]);
    }
    return l;
}

// Linear mapping from axis value to chart x. With a range of -0.5..9.5 and a plot area 500 wide
// starting at 50, part 0 lands at 50 + 0.5/10·500 = 75.
double AxeParties::positionX(int32_t j) const {
    const double min = m_axe->min(), max = m_axe->max();
    return m_zone.left() + (j - min) / (max - min) * m_zone.width();
}

// m_longueur caps level and upright labels too. The max with 0 covers a part closer to the left
// edge than half a line.
double AxeParties::longueurMax(int32_t j) const {
    if (m_disposition.Angle == 45) {
        // A slanted label reaches left of its part: it stops at the chart's left edge.
        return std::max(0.0, std::min(m_longueur, (positionX(j) - 0.5 * m_hauteur) / kCos45));
    }
    return m_longueur;
}

void AxeParties::Dispose() {
    prepareGeometryChange();
    m_zone = m_graphe->plotArea();
    const double min = m_axe->min(), max = m_axe->max();
    const auto n = static_cast<int32_t>(m_libelles.size());
    // Only whole parts inside the range are labelled, clamped to 0..n-1. A range of 2.3..7.8 gives
    // parts 3 to 7, and -0.5..9.5 gives parts 0 to 9.
    m_premiere = std::max(0, static_cast<int32_t>(std::ceil(min)));
    m_derniere = std::min(n - 1, static_cast<int32_t>(std::floor(max)));
    m_etendue = 0;
    if (m_zone.width() > 0 && max > min && m_derniere >= m_premiere) {
        const double largeurPartie = m_zone.width() / (max - min);
        // When the parts are narrower than a line of text the labels stand upright whatever
        // their widths: those of every part are not measured.
        int32_t largeur = std::numeric_limits<int32_t>::max() / 2;
        if (largeurPartie >= m_hauteur) {
            largeur = 0;
            for (int32_t j = m_premiere; j <= m_derniere; ++j) {
                largeur = std::max(largeur, largeurTexte(j));
            }
        }
        m_disposition = DisposeEtiquettesParties(largeurPartie, largeur, m_hauteur);
        const int32_t pas = m_disposition.Pas;
        // Rounds m_premiere up to a multiple of the step, so labels stay on the same parts while
        // scrolling. With step 5: 3 becomes 5 and 10 stays 10.
        m_premiere += (pas - m_premiere % pas) % pas;
        // The longest a label may run: a third of the chart's height, but never under three lines.
        m_longueur = std::max(3.0 * m_hauteur, m_graphe->size().height() / 3);
        for (int32_t j = m_premiere; j <= m_derniere; j += pas) {
            const QRectF r = RectangleEtiquette(j);
            // m_etendue becomes the deepest reach of any label below the plot area.
            m_etendue = std::max(m_etendue, r.bottom() - m_zone.bottom());
        }
    } else {
        // With no room or no visible part, paint draws nothing and the margin falls back to its
        // base.
        m_derniere = -1;
    }
    QMargins marges = m_graphe->margins();
    const int bas = m_margeBas + static_cast<int>(std::ceil(m_etendue));
    // Set only on change: the graph window lays the labels out again on plotAreaChanged, and
    // setting an equal margin every time would loop.
    if (marges.bottom() != bas) {
        marges.setBottom(bas);
        // The plot area shrinks: the chart says so and the labels are laid out again.
        m_graphe->setMargins(marges);
    }
    update();
}

// Level: centred on x, e.g. width 40 at x 100 spans 80..120. Slanted: a square of side (l+h)·cos45
// ending at the part. Upright: one line wide and l tall.
QRectF AxeParties::RectangleEtiquette(int32_t j) const {
    const double x = positionX(j);
    const double y = m_zone.bottom() + kSousAxe;
    const double h = m_hauteur;
    const double l = std::min<double>(largeurTexte(j), longueurMax(j));
    switch (m_disposition.Angle) {
    case 0:
        return {x - l / 2, y, l, h};
    case 45:
        return {x - l * kCos45 - 0.5 * h * kCos45, y, (l + h) * kCos45, (l + h) * kCos45};
    default:
        return {x - h / 2, y, h, l};
    }
}

QString AxeParties::TexteAffiche(int32_t j) const {
    const double l = longueurMax(j);
    if (largeurTexte(j) <= l) {
        return m_libelles[j];
    }
    return QFontMetrics(m_police).elidedText(m_libelles[j], Qt::ElideRight, static_cast<int>(l));
}

// The hit zone spans the plot area's width, from its top down to the bottom of the label strip.
// The axis value is rounded to the nearest part, so 2.6 gives part 3.
int32_t AxeParties::PartieA(QPointF position) const {
    const double min = m_axe->min(), max = m_axe->max();
    if (m_zone.width() <= 0 || !(max > min) || position.x() < m_zone.left() ||
        position.x() > m_zone.right() || position.y() < m_zone.top() ||
        position.y() > m_zone.bottom() + kSousAxe + m_etendue) {
        return -1;
    }
    const double valeur = min + (position.x() - m_zone.left()) / m_zone.width() * (max - min);
    const auto j = static_cast<int32_t>(std::lround(valeur));
    return j >= 0 && j < m_libelles.size() ? j : -1;
}

// The whole chart, so every label drawn falls inside the item's bounds.
QRectF AxeParties::boundingRect() const { return QRectF(QPointF(0, 0), m_graphe->size()); }

void AxeParties::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
    if (m_derniere < m_premiere) {
        return;
    }
    painter->setFont(m_police);
    painter->setPen(m_axe->labelsBrush().color());
    const double h = m_hauteur;
    for (int32_t j = m_premiere; j <= m_derniere; j += m_disposition.Pas) {
        const QString texte = TexteAffiche(j);
        const double x = positionX(j);
        const double y = m_zone.bottom() + kSousAxe;
        // The text ends at its part; rotated, it rises towards it.
        painter->save();
        if (m_disposition.Angle == 0) {
            painter->translate(x, y + h / 2);
            // A box twice the plot width, centred on x, so centred text is not clipped by the box.
            painter->drawText(QRectF(-m_zone.width(), -h / 2, 2 * m_zone.width(), h),
                              Qt::AlignCenter, texte);
        } else {
            painter->translate(x, m_disposition.Angle == 45 ? y + 0.5 * h * kCos45 : y);
            painter->rotate(-m_disposition.Angle);
            // The box ends at the origin and the text is right-aligned, so after rotation the text
            // ends at its part.
            painter->drawText(QRectF(-4 * m_longueur, -h / 2, 4 * m_longueur, h),
                              Qt::AlignRight | Qt::AlignVCenter, texte);
        }
        painter->restore();
    }
}

} // namespace morvix::ui
