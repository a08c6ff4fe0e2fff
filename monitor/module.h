// The plug-in's module-wide state.
#ifndef VARNEX_MFD_MODULE_H
#define VARNEX_MFD_MODULE_H

class MonitorData;

// The one MonitorData of the plug-in: null from InitModule until the first MFD
// opens, then kept while the library is loaded.
extern MonitorData* g_monitorData;

#endif
