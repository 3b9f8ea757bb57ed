/*
 * Draws and drives the factorial map. Labels are measured once, a layout object (m_carte) places
 * their boxes and the marks for the current frame and widget size, and painting combines that
 * layout with the partition's selection, tick and colour arrays. Every change of frame, size,
 * labels or label offset goes through Dispose, which also reports the hidden-label count when it
 * changes. Mouse gestures pan, zoom to a rectangle, drag a label or, by default, apply a click or
 * rubber band to the parts beneath; afterwards only the changed boxes repaint. While m_toutVoir is
 * set the frame is recomputed from all points, and any explicit view clears it.
 */
#include "afc/VueCarteAFC.h"
#include "ExportDonnees.h"
#include "exportation/DonneesGraphiques.h"
#include "util/Encoding.h"

#include "Interaction.h"
#include "Texte.h"
#include "Traduction.h"
#include "afc/TListePoints.h"
#include "partitions/Partition.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRubberBand>
#include <QStaticText>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace morvix::ui {

namespace {

// The map's pale yellow, the hint colour of the platform.
const QColor kFondCarte(0xFF, 0xFF, 0xE1);
const QColor kAxes(0x00, 0x80, 0x00);
// The hatching laid over the labels of unticked parts.
const uint32_t kHachures = 0x6666FF;
// Changed parts beyond this many repaint the whole map rather than box by box.
constexpr size_t kMaxBoitesRepeintes = 200;

// Converts a layout box to a QRect of its x, y, width and height.
QRect rectBoite(const Boite &b) { return {b.x, b.y, b.l, b.h}; }

} // namespace

VueCarteAFC::VueCarteAFC(Partition &partition, TListePoints &points, QWidget *parent)
    : QWidget(parent), m_partition(partition), m_points(points),
      m_elastique(new QRubberBand(QRubberBand::Rectangle, this)) {
    setObjectName(QStringLiteral("Carte"));
    setAccessibleName(Tr("Carte factorielle"));
    setFocusPolicy(Qt::StrongFocus);
    // Mouse tracking lets moves without a button pressed still emit Survol.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    // Opaque painting is enough because Dessine fills the whole zone with the map's background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(60, 60);
    // Exports draw through Dessin, so the saved picture matches the screen at the widget's size.
    m_actionImage = ActionExportImage(this, Dessin(), QStringLiteral("carte-afc.svg"));
    // Every factor of every point: coordinates, contributions, squared cosines.
    m_actionDonnees = ActionExportDonnees(
        this,
        [this] {
            // Labels are held in CP1252 and converted to UTF-8 for the CSV.
            std::vector<std::string> libelles;
            for (const std::string &l : m_libelles) {
                libelles.push_back(cp1252ToUtf8(l));
            }
            return CsvFacteurs(m_points, libelles);
        },
        QStringLiteral("carte-afc.csv"));
}

void VueCarteAFC::SetLibelles(std::vector<std::string> libelles) {
    m_libelles = std::move(libelles);
    const QFontMetrics fm(font());
    // The per-label arrays stay parallel to the labels. Resizing m_manuels keeps the offsets of
    // indices that remain, and new indices start with no offset.
    m_textes.resize(m_libelles.size());
    m_tailles.resize(m_libelles.size());
    // Laid out once: painting thousands of labels then costs no text shaping.
    for (size_t j = 0; j < m_libelles.size(); ++j) {
        m_textes[j] = QStaticText(DeCp1252(m_libelles[j]));
        m_textes[j].setTextFormat(Qt::PlainText);
        m_textes[j].prepare(QTransform(), font());
        // The text's advance and the font's line height give the size the layout reserves for each
        // label.
        m_tailles[j] = {fm.horizontalAdvance(m_textes[j].text()), fm.height()};
    }
    m_manuels.resize(m_libelles.size());
    Dispose();
    update();
}

void VueCarteAFC::Actualise() {
    // Other axes: every point in view again, labels placed anew.
    m_toutVoir = true;
    std::fill(m_manuels.begin(), m_manuels.end(), std::nullopt);
    Dispose();
    update();
}

// The layout depends on the widget's size, which is why resizeEvent calls it too. The signal fires
// only when the hidden count differs from the last one reported.
void VueCarteAFC::Dispose() {
    if (m_toutVoir) {
        m_cadrage = CadrageComplet(m_points);
    }
    m_carte.Dispose(m_points, width(), height(), m_tailles, m_cadrage, m_manuels);
    if (m_carte.NbMasquees() != m_masqueesDites) {
        m_masqueesDites = m_carte.NbMasquees();
        Q_EMIT EtiquettesMasquees(m_masqueesDites);
    }
}

void VueCarteAFC::SetVue(const Cadrage &cadrage) {
    m_cadrage = cadrage;
    m_toutVoir = false;
    Dispose();
    update();
}

void VueCarteAFC::ToutVoir() {
    m_toutVoir = true;
    Dispose();
    update();
}

// Converts the pixel centre to map values with the current scale. morvix::Zoome then computes the
// new frame, also given the full frame.
void VueCarteAFC::Zoome(double facteur, QPointF centre) {
    const EchelleCarte &e = m_carte.Echelle();
    SetVue(morvix::Zoome(m_cadrage, facteur, e.ValeurX(centre.x()), e.ValeurY(centre.y()),
                         CadrageComplet(m_points)));
}

// Stores the label's offset from the mark's centre, plus the drag. With a box at x 120, a mark at
// x 100, a half-mark of 3 and dx 5, the offset is 120-103+5 = 22. Out-of-range indices, such as -1
// when no label was grabbed, are ignored.
void VueCarteAFC::DeplaceEtiquette(int32_t j, int dx, int dy) {
    const auto u = static_cast<size_t>(j);
    if (j < 0 || u >= m_carte.Boites().size() || u >= m_manuels.size()) {
        return;
    }
    const Boite &b = m_carte.Boites()[u];
    const Boite &r = m_carte.Reperes()[u];
    m_manuels[u] =
        DecalageEtiquette{b.x - (r.x + kDemiRepere) + dx, b.y - (r.y + kDemiRepere) + dy};
    Dispose();
    update();
}

void VueCarteAFC::SetMode(ModeCarte mode) {
    m_mode = mode;
    setCursor(mode == ModeCarte::Coloriage ? Qt::PointingHandCursor : Qt::CrossCursor);
}

// Paints only what meets zone, in this order: background, axes, ticks, leader lines, marks,
// labels. Labels therefore cover marks, and a later part's label covers an earlier one's.
void VueCarteAFC::Dessine(QPainter &p, const QRect &zone) const {
    // Pictures and the report's images are drawn as the window draws.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(zone, kFondCarte);
    const int W = width(), H = height();
    const EchelleCarte &e = m_carte.Echelle();
    p.setPen(QPen(kAxes, 2));
    // The vertical axis, with the ticks of the vertical factor on it; then the horizontal.
    const int ax = m_carte.AxeVertical(), ay = m_carte.AxeHorizontal();
    p.drawLine(ax, 0, ax, H);
    p.drawLine(0, ay, W, ay);
    for (const Graduation &g : m_carte.GraduationsX()) {
        const int x = e.PixelX(g.Valeur);
        // The 2-pixel margin keeps ticks that sit on the zone's edge from being skipped.
        if (x >= zone.left() - 2 && x <= zone.right() + 2) {
            // Long ticks stick out 3 pixels on both sides of the axis; short ones only on one
            // side.
            p.drawLine(x, g.Longue ? ay - 3 : ay, x, ay + 3);
        }
    }
    for (const Graduation &g : m_carte.GraduationsY()) {
        const int y = e.PixelY(g.Valeur);
        if (y >= zone.top() - 2 && y <= zone.bottom() + 2) {
            p.drawLine(g.Longue ? ax - 3 : ax, y, ax + 3, y);
        }
    }
    const auto &boites = m_carte.Boites();
    const auto &reperes = m_carte.Reperes();
    const QBrush hachures(CouleurQt(kHachures), Qt::FDiagPattern);
    const QPen bordSelection(QColor(0, 0, 255), 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    const QPen bord(Qt::black, 1);
    // Leader lines from each point to the nearest point of its moved label, then the marks.
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
    for (size_t j = 0; j < boites.size(); ++j) {
        // A zero width marks a hidden label. Only labels the layout reports as linked get a leader
        // line.
        if (boites[j].l == 0 || !m_carte.Liee(static_cast<int32_t>(j))) {
            continue;
        }
        const QRect r = rectBoite(boites[j]);
        const QPoint a(reperes[j].x + kDemiRepere, reperes[j].y + kDemiRepere);
        // Clamping the mark's centre to the box gives the box's nearest point.
        const QPoint b(std::clamp(a.x(), r.left(), r.right()),
                       std::clamp(a.y(), r.top(), r.bottom()));
        if (QRect(a, b).normalized().adjusted(-1, -1, 1, 1).intersects(zone)) {
            p.drawLine(a, b);
        }
    }
    // Tens of thousands of marks, each drawn as plain fills: the pixels of a fill with a
    // one-pixel black outline, or a two-pixel blue one when selected, at a fraction of the
    // cost of the outlines.
    const QColor bleu(0, 0, 255);
    const QColor blanc(Qt::white);
    for (size_t j = 0; j < reperes.size(); ++j) {
        const QRect r = rectBoite(reperes[j]);
        // The test is widened by one pixel up and left, because a selected mark's blue outline
        // spills there.
        if (!r.adjusted(-1, -1, 0, 0).intersects(zone)) {
            continue;
        }
        const QColor fond = m_partition.Cochee[j] ? CouleurQt(m_partition.Couleurs[j]) : blanc;
        if (m_partition.Selec[j]) {
            // A selected mark grows one pixel up and one column left in blue. The fill is then
            // inset 1 pixel top-left and 2 bottom-right, leaving a two-pixel blue border.
            p.fillRect(r.adjusted(0, -1, 0, 0), bleu);
            p.fillRect(QRect(r.left() - 1, r.top(), 1, r.height() - 1), bleu);
            p.fillRect(r.adjusted(1, 1, -2, -2), fond);
        } else {
            p.fillRect(r, Qt::black);
            p.fillRect(r.adjusted(1, 1, -1, -1), fond);
        }
    }
    p.setFont(font());
    for (size_t j = 0; j < boites.size(); ++j) {
        const QRect r = rectBoite(boites[j]);
        if (boites[j].l == 0 || !r.intersects(zone)) {
            continue;
        }
        if (m_partition.Cochee[j]) {
            p.fillRect(r, CouleurQt(m_partition.Couleurs[j]));
        } else {
            p.fillRect(r, kFondCarte);
            p.fillRect(r, hachures);
        }
        if (m_partition.Selec[j]) {
            p.setPen(bordSelection);
            p.drawRect(r.adjusted(1, 1, -2, -2));
            p.setPen(bord);
        } else {
            p.setPen(bord);
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
        // Guards against boxes outnumbering the labels prepared by SetLibelles.
        if (j < m_textes.size()) {
            p.drawStaticText(r.x() + 3, r.y() + 3, m_textes[j]);
        }
    }
}

// Both callbacks capture this, so they are valid only while the widget lives.
DessinExport VueCarteAFC::Dessin() {
    return {[this] { return size(); }, [this](QPainter &p) { Dessine(p, rect()); }};
}

void VueCarteAFC::paintEvent(QPaintEvent *event) {
    QPainter p(this);
    Dessine(p, event->rect());
}

void VueCarteAFC::resizeEvent(QResizeEvent *) { Dispose(); }

// Copies the three arrays, so a later comparison sees the state as it was before a change.
VueCarteAFC::Etat VueCarteAFC::EtatParties() const {
    return {m_partition.Selec, m_partition.Cochee, m_partition.Couleurs};
}

void VueCarteAFC::RepeintChangees(const Etat &avant) {
    std::vector<size_t> changees;
    // Stops at the shorter of the layout's box count and the snapshot's length.
    for (size_t j = 0; j < m_carte.Boites().size() && j < avant.selec.size(); ++j) {
        if (avant.selec[j] != m_partition.Selec[j] || avant.cochee[j] != m_partition.Cochee[j] ||
            avant.couleurs[j] != m_partition.Couleurs[j]) {
            changees.push_back(j);
        }
    }
    if (changees.size() > kMaxBoitesRepeintes) {
        update();
        return;
    }
    // Overlapping boxes are painted in part order: repaint each changed box whole, with its
    // mark and its leader line.
    for (size_t j : changees) {
        update(rectBoite(m_carte.Boites()[j]).united(rectBoite(m_carte.Reperes()[j])));
    }
}

// Chooses the gesture at press time. The middle button pans, Shift+left zooms and Alt+left on a
// label drags it. Anything else, including Alt on empty space, selects.
void VueCarteAFC::mousePressEvent(QMouseEvent *event) {
    m_coin1 = m_coin2 = event->position().toPoint();
    m_enfonce = true;
    m_bouton = event->button();
    m_geste = Geste::Selection;
    m_etiquetteTiree = -1;
    const Qt::KeyboardModifiers mod = event->modifiers();
    if (m_bouton == Qt::MiddleButton) {
        m_geste = Geste::Panoramique;
        setCursor(Qt::ClosedHandCursor);
    } else if (m_bouton == Qt::LeftButton && mod.testFlag(Qt::ShiftModifier)) {
        m_geste = Geste::Zoom;
    } else if (m_bouton == Qt::LeftButton && mod.testFlag(Qt::AltModifier)) {
        // The label on top under the mouse (the last painted).
        const auto &boites = m_carte.Boites();
        // Searches from the last box, because later boxes are painted on top.
        for (size_t j = boites.size(); j-- > 0;) {
            if (boites[j].l > 0 && boites[j].Contient(m_coin1.x(), m_coin1.y())) {
                m_geste = Geste::Etiquette;
                m_etiquetteTiree = static_cast<int32_t>(j);
                break;
            }
        }
    }
}

void VueCarteAFC::mouseMoveEvent(QMouseEvent *event) {
    const QPoint pos = event->position().toPoint();
    if (m_enfonce && event->buttons() != Qt::NoButton) {
        if (m_geste == Geste::Panoramique || m_geste == Geste::Etiquette) {
            const QPoint d = pos - m_coin2;
            m_coin2 = pos;
            if (m_geste == Geste::Etiquette) {
                DeplaceEtiquette(m_etiquetteTiree, d.x(), d.y());
            } else {
                const EchelleCarte &e = m_carte.Echelle();
                // The frame shifts opposite to the drag, so the content follows the mouse.
                SetVue(Deplace(m_cadrage, e.ValeurX(0) - e.ValeurX(d.x()),
                               e.ValeurY(0) - e.ValeurY(d.y())));
            }
            return;
        }
        m_coin2 = pos;
        m_elastique->setGeometry(QRect(m_coin1, m_coin2).normalized());
        m_elastique->show();
        return;
    }
    // With no drag under way, the parts under the pixel become the hover text.
    const std::vector<int32_t> sous = m_carte.SousPixel(pos.x(), pos.y());
    Q_EMIT Survol(DeCp1252(TexteSurvol(m_points, sous, m_libelles)));
}

void VueCarteAFC::mouseReleaseEvent(QMouseEvent *event) {
    if (!m_enfonce) {
        return;
    }
    m_enfonce = false;
    m_elastique->hide();
    const QPoint fin = event->position().toPoint();
    if (m_geste != Geste::Selection) {
        // Restores the tool's cursor, which the pan gesture replaced.
        SetMode(m_mode); // the cursor
        // A zoom rectangle of 3 pixels or less on either side is ignored.
        if (m_geste == Geste::Zoom && std::abs(fin.x() - m_coin1.x()) > 3 &&
            std::abs(fin.y() - m_coin1.y()) > 3) {
            const EchelleCarte &e = m_carte.Echelle();
            SetVue(CadrageRectangle(e.ValeurX(m_coin1.x()), e.ValeurY(m_coin1.y()),
                                    e.ValeurX(fin.x()), e.ValeurY(fin.y())));
        }
        return;
    }
    // Clicks and rubber bands never change the parts while the partition is busy.
    if (!PartitionLibre()) {
        Bip();
        return;
    }
    const std::vector<int32_t> touchees =
        m_carte.Touchees(m_coin1.x(), m_coin1.y(), fin.x(), fin.y());
    const Etat avant = EtatParties();
    // The left button and any other button act differently; Ctrl and the current brush colour are
    // passed along too.
    AppliqueClicCarte(m_partition, touchees, m_mode, m_bouton == Qt::LeftButton,
                      event->modifiers().testFlag(Qt::ControlModifier), m_couleur);
    RepeintChangees(avant);
    Q_EMIT PartiesModifiees();
}

void VueCarteAFC::wheelEvent(QWheelEvent *event) {
    const int crans = event->angleDelta().y();
    if (crans == 0) {
        event->ignore();
        return;
    }
    // One wheel notch (120) zooms by 1.25, a notch back by 0.8, and two notches by 1.5625.
    Zoome(std::pow(1.25, crans / 120.0), event->position());
}

void VueCarteAFC::keyPressEvent(QKeyEvent *event) {
    const QPointF centre(width() / 2.0, height() / 2.0);
    // The arrow keys move the view by a tenth of its visible width or height. Up raises Y, which
    // moves the view upward.
    const double l = m_cadrage.MaxX - m_cadrage.MinX, h = m_cadrage.MaxY - m_cadrage.MinY;
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        Zoome(1.25, centre);
        break;
    case Qt::Key_Minus:
        Zoome(0.8, centre);
        break;
    case Qt::Key_0:
    case Qt::Key_Home:
        ToutVoir();
        break;
    case Qt::Key_Left:
        SetVue(Deplace(m_cadrage, -l / 10, 0));
        break;
    case Qt::Key_Right:
        SetVue(Deplace(m_cadrage, l / 10, 0));
        break;
    case Qt::Key_Up:
        SetVue(Deplace(m_cadrage, 0, h / 10));
        break;
    case Qt::Key_Down:
        SetVue(Deplace(m_cadrage, 0, -h / 10));
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

// A context menu from the mouse without Shift is ignored, so the right button stays free for
// ticking.
void VueCarteAFC::contextMenuEvent(QContextMenuEvent *event) {
    // The right button ticks and unticks parts; the picture is saved from Shift+right click
    // or from the keyboard's menu key.
    if (event->reason() == QContextMenuEvent::Mouse &&
        !event->modifiers().testFlag(Qt::ShiftModifier)) {
        return;
    }
    QMenu menu(this);
    menu.addAction(m_actionImage);
    menu.addAction(m_actionDonnees);
    menu.exec(event->globalPos());
}

} // namespace morvix::ui
