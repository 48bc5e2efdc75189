#include <malloc.h>

#include "ui/shell/AppShell.h"

int main(int argc, char** argv) {
    // The game's window redraws whole-window pictures (the menus' backdrop) many times a
    // second. With glibc's sliding threshold those few-megabyte buffers come from the heap
    // after the first is freed, and the heap, fragmented by everything allocated between them,
    // never shrinks: hours on the title screen grew the process by gigabytes. A fixed threshold
    // keeps every such buffer a mapping of its own, handed back to the system when it is freed.
    // A setting for the whole process, so it is made here, before anything is allocated.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    // A fixed mmap threshold also fixes the trim threshold at its 128 KB default, and the
    // OpenGL driver allocates and frees more than that while it draws every frame: the heap's
    // top was handed back and taken again each frame (brk, page faults, and on a virtual
    // machine a flush of every core's address cache), a third of a frame's work on the main
    // thread. The free top of the heap may hold a few megabytes, as glibc's own sliding
    // threshold would let it after the first freed picture.
    mallopt(M_TRIM_THRESHOLD, 8 * 1024 * 1024);
    return qv::ui::runQuorvale(argc, argv);
}
