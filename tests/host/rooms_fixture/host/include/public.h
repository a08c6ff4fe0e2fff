// A public header that reaches into a room.
#include "../world/object_state.h"
