#include "Orbitersdk.h"
