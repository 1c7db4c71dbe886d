#pragma once

namespace engine {

// An asynchronous scene load as its starter sees it.
struct SceneLoad {
    int buildIndex = -1;
    float progress = 0.0f;  // 0 when asked, 1 when the new scene has replaced the old one
    bool isDone = false;
    bool failed = false;
};

}  // namespace engine
