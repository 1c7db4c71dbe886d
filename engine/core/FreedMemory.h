#pragma once

namespace engine {

// Hands back to the system the memory the program has freed but the allocator still holds.
// Loading a scene makes and drops large buffers (a town's mesh before its upload); glibc's
// allocator keeps the pages they freed inside its heap, where they count as resident for the
// rest of the run. Costs a walk over the free lists: once after a load, not once a frame. Does
// nothing where the allocator has no such call.
void returnFreedMemory();

// Allocator settings for the whole run; call before the first thread starts. A block of
// 128 KiB or more gets pages of its own, which go back the moment it is freed: glibc would
// otherwise raise that bound to the largest block freed so far (a town's mesh, megabytes,
// made and dropped once per load) and keep every later large block in its heap. The software
// renderer's threads share two heaps instead of each keeping its own partly used one.
// Per-frame blocks stay well below the bound (the renderer's 64 KiB bins), so frames never
// map or unmap pages.
void setUpAllocator();

}  // namespace engine
