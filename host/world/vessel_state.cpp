#include "vessel_state.h"

namespace simhost {

void AdvanceVessels(double) {}
void ForgetObjectState(OBJHANDLE) {}

}  // namespace simhost
