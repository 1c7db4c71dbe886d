/*
 * Links road areas into an undirected graph once, then answers reachability by flood fill. The
 * constructor joins area indices whose rectangles meet within the slack; reachableFrom marks areas
 * by index and reaches reads those marks, so both must run on the same graph. Only a reference to
 * the world is kept, so the world must outlive the graph with its area list unchanged.
 */
#include "tools/contentcheck/RoadGraph.h"

#include "game/world/RoadQuery.h"
#include "tools/contentcheck/Footprint.h"

namespace contentcheck {

RoadGraph::RoadGraph(const game::WorldAsset& world, float touchSlackM) : world_(world) {
    const auto& areas = world.roadAreas;
    neighbours_.resize(areas.size());
    for (std::size_t i = 0; i < areas.size(); ++i) {
        for (std::size_t j = i + 1; j < areas.size(); ++j) {
            if (!rectsOverlap(areas[i].rect, areas[j].rect, touchSlackM)) continue;
            neighbours_[i].push_back(static_cast<int>(j));
            neighbours_[j].push_back(static_cast<int>(i));
        }
    }
}

std::vector<bool> RoadGraph::reachableFrom(glm::vec3 from) const {
    std::vector<bool> reached(world_.roadAreas.size(), false);
    std::vector<int> pending;
    // Overlapping areas can hold the point together, so all of them seed the fill. Off the road
    // none does, and the result is all false.
    for (std::size_t i = 0; i < world_.roadAreas.size(); ++i) {
        if (game::rectContains(world_.roadAreas[i].rect, from)) {
            reached[i] = true;
            pending.push_back(static_cast<int>(i));
        }
    }
    while (!pending.empty()) {
        const int at = pending.back();
        pending.pop_back();
        for (int next : neighbours_[static_cast<std::size_t>(at)]) {
            if (reached[static_cast<std::size_t>(next)]) continue;
            // Marking before pushing puts an area on the stack at most once, so cycles end.
            reached[static_cast<std::size_t>(next)] = true;
            pending.push_back(next);
        }
    }
    return reached;
}

bool RoadGraph::reaches(const std::vector<bool>& reached, glm::vec3 to) const {
    for (std::size_t i = 0; i < world_.roadAreas.size() && i < reached.size(); ++i) {
        if (reached[i] && game::rectContains(world_.roadAreas[i].rect, to)) return true;
    }
    return false;
}

}  // namespace contentcheck
