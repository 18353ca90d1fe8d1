// Berth statuses by worst and best cases. Ties on a share count against the
// row being judged: an equal best case can still catch it.
#include "engine/postseason/berths.hpp"

namespace tp {

namespace {

struct Range {
    double worst = 0.0;  // lose every remaining game
    double best = 0.0;   // win every remaining game
};

Range share_range(const BerthRow& r) {
    const double total = double(r.conf_w) + double(r.conf_l) + double(r.conf_rem);
    if (total == 0.0) return {};
    return {double(r.conf_w) / total, (double(r.conf_w) + double(r.conf_rem)) / total};
}

}  // namespace

std::vector<Berth> berth_statuses(const std::vector<BerthRow>& rows, std::size_t berths) {
    std::vector<Range> ranges;
    ranges.reserve(rows.size());
    for (const BerthRow& r : rows)
        ranges.push_back(share_range(r));

    std::vector<Berth> out;
    out.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::size_t can_catch = 0;   // others whose best reaches our worst
        std::size_t sure_above = 0;  // others whose worst beats our best
        for (std::size_t k = 0; k < rows.size(); ++k) {
            if (k == i) continue;
            if (ranges[k].best >= ranges[i].worst) ++can_catch;
            if (ranges[k].worst > ranges[i].best) ++sure_above;
        }
        if (can_catch < berths)
            out.push_back(Berth::Clinched);
        else if (sure_above < berths)
            out.push_back(Berth::Alive);
        else
            out.push_back(Berth::Out);
    }
    return out;
}

}  // namespace tp
