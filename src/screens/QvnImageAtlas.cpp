#include "screens/QvnImageAtlas.h"

// Pending: the interface widgets read their atlases and look images up by name; until they exist every name gives the default image, which has no texture.
const SQvnImage& CQvnImageAtlas::Find(const char*)
{
    static const SQvnImage s_default;
    return s_default;
}

// Pending: the atlases are made by the interface widgets; there are none to clear yet.
void ClearImageAtlases() {}

// Pending: the standard mouse cursors come with the interface widgets.
void QvnUI::SetCursor(int32_t) {}
