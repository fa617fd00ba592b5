// The attackers' trees.
#include "ai/trees/QvTreeTexts.h"

const std::vector<SQvTreeText>& GetAttackTreeTexts()
{
    // Pending: the centre-forward's tree (blocks 1447-1729), with the generated attacker trees.
    static const char* const kDelanteroCentro = "";
    // Pending: the winger's tree (blocks 2758-3265), with the generated attacker trees.
    static const char* const kExtremo = "";
    // Pending: the attacking midfielder's tree (blocks 3312-3724), with the generated attacker trees.
    static const char* const kMediapunta = "";
    static const std::vector<SQvTreeText> s_arrTexts = {
        {"CrearArbolDelanteroCentro", kDelanteroCentro, false},
        {"CrearArbolExtremo", kExtremo, false},
        {"CrearArbolMediapunta", kMediapunta, false},
    };
    return s_arrTexts;
}
