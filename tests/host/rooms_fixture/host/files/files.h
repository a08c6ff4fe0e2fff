// A door that reaches past the world's door.
#include "world/object_state.h"
