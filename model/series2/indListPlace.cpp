#include "model/indListPlace.h"

// One scrambler type bit only.
const indListPlaceTable gIndListPlaces = {
    -1,
};
