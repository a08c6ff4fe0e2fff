// Splitting a script line into words (script_lexer.h).
#include "script_lexer.h"
#include "script_error.h"

#include "number_text.h"

// One pass builds each word byte by byte, and `end` pushes the word together with its flag, so the
// two vectors match index for index. inWord is what tells an empty word from no word at all.
std::vector<std::string> SplitWords(const std::string& line, std::vector<bool>* quotedWords) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false, written = false;
    auto end = [&] {
        words.push_back(word);
        if (quotedWords != nullptr) quotedWords->push_back(written);
    };
    if (quotedWords != nullptr) quotedWords->clear();
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (!quoted && (c == ' ' || c == '\t')) {
            // Only a word that has begun is ended, so leading blanks and runs of blanks give no
            // empty words.
            if (inWord) end();
            word.clear();
            inWord = written = false;
        } else if (!quoted && c == '#') {
            // The end() after the loop still runs, so ab#c yields ab.
            break;
        } else if (c == '"') {
            quoted = !quoted;
            inWord = written = true;
        } else if (c == '\\') {
            // The length is tested before each digit is read, and a failure at either digit leaves
            // low negative, so one test covers short and mistyped escapes.
            const int high = i + 2 < line.size() && line[i + 1] == 'x' ? varx::HexDigit(line[i + 2]) : -1;
            const int low = high >= 0 && i + 3 < line.size() ? varx::HexDigit(line[i + 3]) : -1;
            if (low < 0)
                throw ScriptError("a backslash must start \\xHH with two hexadecimal digits "
                                  "(a backslash itself is \\x5C, a quote \\x22)");
            if (high == 0 && low == 0) throw ScriptError("\\x00 cannot be written: names and texts end at a zero byte");
            word += static_cast<char>(high * 16 + low);
            inWord = written = true;
            // With the loop's own ++i this passes all four characters: \x41 adds 4 * 16 + 1 = 65,
            // and \x22 adds a quote byte without opening or closing quotes.
            i += 3;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted) throw ScriptError("a double quote is not closed");
    if (inWord) end();
    return words;
}

bool ScriptReader::Next(ScriptLine* out) {
    for (std::string line; std::getline(in_, line);) {
        ++number_;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find('\0') != std::string::npos) throw ScriptError("the line holds a zero byte", number_);
        try {
            std::vector<bool> quoted;
            std::vector<std::string> words = SplitWords(line, &quoted);
            // Lines without words are skipped but already counted, so reported numbers match the
            // script.
            if (words.empty()) continue;
            *out = {number_, std::move(words), std::move(quoted)};
            return true;
        } catch (const ScriptError& e) {
            throw ScriptError(e.what(), number_);
        }
    }
    return false;
}
