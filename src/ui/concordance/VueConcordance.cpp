/*
 * Draws a concordance document in a scroll area, one row per element in a fixed-pitch font. The
 * pole is drawn bold in its colour, a picked-out form bold on yellow, and headers bold.
 * SetDocument maps display rows to document elements in m_lignes, where -1 marks a blank row.
 * Every query, the painting and the cursor math read rows through that map. The vertical scroll
 * bar counts rows, while the horizontal one counts pixels. Mouse events keep an anchor and a
 * cursor for a character selection, ask for a drag of the selected text after a short move, and
 * turn dropped groups or texts into signals.
 */
#include "concordance/VueConcordance.h"

#include "Texte.h"
#include "Traduction.h"
#include "concordance/AccesConcordance.h"
#include "concordance/ConcordanceDocuments.h"
#include "concordance/Surlignage.h"
#include "mainwindow/DragObjects.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace morvix::ui {

namespace {

// Left margin in pixels; it is counted on both sides when the scrollable width is computed.
constexpr int kMarge = 4;
// Manhattan distance in pixels that a press inside the selection must travel before a drag is
// requested.
constexpr int kDistanceGlissement = 20;
// Behind a picked-out form: a marker's yellow, under which black and the pole colours read.
const QColor kFondSurligne(255, 236, 140);

QFont policeConcordance() {
    // The monospace hint and fixed pitch make Qt fall back to some fixed-pitch font when this
    // family is absent; the column arithmetic depends on it.
    QFont police(QStringLiteral("Courier New"));
    police.setStyleHint(QFont::Monospace);
    police.setFixedPitch(true);
    police.setPointSize(10);
    return police;
}

} // namespace

VueConcordance::VueConcordance(QWidget *parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("ConcorEdit"));
    setFont(policeConcordance());
    // Bold copy of the view's font, used for the pole, picked-out forms and headers.
    m_gras = font();
    m_gras.setBold(true);
    viewport()->setAutoFillBackground(true);
    QPalette p = viewport()->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    viewport()->setPalette(p);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setCursor(Qt::IBeamCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    // One step per row, so the scroll bar's value is the index of the first visible row.
    verticalScrollBar()->setSingleStep(1);
    setAccessibleName(Tr("Concordance"));
    AccesConcordance::Installe();
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { AccesLignes::Annonce(this); });
    m_couleurPole = Qt::black;
}

// Rebuilds the row map: one row per element, with a blank row (-1) before each header. Example:
// elements [header, a, b, header, c] give rows [-1, 0, 1, 2, -1, 3, 4]. m_colonnesMax takes the
// widest LongueurMax, clipped to INT32_MAX.
void VueConcordance::SetDocument(std::shared_ptr<const DocumentConcordance> document,
                                 uint32_t couleurPole) {
    m_document = std::move(document);
    // kSansCouleur falls back to colour value 0.
    m_couleurPole = CouleurQt(couleurPole == kSansCouleur ? 0 : couleurPole);
    m_lignes.clear();
    m_colonnesMax = 0;
    if (m_document) {
        const DocumentConcordance &doc = *m_document;
        // Sixteen rows of headroom for the blank rows; more headers simply grow the vector.
        m_lignes.reserve(doc.NbElements() + 16);
        for (size_t i = 0; i < doc.NbElements(); ++i) {
            if (doc.Entete(i))
                m_lignes.push_back(-1);
            m_lignes.push_back(static_cast<int32_t>(i));
            m_colonnesMax =
                std::max(m_colonnesMax,
                         static_cast<int32_t>(std::min<size_t>(doc.LongueurMax(i), INT32_MAX)));
        }
    }
    // Positions of the old document would index the wrong rows, so the selection and any pending
    // drag are dropped.
    m_ancre = m_curseur = Curseur();
    m_glissementEnAttente = false;
    m_selectionEnCours = false;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    majDefilement();
    viewport()->update();
    AccesLignes::Annonce(this);
}

void VueConcordance::Vide() { SetDocument(nullptr, 0); }

void VueConcordance::SetSurlignage(std::string graphie) {
    m_surligne = std::move(graphie);
    viewport()->update();
}

// Returns an empty list for blank or out-of-range rows. Otherwise it converts PlagesForme's
// (start, length) pairs of the current graphy to int32.
std::vector<std::pair<int32_t, int32_t>> VueConcordance::PlagesSurlignees(int32_t ligne) const {
    std::vector<std::pair<int32_t, int32_t>> plages;
    if (ligne < 0 || ligne >= NbLignes() || m_lignes[static_cast<size_t>(ligne)] < 0) {
        return plages;
    }
    const LigneAffichee l = LigneAffichage(
        m_document->Element(static_cast<size_t>(m_lignes[static_cast<size_t>(ligne)])));
    for (const auto &[debut, longueur] : PlagesForme(l, m_surligne)) {
        plages.emplace_back(static_cast<int32_t>(debut), static_cast<int32_t>(longueur));
    }
    return plages;
}

// Returns empty text for blank rows, which cursor clamping, selection and word picking rely on.
QString VueConcordance::TexteLigne(int32_t ligne) const {
    if (ligne < 0 || ligne >= NbLignes() || m_lignes[static_cast<size_t>(ligne)] < 0) {
        return {};
    }
    return DeCp1252(LigneAffichage(m_document->Element(
                                       static_cast<size_t>(m_lignes[static_cast<size_t>(ligne)])))
                        .texte);
}

bool VueConcordance::EstEntete(int32_t ligne) const {
    if (ligne < 0 || ligne >= NbLignes() || m_lignes[static_cast<size_t>(ligne)] < 0) {
        return false;
    }
    return m_document->Entete(static_cast<size_t>(m_lignes[static_cast<size_t>(ligne)]));
}

// Returns {0, 0} for blank or out-of-range rows.
std::pair<int32_t, int32_t> VueConcordance::PlagePole(int32_t ligne) const {
    if (ligne < 0 || ligne >= NbLignes() || m_lignes[static_cast<size_t>(ligne)] < 0) {
        return {0, 0};
    }
    const LigneAffichee l = LigneAffichage(
        m_document->Element(static_cast<size_t>(m_lignes[static_cast<size_t>(ligne)])));
    return {static_cast<int32_t>(l.debutPole), static_cast<int32_t>(l.longueurPole)};
}

QColor VueConcordance::CouleurPole() const { return m_couleurPole; }

int32_t VueConcordance::PremiereLigneVisible() const { return verticalScrollBar()->value(); }

// The rows that fit, at least one, limited to the rows left below the top. Example: 100 px at 16
// px per row fits 6; with 20 rows and row 17 on top, 3.
int32_t VueConcordance::NbLignesVisibles() const {
    const int32_t visibles = std::max(1, viewport()->height() / hauteurLigne());
    return std::clamp(NbLignes() - PremiereLigneVisible(), 0, visibles);
}

// Pixel cell of a cursor position in viewport coordinates. Rows above the top give a negative y.
QRect VueConcordance::RectCaractere(Curseur c) const {
    const qreal cw = largeurCar();
    const int x =
        kMarge - horizontalScrollBar()->value() + static_cast<int>(std::floor(c.colonne * cw));
    return {x, (c.ligne - PremiereLigneVisible()) * hauteurLigne(), static_cast<int>(std::ceil(cw)),
            hauteurLigne()};
}

// Never below 1, since the viewport height is divided by it.
int VueConcordance::hauteurLigne() const { return std::max(1, fontMetrics().height()); }

qreal VueConcordance::largeurCar() const {
    // Fractional: rounded, the columns would drift from the text Qt lays out.
    return std::max<qreal>(1, QFontMetricsF(font()).horizontalAdvance(QLatin1Char('M')));
}

// The vertical maximum leaves the last page full: 50 rows with 6 visible gives 0..44. The
// horizontal range is the longest line plus both margins, minus the viewport width.
void VueConcordance::majDefilement() {
    const int visibles = std::max(1, viewport()->height() / hauteurLigne());
    verticalScrollBar()->setRange(0, std::max(0, NbLignes() - visibles));
    verticalScrollBar()->setPageStep(visibles);
    const int largeur = 2 * kMarge + static_cast<int>(std::ceil(m_colonnesMax * largeurCar()));
    horizontalScrollBar()->setRange(0, std::max(0, largeur - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(static_cast<int>(std::ceil(largeurCar())));
}

void VueConcordance::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    majDefilement();
}

// Blank rows draw nothing, but the loop's increment still moves y down one row.
void VueConcordance::paintEvent(QPaintEvent *) {
    QPainter p(viewport());
    const int h = hauteurLigne();
    const qreal cw = largeurCar();
    const int x0 = kMarge - horizontalScrollBar()->value();
    const int ascent = fontMetrics().ascent();
    const Curseur debut = DebutSelection(), fin = FinSelection();
    const QColor fondSelection = palette().color(QPalette::Highlight);
    const QColor texteSelection = palette().color(QPalette::HighlightedText);
    const int32_t premiere = verticalScrollBar()->value();
    for (int32_t i = premiere, y = 0; i < NbLignes() && y < viewport()->height(); ++i, y += h) {
        const int32_t item = m_lignes[static_cast<size_t>(i)];
        if (item < 0) {
            continue;
        }
        // Fills the member element, whose entete flag picks the header layout below.
        m_document->Element(static_cast<size_t>(item), m_element);
        const LigneAffichee l = LigneAffichage(m_element);
        const QString texte = DeCp1252(l.texte);
        // Pieces of the line: plain text, the pole in bold in its colour, the picked-out form
        // in bold on its background; headers are one bold piece.
        struct Morceau {
            int debut, fin;
            bool gras;
            QColor couleur;
            bool surligne = false;
        };
        // Example: length 30, pole 12..16, form 3..6 gives plain 0..3, form 3..6, plain 6..12,
        // pole 12..16, plain 16..30. Empty or reversed plain pieces are skipped when drawing.
        std::vector<Morceau> morceaux;
        const int n = static_cast<int>(texte.size());
        if (m_element.entete) {
            morceaux.push_back({0, n, true, Qt::black});
        } else {
            // The pole and the picked-out form, in column order, plain text between them.
            std::vector<Morceau> marques;
            const int a = static_cast<int>(l.debutPole);
            marques.push_back({a, a + static_cast<int>(l.longueurPole), true, m_couleurPole});
            for (const auto &[debutForme, longueur] : PlagesForme(l, m_surligne)) {
                const int d = static_cast<int>(debutForme);
                marques.push_back({d, d + static_cast<int>(longueur), true, Qt::black, true});
            }
            std::sort(marques.begin(), marques.end(),
                      [](const Morceau &x, const Morceau &y) { return x.debut < y.debut; });
            int c = 0;
            for (const Morceau &m : marques) {
                morceaux.push_back({c, m.debut, false, Qt::black});
                morceaux.push_back(m);
                c = m.fin;
            }
            morceaux.push_back({c, n, false, Qt::black});
        }
        // Form backgrounds are drawn first, the selection fill over them, and the text last.
        for (const Morceau &m : morceaux) {
            if (m.surligne) {
                p.fillRect(QRectF(x0 + m.debut * cw, y, (m.fin - m.debut) * cw, h), kFondSurligne);
            }
        }
        // Selected columns of this line.
        int selA = 0, selB = 0;
        if (debut < fin && i >= debut.ligne && i <= fin.ligne) {
            selA = i == debut.ligne ? debut.colonne : 0;
            // Rows continued below the selection fill to n+1, so the line end shows as selected.
            selB = i == fin.ligne ? fin.colonne : n + 1;
            p.fillRect(QRectF(x0 + selA * cw, y, (std::min(selB, n + 1) - selA) * cw, h),
                       fondSelection);
        }
        for (const Morceau &m : morceaux) {
            if (m.fin <= m.debut) {
                continue;
            }
            p.setFont(m.gras ? m_gras : font());
            // Character by column: the font is fixed-pitch, bold included, but drawing each
            // piece at its column keeps the columns exact whatever the font found.
            for (int c = m.debut; c < m.fin;) {
                const bool dans = c >= selA && c < selB;
                int f = c + 1;
                while (f < m.fin && ((f >= selA && f < selB) == dans)) {
                    ++f;
                }
                p.setPen(dans ? texteSelection : m.couleur);
                p.drawText(QPointF(x0 + c * cw, y + ascent), texte.mid(c, f - c));
                c = f;
            }
        }
    }
}

// Clamps the row to existing rows (row 0 when empty) and the column to that row's text length,
// which is 0 on blank rows.
VueConcordance::Curseur VueConcordance::borne(Curseur c) const {
    c.ligne = std::clamp(c.ligne, 0, std::max(0, NbLignes() - 1));
    c.colonne = std::clamp(c.colonne, 0, static_cast<int32_t>(TexteLigne(c.ligne).size()));
    return c;
}

VueConcordance::Curseur VueConcordance::CurseurEn(const QPoint &point) const {
    const qreal cw = largeurCar();
    Curseur c;
    c.ligne = verticalScrollBar()->value() + std::max(0, point.y()) / hauteurLigne();
    const int x = point.x() - kMarge + horizontalScrollBar()->value();
    // Rounds to the nearest character boundary. Example: cw 8, x 13 gives floor(1.625 + 0.5) = 2,
    // after the second character.
    c.colonne = x < 0 ? 0 : static_cast<int32_t>(std::floor(x / cw + 0.5));
    return borne(c);
}

// Rows are joined with newlines, so a blank row adds an empty line.
QString VueConcordance::TexteSelectionne() const {
    const Curseur debut = DebutSelection(), fin = FinSelection();
    if (!(debut < fin)) {
        return {};
    }
    QString texte;
    for (int32_t i = debut.ligne; i <= fin.ligne; ++i) {
        const QString ligne = TexteLigne(i);
        const int a = i == debut.ligne ? debut.colonne : 0;
        const int b = i == fin.ligne ? fin.colonne : static_cast<int>(ligne.size());
        if (i > debut.ligne) {
            texte += QLatin1Char('\n');
        }
        texte += ligne.mid(a, b - a);
    }
    return texte;
}

void VueConcordance::Selectionne(Curseur debut, Curseur fin) {
    m_ancre = borne(debut);
    m_curseur = borne(fin);
    viewport()->update();
}

// Scrolls as little as possible: a row above comes to the top, a row below comes to the bottom.
void VueConcordance::AfficheLigne(int32_t ligne) {
    const int32_t haut = verticalScrollBar()->value();
    const int32_t visibles = std::max(1, viewport()->height() / hauteurLigne());
    if (ligne < haut) {
        verticalScrollBar()->setValue(ligne);
    } else if (ligne >= haut + visibles) {
        verticalScrollBar()->setValue(ligne - visibles + 1);
    }
}

void VueConcordance::copie() const {
    const QString texte = TexteSelectionne();
    if (!texte.isEmpty()) {
        QApplication::clipboard()->setText(texte);
    }
}

void VueConcordance::keyPressEvent(QKeyEvent *event) {
    if (event->matches(QKeySequence::Copy)) {
        copie();
        return;
    }
    // Selects from the first row's start to the end of the last row; an empty view ignores the
    // key.
    if (event->matches(QKeySequence::SelectAll) && NbLignes() > 0) {
        Selectionne({0, 0},
                    {NbLignes() - 1, static_cast<int32_t>(TexteLigne(NbLignes() - 1).size())});
        return;
    }
    QScrollBar *v = verticalScrollBar();
    // The arrow and page keys scroll by rows; they do not move the cursor.
    switch (event->key()) {
    case Qt::Key_Down:
        v->setValue(v->value() + 1);
        break;
    case Qt::Key_Up:
        v->setValue(v->value() - 1);
        break;
    case Qt::Key_PageDown:
        v->setValue(v->value() + v->pageStep());
        break;
    case Qt::Key_PageUp:
        v->setValue(v->value() - v->pageStep());
        break;
    case Qt::Key_Home:
        v->setValue(0);
        break;
    case Qt::Key_End:
        v->setValue(v->maximum());
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

// Other buttons go to the base class. A press outside the selection starts a new empty selection
// at the click.
void VueConcordance::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const Curseur c = CurseurEn(event->position().toPoint());
    const Curseur debut = DebutSelection(), fin = FinSelection();
    // Strictly inside the selection: the press may start a drag of the selected text.
    if (debut < c && c < fin) {
        m_glissementEnAttente = true;
        // The text is captured at the press, so the drag carries the selection as it stood then.
        m_texteGlisse = TexteSelectionne();
        m_pointPression = event->position().toPoint();
        return;
    }
    m_ancre = m_curseur = c;
    m_selectionEnCours = true;
    viewport()->update();
}

void VueConcordance::mouseMoveEvent(QMouseEvent *event) {
    const QPoint point = event->position().toPoint();
    if (m_glissementEnAttente) {
        if ((point - m_pointPression).manhattanLength() >= kDistanceGlissement) {
            // Cleared before emitting, so one press asks for at most one drag.
            m_glissementEnAttente = false;
            Q_EMIT GlissementDemande(m_texteGlisse);
        }
        return;
    }
    if (m_selectionEnCours) {
        m_curseur = CurseurEn(point);
        // Scrolls the row under the moving cursor into view, letting a drag past the edges extend
        // the selection.
        AfficheLigne(m_curseur.ligne);
        viewport()->update();
    }
}

void VueConcordance::mouseReleaseEvent(QMouseEvent *event) {
    if (m_glissementEnAttente) {
        // A click inside the selection without a drag puts the cursor there.
        m_ancre = m_curseur = CurseurEn(event->position().toPoint());
        viewport()->update();
    }
    m_glissementEnAttente = false;
    m_selectionEnCours = false;
}

// Example: "le roi dit" clicked at column 4 selects columns 3..6, "roi". A click past the line end
// steps back onto the last character, and a click on a blank selects nothing.
void VueConcordance::mouseDoubleClickEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // The word under the mouse: the run of non-blank characters.
    const Curseur c = CurseurEn(event->position().toPoint());
    const QString ligne = TexteLigne(c.ligne);
    int a = std::min(c.colonne, static_cast<int32_t>(ligne.size()));
    if (a == ligne.size() && a > 0) {
        --a;
    }
    if (a >= ligne.size() || ligne[a].isSpace()) {
        return;
    }
    int b = a;
    while (a > 0 && !ligne[a - 1].isSpace()) {
        --a;
    }
    while (b < ligne.size() && !ligne[b].isSpace()) {
        ++b;
    }
    m_selectionEnCours = false;
    Selectionne({c.ligne, a}, {c.ligne, b});
}

void VueConcordance::dragEnterEvent(QDragEnterEvent *event) {
    // Only group objects or external text are accepted; anything else is refused.
    if (GroupeDeplace(event->mimeData()) != nullptr || TexteExterne(event->mimeData())) {
        event->acceptProposedAction();
    }
}

void VueConcordance::dragMoveEvent(QDragMoveEvent *event) {
    if (GroupeDeplace(event->mimeData()) != nullptr || TexteExterne(event->mimeData())) {
        event->acceptProposedAction();
    }
}

void VueConcordance::dropEvent(QDropEvent *event) {
    // A group wins over text when the data carries both.
    if (const TTgenDragObject *groupe = GroupeDeplace(event->mimeData())) {
        event->acceptProposedAction();
        Q_EMIT GroupeDepose(groupe->Contenu());
    } else if (TexteExterne(event->mimeData())) {
        event->acceptProposedAction();
        Q_EMIT TexteDepose(event->mimeData()->text());
    }
}

} // namespace morvix::ui
