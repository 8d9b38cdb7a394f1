// The heap's thresholds for a program that converts frames.
//
// A conversion allocates and frees blocks of a frame's size for every frame (the
// decoder's own tables, the frame's bitmap), and frees many of them on the deflate
// workers. With the C library's default thresholds, whether such
// a block is served from memory the heap kept or from fresh pages (one page fault
// every 4 KiB) depends on which thread freed what first: the same run then took
// from one to five times the page faults, and up to a third more time, from run
// to run.
#pragma once

namespace tarnwell::platform {

// Keeps freed blocks below 32 MiB in the heap for reuse, and up to 64 MiB of free
// memory at the heap's top before it is given back to the system. Blocks of 32 MiB
// and more (huge frames) still get pages of their own, returned as they are freed.
// Call once, at the start of main, before any thread starts. Does nothing where the
// C library offers no such thresholds; never fails.
void KeepFrameSizedBlocksForReuse();

}  // namespace tarnwell::platform
