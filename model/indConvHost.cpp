#include "model/indConvHost.h"

indConvHost gConvHost;
