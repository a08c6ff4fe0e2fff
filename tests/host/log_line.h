// A line for the host's log, built without the C or C++ library: the tests'
// plug-ins are compiled freestanding in the simulator's ABI on Windows. Numbers
// print with at most six decimals, trailing zeros dropped (0.1, 10, 51544.5).
#ifndef VARX_TESTS_HOST_LOG_LINE_H
#define VARX_TESTS_HOST_LOG_LINE_H

#include "Orbitersdk.h"

class LogLine {
public:
    LogLine& operator<<(const char* text) {
        for (; text != nullptr && *text != '\0'; ++text) Put(*text);
        return *this;
    }
    LogLine& operator<<(bool b) { return *this << (b ? "true" : "false"); }
    LogLine& operator<<(int n) { return *this << static_cast<double>(n); }
    LogLine& operator<<(double v) {
        if (v < 0) {
            Put('-');
            v = -v;
        }
        // In 32-bit pieces: a 64-bit division wants a runtime helper that the
        // freestanding 32-bit build lacks. Whole parts up to 2^31 are enough here.
        const double rounded = v + 0.5e-6;
        const int whole = static_cast<int>(rounded);
        int fraction = static_cast<int>((rounded - whole) * 1e6);
        Digits(whole);
        if (fraction != 0) {
            Put('.');
            for (int unit = 100000; fraction != 0; unit /= 10) {
                Put(static_cast<char>('0' + fraction / unit));
                fraction %= unit;
            }
        }
        return *this;
    }
    // An object's name, or "-" for none.
    LogLine& Name(OBJHANDLE h) {
        if (h == nullptr) return *this << "-";
        char name[64];
        oapiGetObjectName(h, name, sizeof name);
        return *this << name;
    }
    ~LogLine() {
        line_[length_] = '\0';
        oapiWriteLog(line_);
    }

private:
    void Put(char c) {
        if (length_ < static_cast<int>(sizeof line_) - 1) line_[length_++] = c;
    }
    void Digits(int n) {
        if (n >= 10) Digits(n / 10);
        Put(static_cast<char>('0' + n % 10));
    }
    char line_[256];
    int length_ = 0;
};

inline bool SameText(const char* a, const char* b) {
    for (; *a != '\0' && *a == *b; ++a, ++b) {
    }
    return *a == *b;
}

#endif
