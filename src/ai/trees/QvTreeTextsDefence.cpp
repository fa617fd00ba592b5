// The goalkeeper's and the defenders' trees and the shared sub-trees.
#include "ai/trees/QvTreeTexts.h"

const std::vector<SQvTreeText>& GetDefenceTreeTexts()
{
    // Pending: the goalkeeper's tree (blocks 24-67), with the generated trees of the goalkeeper and defenders.
    static const char* const kPortero = "";
    // Pending: the full-back's tree (blocks 667-1057), with the generated trees of the goalkeeper and defenders.
    static const char* const kLateral = "";
    // Pending: the centre-back's tree (blocks 1094-1404), with the generated trees of the goalkeeper and defenders.
    static const char* const kCentral = "";
    // Pending: the shared sub-trees (common head 560-562, ball control 227-230, finishing 127-162, the
    // passing sub-trees, side-play card 354-355, wing play 381-407, loose ball 58-69, side-play advance 514,
    // interception 81-94, pressing 525-533, marking 544-549), with the generated shared sub-trees.
    static const char* const kSubtree = "";
    static const std::vector<SQvTreeText> s_arrTexts = {
        {"CrearArbolPortero", kPortero, false},
        {"CrearArbolLateral", kLateral, false},
        {"CrearArbolCentral", kCentral, false},
        {"CrearSubarbolComun", kSubtree, true},
        {"CrearSubarbolControlBalon", kSubtree, true},
        {"CrearSubarbolRemate", kSubtree, true},
        {"CrearSubarbolPase", kSubtree, true},
        {"CrearSubarbolPaseDelanteroCentro", kSubtree, true},
        {"CrearSubarbolPaseExtremo", kSubtree, true},
        {"CrearSubarbolPaseMediapunta", kSubtree, true},
        {"CrearSubarbolPaseMediocentro", kSubtree, true},
        {"CrearSubarbolPaseLibero", kSubtree, true},
        {"CrearSubarbolCartaBanda", kSubtree, true},
        {"CrearSubarbolJuegoBanda", kSubtree, true},
        {"CrearSubarbolBalonLibre", kSubtree, true},
        {"CrearSubarbolCartaBandaAdelantar", kSubtree, true},
        {"CrearSubarbolIntercepcion", kSubtree, true},
        {"CrearSubarbolPresion", kSubtree, true},
        {"CrearSubarbolMarcaje", kSubtree, true},
    };
    return s_arrTexts;
}
