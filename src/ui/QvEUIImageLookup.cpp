#include "ui/QvEUIImageLookup.h"

PFNQvEUIFindImage g_pfnQvEUIFindImage = nullptr;

bool QvEUIFindImage(const char* name, SQvEUINamedImage& out)
{
    return name && g_pfnQvEUIFindImage && g_pfnQvEUIFindImage(name, out);
}
