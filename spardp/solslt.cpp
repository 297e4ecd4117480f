/*
 * Defines the one global slot table that the solver set-ups fill.
 */
#include "spardp/spardp.hpp"

block::SOLSLT SOLSLT{};
