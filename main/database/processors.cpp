/*
 * Counts the processors in the affinity mask, else takes the hardware count, which may be 0 and is
 * raised to 1.
 */
#include "main/database/processors.h"

#include <sched.h>

#include <algorithm>
#include <thread>

int usable_processors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    const int n =
        sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : int(std::thread::hardware_concurrency());
    return std::max(n, 1);
}
