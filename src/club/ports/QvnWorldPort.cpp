#include "club/ports/QvnWorldPort.h"

#include <cstring>

int32_t IQvnWorldPort::GetPaisFromCodigo(const char* codigo)
{
    // Without a game (whose world knows all 246 codes) only the five
    // football countries are known.
    if (!codigo || !codigo[0])
        return 246;
    static const char* const kCodigos[] = {"ES", "IT", "FR", "UK", "DE"};
    char code[3] = {0, 0, 0};
    for (int i = 0; i < 2 && codigo[i]; ++i)
        code[i] = (codigo[i] >= 'a' && codigo[i] <= 'z') ? char(codigo[i] - 'a' + 'A') : codigo[i];
    for (int i = 0; i < 5; ++i)
        if (std::strcmp(code, kCodigos[i]) == 0)
            return i;
    return 0;
}
