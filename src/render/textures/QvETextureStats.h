// The texture table's statistics: builds that end on the loader's workers
// ask for the memory sum, and the main thread's frame makes it.
#pragma once

// Makes the texture table's memory sum when a worker asked for it (main thread only).
void QvEUpdateTextureStats();
