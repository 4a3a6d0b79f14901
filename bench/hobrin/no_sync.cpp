// Preloaded into the benchmark's baseline runs: every fsync and fdatasync
// returns at once, as if the program synced nothing (the pair of runs before
// they waited for the disk), so the benchmark can price the syncs.
#include <unistd.h>

extern "C" {

int fsync(int) { return 0; }
int fdatasync(int) { return 0; }

}  // extern "C"
