#pragma once

#include <signal.h>

namespace engine {

// SIGTERM and SIGINT (a `timeout`, a service manager, Ctrl+C) end a run the way `quit` does:
// the main loop sees the request after the frame in progress and leaves normally, so the
// settings store is flushed and every scene ends with its objects. The handler only sets a
// flag; a blocking read of the script is interrupted rather than resumed.
class StopSignals {
public:
    // Installs the handlers for the life of this object, and restores the previous ones after.
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // True once either signal has arrived.
    bool requested() const;

private:
    struct sigaction previousTerm_ {};
    struct sigaction previousInt_ {};
};

}  // namespace engine
