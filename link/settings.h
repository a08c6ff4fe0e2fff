// The link's settings: its port, its token, and the periods of its
// connections (RequestDeadline and KeepAlive, in seconds, from
// VARNEX_LINK_REQUEST_DEADLINE and VARNEX_LINK_KEEPALIVE or the same file).
//
// The port is VARNEX_LINK_PORT's (the runner's --link-port) when that is set,
// else a line "Port = N" of Config/VarnexLink.cfg, else 8087; 0 takes a free
// one. The token is 128 random bits as 32 lower-case hex digits, made at each
// start and written to VarnexLink.token in the folder of the simulator's log
// (VARNEX_LINK_TOKEN_DIR when set, else the working directory, where the
// simulator writes Orbiter.log), readable by the user only (mode 0600; on
// Windows a DACL of the user's alone); it is never written to the log.
//
// The token file belongs to one live link at a time. Only a link that holds its
// port writes it, so that a second one that cannot bind leaves the first one's
// alone; the link keeps it held while it serves (a lock on Linux, a handle that
// shares no deletion on Windows), so that no other link replaces it; and it goes
// at the link's end only while it still holds that link's token. A file no one
// holds is stale (its link crashed): the next start replaces it.
#ifndef VARNEX_LINK_SETTINGS_H
#define VARNEX_LINK_SETTINGS_H

#include <chrono>
#include <string>

namespace vlink {

constexpr int kDefaultPort = 8087;
constexpr const char kConfigPath[] = "Config/VarnexLink.cfg";
constexpr const char kTokenFile[] = "VarnexLink.token";

// The port from the environment's text (null when unset) or the configuration
// file's; -1 with the reason when either holds no port.
int ChoosePort(const char* environment, const std::string& configPath, std::string* why);
// A period from the environment's text (VARIABLE; null when unset) or the
// configuration file's line "KEY = SECONDS", else `fallback`; -1 ms with the
// reason when either holds no number of seconds from 0.1 to 3600.
std::chrono::milliseconds ChooseSeconds(const char* environment, const char* variable, const std::string& configPath,
                                        const char* key, std::chrono::milliseconds fallback, std::string* why);
// A port text: digits, 0 to 65535; -1 otherwise.
int ParsePort(const std::string& text);

// 32 lower-case hex digits from the system's random source; empty when it gives none.
std::string MakeToken();

// A serving link's token file, from its writing to its removal (at the latest
// when the object goes). [sim-thread]
class TokenFile {
public:
    TokenFile() = default;
    ~TokenFile() { Remove(); }
    TokenFile(const TokenFile&) = delete;
    TokenFile& operator=(const TokenFile&) = delete;

    // Writes the token (the bare digits and a line end, as users paste it) to
    // dir/VarnexLink.token: a temporary file of the folder, readable by the user
    // only, renamed over the name, so that a reader sees the old file or the new
    // one, never a part; a stale file or a link of that name is replaced, never
    // written through. Refused while another live link holds the file. False
    // with the reason.
    bool Write(const std::string& dir, const std::string& token, std::string* why);
    // Removes the file if it still holds this token, and lets it go.
    void Remove();

private:
    std::string path_;
    std::string token_;
#ifdef _WIN32
    void* held_ = nullptr;  // a HANDLE of the file
#else
    int held_ = -1;         // its descriptor, under an exclusive flock
#endif
};

}  // namespace vlink

#endif
