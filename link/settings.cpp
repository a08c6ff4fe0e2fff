// The link's settings (settings.h).
#ifdef _WIN32
#  define _CRT_RAND_S   // rand_s, before any header of the C library
#endif
#include "settings.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#ifdef _WIN32
#  include <stdlib.h>
#else
#  include <fcntl.h>
#  include <sys/random.h>
#  include <sys/stat.h>
#  include <unistd.h>
#endif

namespace vlink {

namespace {

// A text of white space alone gives an empty string: `a` reaches the end, and the second loop
// stops at `a`.
std::string Trim(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

bool RandomBytes(unsigned char* out, std::size_t n) {
#ifdef _WIN32
    for (std::size_t i = 0; i < n; i += 4) {
        unsigned int r = 0;
        if (rand_s(&r) != 0) return false;
        // One random number gives four bytes, lowest first; the second condition cuts the last
        // group short when n is no multiple of 4.
        for (std::size_t k = 0; k < 4 && i + k < n; ++k) out[i + k] = static_cast<unsigned char>(r >> (8 * k));
    }
    return true;
#else
    std::size_t got = 0;
    // getrandom may give fewer bytes than asked or be interrupted by a signal, so it is called
    // until all are there.
    while (got < n) {
        const ssize_t r = getrandom(out + got, n - got, 0);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        got += static_cast<std::size_t>(r);
    }
    return true;
#endif
}

}  // namespace

// Returns the port or -1. Five digits at most, so the sum cannot overflow an int: "99999" is
// computed and then refused as above 65535. "0" is accepted and means a free port to
// Server::Start; signs and inner spaces are refused.
int ParsePort(const std::string& text) {
    if (text.empty() || text.size() > 5) return -1;
    int port = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        port = port * 10 + (c - '0');
    }
    return port <= 65535 ? port : -1;
}

int ChoosePort(const char* environment, const std::string& configPath, std::string* why) {
    // A set variable decides alone. When it is empty or no number the result is -1 with a reason,
    // and the file is not tried.
    if (environment != nullptr) {
        const int port = ParsePort(Trim(environment));
        if (port < 0) *why = std::string("VARNEX_LINK_PORT is no port: ") + environment;
        return port;
    }
    std::ifstream config(configPath);
    std::string line;
    while (std::getline(config, line)) {
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = Trim(line.substr(0, eq));
        for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The first line with the key "port", in any case of letters, decides, even when its value
        // is bad: " Port = 8090 " gives 8090. Without such a line, or without a readable file, the
        // default holds.
        if (key != "port") continue;
        const int port = ParsePort(Trim(line.substr(eq + 1)));
        if (port < 0) *why = configPath + " has no port in: " + line;
        return port;
    }
    return kDefaultPort;
}

// Sixteen bytes give 32 digits, the high half of each byte first, so 0x0A becomes "0a". An empty
// result means that no random bytes were to be had, and the caller must check for it.
std::string MakeToken() {
    unsigned char bytes[16];
    if (!RandomBytes(bytes, sizeof bytes)) return "";
    static const char digits[] = "0123456789abcdef";
    std::string token;
    for (unsigned char b : bytes) {
        token += digits[b >> 4];
        token += digits[b & 0xF];
    }
    return token;
}

bool WriteTokenFile(const std::string& dir, const std::string& token, std::string* path, std::string* why) {
    *path = (dir.empty() ? std::string(".") : dir) + "/" + kTokenFile;
    const std::string text = token + "\n";
#ifdef _WIN32
    std::remove(path->c_str());
    std::FILE* f = std::fopen(path->c_str(), "wb");
    if (f == nullptr) {
        *why = std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // Buffered bytes may reach the disk only at fclose, so its result counts as much as that of
    // fwrite.
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        *why = "cannot write it";
        return false;
    }
    return true;
#else
    // Made anew, so that the mode is ours whatever an old file had, and no link
    // planted under the name is followed.
    if (unlink(path->c_str()) != 0 && errno != ENOENT) {
        *why = std::strerror(errno);
        return false;
    }
    // O_EXCL makes the call fail if something has taken the name again since the unlink, instead
    // of opening it.
    const int fd = open(path->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        *why = std::strerror(errno);
        return false;
    }
    fchmod(fd, 0600);   // whatever the umask
    std::size_t at = 0;
    // write may take only part of the text, so it goes on from `at`; an interrupted call is
    // repeated.
    while (at < text.size()) {
        const ssize_t n = write(fd, text.data() + at, text.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            *why = std::strerror(errno);
            close(fd);
            return false;
        }
        at += static_cast<std::size_t>(n);
    }
    if (close(fd) != 0) {
        *why = std::strerror(errno);
        return false;
    }
    return true;
#endif
}

void RemoveTokenFile(const std::string& path) {
    if (!path.empty()) std::remove(path.c_str());
}

}  // namespace vlink
