// The Lua 5.1 C interface, as the simulator's add-ons include it ("lua/lua.h"):
// Debian's own headers (liblua5.1-0-dev, in lua5.1/). Their C declarations
// carry no extern "C": a C++ source wraps the include, as OrbiterAPI.h does.
#include <lua5.1/lua.h>
