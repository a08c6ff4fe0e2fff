/* A plain C client of the core: the header must compile as C99 without warnings. */
#include "Varx2.h"

#include <stddef.h>

int main(void) {
    VnxPut_double_v1_fn put = NULL;
    VnxGet_c_str_v1_fn getText = NULL;
    VnxFind_v1_fn find = NULL;
    VnxGet_log_v1_fn readLog = NULL;
    VnxObj_typ_v1_fn objType = NULL;
    VECTOR3 v = {1.0, 2.0, 3.0};
    MATRIX4 m;
    m.m44 = v.z;
    (void)put; (void)getText; (void)find; (void)readLog; (void)objType;
    return VNX_SEPARATOR == (char)0xBA && m.m44 == 3.0 ? 0 : 1;
}
