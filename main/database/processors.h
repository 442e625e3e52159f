#pragma once

// The processors this process may run on now (its affinity mask), as many
// as the machine has when the mask cannot be read; at least one. The book's
// load and the package's unpacking size their threads by it.
int usable_processors();
