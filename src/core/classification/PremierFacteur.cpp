#include "classification/PremierFacteur.h"

#include "util/ParallelRun.h"

#include <Eigen/Core>
#include <Spectra/SymEigsSolver.h>

#include <algorithm>
#include <cmath>

namespace morvix {

namespace {

// Below this many cells a product runs on the calling thread alone.
constexpr int64_t kCellulesParallele = 200000;

// x -> (A^T A - v0 v0^T) x, with A = D_r^-1/2 X D_c^-1/2 the table scaled by its row and
// column sums and v0 = sqrt(c / total) A's trivial right singular vector (value 1), so the
// largest eigenvalue is the first principal inertia. Each output value is summed by one
// thread in a fixed order: the result does not depend on the number of threads.
class OperateurAfc {
  public:
    using Scalar = double;

    OperateurAfc(const SousTable &t, size_t threads)
        : m_t(t), m_threads(t.total < kCellulesParallele ? 1 : std::max<size_t>(threads, 1)),
          m_u(static_cast<size_t>(t.NbColonnes())), m_w(static_cast<size_t>(t.NbLignes())),
          m_invRacine(static_cast<size_t>(t.NbColonnes())),
          m_v0(static_cast<size_t>(t.NbColonnes())) {
        const auto total = static_cast<double>(t.total);
        for (size_t j = 0; j < m_invRacine.size(); ++j) {
            const auto c = static_cast<double>(t.sommeColonne[j]);
            m_invRacine[j] = 1.0 / std::sqrt(c);
            m_v0[j] = std::sqrt(c / total);
        }
    }

    Eigen::Index rows() const { return m_t.NbColonnes(); }
    Eigen::Index cols() const { return m_t.NbColonnes(); }

    void perform_op(const double *x, double *y) const {
        const size_t p = m_u.size();
        for (size_t j = 0; j < p; ++j)
            m_u[j] = x[j] * m_invRacine[j];
        parBlocs(m_w.size(), [&](size_t debut, size_t fin) {
            for (size_t i = debut; i < fin; ++i) {
                double s = 0;
                for (int64_t k = m_t.debutLigne[i]; k < m_t.debutLigne[i + 1]; ++k)
                    s += m_u[static_cast<size_t>(m_t.colonnes[static_cast<size_t>(k)])];
                m_w[i] = s / static_cast<double>(m_t.debutLigne[i + 1] - m_t.debutLigne[i]);
            }
        });
        parBlocs(p, [&](size_t debut, size_t fin) {
            for (size_t j = debut; j < fin; ++j) {
                double s = 0;
                for (int64_t k = m_t.debutColonne[j]; k < m_t.debutColonne[j + 1]; ++k)
                    s += m_w[static_cast<size_t>(m_t.lignesColonne[static_cast<size_t>(k)])];
                y[j] = s * m_invRacine[j];
            }
        });
        double produit = 0;
        for (size_t j = 0; j < p; ++j)
            produit += m_v0[j] * x[j];
        for (size_t j = 0; j < p; ++j)
            y[j] -= produit * m_v0[j];
    }

  private:
    template <class F> void parBlocs(size_t n, const F &f) const {
        if (m_threads == 1) {
            f(0, n);
            return;
        }
        runInParallel(m_threads, [&](size_t t) { f(n * t / m_threads, n * (t + 1) / m_threads); });
    }

    const SousTable &m_t;
    size_t m_threads;
    mutable std::vector<double> m_u, m_w;
    std::vector<double> m_invRacine, m_v0;
};

} // namespace

Facteur PremierFacteur(const SousTable &table, size_t threads) {
    Facteur f;
    const int32_t p = table.NbColonnes();
    if (p < 2 || table.NbLignes() < 2)
        return f;
    OperateurAfc op(table, threads == 0 ? usefulThreads() : threads);
    const auto ncv = static_cast<Eigen::Index>(std::min(p, 24));
    Spectra::SymEigsSolver<OperateurAfc> solveur(op, 1, ncv);
    solveur.init();
    solveur.compute(Spectra::SortRule::LargestAlge, 2000, 1e-11);
    if (solveur.info() != Spectra::CompInfo::Successful)
        return f;
    f.valeurPropre = solveur.eigenvalues()[0];
    const Eigen::VectorXd v = solveur.eigenvectors().col(0);

    // Standard column coordinates, then each row's mean of its columns'.
    std::vector<double> g(static_cast<size_t>(p));
    for (size_t j = 0; j < g.size(); ++j)
        g[j] =
            v[static_cast<Eigen::Index>(j)] / std::sqrt(static_cast<double>(table.sommeColonne[j]));
    f.coordonnees.resize(static_cast<size_t>(table.NbLignes()));
    double plusGrande = 0;
    for (int32_t i = 0; i < table.NbLignes(); ++i) {
        double s = 0;
        for (const int32_t c : table.Ligne(i))
            s += g[static_cast<size_t>(c)];
        const double x = s / static_cast<double>(table.SommeLigne(i));
        f.coordonnees[static_cast<size_t>(i)] = x;
        plusGrande = std::max(plusGrande, std::abs(x));
    }
    // The first row in text order whose magnitude is the largest one decides the sign.
    for (const double x : f.coordonnees)
        if (std::abs(x) >= plusGrande * (1 - kToleranceSigne)) {
            if (x < 0)
                for (double &y : f.coordonnees)
                    y = -y;
            break;
        }
    f.ok = true;
    return f;
}

} // namespace morvix
