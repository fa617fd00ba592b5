#pragma once
#include <cstdint>

// Terms of a contract offer the club model works out.
struct SQvnTerminosContrato
{
    int64_t ficha = 0;
    int64_t clausula = 0;
    int32_t anyos = 1;
};
