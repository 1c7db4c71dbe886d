#pragma once

namespace engine {

// How the game asks to quit (its quit button, the automation `quit`): the main loop stops after
// the frame in which it was asked.
class AppControl {
public:
    void requestQuit(int exitStatus = 0) {
        quitRequested_ = true;
        exitStatus_ = exitStatus;
    }
    bool quitRequested() const { return quitRequested_; }
    int exitStatus() const { return exitStatus_; }

private:
    bool quitRequested_ = false;
    int exitStatus_ = 0;
};

}  // namespace engine
