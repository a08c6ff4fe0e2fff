// Shielded: the one way the monitor's answers to the host run their work. The
// host is another compiler's code (host_abi.h): nothing thrown may unwind into
// it, so whatever the work throws is caught here and the host gets the answer
// "not done" it names (for work without an answer, nothing).
#ifndef VARNEX_MFD_SHIELDED_H
#define VARNEX_MFD_SHIELDED_H

template <typename Answer, typename Work>
Answer Shielded(Answer ifThrown, Work&& work) noexcept {
    try {
        return work();
    } catch (...) {
        return ifThrown;
    }
}

template <typename Work>
void Shielded(Work&& work) noexcept {
    try {
        work();
    } catch (...) {
    }
}

#endif
