// A vessel module that answers the simulator's Lua interpreter with a function
// of its own (VMSG_LUAINTERPRETER): `set_mass(kg)` sets its empty mass. The
// vessel hands itself an interpreter of its own at class set-up and runs a
// line of Lua in it, as a scenario script would.
#include "Orbitersdk.h"

extern "C" {
#include "Lua/lauxlib.h"
#include "lua/lualib.h"
}

namespace {

int SetMass(lua_State* L) {
    VESSEL* v = static_cast<VESSEL*>(lua_touserdata(L, lua_upvalueindex(1)));
    v->SetEmptyMass(luaL_checknumber(L, 1));
    return 0;
}

class Scripted : public VESSEL3 {
public:
    Scripted(OBJHANDLE h, int flightmodel) : VESSEL3(h, flightmodel) {}
    void clbkSetClassCaps(FILEHANDLE) override {
        lua_State* L = luaL_newstate();
        luaL_openlibs(L);
        clbkGeneric(VMSG_LUAINTERPRETER, 0, L);
        if (luaL_dostring(L, "set_mass(300 + math.floor(21.5))") != 0) oapiWriteLog((char*)lua_tostring(L, -1));
        lua_close(L);
    }
    int clbkGeneric(int msgid, int prm, void* context) override {
        if (msgid != VMSG_LUAINTERPRETER) return 0;
        lua_State* L = static_cast<lua_State*>(context);
        lua_pushlightuserdata(L, static_cast<VESSEL*>(this));
        lua_pushcclosure(L, SetMass, 1);
        lua_setglobal(L, "set_mass");
        return 1;
    }
};

}  // namespace

DLLCLBK VESSEL* ovcInit(OBJHANDLE h, int flightmodel) { return new Scripted(h, flightmodel); }
DLLCLBK void ovcExit(VESSEL* v) { delete static_cast<Scripted*>(v); }
