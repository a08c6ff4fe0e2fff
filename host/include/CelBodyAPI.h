// Our declaration of the SDK's interface for celestial bodies' modules: a body's
// ephemerides (CELBODY, CELBODY2) and its atmosphere (ATMOSPHERE). The host
// defines the classes' default members; a body's module derives from them. The
// stand-in loads no such module (its bodies have neither ephemerides nor
// atmospheres yet), and oapiGetCelbodyInterface answers none.
#ifndef CELBODYAPI_H
#define CELBODYAPI_H

#include "OrbiterAPI.h"

// What clbkEphemeris is asked for and answers (req and its return value).
#define EPHEM_TRUEPOS 0x01     // the body's true position
#define EPHEM_TRUEVEL 0x02     // its true velocity
#define EPHEM_BARYPOS 0x04     // the barycentre's position of the body and its moons
#define EPHEM_BARYVEL 0x08     // that barycentre's velocity
#define EPHEM_BARYISTRUE 0x10  // the barycentre is the body itself
#define EPHEM_PARENTBARY 0x20  // positions are relative to the parent's barycentre
#define EPHEM_POLAR 0x40       // the answer is in polar coordinates

// A sample of a tabulated ephemeris: time, radius and the elements.
struct Sample {
    double t;
    double rad;
    double param[6];
};

class ATMOSPHERE;

class OAPIFUNC CELBODY {
public:
    CELBODY();
    int Version() const { return version; }
    // Whether the module gives ephemerides (the default: no).
    virtual bool bEphemeris() const;
    // Reads the body's configuration; nothing by default.
    virtual void clbkInit(FILEHANDLE cfg);
    // The state at a date, or at a simulation time, as req asks (EPHEM_*): the
    // flags of what ret was filled with (by default nothing, 0).
    virtual int clbkEphemeris(double mjd, int req, double* ret);
    virtual int clbkFastEphemeris(double simt, int req, double* ret);
    // The atmosphere at an altitude; false by default (none).
    virtual bool clbkAtmParam(double alt, ATMPARAM* prm);

protected:
    // Polar coordinates (longitude, latitude, radius, and their rates) to the
    // simulator's left-handed cartesian frame (x, y toward the pole, z), in
    // place if pol is crt: six values each.
    void Pol2Crt(double* pol, double* crt);
    short version;
};

class OAPIFUNC CELBODY2 : public CELBODY {
public:
    CELBODY2(OBJHANDLE hCBody);
    virtual ~CELBODY2();
    virtual void clbkInit(FILEHANDLE cfg);
    OBJHANDLE GetHandle() const { return hBody; }
    OBJHANDLE GetParent() const;
    OBJHANDLE GetChild(DWORD idx) const;
    // The body's sidereal rotation period [s].
    double SidRotPeriod() const;
    ATMOSPHERE* GetAtmosphere() const { return atm; }
    // Whether the body answers its atmosphere by clbkAtmParam (the older
    // interface) rather than by an ATMOSPHERE: no.
    virtual bool LegacyAtmosphereInterface() const { return false; }

protected:
    void SetAtmosphere(ATMOSPHERE* a);
    bool FreeAtmosphere();
    bool LoadAtmosphereModule(const char* fname);
    bool FreeAtmosphereModule();
    OBJHANDLE hBody;
    ATMOSPHERE* atm;
    HINSTANCE hAtmModule;
};

// A body's atmosphere model.
class OAPIFUNC ATMOSPHERE {
public:
    // Where the atmosphere is asked about, and the conditions (solar flux,
    // geomagnetic index) an atmosphere model may take.
    struct PRM_IN {
        double alt;
        double lng;
        double lat;
        double f107bar;
        double f107;
        double ap;
        DWORD flag;
    };
    struct PRM_OUT {
        double T;     // temperature [K]
        double p;     // pressure [Pa]
        double rho;   // density [kg/m^3]
    };

    ATMOSPHERE(CELBODY2* body);
    virtual const char* clbkName() const = 0;
    // The model's constants, and its state at a point: false by default (none).
    virtual bool clbkConstants(ATMCONST* atmc) const;
    virtual bool clbkParams(const PRM_IN* prm_in, PRM_OUT* prm_out);

protected:
    CELBODY2* cbody;
};

#endif
