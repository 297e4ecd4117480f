// CLENUP, the error pass over the rest of a faulty deck. It never returns.
#pragma once

// ISTAGE is the stage at which checking goes on (1 header ... 9, 10 recurrent data). The caller
// stores its last reader status in INPSTA.IRDST first.
[[noreturn]] void CLENUP(int ISTAGE);
