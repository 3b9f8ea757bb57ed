// The data behind the charts and maps, as CSV for spreadsheets and R (UTF-8, CR LF, numbers
// in the shortest form that reads back to the same value): curves as (series, x, y) rows,
// bar charts as one row per category and one column per series, the factorial map's points
// with every factor's coordinate, contribution and squared cosine, the clustering's merges.
// Depends on afc and sections.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace morvix {

class CarteSections;
class TListePoints;
struct ResultatCah;

struct SerieXY {
    std::string nom; // UTF-8
    std::vector<std::pair<double, double>> points;
};

// Header "serie,<nomX>,<nomY>" then a row per point of each series in order.
std::string CsvSeriesXY(const std::vector<SerieXY> &series, const std::string &nomX,
                        const std::string &nomY);

struct TableauBarres {
    std::vector<std::string> categories;      // UTF-8
    std::vector<std::string> series;          // UTF-8
    std::vector<std::vector<double>> valeurs; // [series][category]; missing values empty
};

// Header "<nomCategorie>" and the series' names, then a row per category.
std::string CsvBarres(const TableauBarres &t, const std::string &nomCategorie);

// A row per point: its label (UTF-8, `libelles[i]`), mass, distance, then for each factor k
// "F<k>", "CTR<k>", "COS2<k>".
std::string CsvFacteurs(const TListePoints &points, const std::vector<std::string> &libelles);

// A row per merge of the clustering, in file order: its node, its elder and younger branch
// (identifier and, for a part, its name `noms[id]`, UTF-8; empty for a node), the parts it
// holds and its index.
std::string CsvFusions(const ResultatCah &cah, const std::vector<std::string> &noms);

// A row per section of the map: its number (from 0, as the map names it), its part when the
// map is laid out under a partition, its size in forms (`formes`, FormesParSection; empty
// when not counted), then, for the main group, its frequency, whether the section is marked
// and its coefficient, and for the second group its frequency.
std::string CsvCarteSections(const CarteSections &carte, const std::vector<int32_t> &formes);

// A number as the CSV writes it.
std::string NombreCsv(double v);

} // namespace morvix
