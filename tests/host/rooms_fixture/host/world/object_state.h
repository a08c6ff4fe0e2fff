// A private header that includes its door: a circle.
#include "world.h"
