/* The names of the core's exports, one marked word each, for the build to read
 * out of the preprocessor's output (cmake/export_names.cmake). */
#include "Varx2.h"

#define VNX_EXPORT_NAME(name, result, parameters) VARX2_EXPORT_NAME name
VNX_EXPORTS(VNX_EXPORT_NAME)
