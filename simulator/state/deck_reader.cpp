// The global blocks of the deck reader.
#include "simulator/state/deck_reader.hpp"

// Texts hold their width from the start: zero characters until the reader fills them.
block::LINBUF LINBUF{0, 0, std::string(6, '\0'), 0, 0, 0, 0, 0, 0, 0, std::string(80, '\0'),
                     std::string(134, '\0'), std::string(134, '\0'), std::string(134, '\0')};
block::ECHOFL ECHOFL;
block::DATREF DATREF;
block::GRDKEY GRDKEY;
