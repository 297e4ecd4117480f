#include "spardp/spardp.hpp"

namespace spardp {

SOLSLT_t SOLSLT{};

}  // namespace spardp
