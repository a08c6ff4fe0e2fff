// placeholder
#include "gdi_device.h"
