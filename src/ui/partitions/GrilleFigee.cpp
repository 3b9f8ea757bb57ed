/*
 * Keeps the model's first column in view while the other columns scroll sideways. A second,
 * frameless table view is laid over the left edge of this one, shares its model and selection
 * model, and hides every column but 0. Its width follows column 0 of this view's header. Its
 * vertical scroll bar and this view's are tied both ways. metAJourGeometrie places it again after
 * each resize, column change or width change. Models must be set through setModel so the overlay
 * gets them and keeps hiding columns as the model changes.
 */
#include "partitions/GrilleFigee.h"

#include "Traduction.h"

#include <QHeaderView>
#include <QScrollBar>

namespace morvix::ui {

// The overlay is a child of this view, so Qt destroys it with the grid. It takes no focus, so the
// keyboard stays in the main table.
GrilleFigee::GrilleFigee(QWidget *parent) : QTableView(parent), m_figee(new QTableView(this)) {
    m_figee->setObjectName(QStringLiteral("ColonneFigee"));
    m_figee->setAccessibleName(Tr("Formes et segments"));
    m_figee->setFocusPolicy(Qt::NoFocus);
    m_figee->verticalHeader()->hide();
    m_figee->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_figee->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_figee->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_figee->setVerticalScrollMode(ScrollPerPixel);
    m_figee->setFrameShape(QFrame::NoFrame);
    // Puts the scrolled cells below the overlay, so the frozen column is drawn over them.
    viewport()->stackUnder(m_figee);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    verticalHeader()->hide();
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int largeur) {
                if (section == 0) {
                    m_figee->setColumnWidth(0, largeur);
                    metAJourGeometrie();
                }
            });
    // A slider emits valueChanged only when its value actually changes, so the echo between the
    // two bars stops after one round.
    connect(m_figee->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_figee->verticalScrollBar(),
            &QAbstractSlider::setValue);
}

void GrilleFigee::setModel(QAbstractItemModel *modele) {
    QTableView::setModel(modele);
    m_figee->setModel(modele);
    m_figee->setSelectionModel(selectionModel());
    connect(modele, &QAbstractItemModel::modelReset, this, [this] { cacheColonnes(); });
    connect(modele, &QAbstractItemModel::layoutChanged, this, [this] { cacheColonnes(); });
    connect(modele, &QAbstractItemModel::columnsInserted, this, [this] { cacheColonnes(); });
    cacheColonnes();
}

// Both views get the same fixed row height so their rows stay aligned under pixel scrolling.
void GrilleFigee::SetHauteurLigne(int hauteur) {
    for (QTableView *v : {static_cast<QTableView *>(this), m_figee}) {
        v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        v->verticalHeader()->setDefaultSectionSize(hauteur);
    }
}

// With 5 columns, columns 1 to 4 are hidden in the overlay and column 0 takes this view's width.
void GrilleFigee::cacheColonnes() {
    if (model() == nullptr) {
        return;
    }
    for (int c = 0; c < model()->columnCount(); ++c) {
        m_figee->setColumnHidden(c, c != 0);
    }
    m_figee->setColumnWidth(0, columnWidth(0));
    metAJourGeometrie();
}

void GrilleFigee::resizeEvent(QResizeEvent *event) {
    QTableView::resizeEvent(event);
    metAJourGeometrie();
}

// The height adds the horizontal header so the overlay also covers column 0's header. The vertical
// header is hidden in the constructor, so x is normally the frame width.
void GrilleFigee::metAJourGeometrie() {
    m_figee->setGeometry(
        verticalHeader()->isVisible() ? verticalHeader()->width() + frameWidth() : frameWidth(),
        frameWidth(), columnWidth(0), viewport()->height() + horizontalHeader()->height());
}

// When moving left lands on a cell whose left edge hides under the frozen column, the view scrolls
// back by the overlap: with the left edge at x 30 and column 0 100 wide, the bar moves 70 pixels
// left.
QModelIndex GrilleFigee::moveCursor(CursorAction action, Qt::KeyboardModifiers modificateurs) {
    const QModelIndex courant = QTableView::moveCursor(action, modificateurs);
    if (action == MoveLeft && courant.column() > 0 &&
        visualRect(courant).topLeft().x() < m_figee->columnWidth(0)) {
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() +
                                        visualRect(courant).topLeft().x() -
                                        m_figee->columnWidth(0));
    }
    return courant;
}

// Column 0 is always shown by the overlay, so requests for it are dropped, vertical scrolling
// included.
void GrilleFigee::scrollTo(const QModelIndex &index, ScrollHint hint) {
    if (index.column() > 0) {
        QTableView::scrollTo(index, hint);
    }
}

} // namespace morvix::ui
