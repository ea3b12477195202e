#include <malloc.h>

#include "solver/ui/SolverWindow.h"

int main(int argc, char** argv) {
    // A run frees and takes again blocks of the same sizes at every step and iteration (the result files'
    // lines, the solves' work vectors). Left to its defaults, the allocator hands the larger ones back to
    // the system and the next ones are faulted in page by page: a twentieth of a 10 000-node run went
    // on that. Blocks below 32 MiB now come from the heaps, which keep up to 256 MiB of free memory at
    // their tops instead of handing it back, until the program ends. The peak of the runs measured
    // (the infiltration probe up to 100 000 nodes) is the same.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    return SolverWinMain(argc, argv);
}
