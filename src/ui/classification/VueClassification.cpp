/*
 * Lays out a dendrogram layout on a size, paints it, and lets a widget pick a class on it. Mesure
 * turns the layout and a size into a column width, a level height and the y of the class boxes.
 * DessineDendrogramme paints the tree lines, boxes and forms with these values, and ClasseEnX
 * inverts the same column arithmetic to map a click to a class. VueClassification holds the chosen
 * class, repaints when it changes and calls classeChangee. Its Dessin gives the same painting to
 * the image export, so the screen and the files match.
 */
#include "classification/VueClassification.h"

#include "Texte.h"
#include "Traduction.h"
#include "base/charg1.h"
#include "classification/TablesClassification.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace morvix::ui {

namespace {

// Margin in pixels around the drawing. Mesure, ClasseEnX and the x mapping of DessineDendrogramme
// all use it and must agree on it.
constexpr double kMarge = 10;
// Share of the height given to the tree above the class boxes.
constexpr double kPartArbre = 0.32;

struct Geometrie {
    double colonne = 0; // width of a class's column
    double haut = 0;    // y of the root's level
    double pas = 0;     // height of one level
    double boites = 0;  // y of the class boxes
};

Geometrie Mesure(const DispositionDendrogramme &d, QSizeF taille) {
    Geometrie g;
    // At least 1, so that a layout with no leaves does not divide by zero.
    const auto n = static_cast<double>(std::max<size_t>(d.feuilles.size(), 1));
    // For example, a width of 720 with 6 leaves gives (720 - 20) / 6 ≈ 116.7 pixels per column.
    // The result is never below 1.
    g.colonne = std::max(1.0, (taille.width() - 2 * kMarge) / n);
    g.haut = kMarge;
    // The tree takes 32% of the height, but never less than 40 pixels; with no levels it takes
    // nothing, and the boxes start at the margin. For example, a height of 420 with 5 levels gives
    // a tree of 134.4, a pas of 26.88 and boxes at y = 144.4.
    const double arbre = d.niveaux > 0 ? std::max(40.0, taille.height() * kPartArbre) : 0;
    g.pas = d.niveaux > 0 ? arbre / d.niveaux : 0;
    g.boites = g.haut + arbre;
    return g;
}

} // namespace

// A height of 0 is passed because only the column width matters here.
int32_t ClasseEnX(const DispositionDendrogramme &d, int largeur, double x) {
    const Geometrie g = Mesure(d, QSizeF(largeur, 0));
    const double colonne = (x - kMarge) / g.colonne;
    // An x in the left margin or past the last column gives 0. Otherwise the result is the column
    // number counted from 1. With 116.7-pixel columns, x = 250 gives (250 - 10) / 116.7 ≈ 2.06, so
    // column 3.
    if (colonne < 0 || colonne >= static_cast<double>(d.feuilles.size())) {
        return 0;
    }
    return static_cast<int32_t>(colonne) + 1;
}

void DessineDendrogramme(QPainter &p, QSize taille, const DispositionDendrogramme &d,
                         const charg1 &base, int32_t classeChoisie) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(QPoint(0, 0), taille), Qt::white);
    const Geometrie g = Mesure(d, QSizeF(taille));
    auto x = [&](double u) { return kMarge + u * g.colonne; };
    auto y = [&](double niveau) { return g.haut + niveau * g.pas; };
    for (const TraitDendrogramme &t : d.traits) {
        // Lines with classe 0 (the upper tree) are black and thinner; a line with a class takes
        // that class's colour and a thicker pen.
        const QColor couleur = t.classe > 0 ? CouleurQt(CouleurDeClasse(t.classe)) : Qt::black;
        p.setPen(QPen(couleur, t.classe > 0 ? 2.5 : 1.5));
        p.drawLine(QPointF(x(t.x1), y(t.y1)), QPointF(x(t.x2), y(t.y2)));
    }

    QFont police = p.font();
    // The font size is a seventh of the column width, kept between 7 and 15 points. A 116.7-pixel
    // column gives 16.7, so 15, and a box 2.6 × 15 + 6 = 45 high, which holds the two lines of
    // text.
    const double corps = std::clamp(g.colonne / 7, 7.0, 15.0);
    police.setPointSizeF(corps);
    police.setBold(true);
    const double hauteurBoite = 2.6 * corps + 6;
    for (const FeuilleDendrogramme &f : d.feuilles) {
        const QColor couleur = CouleurQt(CouleurDeClasse(f.classe));
        // f.x is the column's centre in column units. The box spans half a column on each side,
        // inset by 2 pixels.
        const QRectF boite(x(f.x - 0.5) + 2, g.boites, g.colonne - 4, hauteurBoite);
        // The chosen class gets a thick black outline; the others an outline in their own colour.
        p.setPen(f.classe == classeChoisie ? QPen(Qt::black, 3) : QPen(couleur, 1));
        p.setBrush(couleur);
        p.drawRect(boite);
        p.setFont(police);
        p.setPen(Qt::white);
        p.drawText(boite, Qt::AlignCenter,
                   Tr("Classe %1").arg(f.classe) + QLatin1Char('\n') +
                       QString::fromStdString(FormatPourcentage(f.pourcentage)) +
                       QStringLiteral(" %"));
        // The forms below, each in a font of its size, as long as they fit.
        double haut = boite.bottom() + 4;
        p.setPen(couleur);
        for (const MotDendrogramme &m : f.mots) {
            QFont mot = police;
            mot.setBold(m.taille > 0.7);
            // A form's size scales with m.taille, and forms above 0.7 are bold. The size is never
            // below 6 points.
            mot.setPointSizeF(std::max(6.0, corps * 1.3 * m.taille));
            const QString graphie = DeCp1252(base.RetourneGraphie(m.element, true));
            // A form wider than its column is drawn smaller, and cut only below 6 points.
            const double largeur = QFontMetricsF(mot).horizontalAdvance(graphie);
            if (largeur > g.colonne - 4) {
                mot.setPointSizeF(std::max(6.0, mot.pointSizeF() * (g.colonne - 4) / largeur));
            }
            const QFontMetricsF metriques(mot);
            // Drawing stops at the first form that would pass the bottom edge, and the forms after
            // it are not drawn.
            if (haut + metriques.height() > taille.height() - 2) {
                break;
            }
            p.setFont(mot);
            const QString texte = metriques.elidedText(graphie, Qt::ElideRight, g.colonne - 4);
            p.drawText(QRectF(x(f.x - 0.5), haut, g.colonne, metriques.height()),
                       Qt::AlignHCenter | Qt::AlignTop, texte);
            haut += metriques.height();
        }
    }
    p.restore();
}

VueClassification::VueClassification(const charg1 &base, const DispositionDendrogramme &disposition,
                                     QWidget *parent)
    : QWidget(parent), m_base(base), m_disposition(disposition) {
    setObjectName(QStringLiteral("VueClassification"));
    setAccessibleName(Tr("Dendrogramme des classes"));
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(200, 160);
    m_actionImage = ActionExportImage(this, Dessin(), Tr("classification.svg"));
}

void VueClassification::ChoisitClasse(int32_t k) {
    const auto n = static_cast<int32_t>(m_disposition.feuilles.size());
    // k is clamped to 1..n, or to 0 when there are no leaves, so the arrow keys stop at the ends.
    // The equality test then skips the repaint and the callback. For example, Left on class 1 asks
    // for 0, which is clamped back to 1, so nothing happens.
    k = std::clamp(k, n > 0 ? 1 : 0, n);
    if (k == m_classe) {
        return;
    }
    m_classe = k;
    update();
    if (classeChangee) {
        classeChangee(k);
    }
}

DessinExport VueClassification::Dessin() const {
    return {
        [this] { return size(); },
        [this](QPainter &p) { DessineDendrogramme(p, size(), m_disposition, m_base, m_classe); }};
}

void VueClassification::paintEvent(QPaintEvent *) {
    QPainter p(this);
    DessineDendrogramme(p, size(), m_disposition, m_base, m_classe);
}

void VueClassification::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) {
        // 0 means the click fell outside every column; it is ignored so that the current choice
        // stays.
        const int32_t k = ClasseEnX(m_disposition, width(), event->position().x());
        if (k > 0) {
            ChoisitClasse(k);
        }
    }
    QWidget::mousePressEvent(event);
}

void VueClassification::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
    case Qt::Key_Left:
        // From 0 (no class chosen), both Left and Right end on class 1 through the clamp.
        ChoisitClasse(m_classe - 1);
        return;
    case Qt::Key_Right:
        ChoisitClasse(m_classe + 1);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void VueClassification::contextMenuEvent(QContextMenuEvent *event) {
    QMenu menu(this);
    // The action belongs to the view, not to the menu, so it is only borrowed for this popup.
    menu.addAction(m_actionImage);
    menu.exec(event->globalPos());
}

} // namespace morvix::ui
