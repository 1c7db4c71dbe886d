#pragma once

namespace engine {

// Hands back to the system the memory the program has freed but the allocator still holds.
// Loading a scene makes and drops large buffers (a town's mesh before its upload); glibc's
// allocator keeps the pages they freed inside its heap, where they count as resident for the
// rest of the run. Costs a walk over the free lists: once after a load, not once a frame. Does
// nothing where the allocator has no such call.
void returnFreedMemory();

}  // namespace engine
