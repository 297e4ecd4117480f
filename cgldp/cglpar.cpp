/*
 * Defines the one global CGLPAR parameter block, value-initialised at start-up.
 */
#include "cgldp/cgldp.hpp"

block::CGLPAR CGLPAR{};
