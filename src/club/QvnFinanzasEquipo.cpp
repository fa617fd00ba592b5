#include "club/QvnFinanzasEquipo.h"

#include <cmath>

int64_t CQvnFinanzasEquipo::GetMaximoCredito(int32_t nivel)
{
    static const int64_t kMaximos[10] = {10000000, 5000000, 4000000, 3000000, 2000000,
                                         1000000,  500000,  300000,  250000,  160000};
    return (nivel >= 0 && nivel < 10) ? kMaximos[nivel] : 80000;
}

int64_t CQvnFinanzasEquipo::CalcularCreditoConInteres(int64_t cantidad, float interes, uint32_t semanas)
{
    const float r = interes / 100.0f;
    const float n = static_cast<float>(semanas + 1);
    const float q = std::pow(1.0f + r, n);
    const float arriba = static_cast<float>(cantidad) * r * q;
    const float abajo = q - 1.0f;
    // Without interest the annuity has no quotient: equal instalments.
    if (abajo == 0.0f)
        return cantidad / static_cast<int64_t>(semanas + 1ull);
    const float cuota = arriba / abajo;
    if (!std::isfinite(cuota) || std::fabs(cuota) >= 9.2e18f)
        return 0;
    return static_cast<int64_t>(cuota);
}
