// The motion of the world's objects: the update a frame makes between its
// pre-step and its post-step (motion.h).
//
// The update is the simplest model that keeps a module's bookkeeping honest:
// thrust, propellant and the forces modules apply (VESSEL::AddForce). There is
// no gravity, drag, contact or attitude dynamics; angular velocity is kept and
// reported but turns nothing, and neither a thruster's position nor a force's
// gives torque. Each object moves in a straight line unless its own thrusters or
// the forces applied to it push it. Thrust and applied forces are held over the
// whole update; a force acts in the one update after it was applied.
#include "motion.h"
#include "../object_state.h"

#include <algorithm>
#include <vector>

namespace simhost {
namespace {

// One vessel's thrust over simdt: the burn from each tank, shared among the
// thrusters it feeds in proportion to what each asks when it holds less than
// they ask together; the force in the vessel's frame.
VECTOR3 Burn(ObjectState& s, double simdt) {
    struct Demand {
        Thruster* th;
        double thrust;   // [N] at the level read at the update's start
        double kg;       // what that thrust burns over simdt
    };
    std::vector<Demand> demands;
    for (const auto& th : s.thrusters) {
        const double level = LevelWithin(th->level + th->stepLevel);
        th->stepLevel = 0;
        const double isp = IspOf(s, *th);
        if (level <= 0 || th->tank == nullptr || !(isp > 0)) continue;
        const double thrust = level * th->maxThrust0;
        demands.push_back({th.get(), thrust, thrust / isp * simdt});
    }
    VECTOR3 force = {};
    for (const auto& tank : s.tanks) {
        double asked = 0;
        for (const Demand& d : demands)
            if (d.th->tank == tank.get()) asked += d.kg;
        const double burnt = std::min(asked, tank->mass);
        const double share = asked > 0 ? burnt / asked : 0;
        for (const Demand& d : demands)
            if (d.th->tank == tank.get()) force = Add(force, Scale(d.th->dir, d.thrust * share));
        tank->mass = std::max(0.0, tank->mass - burnt);
        tank->flowRate = burnt / simdt;
    }
    return force;
}

}  // namespace

void AdvanceVessels(double simdt) {
    EachObjectState([simdt](ObjectState& s) {
        if (!(simdt > 0)) {
            for (const auto& th : s.thrusters) th->stepLevel = 0;
            for (const auto& tank : s.tanks) tank->flowRate = 0;
            s.forces.clear();
            s.lastForce = s.lastThrust = VECTOR3{};
            return;
        }
        const double mass = MassOf(s);   // before the burn
        s.lastThrust = Burn(s, simdt);
        VECTOR3 force = s.lastThrust;
        for (const AppliedForce& f : s.forces) force = Add(force, f.force);
        s.forces.clear();
        s.lastForce = force;
        if (mass > 0) s.vel = Add(s.vel, Scale(Rotate(s.rot, force), simdt / mass));
        s.pos = Add(s.pos, Scale(s.vel, simdt));
    });
}

}  // namespace simhost
