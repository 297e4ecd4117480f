// Stand-in: the sections of the end-of-step report between the accounting and the economic
// limits (x-y record, step banner and boxes, field and regional summaries, well and completion
// tables, maps) write nothing yet. Each is replaced by its own file when it is built; the gates
// that call them are in place (wrapup.cpp).
#include "simulator/report/wrapup.hpp"

void xyplot_section(const wrapup_call&, const wrapup_work&) {}
void map_section(const wrapup_call&, const wrapup_work&) {}
