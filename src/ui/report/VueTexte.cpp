/*
 * Shows the numeric text of a base as scrollable, selectable lines, and builds and lays out each
 * line only when it is drawn. The constructor splits the items into text lines once, in m_debuts.
 * Construit turns one line into shown text with formats, and Disposition wraps it to the viewport
 * width and caches the layout. PourLignesVisibles walks the cached layouts from the top of the
 * view for painting, hit testing and character rectangles. The scroll bar counts text lines, while
 * m_saut counts the wrapped display lines of the top line hidden above the view, and Defile moves
 * both together. The group, the mark and the width are baked into cached layouts, so changing any
 * of them clears the cache.
 */
#include "report/VueTexte.h"

#include "Texte.h"
#include "Traduction.h"
#include "base/charg1.h"
#include "groups/Tgen.h"
#include "report/AccesTexte.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLine>
#include <QWheelEvent>

#include <algorithm>

namespace morvix::ui {

namespace {
// Left margin in pixels: each layout is drawn there and mouse x is measured from it.
constexpr int kMarge = 6;
// Number of layouts kept: once the cache holds more than 400, the next miss clears it all rather
// than evicting one.
constexpr size_t kCacheMax = 400;
constexpr size_t kItemsParMorceau = 4000;
} // namespace

VueTexte::VueTexte(const charg1 &base, QWidget *parent)
    : QAbstractScrollArea(parent), m_base(base) {
    setObjectName(QStringLiteral("HTMLEdit"));
    viewport()->setAutoFillBackground(true);
    QPalette p = viewport()->palette();
    p.setColor(QPalette::Base, Qt::white);
    viewport()->setPalette(p);
    viewport()->setBackgroundRole(QPalette::Base);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    const auto texte = base.TnumData();
    const int32_t limd = base.Limd();
    // One slot per expected line, one for the first start and one for the closing sentinel; at
    // least one line is reserved even when the base reports none.
    m_debuts.reserve(static_cast<size_t>(std::max(base.NbLignes(), 1)) + 2);
    m_debuts.push_back(0);
    // An item whose code is above Limd closes its line, and the next item starts a new one. No
    // start is pushed after the last item, so a final delimiter adds no empty trailing line.
    // Example: with no delimiter, the starts are 0, 4000, 8000.
    for (size_t p = 0; p < texte.size(); ++p) {
        // A line without an end for thousands of items is shown in pieces, so that no
        // single piece is slow to lay out.
        const bool fin =
            texte[p] > limd || p + 1 - static_cast<size_t>(m_debuts.back()) >= kItemsParMorceau;
        if (fin && p + 1 < texte.size()) {
            m_debuts.push_back(static_cast<int32_t>(p + 1));
        }
    }
    // Sentinel: line i spans [m_debuts[i], m_debuts[i+1]). An empty text gives {0, 0}, one empty
    // line, so NbLignesTexte is never below one.
    m_debuts.push_back(static_cast<int32_t>(texte.size()));
    // The scroll bar counts text lines, not wrapped display lines; MajDefilement replaces the page
    // step set here on each resize.
    verticalScrollBar()->setRange(0, std::max(0, NbLignesTexte() - 1));
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setPageStep(10);
    setAccessibleName(Tr("Texte de la base"));
    AccesTexte::Installe();
}

VueTexte::~VueTexte() = default;

// Group highlighting is part of the cached layouts, so they are dropped and rebuilt at the next
// paint.
void VueTexte::SetGroupe(const Tgen *groupe) {
    m_groupe = groupe;
    ViderCache();
    viewport()->update();
}

int32_t VueTexte::PremiereLigne() const { return verticalScrollBar()->value(); }

// Turns text line i into shown text. Each form becomes a space and its spelling. Each key becomes
// <key=value>, takes the next item as its value and skips it. Any code outside both ranges shows
// nothing. Items record where each shown item lies, for the mark. Lines out of range give an empty
// Ligne.
VueTexte::Ligne VueTexte::Construit(int32_t i) const {
    Ligne ligne;
    if (i < 0 || i >= NbLignesTexte()) {
        return ligne;
    }
    // Codes below limiteFormes are forms and punctuation; the next Nbcle codes are keys.
    const int32_t limiteFormes = m_base.Nbform() + m_base.Nbartponct();
    const int32_t limiteCles = limiteFormes + m_base.Nbcle();
    const int32_t fin = m_debuts[static_cast<size_t>(i) + 1];
    QTextCharFormat formatCle;
    formatCle.setBackground(QColor(255, 255, 0));
    formatCle.setForeground(QColor(0, 0, 255));
    formatCle.setFontWeight(QFont::Bold);
    QTextCharFormat formatGroupe;
    formatGroupe.setFontWeight(QFont::Bold);
    if (m_groupe != nullptr) {
        // A group coloured 0xFFFFFF is drawn with colour 0 instead, as white text would not show
        // on the white background set in the constructor.
        const uint32_t c = m_groupe->Couleur == 0xFFFFFF ? 0 : m_groupe->Couleur;
        formatGroupe.setForeground(CouleurQt(c));
    }
    for (int32_t p = m_debuts[static_cast<size_t>(i)]; p < fin; ++p) {
        const int32_t code = m_base.Tnum(p);
        if (code >= 0 && code < limiteFormes) {
            ligne.texte += QLatin1Char(' ');
            // The range starts after the space, so group highlighting and the mark cover the
            // spelling only.
            const int debut = static_cast<int>(ligne.texte.size());
            ligne.texte += DeCp1252(m_base.RetourneGraphie(code, false));
            ligne.items.push_back({p, debut, static_cast<int>(ligne.texte.size()) - debut});
            if (m_groupe != nullptr && m_groupe->OccSet.contains(p)) {
                const int longueur = static_cast<int>(ligne.texte.size()) - debut;
                ligne.formats.append({debut, longueur, formatGroupe});
                ligne.groupe.emplace_back(debut, longueur);
            }
        } else if (code >= limiteFormes && code < limiteCles) {
            const int debut = static_cast<int>(ligne.texte.size());
            ligne.texte += QLatin1Char('<');
            ligne.texte += DeCp1252(m_base.RetourneGraphie(code, false));
            ligne.texte += QLatin1Char('=');
            // When the key is the base's last item there is no value to read, and the key shows as
            // <key=>.
            if (p + 1 < m_base.Nbitem()) {
                ligne.texte += DeCp1252(m_base.RetourneGraphie(m_base.Tnum(p + 1), false));
            }
            ligne.texte += QLatin1Char('>');
            ligne.formats.append({debut, static_cast<int>(ligne.texte.size()) - debut, formatCle});
            ligne.items.push_back({p, debut, static_cast<int>(ligne.texte.size()) - debut});
            // Skips the value item, which is already shown inside the brackets.
            ++p;
        }
    }
    return ligne;
}

// TexteLigne and PlagesGroupe rebuild the line on each call and do not use the layout cache.
QString VueTexte::TexteLigne(int32_t i) const { return Construit(i).texte; }

std::vector<std::pair<int, int>> VueTexte::PlagesGroupe(int32_t i) const {
    return Construit(i).groupe;
}

// Returns the cached layout of line i and builds it on a miss. The reference lasts only until a
// later call clears the cache, so callers use it before asking for another line.
QTextLayout &VueTexte::Disposition(int32_t i) const {
    auto it = m_cache.find(i);
    if (it != m_cache.end()) {
        return *it->second;
    }
    if (m_cache.size() > kCacheMax) {
        m_cache.clear();
    }
    Ligne ligne = Construit(i);
    // The mark is added here rather than in Construit, so only the drawn layout carries it;
    // MontrePosition clears the cache to apply a new mark.
    if (m_marque >= 0) {
        for (const Ligne::Item &item : ligne.items) {
            if (item.position == m_marque) {
                QTextCharFormat marque;
                marque.setBackground(palette().color(QPalette::Highlight));
                marque.setForeground(palette().color(QPalette::HighlightedText));
                ligne.formats.append({item.debut, item.longueur, marque});
            }
        }
    }
    auto disposition = std::make_unique<QTextLayout>(ligne.texte, font());
    disposition->setFormats(ligne.formats);
    QTextOption option;
    // Long lines wrap at word boundaries, or anywhere inside a word wider than the view.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    disposition->setTextOption(option);
    // The wrap width is the viewport less both margins, at least 40 pixels so that a tiny viewport
    // still lays out.
    const qreal largeur = std::max(40, viewport()->width() - 2 * kMarge);
    qreal hauteur = 0;
    disposition->beginLayout();
    // Display lines are stacked downwards; their total is the layout's bounding height that
    // PourLignesVisibles steps by.
    for (QTextLine l = disposition->createLine(); l.isValid(); l = disposition->createLine()) {
        l.setLineWidth(largeur);
        l.setPosition(QPointF(0, hauteur));
        hauteur += l.height();
    }
    disposition->endLayout();
    return *m_cache.emplace(i, std::move(disposition)).first->second;
}

void VueTexte::ViderCache() { m_cache.clear(); }

// Calls f(line, layout, top y, height) for each text line from PremiereLigne to the bottom of the
// viewport, and stops early when f returns false. The first line is shifted up by the y of its
// m_saut-th display line, which puts the display lines before it above the view. m_saut is clamped
// in case the line now wraps into fewer lines. Each line takes at least one font height, so an
// empty line still takes room.
template <class F> void VueTexte::PourLignesVisibles(F &&f) const {
    const int32_t n = NbLignesTexte();
    int32_t i = PremiereLigne();
    qreal y = 2;
    if (i < n) {
        QTextLayout &premiere = Disposition(i);
        const int saut = std::min(m_saut, std::max(0, premiere.lineCount() - 1));
        if (saut > 0) {
            y -= premiere.lineAt(saut).y();
        }
    }
    const qreal bas = viewport()->height();
    for (; i < n && y < bas; ++i) {
        QTextLayout &d = Disposition(i);
        const qreal hauteur = std::max<qreal>(d.boundingRect().height(), fontMetrics().height());
        if (!f(i, d, y, hauteur)) {
            return;
        }
        y += hauteur;
    }
}

void VueTexte::paintEvent(QPaintEvent *) {
    QPainter p(viewport());
    // Anchor and end are put in order, so a drag upwards selects the same range as a drag
    // downwards.
    Point debut = m_ancre, fin = m_bout;
    if (fin < debut) {
        std::swap(debut, fin);
    }
    QTextCharFormat choisi;
    choisi.setBackground(palette().color(QPalette::Highlight));
    choisi.setForeground(palette().color(QPalette::HighlightedText));
    PourLignesVisibles([&](int32_t i, QTextLayout &d, qreal y, qreal) {
        QList<QTextLayout::FormatRange> selection;
        if (ASelection() && i >= debut.ligne && i <= fin.ligne) {
            const int de = i == debut.ligne ? debut.caractere : 0;
            const int a = i == fin.ligne ? fin.caractere : static_cast<int>(d.text().size());
            if (a > de) {
                selection.append({de, a - de, choisi});
            }
        }
        d.draw(&p, QPointF(kMarge, y), selection);
        return true;
    });
}

// Each visible line first claims the point at its own end, so a pixel below the last visible line
// lands at the end of that line. In the line under the pixel, the display line holding y (or its
// last one) turns x into a character. When no line is visible the result keeps line -1.
VueTexte::Point VueTexte::PointSous(const QPoint &pixel) const {
    Point trouve;
    PourLignesVisibles([&](int32_t i, QTextLayout &d, qreal y, qreal hauteur) {
        trouve.ligne = i;
        trouve.caractere = static_cast<int>(d.text().size());
        if (pixel.y() >= y + hauteur) {
            return true; // further down
        }
        for (int k = 0; k < d.lineCount(); ++k) {
            const QTextLine l = d.lineAt(k);
            if (pixel.y() < y + l.y() + l.height() || k + 1 == d.lineCount()) {
                // x is taken from the left margin, where the layout is drawn.
                trouve.caractere = l.xToCursor(pixel.x() - kMarge);
                break;
            }
        }
        return false;
    });
    return trouve;
}

int32_t VueTexte::NbLignesVisibles() const {
    int32_t n = 0;
    PourLignesVisibles([&](int32_t, QTextLayout &, qreal, qreal) {
        ++n;
        return true;
    });
    return n;
}

// Lines above p are skipped; reaching a line after p means that p lies above the view, and the
// rectangle stays empty.
QRect VueTexte::RectCaractere(Point p) const {
    QRect r;
    PourLignesVisibles([&](int32_t i, QTextLayout &d, qreal y, qreal) {
        if (i < p.ligne) {
            return true;
        }
        if (i == p.ligne) {
            const int c = std::clamp(p.caractere, 0, static_cast<int>(d.text().size()));
            const QTextLine l = d.lineForTextPosition(c);
            if (l.isValid()) {
                const qreal x = l.cursorToX(c);
                // A character's width is the distance to the next cursor position; at a display
                // line's end there is no next character, so one pixel stands for a caret.
                const qreal largeur =
                    c < l.textStart() + l.textLength() ? l.cursorToX(c + 1) - x : 1;
                r = QRectF(kMarge + x, y + l.y(), std::max<qreal>(1, largeur), l.height())
                        .toAlignedRect();
            } else {
                // An empty line has no QTextLine, so a one-pixel rectangle at the margin marks it.
                r = QRect(kMarge, qRound(y), 1, fontMetrics().height());
            }
        }
        return false;
    });
    return r;
}

void VueTexte::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    // A press starts a new selection with anchor and end equal, which ASelection counts as no
    // selection.
    setFocus();
    m_ancre = PointSous(event->position().toPoint());
    m_bout = m_ancre;
    viewport()->update();
    AccesTexte::Annonce(this);
}

void VueTexte::mouseMoveEvent(QMouseEvent *event) {
    // Only a drag that began with a left press in the view extends the selection.
    if ((event->buttons() & Qt::LeftButton) == 0 || m_ancre.ligne < 0) {
        return;
    }
    const QPoint pixel = event->position().toPoint();
    // Dragging past an edge scrolls the text on.
    if (pixel.y() < 0) {
        Defile(-1);
    } else if (pixel.y() > viewport()->height()) {
        Defile(1);
    }
    m_bout = PointSous(pixel);
    viewport()->update();
    AccesTexte::Annonce(this);
}

void VueTexte::Selectionne(int32_t ligneDebut, int caractereDebut, int32_t ligneFin,
                           int caractereFin) {
    m_ancre = {ligneDebut, caractereDebut};
    m_bout = {ligneFin, caractereFin};
    viewport()->update();
    AccesTexte::Annonce(this);
}

QString VueTexte::TexteSelectionne() const {
    if (!ASelection()) {
        return {};
    }
    Point debut = m_ancre, fin = m_bout;
    if (fin < debut) {
        std::swap(debut, fin);
    }
    const auto texte = m_base.TnumData();
    QString resultat;
    // The text is rebuilt line by line with Construit rather than read from layouts, so lines
    // scrolled out of view are copied too.
    for (int32_t i = debut.ligne; i <= fin.ligne && i < NbLignesTexte(); ++i) {
        const QString ligne = TexteLigne(i);
        const int de = i == debut.ligne ? debut.caractere : 0;
        const int a = i == fin.ligne ? fin.caractere : static_cast<int>(ligne.size());
        resultat += ligne.mid(de, std::max(0, a - de));
        // Pieces of one long line join without a break.
        const int32_t dernier = m_debuts[static_cast<size_t>(i) + 1] - 1;
        // A break follows a line only when its last item is a delimiter (code above Limd); dernier
        // is -1 only for an empty text.
        if (i < fin.ligne && dernier >= 0 && texte[static_cast<size_t>(dernier)] > m_base.Limd()) {
            resultat += QLatin1Char('\n');
        }
    }
    return resultat;
}

void VueTexte::CopieSelection() const {
    if (ASelection()) {
        QGuiApplication::clipboard()->setText(TexteSelectionne());
    }
}

int32_t VueTexte::LigneDePosition(int32_t position) const {
    const auto it = std::upper_bound(m_debuts.begin(), m_debuts.end() - 1, position);
    return std::max<int32_t>(0, static_cast<int32_t>(it - m_debuts.begin()) - 1);
}

int32_t VueTexte::PremierePositionVisible() const {
    const int32_t i = PremiereLigne();
    return i < NbLignesTexte() ? m_debuts[static_cast<size_t>(i)] : 0;
}

// Setting the mark clears the cache because marks are baked into layouts; -1 removes the mark
// without scrolling.
void VueTexte::MontrePosition(int32_t position) {
    m_marque = position;
    ViderCache();
    if (position >= 0 && NbLignesTexte() > 0) {
        const int32_t ligne = LigneDePosition(position);
        // m_interne stops scrollContentsBy from resetting m_saut during this move; m_saut is then
        // set to 0, so the line above starts at the top of the view.
        m_interne = true;
        verticalScrollBar()->setValue(std::max(0, ligne - 1));
        m_interne = false;
        m_saut = 0;
    }
    viewport()->update();
}

// Walks n display lines through the wrapped layouts and carries what is left from one text line to
// the next. Example, going down: the top line has 3 display lines, saut is 1 and n is 4. Two steps
// finish that line, the next line starts with n at 2, and if it has 4 display lines saut becomes
// 2. Going past the last line stops at its last display line; going above the first stops at its
// top.
void VueTexte::Defile(int n) {
    int32_t ligne = PremiereLigne();
    const int32_t total = NbLignesTexte();
    if (total == 0) {
        return;
    }
    int saut = m_saut;
    while (n > 0) {
        const int lignes = std::max(1, Disposition(ligne).lineCount());
        if (saut + n < lignes) {
            saut += n;
            n = 0;
        } else if (ligne + 1 < total) {
            n -= lignes - saut;
            saut = 0;
            ++ligne;
        } else {
            saut = lignes - 1;
            n = 0;
        }
    }
    while (n < 0) {
        if (saut + n >= 0) {
            saut += n;
            n = 0;
        } else if (ligne > 0) {
            n += saut + 1;
            --ligne;
            saut = std::max(1, Disposition(ligne).lineCount()) - 1;
        } else {
            saut = 0;
            n = 0;
        }
    }
    // setValue calls scrollContentsBy when the value changes; m_interne stops that call from
    // zeroing m_saut, and m_saut is stored afterwards.
    m_interne = true;
    verticalScrollBar()->setValue(ligne);
    m_interne = false;
    m_saut = saut;
    viewport()->update();
    AccesTexte::Annonce(this);
}

// A move made by the scroll bar itself, or by Home or End, puts the top line's first display line
// at the top, since the bar knows only text lines.
void VueTexte::scrollContentsBy(int, int) {
    if (!m_interne) {
        m_saut = 0;
    }
    viewport()->update();
    AccesTexte::Annonce(this);
}

void VueTexte::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    // Layouts depend on the viewport width, so all of them are rebuilt at the new width.
    ViderCache();
    MajDefilement();
    AccesTexte::Annonce(this);
}

// The scroll bar's page step is half the viewport in font lines; example: 300 pixels at 15 per
// line gives 20 lines, so a step of 10.
void VueTexte::MajDefilement() {
    const int lignesVisibles =
        std::max(1, viewport()->height() / std::max(1, fontMetrics().height()));
    verticalScrollBar()->setPageStep(std::max(1, lignesVisibles / 2));
}

void VueTexte::wheelEvent(QWheelEvent *event) {
    // A standard notch of 120 gives 3 display lines, and a positive delta scrolls up. A delta
    // smaller than 40 either way gives 0 and is ignored, not added up.
    const int crans = event->angleDelta().y() / 40;
    if (crans != 0) {
        Defile(-crans);
    }
    event->accept();
}

void VueTexte::keyPressEvent(QKeyEvent *event) {
    // A page is the number of font lines in the viewport less one, so one line stays in view; it
    // is at least 1.
    const int page = std::max(1, viewport()->height() / std::max(1, fontMetrics().height()) - 1);
    if (event->matches(QKeySequence::Copy)) {
        CopieSelection();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Down:
        Defile(1);
        break;
    case Qt::Key_Up:
        Defile(-1);
        break;
    case Qt::Key_PageDown:
        Defile(page);
        break;
    case Qt::Key_PageUp:
        Defile(-page);
        break;
    // Home and End go through the scroll bar, so scrollContentsBy resets m_saut.
    case Qt::Key_Home:
        verticalScrollBar()->setValue(0);
        break;
    case Qt::Key_End:
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

} // namespace morvix::ui
