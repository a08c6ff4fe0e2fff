// The simulator's text mesh files (mesh_files.h, where the layout is written).
#include "files.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace simhost {
namespace {

namespace fs = std::filesystem;

// The cast to unsigned char matters: toupper is undefined for the negative values a plain char can
// hold.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The lines of a file without comments and without blank ones, numbered from 1.
struct Lines {
    // Each line keeps its number in the file, counted before blank and comment lines were dropped,
    // so the log points at the right place.
    std::vector<std::pair<int, std::string>> lines;
    std::size_t next = 0;
    bool More() const { return next < lines.size(); }
    const std::string& Peek() const { return lines[next].second; }
    // Past the end this is the last kept line's number, so a failure for a file that stops early
    // still names a line; 0 when nothing was kept.
    int Number() const { return next < lines.size() ? lines[next].first : (lines.empty() ? 0 : lines.back().first); }
    // Does not check for the end: callers test More() first, and read Number() before taking,
    // since this moves on.
    std::string Take() { return lines[next++].second; }
};

Lines Split(const std::string& text) {
    Lines out;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        // Comments go before the trimming, so a line holding only a comment becomes blank and is
        // skipped below.
        const std::size_t comment = line.find(';');
        if (comment != std::string::npos) line.erase(comment);
        // The carriage return counts as blank because ReadMeshFile opens the file in binary, where
        // CRLF endings stay in the text.
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos) continue;
        line.erase(0, first);
        line.erase(line.find_last_not_of(" \t\r") + 1);
        out.lines.emplace_back(n, line);
    }
    return out;
}

// The line's first word, in capitals, and what follows it.
std::string Keyword(const std::string& line, std::string* rest = nullptr) {
    const std::size_t end = line.find_first_of(" \t");
    if (rest != nullptr) {
        const std::size_t from = end == std::string::npos ? std::string::npos : line.find_first_not_of(" \t", end);
        *rest = from == std::string::npos ? "" : line.substr(from);
    }
    return Upper(line.substr(0, end));
}

// Up to n numbers of a line; how many there were.
int Numbers(const std::string& line, double* out, int n) {
    // Reading stops at the first word that is no number: "1 2 x" with n = 3 gives 2.
    std::istringstream in(line);
    int got = 0;
    while (got < n && in >> out[got]) ++got;
    return got;
}

// Thrown by the readers below and caught only in ParseMesh, which logs it and drops the half-built
// mesh.
struct Failure {
    int line;
    std::string what;
};

// The file counts from 1 and the model from 0: 1 becomes 0, while 0 becomes kNoIndex, as does text
// that is no number, since strtoul gives 0 for it.
DWORD IndexFrom(unsigned long oneBased) { return oneBased > 0 ? static_cast<DWORD>(oneBased - 1) : kNoIndex; }

// `material` and `texture` refer to ParseMesh's variables, which is how a choice outlives its
// group: after MATERIAL 2 in one group, a next group without the line also gets index 1.
void ReadGroup(Lines& in, Mesh& mesh, DWORD& material, DWORD& texture) {
    auto g = std::make_unique<MeshGroupData>();
    g->head.TexIdxEx[0] = kNoIndex;
    for (;;) {
        if (!in.More()) throw Failure{in.Number(), "a group without GEOM"};
        std::string rest;
        const int at = in.Number();
        const std::string key = Keyword(in.Take(), &rest);
        if (key == "LABEL") {
            g->label = rest;
        } else if (key == "MATERIAL") {
            material = IndexFrom(std::strtoul(rest.c_str(), nullptr, 10));
        } else if (key == "TEXTURE") {
            texture = IndexFrom(std::strtoul(rest.c_str(), nullptr, 10));
        } else if (key == "FLAG") {
            // Base 0 takes the notation from the text: 0x10 is 16, 10 is ten, and 010 is octal 8.
            g->head.Flags = static_cast<WORD>(std::strtoul(rest.c_str(), nullptr, 0));
        } else if (key == "ZBIAS") {
            g->head.zBias = static_cast<WORD>(std::strtoul(rest.c_str(), nullptr, 10));
        } else if (key == "GEOM") {
            double counts[2] = {0, 0};
            // Indices are stored as WORDs, so 65536 vertices are the most they can reach (0 to
            // 65535). The counts are read as doubles so that a negative one shows as such and is
            // refused.
            if (Numbers(rest, counts, 2) != 2 || counts[0] < 0 || counts[1] < 0 || counts[0] > 65536)
                throw Failure{at, "GEOM without its vertex and triangle counts"};
            const std::size_t nv = static_cast<std::size_t>(counts[0]), nt = static_cast<std::size_t>(counts[1]);
            for (std::size_t i = 0; i < nv; ++i) {
                if (!in.More()) throw Failure{in.Number(), "fewer vertices than GEOM says"};
                const int vline = in.Number();
                double f[8] = {0, 0, 0, 0, 0, 0, 0, 0};
                // Only the position is required; a normal or texture coordinate the line leaves
                // out is 0.
                if (Numbers(in.Take(), f, 8) < 3) throw Failure{vline, "a vertex without its position"};
                NTVERTEX v;
                float* fields[] = {&v.x, &v.y, &v.z, &v.nx, &v.ny, &v.nz, &v.tu, &v.tv};
                for (int k = 0; k < 8; ++k) *fields[k] = static_cast<float>(f[k]);
                g->vtx.push_back(v);
            }
            for (std::size_t i = 0; i < nt; ++i) {
                if (!in.More()) throw Failure{in.Number(), "fewer triangles than GEOM says"};
                const int tline = in.Number();
                double t[3];
                if (Numbers(in.Take(), t, 3) != 3) throw Failure{tline, "a triangle without its three indices"};
                for (double k : t) {
                    // Tested before the narrowing to WORD, which would wrap a large value into
                    // range. With 3 vertices, 0 to 2 pass and 3 fails.
                    if (k < 0 || k >= static_cast<double>(nv)) throw Failure{tline, "a triangle's index past the vertices"};
                    g->idx.push_back(static_cast<WORD>(k));
                }
            }
            // GEOM closes the group, so the indices are taken here, after its optional lines; a
            // MATERIAL or TEXTURE line has to come before GEOM to count for it.
            g->head.MtrlIdx = material;
            g->head.TexIdx = texture;
            g->Sync();
            mesh.groups.push_back(std::move(g));
            return;
        }
        // Other group lines (NONORMAL, TEXWRAP, ...) change nothing the host keeps.
    }
}

COLOUR4 Colour(Lines& in, float* power) {
    if (!in.More()) throw Failure{in.Number(), "a material without its four colours"};
    const int at = in.Number();
    // The fifth number is the specular power, 0 when left out. For the other colours `power` is
    // null and a fifth number is dropped.
    double f[5] = {0, 0, 0, 1, 0};
    if (Numbers(in.Take(), f, 5) < 4) throw Failure{at, "a colour without r g b a"};
    if (power != nullptr) *power = static_cast<float>(f[4]);
    return COLOUR4{static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]),
                   static_cast<float>(f[3])};
}

// All the names come first, then the blocks, paired by position: a block's own name is not
// compared, and the list serves only the failure message.
void ReadMaterials(Lines& in, Mesh& mesh, std::size_t n) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < n; ++i) {
        if (!in.More()) throw Failure{in.Number(), "fewer material names than MATERIALS says"};
        names.push_back(in.Take());
    }
    for (std::size_t i = 0; i < n; ++i) {
        // Only peeked at, so that a failure reports the number of the line found in the block's
        // place.
        if (!in.More() || Keyword(in.Peek()) != "MATERIAL")
            throw Failure{in.Number(), "no MATERIAL block for " + names[i]};
        in.Take();
        auto m = std::make_unique<MATERIAL>();
        // Each call takes one line, so these four must stay in the file's order.
        m->diffuse = Colour(in, nullptr);
        m->ambient = Colour(in, nullptr);
        m->specular = Colour(in, &m->power);
        m->emissive = Colour(in, nullptr);
        mesh.materials.push_back(std::move(m));
    }
}

// The entry of a folder whose name is `part`, else the one whose name is
// `part` blind to case, as the folder spells it (so that every spelling of a
// file gives one path, on any file system); empty when none.
fs::path Entry(const fs::path& folder, const std::string& part) {
    // With the error code, a folder that is missing or is a file gives an empty loop and an empty
    // path instead of an exception.
    std::error_code ec;
    fs::path blind;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        if (name == part) return e.path();
        // Kept as a fallback only: the loop goes on, since an exact match may still follow.
        if (blind.empty() && Upper(name) == Upper(part)) blind = e.path();
    }
    return blind;
}

// The name as a path under Meshes/: slashes, and .msh.
std::string InMeshes(const std::string& name) {
    std::string path = name;
    for (char& c : path)
        if (c == '\\') c = '/';
    // "ship" becomes "ship.msh", "ship.MSH" stays, and "ship.v2" becomes "ship.v2.msh". The size
    // test keeps the subtraction from wrapping on short names.
    if (path.size() < 4 || Upper(path.substr(path.size() - 4)) != ".MSH") path += ".msh";
    return path;
}

}  // namespace

std::string MeshFilePath(const std::string& name) {
    const std::string path = InMeshes(name);
    // Relative to the current directory, which SetHostTree makes the host tree.
    fs::path at = "Meshes";
    std::istringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/')) {
        // "a//b", "a/./b" and "/a/b" thus give the paths of "a/b". A `..` part matches nothing, as
        // directory iteration does not list it.
        if (part.empty() || part == ".") continue;
        at = Entry(at, part);
        if (at.empty()) return "";
    }
    std::error_code ec;
    // A folder whose name ends in .msh is no mesh.
    return fs::is_regular_file(at, ec) ? at.generic_string() : "";
}

std::unique_ptr<Mesh> ReadMeshFile(const std::string& name) {
    const std::string path = MeshFilePath(name);
    if (path.empty()) {
        WriteLog(("Mesh not found: Meshes/" + InMeshes(name)).c_str());
        return nullptr;
    }
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    std::unique_ptr<Mesh> mesh = ParseMesh(text.str(), path);
    if (mesh) mesh->path = path;
    return mesh;
}

std::unique_ptr<Mesh> ParseMesh(const std::string& text, const std::string& where) {
    Lines in = Split(text);
    auto mesh = std::make_unique<Mesh>();
    try {
        if (!in.More() || Keyword(in.Peek()) != "MSHX1") throw Failure{in.Number(), "no MSHX1 at its start"};
        in.Take();
        // Declared outside the loop so that they also carry from one GROUPS section to a later
        // one.
        DWORD material = kNoIndex, texture = kNoIndex;
        while (in.More()) {
            std::string rest;
            const int at = in.Number();
            const std::string key = Keyword(in.Take(), &rest);
            double n = 0;
            // Worked out for every line, but required only by the three sections below; lines with
            // other keywords are passed over.
            const bool counted = Numbers(rest, &n, 1) == 1 && n >= 0;
            if (key == "GROUPS") {
                if (!counted) throw Failure{at, "GROUPS without its count"};
                for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) ReadGroup(in, *mesh, material, texture);
            } else if (key == "MATERIALS") {
                if (!counted) throw Failure{at, "MATERIALS without its count"};
                ReadMaterials(in, *mesh, static_cast<std::size_t>(n));
            } else if (key == "TEXTURES") {
                if (!counted) throw Failure{at, "TEXTURES without its count"};
                for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
                    if (!in.More()) throw Failure{in.Number(), "fewer texture names than TEXTURES says"};
                    const std::string line = in.Take();   // the name, then perhaps a flag (D: dynamic)
                    mesh->textures.push_back(line.substr(0, line.find_first_of(" \t")));
                }
            }
        }
    } catch (const Failure& f) {
        WriteLog(("Mesh file " + where + ", line " + std::to_string(f.line) + ": " + f.what).c_str());
        return nullptr;
    }
    return mesh;
}

Mesh* LoadGlobalMesh(const std::string& name, bool* first) {
    if (first != nullptr) *first = false;
    if (Mesh* kept = GlobalMesh(MeshFilePath(name))) return kept;
    std::unique_ptr<Mesh> read = ReadMeshFile(name);
    if (!read) return nullptr;
    // `fileName` keeps the spelling of the first request, while `path` has the folder's own
    // spelling, whichever name was asked for.
    read->fileName = name;
    read->global = true;
    if (first != nullptr) *first = true;
    // Ownership passes to KeepMesh; callers get a plain pointer they must not delete. A failed
    // read never gets here, so the next request tries the file again.
    return KeepMesh(std::move(read));
}

// PlaceMesh is called even when loading failed, then with a null template.
UINT AddNamedMesh(OBJHANDLE hVessel, const std::string& name, const VECTOR3* offset) {
    return PlaceMesh(hVessel, kNoIndex, name, LoadGlobalMesh(name), offset);
}

}  // namespace simhost
