#include "club/QvnMoney.h"

int64_t RoundCurrency(int64_t amount)
{
    int64_t step = amount >= 1000000 ? 10000 : 1000;
    return amount / step * step;
}
