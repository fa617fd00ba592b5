// The sweeper's and the midfielders' trees.
#include "ai/trees/QvTreeTexts.h"

const std::vector<SQvTreeText>& GetMidfieldTreeTexts()
{
    // Pending: the sweeper's tree (blocks 4248-4532), with the generated trees of the sweeper and midfielders.
    static const char* const kLibero = "";
    // Pending: the interior midfielder's tree (blocks 1767-2225), with the generated midfield trees.
    static const char* const kInterior = "";
    // Pending: the holding midfielder's tree (blocks 2267-2710), with the generated midfield trees.
    static const char* const kPivote = "";
    // Pending: the central midfielder's tree (blocks 3767-4204), with the generated midfield trees.
    static const char* const kMediocentro = "";
    static const std::vector<SQvTreeText> s_arrTexts = {
        {"CrearArbolLibero", kLibero, false},
        {"CrearArbolInterior", kInterior, false},
        {"CrearArbolPivote", kPivote, false},
        {"CrearArbolMediocentro", kMediocentro, false},
    };
    return s_arrTexts;
}
