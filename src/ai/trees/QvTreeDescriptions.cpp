// The players' trees, in the description form of ai/bt/TreeDescription.h.
#include "ai/trees/QvTreeBuilders.h"

const std::vector<SQvTreeText>& GetTreeTexts()
{
    // Pending: the goalkeeper's tree (blocks 24-67), with the generated trees of the goalkeeper and defenders.
    static const char* const kPortero = "";
    // Pending: the full-back's tree (blocks 667-1057), with the generated trees of the goalkeeper and defenders.
    static const char* const kLateral = "";
    // Pending: the centre-back's tree (blocks 1094-1404), with the generated trees of the goalkeeper and defenders.
    static const char* const kCentral = "";
    // Pending: the sweeper's tree (blocks 4248-4532), with the generated trees of the sweeper and midfielders.
    static const char* const kLibero = "";
    // Pending: the interior midfielder's tree (blocks 1767-2225), with the generated midfield trees.
    static const char* const kInterior = "";
    // Pending: the holding midfielder's tree (blocks 2267-2710), with the generated midfield trees.
    static const char* const kPivote = "";
    // Pending: the central midfielder's tree (blocks 3767-4204), with the generated midfield trees.
    static const char* const kMediocentro = "";
    // Pending: the centre-forward's tree (blocks 1447-1729), with the generated attacker trees.
    static const char* const kDelanteroCentro = "";
    // Pending: the winger's tree (blocks 2758-3265), with the generated attacker trees.
    static const char* const kExtremo = "";
    // Pending: the attacking midfielder's tree (blocks 3312-3724), with the generated attacker trees.
    static const char* const kMediapunta = "";
    // Pending: the shared sub-trees (common head 560-562, ball control 227-230, finishing 127-162, the
    // passing sub-trees, side-play card 354-355, wing play 381-407, loose ball 58-69, side-play advance 514,
    // interception 81-94, pressing 525-533, marking 544-549), with the generated shared sub-trees.
    static const char* const kSubtree = "";
    static const std::vector<SQvTreeText> s_arrTexts = {
        {"CrearArbolPortero", kPortero, false},
        {"CrearArbolLateral", kLateral, false},
        {"CrearArbolCentral", kCentral, false},
        {"CrearArbolLibero", kLibero, false},
        {"CrearArbolInterior", kInterior, false},
        {"CrearArbolPivote", kPivote, false},
        {"CrearArbolMediocentro", kMediocentro, false},
        {"CrearArbolDelanteroCentro", kDelanteroCentro, false},
        {"CrearArbolExtremo", kExtremo, false},
        {"CrearArbolMediapunta", kMediapunta, false},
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
