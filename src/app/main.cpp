#include "app/Version.h"

#include <cstdio>

int main(int, char**)
{
    std::puts(QV_VERSION_BANNER);
    return 0;
}
