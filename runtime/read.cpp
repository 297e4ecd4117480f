// Reading records with a layout.
#include <stdexcept>

#include "runtime/detail.hpp"
#include "runtime/format.hpp"
#include "runtime/units.hpp"
#include "runtime/walk_layout.hpp"

namespace rt {
namespace {

// Takes one field into its receiver. Returns 0, or 2 when the field holds no value of its kind.
int take(const Format::Item& it, std::string_view field, const Ref& r) {
    if (r.kind == Ref::Text) {
        r.s->assign(field);
        return 0;
    }
    if (it.kind == Format::Item::A) return 2;
    if (r.kind == Ref::Int) return detail::parse_int(field, *r.i) ? 0 : 2;
    double v;
    if (!detail::parse_real(field, it.kind == Format::Item::I ? 0 : it.d, v)) return 2;
    *r.d = v;
    return 0;
}

// Runs the layout over the receivers; `next(rec)` gives the next record (0, 1 end, 2 error).
template <class Next>
int run(const Format& f, std::span<const Ref> refs, Next next) {
    thread_local std::string rec;
    int st = next(rec);
    if (st) return st;
    struct Reader {
        std::span<const Ref> refs;
        Next& next;
        std::string& rec;
        std::size_t col = 0;
        int record() {
            col = 0;
            return next(rec);
        }
        void skip(int n) { col += static_cast<std::size_t>(n); }
        void literal(const std::string& text) { col += text.size(); }
        int value(const Format::Item& it, std::size_t k) {
            // The field's columns; a short record reads as padded with blanks.
            std::size_t w = it.w ? static_cast<std::size_t>(it.w)
                                 : (col < rec.size() ? rec.size() - col : 0);
            if (rec.size() < col + w) rec.append(col + w - rec.size(), ' ');
            std::string_view field(rec.data() + col, w);
            col += w;
            return take(it, field, refs[k]);
        }
    } at{refs, next, rec};
    return detail::walk_layout(f, refs.size(), at);
}

}  // namespace

int read(int unit, const Format& f, std::span<const Ref> refs) {
    return run(f, refs, [&](std::string& rec) { return read_record(unit, rec); });
}

int read(int unit, const Format& f, std::initializer_list<Ref> refs) {
    return read(unit, f, std::span<const Ref>(refs.begin(), refs.size()));
}

int read(std::string_view record, const Format& f, std::initializer_list<Ref> refs) {
    bool given = false;
    return run(f, std::span<const Ref>(refs.begin(), refs.size()), [&](std::string& rec) {
        if (given) return 1;
        given = true;
        rec.assign(record);
        return 0;
    });
}

}  // namespace rt
