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
    return qv::ui::runQuorvale(argc, argv);
}
