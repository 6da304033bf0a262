// The main object's normalisation of an image against the current template.
#include "model/indEnviron.h"
#include "ui/model/indMain.h"

void indMain::NormalizeImage(cmcEeprom& image, int)
{
    NormalizeBytes(image, Template, gEnviron->ModelType);
    RequestWarningCheck();
}
