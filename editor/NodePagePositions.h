#pragma once
// Drawing the model into a copy, a print or an export caches each node's page position for that
// device; picking reads the cache, so the view's positions are kept aside and put back afterwards.

#include <array>
#include <cstdint>
#include <new>
#include <vector>

#include "model/ModelStore.h"

class ViewNodePositionsKept {
public:
    ViewNodePositionsKept() {
        const NodeTable& nodes = Model().nodes;
        try {
            kept_.reserve(nodes.Count());
        } catch (const std::bad_alloc&) {
            return;  // without room the next repaint puts the positions back
        }
        for (std::size_t i = 0; i < nodes.Count(); ++i)
            kept_.push_back({nodes[i].pagePosition[0], nodes[i].pagePosition[1]});
    }
    ~ViewNodePositionsKept() {
        NodeTable& nodes = Model().nodes;
        for (std::size_t i = 0; i < nodes.Count() && i < kept_.size(); ++i) {
            nodes[i].pagePosition[0] = kept_[i][0];
            nodes[i].pagePosition[1] = kept_[i][1];
        }
    }
    ViewNodePositionsKept(const ViewNodePositionsKept&) = delete;
    ViewNodePositionsKept& operator=(const ViewNodePositionsKept&) = delete;

private:
    std::vector<std::array<std::int32_t, 2>> kept_;
};
