/*
 * Draws and drives the dendrogram. Leaves are stacked top to bottom in rows placed by
 * PixelFeuille, merge heights run left to right from the names' column through PixelHauteur, and a
 * dashed line marks the cut. SetCoupe is the one place the cut changes: it clamps the height,
 * fetches each node's class, keeps the leaves' part, repaints and emits CoupeChangee. A press or
 * drag right of the names and the left and right arrows all go through SetCoupe, and the tooltip
 * maps a pixel row back to a leaf rank with the same step as PixelFeuille. Dessine paints on any
 * painter, so Dessin reuses it for export.
 */
#include "afc/VueDendrogramme.h"

#include "Texte.h"
#include "Traduction.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace morvix::ui {

namespace {

// Margin in pixels above the first row and on each side of the tree's horizontal span.
constexpr int kMarge = 8;
constexpr int kAxe = 28;      // room below the tree for the height axis
constexpr int kMaxNoms = 260; // names wider than this are elided (the tooltip has them whole)

} // namespace

VueDendrogramme::VueDendrogramme(const Dendrogramme &dendrogramme, std::vector<QString> noms,
                                 QWidget *parent)
    : QWidget(parent), m_dendro(dendrogramme), m_noms(std::move(noms)) {
    setObjectName(QStringLiteral("VueDendrogramme"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAccessibleName(Tr("Dendrogramme"));
    setAccessibleDescription(Tr("Flèches gauche et droite : déplacer la coupe"));
    setMinimumSize(200, 120);
    // The first cut is the height that gives the suggested number of classes, so the view opens
    // already coloured by class.
    SetCoupe(m_dendro.HauteurPourClasses(ClassesSuggerees(m_dendro)));
}

void VueDendrogramme::SetCoupe(double hauteur) {
    // The cut is kept within 0 to 5% above the highest merge, the same span the axis shows. The
    // 1e-12 floor keeps the bound positive when every merge is at height 0. E.g. HauteurMax 2
    // keeps the cut within [0, 2.1].
    hauteur = std::clamp(hauteur, 0.0, std::max(m_dendro.HauteurMax() * 1.05, 1e-12));
    m_coupe = hauteur;
    m_classesNoeuds = m_dendro.ClassesNoeuds(hauteur);
    // Dessine reads node entries from Feuilles().size() on as merges, so the first entries of
    // ClassesNoeuds are the leaves' classes by rank; min guards against a shorter vector.
    m_classes.assign(m_classesNoeuds.begin(),
                     m_classesNoeuds.begin() +
                         std::min<size_t>(m_classesNoeuds.size(), m_dendro.Feuilles().size()));
    update();
    Q_EMIT CoupeChangee(hauteur);
}

int32_t VueDendrogramme::NbClasses() const {
    // Classes count from 0, so the count is the largest class plus one; with no leaves it is 0.
    return m_classes.empty() ? 0 : *std::max_element(m_classes.begin(), m_classes.end()) + 1;
}

int VueDendrogramme::hauteurLigne() const { return fontMetrics().height() + 2; }

int VueDendrogramme::largeurNoms() const {
    int l = 0;
    for (int32_t id : m_dendro.Feuilles()) {
        const auto u = static_cast<size_t>(id);
        if (u < m_noms.size())
            l = std::max(l, fontMetrics().horizontalAdvance(m_noms[u]));
    }
    // The widest name, capped at kMaxNoms and at a third of the widget, plus 14 pixels of gap
    // before the tree. E.g. a widest name of 300 in a 600-pixel view gives min(300, 200) + 14 =
    // 214.
    return std::min(l, std::min(kMaxNoms, width() / 3)) + 14;
}

int VueDendrogramme::bas() const { return height() - kAxe; }

double VueDendrogramme::PixelFeuille(double k) const {
    const int n = std::max(1, m_dendro.NbFeuilles());
    // The rows share the height between kMarge and the axis equally, and rank k sits at the centre
    // of its row; k may be fractional for a merge's Position. E.g. 4 leaves with bas 208 give a
    // step of 50, rank 0 at 33 and rank 3 at 183.
    const double pas = static_cast<double>(bas() - kMarge) / n;
    return kMarge + (k + 0.5) * pas;
}

double VueDendrogramme::PixelHauteur(double h) const {
    const double x0 = largeurNoms() + kMarge;
    const double max = std::max(m_dendro.HauteurMax() * 1.05, 1e-12);
    // Height 0 sits kMarge right of the names, and 1.05 × HauteurMax lands at width − 2·kMarge.
    return x0 + h / max * (width() - x0 - 2 * kMarge);
}

double VueDendrogramme::HauteurPixel(double x) const {
    const double x0 = largeurNoms() + kMarge;
    const double max = std::max(m_dendro.HauteurMax() * 1.05, 1e-12);
    // Inverse of PixelHauteur. The span is floored at 1 pixel, so a widget narrower than the
    // names' column divides neither by zero nor by a negative span.
    return (x - x0) / std::max(1.0, width() - x0 - 2 * kMarge) * max;
}

QSize VueDendrogramme::sizeHint() const {
    // One text line per leaf keeps the names from overlapping; the height never goes below 240.
    return {640, std::max(240, m_dendro.NbFeuilles() * hauteurLigne() + kMarge + kAxe)};
}

void VueDendrogramme::Dessine(QPainter &p) const {
    p.fillRect(QRect(0, 0, width(), height()), Qt::white);
    p.setRenderHint(QPainter::Antialiasing, false);
    const auto &noeuds = m_dendro.Noeuds();
    const auto &feuilles = m_dendro.Feuilles();
    const int ln = largeurNoms();
    // A node takes its class's colour at the current cut, or black when its class is negative or x
    // lies past the classes' vector.
    auto couleur = [&](size_t x) {
        const int32_t c = x < m_classesNoeuds.size() ? m_classesNoeuds[x] : -1;
        return c < 0 ? QColor(Qt::black) : CouleurQt(CouleurClasse(c));
    };
    // Names, right-aligned against the tree, elided to the names' column.
    const QFontMetrics fm = fontMetrics();
    for (size_t k = 0; k < feuilles.size(); ++k) {
        const auto id = static_cast<size_t>(feuilles[k]);
        const QString nom = id < m_noms.size() ? m_noms[id] : QString::number(feuilles[k]);
        const int y = static_cast<int>(PixelFeuille(static_cast<double>(k)));
        p.setPen(couleur(k));
        p.drawText(QRect(2, y - fm.height() / 2, ln - 10, fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, fm.elidedText(nom, Qt::ElideRight, ln - 10));
    }
    // Each merge: a vertical bar at its height joining its children, and from each child a
    // horizontal line from the child's height.
    for (size_t x = feuilles.size(); x < noeuds.size(); ++x) {
        // Each merge has children Aine and Cadet; a child's Position is a leaf rank (fractional
        // for a merge) and its Hauteur is where that child's horizontal line starts.
        const auto &n = noeuds[x];
        const double hx = PixelHauteur(n.Hauteur);
        QPen stylo(couleur(x), 2);
        p.setPen(stylo);
        // The vertical bar takes the merge's colour, while each child's horizontal line takes the
        // child's own colour.
        p.drawLine(QPointF(hx, PixelFeuille(noeuds[static_cast<size_t>(n.Aine)].Position)),
                   QPointF(hx, PixelFeuille(noeuds[static_cast<size_t>(n.Cadet)].Position)));
        for (int32_t e : {n.Aine, n.Cadet}) {
            const auto &enfant = noeuds[static_cast<size_t>(e)];
            stylo.setColor(couleur(static_cast<size_t>(e)));
            p.setPen(stylo);
            const double y = PixelFeuille(enfant.Position);
            p.drawLine(QPointF(PixelHauteur(enfant.Hauteur), y), QPointF(hx, y));
        }
    }
    // The height axis with five ticks.
    p.setPen(Qt::black);
    const int yAxe = bas() + 2;
    p.drawLine(QPointF(PixelHauteur(0), yAxe), QPointF(width() - kMarge, yAxe));
    const double max = m_dendro.HauteurMax() * 1.05;
    // Skipped when every merge is at height 0; otherwise the ticks sit at 0, ¼, ½, ¾ and all of
    // 1.05 × HauteurMax.
    for (int i = 0; i <= 4 && max > 0; ++i) {
        const double h = max * i / 4;
        const double x = PixelHauteur(h);
        p.drawLine(QPointF(x, yAxe), QPointF(x, yAxe + 4));
        const QString t = QString::number(h, 'g', 4);
        const int lt = fm.horizontalAdvance(t);
        // Each label is centred on its tick but kept inside the widget. E.g. a tick at x 590 with
        // a 30-pixel label in a 600-wide view gives 575, clamped to 569.
        const int gauche = std::clamp(static_cast<int>(x) - lt / 2, 0, width() - lt - 1);
        p.drawText(gauche, yAxe + 4 + fm.ascent(), t);
    }
    // The cut.
    p.setPen(QPen(QColor(0xC0, 0, 0), 1, Qt::DashLine));
    const double xc = PixelHauteur(m_coupe);
    p.drawLine(QPointF(xc, 0), QPointF(xc, bas()));
}

DessinExport VueDendrogramme::Dessin() {
    // The export asks for the current size and paints through Dessine, so the image matches the
    // screen.
    return {[this] { return size(); }, [this](QPainter &p) { Dessine(p); }};
}

void VueDendrogramme::paintEvent(QPaintEvent *) {
    QPainter p(this);
    Dessine(p);
}

void VueDendrogramme::mousePressEvent(QMouseEvent *event) {
    // A click over the names (left of height 0, with 2 pixels of slack) leaves the cut alone.
    if (event->button() == Qt::LeftButton && event->position().x() >= PixelHauteur(0) - 2) {
        SetCoupe(HauteurPixel(event->position().x()));
    }
}

void VueDendrogramme::mouseMoveEvent(QMouseEvent *event) {
    if (event->buttons().testFlag(Qt::LeftButton) && event->position().x() >= PixelHauteur(0) - 2) {
        SetCoupe(HauteurPixel(event->position().x()));
    }
    // Within 4 pixels of the cut, the cursor shows that the line can be dragged.
    const bool surCoupe = std::abs(event->position().x() - PixelHauteur(m_coupe)) < 4;
    setCursor(surCoupe ? Qt::SplitHCursor : Qt::ArrowCursor);
}

void VueDendrogramme::keyPressEvent(QKeyEvent *event) {
    // Each arrow press moves the cut by 1% of the highest merge; SetCoupe clamps the result.
    const double pas = std::max(m_dendro.HauteurMax(), 1e-12) / 100;
    if (event->key() == Qt::Key_Left) {
        SetCoupe(m_coupe - pas);
    } else if (event->key() == Qt::Key_Right) {
        SetCoupe(m_coupe + pas);
    } else {
        QWidget::keyPressEvent(event);
    }
}

bool VueDendrogramme::event(QEvent *event) {
    if (event->type() == QEvent::ToolTip) {
        auto *aide = static_cast<QHelpEvent *>(event);
        const int n = m_dendro.NbFeuilles();
        const double pas = static_cast<double>(bas() - kMarge) / std::max(1, n);
        // This uses the same row step as PixelFeuille, so row k spans kMarge + k·pas to kMarge +
        // (k+1)·pas.
        const int k = static_cast<int>(std::floor((aide->pos().y() - kMarge) / pas));
        // A tip appears only over the names' column. It shows the whole name, which painting may
        // have elided, and the 1-based class; anywhere else, any earlier tip is hidden.
        if (k >= 0 && k < n && aide->pos().x() < largeurNoms()) {
            const auto id = static_cast<size_t>(m_dendro.Feuilles()[static_cast<size_t>(k)]);
            const QString nom = id < m_noms.size() ? m_noms[id] : QString::number(id);
            QToolTip::showText(aide->globalPos(),
                               nom + QStringLiteral(" — ") +
                                   Tr("classe %1").arg(m_classes[static_cast<size_t>(k)] + 1),
                               this);
        } else {
            QToolTip::hideText();
        }
        // The tooltip event is consumed in both branches, so the base class never shows its own
        // tip.
        return true;
    }
    return QWidget::event(event);
}

} // namespace morvix::ui
