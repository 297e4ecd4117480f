// The walk of a parsed layout over a list of values, shared by the layout writer and reader.
#pragma once
#include <cstddef>

#include "runtime/detail.hpp"
#include "runtime/format.hpp"

namespace rt::detail {

// Walks layout f over `count` values; `at` does the work of each item:
//   at.record()         ends the record and starts the next: 0, or a status that ends the walk;
//   at.skip(n)          an nX item;
//   at.literal(text)    a quoted text;
//   at.value(item, k)   the data item that takes value k (from 0): 0, or a status that ends it.
// At the layout's end with values left, a new record starts at the reversion point. The walk
// ends with 0 when the values run out (at a data item or the layout's end) or when a whole pass
// over the layout took none.
template <class At>
int walk_layout(const Format& f, std::size_t count, At& at) {
    using K = Format::Item;
    const auto& items = f.items();
    const int n = static_cast<int>(items.size());
    group_stack groups;
    std::size_t next = 0;       // the next value
    std::size_t pass_from = 0;  // the first value of this pass over the layout
    int p = 0;
    int st = 0;
    for (;;) {
        if (p == n) {
            if (next == count || next == pass_from) return 0;
            if ((st = at.record())) return st;
            pass_from = next;
            p = f.reversion();
            groups.depth = 0;
            continue;
        }
        const K& it = items[p];
        switch (it.kind) {
            case K::Open:
                p = groups.enter(p, it.n);
                break;
            case K::Close:
                p = groups.close(p);
                break;
            case K::X:
                at.skip(it.n);
                ++p;
                break;
            case K::Lit:
                at.literal(it.text);
                ++p;
                break;
            case K::Slash:
                for (int k = 0; k < it.n; ++k)
                    if ((st = at.record())) return st;
                ++p;
                break;
            default:
                if (next == count) return 0;
                if ((st = at.value(it, next++))) return st;
                ++p;
                break;
        }
    }
}

}  // namespace rt::detail
