// The deck-reader message boxes: write_reader_box, IRSERR, IRWARN.
#include <string>

#include "runtime/format.hpp"
#include "runtime/stop.hpp"
#include "simulator/state/deck_reader.hpp"
#include "simulator/deck/rdbox.hpp"

namespace {
const rt::Format BOX_LINE("(1X,A)");
}  // namespace

void write_reader_box(std::string_view head, std::string_view line1) {
    static const std::string last(52, '=');
    rt::write(LINBUF.IUMSG, BOX_LINE, {head});
    rt::write(LINBUF.IUMSG, BOX_LINE, {line1});
    rt::write(LINBUF.IUMSG, BOX_LINE, {last});
}

void write_reader_box(std::string_view head, std::string_view line1, std::string_view line2) {
    static const std::string last(52, '=');
    rt::write(LINBUF.IUMSG, BOX_LINE, {head});
    rt::write(LINBUF.IUMSG, BOX_LINE, {line1});
    rt::write(LINBUF.IUMSG, BOX_LINE, {line2});
    rt::write(LINBUF.IUMSG, BOX_LINE, {last});
}

void IRWARN(int IOUT, std::string_view MSG) {
    static const std::string rule(51, '=');
    rt::write(IOUT, BOX_LINE, {rule});
    rt::write(IOUT, BOX_LINE, {MSG});
    rt::write(IOUT, BOX_LINE, {rule});
}

void IRSERR(int IOUT, std::string_view MSG) {
    IRWARN(IOUT, MSG);
    rt::stop(1, "STOP ON ERROR");
}
