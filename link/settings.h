// The link's settings: its port and its token.
//
// The port is VARNEX_LINK_PORT's (the runner's --link-port) when that is set,
// else a line "Port = N" of Config/VarnexLink.cfg, else 8087; 0 takes a free
// one. The token is 128 random bits as 32 lower-case hex digits, made at each
// start and written to VarnexLink.token in the folder of the simulator's log
// (VARNEX_LINK_TOKEN_DIR when set, else the working directory, where the
// simulator writes Orbiter.log), readable by the user only where files have
// modes; it is never written to the log.
#ifndef VARNEX_LINK_SETTINGS_H
#define VARNEX_LINK_SETTINGS_H

#include <string>

namespace vlink {

constexpr int kDefaultPort = 8087;
constexpr const char kConfigPath[] = "Config/VarnexLink.cfg";
constexpr const char kTokenFile[] = "VarnexLink.token";

// The port from the environment's text (null when unset) or the configuration
// file's; -1 with the reason when either holds no port.
int ChoosePort(const char* environment, const std::string& configPath, std::string* why);
// A port text: digits, 0 to 65535; -1 otherwise.
int ParsePort(const std::string& text);

// 32 lower-case hex digits from the system's random source; empty when it gives none.
std::string MakeToken();
// Writes the token to dir/VarnexLink.token, made anew with mode 0600 (a file or
// link of that name is replaced, never written through). False with the reason.
bool WriteTokenFile(const std::string& dir, const std::string& token, std::string* path, std::string* why);
void RemoveTokenFile(const std::string& path);

}  // namespace vlink

#endif
