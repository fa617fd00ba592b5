// What the floor draws every frame over its sections.
#include "editor/QvEFloor.h"

void CQvEFloor::Render()
{
    // Pending: the selection highlight, the quicksand vertices, the beetles and the god rays.
}
