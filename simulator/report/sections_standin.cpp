// Stand-in: the sections of the end-of-step report between the accounting and the economic
// limits (x-y record, step banner and boxes, field and regional summaries, well and completion
// tables, maps) write nothing yet. Each is replaced by its own file when it is built; the gates
// that call them are in place (wrapup.cpp).
#include "simulator/report/wrapup.hpp"

void step_banner_section(const wrapup_call&, const wrapup_work&) {}
void shut_in_boxes_section(const wrapup_call&, const wrapup_work&) {}
void field_summary_section(const wrapup_call&, const wrapup_work&) {}
void regional_balance_section(const wrapup_call&, const wrapup_work&) {}
void well_tables_section(const wrapup_call&, const wrapup_work&) {}
void completion_section(const wrapup_call&, const wrapup_work&) {}
