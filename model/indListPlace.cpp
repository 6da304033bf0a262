#include "model/indListPlace.h"

#if PRQX_SERIES != 2

const indListPlaceTable gIndListPlaces = {
    0x0B7D, // scrambler type high bit
};

#endif
