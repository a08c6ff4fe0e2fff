// The link's settings (settings.h).
#ifdef _WIN32
#  define _CRT_RAND_S   // rand_s, before any header of the C library
#endif
#include "settings.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#ifdef _WIN32
#  include <stdlib.h>
#  include <windows.h>
#else
#  include <fcntl.h>
#  include <sys/file.h>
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

namespace {

// The value of the configuration file's first line "KEY = VALUE" (keys without
// regard to case); false when it has none.
bool ConfigValue(const std::string& configPath, const char* key, std::string* value, std::string* line) {
    std::ifstream config(configPath);
    while (std::getline(config, *line)) {
        const std::size_t eq = line->find('=');
        if (eq == std::string::npos) continue;
        std::string k = Trim(line->substr(0, eq));
        for (char& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (k != key) continue;
        *value = Trim(line->substr(eq + 1));
        return true;
    }
    return false;
}

}  // namespace

int ChoosePort(const char* environment, const std::string& configPath, std::string* why) {
    if (environment != nullptr) {
        const int port = ParsePort(Trim(environment));
        if (port < 0) *why = std::string("VARNEX_LINK_PORT is no port: ") + environment;
        return port;
    }
    std::string value, line;
    if (!ConfigValue(configPath, "port", &value, &line)) return kDefaultPort;
    const int port = ParsePort(value);
    if (port < 0) *why = configPath + " has no port in: " + line;
    return port;
}

std::chrono::milliseconds ChooseSeconds(const char* environment, const char* variable, const std::string& configPath,
                                        const char* key, std::chrono::milliseconds fallback, std::string* why) {
    std::string text, line, lower = key;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (environment != nullptr) text = Trim(environment);
    else if (!ConfigValue(configPath, lower.c_str(), &text, &line)) return fallback;
    char* end = nullptr;
    const double seconds = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !(seconds >= 0.1 && seconds <= 3600)) {
        *why = (environment != nullptr ? std::string(variable) : configPath + " " + key) +
               " is not a number of seconds from 0.1 to 3600: " + text;
        return std::chrono::milliseconds(-1);
    }
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000 + 0.5));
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

namespace {

bool Failed(std::string* why, const std::string& reason) {
    *why = reason;
    return false;
}

std::string TokenPath(const std::string& dir) { return (dir.empty() ? std::string(".") : dir) + "/" + kTokenFile; }

#ifdef _WIN32

std::string WindowsError(const std::string& path, DWORD error) {
    return path + ": Windows error " + std::to_string(error);
}

// A function of ADVAPI32, which the plug-in does not import (its editions import
// Windows' base libraries alone): loaded here, at the simulation's start.
template <typename Function>
bool Load(HMODULE library, const char* name, Function* function) {
    *function = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
    return *function != nullptr;
}

// The security of a new file that the user alone may open: a DACL of one entry,
// the user's, protected from the folder's inherited entries. It grants no
// execution, so that Wine, which makes a DACL given at a file's creation its
// Unix mode, sets no execution bit.
class UserOnly {
public:
    UserOnly() = default;
    UserOnly(const UserOnly&) = delete;
    UserOnly& operator=(const UserOnly&) = delete;

    bool Make(std::string* why) {
        HMODULE advapi = LoadLibraryA("advapi32.dll");
        if (advapi == nullptr) return Failed(why, "advapi32.dll: Windows error " + std::to_string(GetLastError()));
        decltype(&::OpenProcessToken) openToken = nullptr;
        decltype(&::GetTokenInformation) tokenInformation = nullptr;
        decltype(&::GetLengthSid) sidLength = nullptr;
        decltype(&::InitializeAcl) initializeAcl = nullptr;
        decltype(&::AddAccessAllowedAce) allow = nullptr;
        decltype(&::InitializeSecurityDescriptor) initializeDescriptor = nullptr;
        decltype(&::SetSecurityDescriptorDacl) setDacl = nullptr;
        decltype(&::SetSecurityDescriptorControl) setControl = nullptr;
        bool ok = Load(advapi, "OpenProcessToken", &openToken) &&
                  Load(advapi, "GetTokenInformation", &tokenInformation) && Load(advapi, "GetLengthSid", &sidLength) &&
                  Load(advapi, "InitializeAcl", &initializeAcl) && Load(advapi, "AddAccessAllowedAce", &allow) &&
                  Load(advapi, "InitializeSecurityDescriptor", &initializeDescriptor) &&
                  Load(advapi, "SetSecurityDescriptorDacl", &setDacl) &&
                  Load(advapi, "SetSecurityDescriptorControl", &setControl);
        // The user's SID, from the process's token.
        std::vector<DWORD> user;
        HANDLE token = nullptr;
        ok = ok && openToken(GetCurrentProcess(), TOKEN_QUERY, &token);
        if (ok) {
            DWORD size = 0;
            tokenInformation(token, TokenUser, nullptr, 0, &size);
            user.resize(size / sizeof(DWORD) + 1);
            ok = size != 0 && tokenInformation(token, TokenUser, user.data(), size, &size);
        }
        if (token != nullptr) CloseHandle(token);
        if (ok) {
            const PSID sid = reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid;
            const DWORD size = (sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + sidLength(sid) + 3) & ~3u;
            acl_.assign(size / sizeof(DWORD), 0);
            const PACL acl = reinterpret_cast<PACL>(acl_.data());
            ok = initializeAcl(acl, size, ACL_REVISION) &&
                 allow(acl, ACL_REVISION, FILE_GENERIC_READ | FILE_GENERIC_WRITE | DELETE, sid) &&
                 initializeDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) &&
                 setDacl(&descriptor_, TRUE, acl, FALSE) &&
                 setControl(&descriptor_, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
        }
        const DWORD error = GetLastError();
        FreeLibrary(advapi);
        if (!ok) return Failed(why, "no access for the user alone: Windows error " + std::to_string(error));
        attributes_.nLength = sizeof attributes_;
        attributes_.lpSecurityDescriptor = &descriptor_;
        attributes_.bInheritHandle = FALSE;
        return true;
    }
    SECURITY_ATTRIBUTES* Attributes() { return &attributes_; }

private:
    std::vector<DWORD> acl_;  // the DACL, DWORD-aligned as an ACL must be
    SECURITY_DESCRIPTOR descriptor_{};
    SECURITY_ATTRIBUTES attributes_{};
};

// Two handles of files of one folder, so of one volume (whose serial number Wine
// does not give alike for every handle): the same file by its index.
bool SameFile(HANDLE a, HANDLE b) {
    BY_HANDLE_FILE_INFORMATION x, y;
    return GetFileInformationByHandle(a, &x) && GetFileInformationByHandle(b, &y) &&
           x.nFileIndexHigh == y.nFileIndexHigh && x.nFileIndexLow == y.nFileIndexLow;
}

// Whether a live link holds the file: its handle shares no deletion.
bool HeldByALink(const std::string& path) {
    HANDLE h = CreateFileA(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION;
    CloseHandle(h);
    return false;
}

bool WriteAll(HANDLE h, const std::string& text) {
    DWORD written = 0;
    return WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) && written == text.size();
}

bool HoldsToken(HANDLE h, const std::string& token) {
    char text[80];
    DWORD got = 0;
    return SetFilePointer(h, 0, nullptr, FILE_BEGIN) == 0 && ReadFile(h, text, sizeof text, &got, nullptr) &&
           std::string(text, got) == token + "\n";
}

#else

bool WriteAll(int fd, const std::string& text, std::string* why) {
    std::size_t at = 0;
    while (at < text.size()) {
        const ssize_t n = write(fd, text.data() + at, text.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Failed(why, std::strerror(n < 0 ? errno : EIO));
        at += static_cast<std::size_t>(n);
    }
    return true;
}

bool HoldsToken(int fd, const std::string& token) {
    char text[80];
    const ssize_t got = pread(fd, text, sizeof text, 0);
    return got >= 0 && std::string(text, static_cast<std::size_t>(got)) == token + "\n";
}

bool Renamed(const std::string& from, const std::string& to, std::string* why) {
    return rename(from.c_str(), to.c_str()) == 0 || Failed(why, to + ": " + std::strerror(errno));
}

// Puts the temporary file at path: under a new name, or over a file that no
// live link holds (a stale one, or a symbolic link, which is replaced and never
// followed). The lock of the old file is taken before, and kept across, the
// rename, and the name is checked to be still that file's, so that of two links
// starting at once only one takes the name.
bool Place(const std::string& temp, const std::string& path, std::string* why) {
    for (int round = 0; round < 8; ++round) {
        const int old = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (old < 0 && errno == ENOENT) {
            // link() makes the name only if no one made it meanwhile.
            if (link(temp.c_str(), path.c_str()) == 0) {
                unlink(temp.c_str());
                return true;
            }
            if (errno == EEXIST) continue;
            if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK)
                return Failed(why, path + ": " + std::strerror(errno));
            return Renamed(temp, path, why);  // a file system without hard links
        }
        if (old < 0) return errno == ELOOP ? Renamed(temp, path, why) : Failed(why, path + ": " + std::strerror(errno));
        if (flock(old, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            close(old);
            return Failed(why,
                          error == EWOULDBLOCK ? path + " is another live link's" : path + ": " + std::strerror(error));
        }
        struct stat locked, named;
        const bool same = fstat(old, &locked) == 0 && lstat(path.c_str(), &named) == 0 &&
                          locked.st_dev == named.st_dev && locked.st_ino == named.st_ino;
        const bool placed = same && Renamed(temp, path, why);
        close(old);
        if (same) return placed;
    }
    return Failed(why, path + " keeps being replaced");
}

#endif

}  // namespace

#ifdef _WIN32

bool TokenFile::Write(const std::string& dir, const std::string& token, std::string* why) {
    Remove();
    const std::string path = TokenPath(dir);
    UserOnly access;
    std::string reason;
    if (!access.Make(&reason)) return Failed(why, path + ": " + reason);
    // The token, in a new file of the folder made with its DACL.
    std::string temp;
    HANDLE written = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 8 && written == INVALID_HANDLE_VALUE; ++attempt) {
        unsigned char tag[4];
        if (!RandomBytes(tag, sizeof tag)) return Failed(why, "no random bytes for a temporary name");
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%02x%02x%02x%02x", tag[0], tag[1], tag[2], tag[3]);
        temp = path + suffix;
        written = CreateFileA(temp.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, access.Attributes(), CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
        if (written == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (written == INVALID_HANDLE_VALUE) return Failed(why, WindowsError(temp, GetLastError()));
    if (!WriteAll(written, token + "\n")) {
        const DWORD error = GetLastError();
        CloseHandle(written);
        DeleteFileA(temp.c_str());
        return Failed(why, WindowsError(temp, error));
    }
    // Under the name: a new one, else over a stale file. A live link's file is
    // held by a handle that shares no deletion, which the rename needs.
    bool placed = MoveFileExA(temp.c_str(), path.c_str(), 0) != 0;
    DWORD error = placed ? 0 : GetLastError();
    if (!placed && (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)) {
        placed = MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
        error = placed ? 0 : GetLastError();
    }
    // Held from now on, readable by others' handles but neither deleted nor replaced.
    HANDLE held = INVALID_HANDLE_VALUE;
    if (placed) {
        held = CreateFileA(path.c_str(), GENERIC_READ | DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (held == INVALID_HANDLE_VALUE) {
            error = GetLastError();
        } else if (!SameFile(held, written)) {  // another link's, renamed there in between
            CloseHandle(held);
            held = INVALID_HANDLE_VALUE;
            error = ERROR_SHARING_VIOLATION;
        }
    }
    CloseHandle(written);
    if (held == INVALID_HANDLE_VALUE) {
        if (!placed) DeleteFileA(temp.c_str());
        return Failed(why, HeldByALink(path) ? path + " is another live link's" : WindowsError(path, error));
    }
    path_ = path;
    token_ = token;
    held_ = held;
    return true;
}

void TokenFile::Remove() {
    if (held_ == nullptr) return;
    HANDLE held = static_cast<HANDLE>(held_);
    // The name is still this file: no one could delete or replace it meanwhile.
    if (HoldsToken(held, token_)) {
        FILE_DISPOSITION_INFO gone{TRUE};
        SetFileInformationByHandle(held, FileDispositionInfo, &gone, sizeof gone);
    }
    CloseHandle(held);
    held_ = nullptr;
}

#else

bool TokenFile::Write(const std::string& dir, const std::string& token, std::string* why) {
    Remove();
    const std::string path = TokenPath(dir);
    std::string temp = path + ".XXXXXX";
    const int fd = mkostemp(&temp[0], O_CLOEXEC);  // mode 0600, a name of its own
    if (fd < 0) return Failed(why, path + ": " + std::strerror(errno));
    // The lock is the file's, whatever its name: it marks it as a live link's
    // until the descriptor closes, at the link's end or its crash.
    bool ok = fchmod(fd, 0600) == 0 || Failed(why, std::strerror(errno));  // whatever the umask
    ok = ok && WriteAll(fd, token + "\n", why);
    if (ok && flock(fd, LOCK_EX | LOCK_NB) != 0) ok = Failed(why, std::strerror(errno));
    if (!ok) *why = temp + ": " + *why;
    if (!ok || !Place(temp, path, why)) {
        unlink(temp.c_str());
        close(fd);
        return false;
    }
    path_ = path;
    token_ = token;
    held_ = fd;
    return true;
}

void TokenFile::Remove() {
    if (held_ < 0) return;
    // Only while the name is still this file and it holds this token.
    struct stat held, named;
    if (fstat(held_, &held) == 0 && lstat(path_.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino && HoldsToken(held_, token_))
        unlink(path_.c_str());
    close(held_);
    held_ = -1;
}

#endif
}  // namespace vlink
