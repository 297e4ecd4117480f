// The scratch of one table build: the caller's work slice when it is long enough, else a buffer
// of the builder's own, so that a build never writes past the slice it was given.
#pragma once
#include <vector>

#include "simulator/init/tlutab.hpp"

class TluScratch {
public:
    TluScratch(TluVec work, long need) {
        if (work.size() >= need) {
            view_ = TluVec(work.data(), need);
        } else {
            own_.assign(static_cast<std::size_t>(need), 0.0);
            view_ = TluVec(own_.data(), need);
        }
    }
    TluVec view() const { return view_; }

private:
    std::vector<double> own_;
    TluVec view_;
};
