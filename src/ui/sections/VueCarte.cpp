/*
 * Paints a section map with QPainter and hosts it in a fixed-size widget. DessineCarte takes
 * positions from the map's layout and styles from the map. It draws in three passes, in order: red
 * span headers naming the partition key and part, then the section boxes, then row numbers, each
 * skipping what lies outside the requested rectangle. VueCarte calls it for each exposed
 * rectangle, reports left presses on a box through Clic, and offers image and data exports from
 * its context menu.
 */
#include "sections/VueCarte.h"

#include "ExportDonnees.h"
#include "Texte.h"
#include "Traduction.h"
#include "base/charg1.h"
#include "partitions/Partition.h"
#include "sections/CarteSections.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <limits>

namespace morvix::ui {

namespace {

// Type sizes of the map in pixels (6 and 8 points at 96 dots per inch), so that the screen
// and every picture made from it draw alike.
constexpr int kPixelsNumero = 8;
constexpr int kPixelsEntete = 11;
// The widest outline reaches this far out of its box.
constexpr int kDebordTrait = 2;

QFont police(int pixels) {
    QFont f;
    f.setPixelSize(pixels);
    return f;
}

// Text with its top-left corner at (x, y), on a transparent ground.
void texte(QPainter &p, int x, int y, const QString &t) {
    // The oversized box keeps the text from being clipped or wrapped, so only its top-left corner
    // matters.
    p.drawText(QRect(x, y, 100000, 100), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, t);
}

} // namespace

void DessineCarte(QPainter &p, const CarteSections &carte, const QRect &zoneDonnee) {
    const DispositionCarte &d = carte.Disposition();
    const QRect zone = zoneDonnee.isNull() ? QRect(0, 0, d.Largeur(), d.Hauteur()) : zoneDonnee;
    // Pen, brush, font and background mode are restored at the end, so callers get the painter
    // back as they passed it.
    p.save();
    p.fillRect(zone, Qt::white);
    p.setBackgroundMode(Qt::TransparentMode);

    if (const Partition *partition = carte.LaPartition()) {
        p.setFont(police(kPixelsEntete));
        const QColor rouge = CouleurQt(kRouge);
        const QString cle = DeCp1252(partition->Base().RetourneGraphie(partition->Cle, false));
        const int largeurCle = p.fontMetrics().horizontalAdvance(cle);
        for (const EnteteTranche &e : d.Entetes()) {
            // A header is skipped only when it lies a full type height clear of the zone, because
            // its text starts 3 pixels above e.y and its rule sits 2 pixels below.
            if (e.y + kPixelsEntete < zone.top() || e.y - kPixelsEntete > zone.bottom()) {
                continue;
            }
            p.setPen(QPen(rouge, 1));
            texte(p, 20, e.y - 3, cle);
            p.drawLine(20 + largeurCle + 2, e.y + 2, d.XFin(), e.y + 2);
            texte(p, d.XFin() + 5, e.y - 3, DeCp1252(partition->Libelle(e.partie)));
        }
    }

    const int32_t t = d.TailleBoite();
    // Exposees gives the half-open range [premier, fin) of sections whose rows may cross the
    // zone's vertical band widened by the outline overhang; the horizontal test below culls the
    // rest.
    const auto [premier, fin] = d.Exposees(zone.top(), zone.bottom(), kDebordTrait);
    for (int32_t s = premier; s < fin; ++s) {
        const int x = d.X(s);
        const int y = d.Y(s);
        if (x > zone.right() + kDebordTrait || x + t < zone.left() - kDebordTrait) {
            continue;
        }
        const StyleBoite st = carte.Style(s);
        QPen trait(CouleurQt(st.trait), st.epaisseur);
        trait.setJoinStyle(Qt::MiterJoin);
        p.setPen(trait);
        p.setBrush(CouleurQt(st.fond));
        // The outline runs along the square's edge pixels, centred on them when wider.
        p.drawRect(QRectF(x + 0.5, y + 0.5, t - 1, t - 1));
        // The inner rectangle is drawn only when it has positive width and height, and its corners
        // are absolute map coordinates.
        if (st.interieur && st.x2 > st.x1 && st.y2 > st.y1) {
            p.setPen(Qt::NoPen);
            p.setBrush(CouleurQt(st.couleurInterieur));
            p.drawRect(QRect(st.x1, st.y1, st.x2 - st.x1, st.y2 - st.y1));
        }
    }

    p.setFont(police(kPixelsNumero));
    p.setPen(Qt::black);
    for (const NumeroRangee &n : d.Numeros()) {
        if (n.y + kPixelsNumero >= zone.top() && n.y <= zone.bottom()) {
            texte(p, n.x, n.y, QString::number(n.numero));
        }
    }
    p.restore();
}

VueCarte::VueCarte(const CarteSections &carte, QWidget *parent) : QWidget(parent), m_carte(carte) {
    setObjectName(QStringLiteral("PaintBox1"));
    // DessineCarte fills every exposed rectangle with white, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    Actualise();
}

QSize VueCarte::sizeHint() const {
    return {m_carte.Disposition().Largeur(), m_carte.Disposition().Hauteur()};
}

void VueCarte::Actualise() {
    // The widget always takes the layout's exact size, so this must be called after the layout
    // changes.
    setFixedSize(sizeHint());
    update();
}

void VueCarte::paintEvent(QPaintEvent *event) {
    QPainter p(this);
    DessineCarte(p, m_carte, event->rect());
}

void VueCarte::mousePressEvent(QMouseEvent *event) {
    const QPoint pt = event->position().toPoint();
    // Touche gives a negative value when the point is on no box.
    const int32_t s = m_carte.Disposition().Touche(pt.x(), pt.y());
    // Only the left button clicks a box: the right one opens the menu and changes nothing.
    if (s >= 0 && event->button() == Qt::LeftButton) {
        Q_EMIT Clic(s, event->modifiers() & Qt::ShiftModifier,
                    event->modifiers() & Qt::ControlModifier);
    }
    QWidget::mousePressEvent(event);
}

void VueCarte::contextMenuEvent(QContextMenuEvent *event) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("PmnCarte"));
    connect(menu.addAction(Tr("Enregistrer l'image...")), &QAction::triggered, this,
            &VueCarte::ExportDemande);
    // The data export entry appears only when a CSV producer has been set.
    if (donnees) {
        menu.addAction(ActionExportDonnees(&menu, donnees, QStringLiteral("carte-sections.csv")));
    }
    menu.exec(event->globalPos());
}

} // namespace morvix::ui
