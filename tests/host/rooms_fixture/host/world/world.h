// A door that includes a door above it, and its own header.
#include "object_state.h"
#include "../modules/modules.h"
