// The JUnit report (junit_report.h).
#include "junit_report.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include <unistd.h>

namespace {

// The length of the well-formed UTF-8 sequence at text[at] whose character XML
// 1.0 allows (tab, line feed, carriage return, U+0020 to U+D7FF, U+E000 to
// U+FFFD, U+10000 to U+10FFFF); 0 when there is none.
std::size_t AllowedCharacter(const std::string& text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    if (first < 0x80) return first >= 0x20 || first == '\t' || first == '\n' || first == '\r' ? 1 : 0;
    std::size_t length;
    unsigned long code;
    // C0 and C1 could only begin an overlong form and F5 upward would pass U+10FFFF, so neither
    // gets a length here. A continuation byte (80 to BF) met as a first byte is refused too.
    if (first >= 0xC2 && first <= 0xDF) length = 2, code = first & 0x1F;
    else if (first >= 0xE0 && first <= 0xEF) length = 3, code = first & 0x0F;
    else if (first >= 0xF0 && first <= 0xF4) length = 4, code = first & 0x07;
    else return 0;
    // Must come before the loop, which reads length - 1 bytes beyond the first: a sequence cut off
    // by the end of the text counts as no character.
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds its low six bits: E2 82 AC starts as 2, becomes 0x82, then
        // 0x20AC.
        code = code << 6 | (byte(at + i) & 0x3F);
    }
    // Indexed by length, which is 2 to 4 here, so the first two entries only fill places. E0 80 AF
    // decodes to 0x2F, below the 0x800 that three bytes need, and is refused.
    const unsigned long least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10FFFF) return 0;             // overlong, or past Unicode
    if ((code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE || code == 0xFFFF) return 0;
    return length;
}

std::string Number(std::size_t n) { return std::to_string(n); }

std::string CaseName(int line, const std::string& command) {
    return "line " + std::to_string(line) + (command.empty() ? "" : ": " + command);
}

}  // namespace

// After a refused byte the scan moves on by one byte only, so a good character right behind a
// broken sequence survives: E2 82 41 gives two U+FFFD and then A.
std::string XmlText(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = AllowedCharacter(text, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";   // U+FFFD, one for each byte that is no allowed character
            ++i;
            continue;
        }
        switch (text[i]) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        // Kept as they are through attribute-value normalisation.
        case '\t': out += "&#9;"; break;
        case '\n': out += "&#10;"; break;
        case '\r': out += "&#13;"; break;
        default: out.append(text, i, n);
        }
        i += n;
    }
    return out;
}

std::string JunitXml(const JunitRun& run) {
    std::size_t failures = 0;
    for (const JunitCase& c : run.cases) failures += !c.failure.empty();
    // A death and the unrun lines each add one test case whatever their number, and the counts
    // must agree with the elements written below. Three expectations with one failed, a death and
    // four unrun lines give tests 5, failures 1, errors 1, skipped 1.
    const std::size_t errors = run.died ? 1 : 0, skipped = run.notRun > 0 ? 1 : 0;
    const std::size_t tests = run.cases.size() + errors + skipped;
    const std::string counts = " tests=\"" + Number(tests) + "\" failures=\"" + Number(failures) + "\" errors=\"" +
                               Number(errors) + "\" skipped=\"" + Number(skipped) + "\"";
    const std::string script = XmlText(run.script);
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    xml += "<testsuites" + counts + ">\n";
    xml += "  <testsuite name=\"" + script + "\"" + counts + ">\n";
    // Leaves the start tag open, so the caller ends it with "/>" for an empty case or ">" before a
    // child element. The script name is already escaped and must not go through XmlText again.
    const auto open = [&](int line, const std::string& command) {
        return "    <testcase classname=\"" + script + "\" name=\"" + XmlText(CaseName(line, command)) + "\"";
    };
    for (const JunitCase& c : run.cases) {
        xml += open(c.line, c.command);
        if (c.failure.empty()) xml += "/>\n";
        else xml += ">\n      <failure message=\"" + XmlText(c.failure) + "\"/>\n    </testcase>\n";
    }
    if (run.died)
        xml += open(run.deathLine, run.deathCommand) + ">\n      <error message=\"" + XmlText(run.death) +
               "\"/>\n    </testcase>\n";
    if (run.notRun > 0) {
        const std::string count = std::to_string(run.notRun) + (run.notRun == 1 ? " line" : " lines");
        xml += "    <testcase classname=\"" + script + "\" name=\"lines not run\">\n      <skipped message=\"" +
               count + " did not run\"/>\n    </testcase>\n";
    }
    xml += "  </testsuite>\n</testsuites>\n";
    return xml;
}

bool WriteJunit(const std::string& path, const JunitRun& run, std::string* why) {
    // The same folder as the target keeps the rename within one file system, and the process id
    // keeps runs that write at the same time apart.
    const std::string beside = path + ".part-" + std::to_string(getpid());
    {
        std::ofstream xml(beside, std::ios::binary | std::ios::trunc);
        xml << JunitXml(run);
        // Flushing before the rename brings out a failed write, such as a full disk, while the
        // report still has its temporary name. A file that could not be opened fails here too.
        if (xml.flush()) {
            xml.close();
            if (std::rename(beside.c_str(), path.c_str()) == 0) return true;
        }
    }
    // Taken before the removes below, which may set errno themselves.
    if (why) *why = std::strerror(errno);
    std::remove(beside.c_str());
    std::remove(path.c_str());
    return false;
}
