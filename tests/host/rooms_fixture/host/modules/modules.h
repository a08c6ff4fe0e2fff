// A room that keeps to the rules.
#include "files/files.h"
#include "world/world.h"
