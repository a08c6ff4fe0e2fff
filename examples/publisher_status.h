// What the sample publisher shares, and the layout of the structures it shares by
// address. The core keeps only a structure's address and never looks behind it:
// the layout is agreed between publisher and readers through a header like this
// one. Each structure begins with its own size, so that a reader can tell that it
// got the layout it expects before it reads any further.
#ifndef VARX_EXAMPLES_PUBLISHER_STATUS_H
#define VARX_EXAMPLES_PUBLISHER_STATUS_H

// The module name the publisher puts its variables under.
#define VARX_PUBLISHER_MODULE "Publisher"

// Published as a VxStruct under "Status", one per vessel, updated every step.
struct PublisherStatus {
    unsigned size;     // sizeof(PublisherStatus)
    int stage;         // 1 on the pad and in the ascent, 2 in orbit
    double met;        // simulation time of the last update, seconds
    double fuel;       // remaining, 1 (full) to 0
    char phase[16];    // "prelaunch", "ascent" or "orbit", zero-terminated
};

// Published as a VxBase under "Legacy": the older, smaller form that readers
// written before PublisherStatus still expect.
struct PublisherLegacy {
    unsigned size;     // sizeof(PublisherLegacy)
    double met;
};

#endif
