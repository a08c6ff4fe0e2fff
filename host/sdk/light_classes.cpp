// The lights that objects carry (LightEmitter, PointLight, SpotLight): plain
// data the module sets and reads, in the simulator's ABI (compiled so on
// Windows, as abi/ is), since the constructors are the host's and no seam
// carries a constructor. The stand-in draws no light; a light keeps what it is
// told.
#include "OrbiterAPI.h"

namespace {

COLOUR4 Colour(float r, float g, float b, float a) {
    COLOUR4 c;
    c.r = r;
    c.g = g;
    c.b = b;
    c.a = a;
    return c;
}

}  // namespace

// Position, direction and intensity are each held twice: a value of the light's own (lpos, ldir,
// lintens) and a pointer the getters read through. The pointers start at the light's own values;
// taking those addresses is allowed even before the values are initialised.
LightEmitter::LightEmitter()
    : ltype(LT_NONE), visibility(VIS_EXTERNAL), hRef(0), active(true), col_diff(Colour(1, 1, 1, 0)),
      col_spec(Colour(1, 1, 1, 0)), col_ambi(Colour(0, 0, 0, 0)), intens(&lintens), lintens(1.0), pos(&lpos),
      dir(&ldir), lpos(_V(0, 0, 0)), ldir(_V(0, 0, 1)) {}

// The delegated constructor sets up the whole light first, pointers included, so only the three
// colours are left to replace.
LightEmitter::LightEmitter(COLOUR4 diffuse, COLOUR4 specular, COLOUR4 ambient) : LightEmitter() {
    col_diff = diffuse;
    col_spec = specular;
    col_ambi = ambient;
}

void LightEmitter::Activate(bool act) { active = act; }
bool LightEmitter::IsActive() const { return active; }
// Copies p and turns the pointer back to that copy, which ends a reference set earlier by
// SetPositionRef.
void LightEmitter::SetPosition(const VECTOR3& p) {
    lpos = p;
    pos = &lpos;
}
// Keeps the address, not the vector: the module's variable must live as long as the light reads
// it, and its changes show without another call.
void LightEmitter::SetPositionRef(const VECTOR3* p) { pos = p; }
const VECTOR3* LightEmitter::GetPositionRef() const { return pos; }
// Moves lpos alone. While a reference is set, GetPositionRef still answers the module's vector,
// unshifted.
void LightEmitter::ShiftExplicitPosition(const VECTOR3& ofs) { lpos += ofs; }
void LightEmitter::SetDirection(const VECTOR3& d) {
    ldir = d;
    dir = &ldir;
}
VECTOR3 LightEmitter::GetDirection() const { return *dir; }
void LightEmitter::SetDirectionRef(const VECTOR3* d) { dir = d; }
const VECTOR3* LightEmitter::GetDirectionRef() const { return dir; }
void LightEmitter::SetIntensity(double in) {
    lintens = in;
    intens = &lintens;
}
double LightEmitter::GetIntensity() const { return *intens; }
// GetIntensity reads through this pointer without a test, so pin must not be null when it is next
// called.
void LightEmitter::SetIntensityRef(double* pin) { intens = pin; }
const double* LightEmitter::GetIntensityRef() const { return intens; }
// Answers the object held before, null for none. Detach is this with null, so a second Detach in a
// row answers null.
OBJHANDLE LightEmitter::Attach(OBJHANDLE hObj) {
    OBJHANDLE had = hRef;
    hRef = hObj;
    return had;
}
OBJHANDLE LightEmitter::Detach() { return Attach(0); }

PointLight::PointLight(OBJHANDLE hObj, const VECTOR3& _pos, double _range, double att0, double att1, double att2)
    : LightEmitter(), range(_range) {
    ltype = LT_POINT;
    hRef = hObj;
    // The base constructor has pointed pos at lpos, so storing the value is enough.
    lpos = _pos;
    SetAttenuation(att0, att1, att2);
}
PointLight::PointLight(OBJHANDLE hObj, const VECTOR3& _pos, double _range, double att0, double att1, double att2,
                       COLOUR4 diffuse, COLOUR4 specular, COLOUR4 ambient)
    : PointLight(hObj, _pos, _range, att0, att1, att2) {
    col_diff = diffuse;
    col_spec = specular;
    col_ambi = ambient;
}
void PointLight::SetRange(double _range) { range = _range; }
void PointLight::SetAttenuation(double att0, double att1, double att2) {
    att[0] = att0;
    att[1] = att1;
    att[2] = att2;
}

SpotLight::SpotLight(OBJHANDLE hObj, const VECTOR3& _pos, const VECTOR3& _dir, double _range, double att0,
                     double att1, double att2, double _umbra, double _penumbra)
    : PointLight(hObj, _pos, _range, att0, att1, att2) {
    // Must follow the PointLight constructor, which has just set LT_POINT.
    ltype = LT_SPOT;
    ldir = _dir;
    SetAperture(_umbra, _penumbra);
}
SpotLight::SpotLight(OBJHANDLE hObj, const VECTOR3& _pos, const VECTOR3& _dir, double _range, double att0,
                     double att1, double att2, double _umbra, double _penumbra, COLOUR4 diffuse, COLOUR4 specular,
                     COLOUR4 ambient)
    : SpotLight(hObj, _pos, _dir, _range, att0, att1, att2, _umbra, _penumbra) {
    col_diff = diffuse;
    col_spec = specular;
    col_ambi = ambient;
}
void SpotLight::SetAperture(double _umbra, double _penumbra) {
    umbra = _umbra;
    penumbra = _penumbra;
}
