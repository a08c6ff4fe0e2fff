// cpp-httplib, included once for the link: on Windows with the Winsock start
// left to the server (see below).
#ifndef VARNEX_LINK_HTTP_H
#define VARNEX_LINK_HTTP_H

#ifdef _WIN32
#  include <winsock2.h>
// cpp-httplib starts Winsock from a static object, so inside the library's entry
// point, where Windows forbids what WSAStartup does (it loads libraries). That
// object gets stand-ins that do nothing; the server starts Winsock itself when
// the simulation starts (Server::Start) and ends it at its end (Server::Stop).
namespace vlink_winsock {
inline int Startup(WORD, LPWSADATA) { return 0; }
inline int Cleanup() { return 0; }
}  // namespace vlink_winsock
#  define WSAStartup vlink_winsock::Startup
#  define WSACleanup vlink_winsock::Cleanup
#endif
#include <httplib.h>
#ifdef _WIN32
#  undef WSAStartup
#  undef WSACleanup
#endif

#endif
