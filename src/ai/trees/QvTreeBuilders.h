// The builders of the players' trees. Each runs the one generic builder over
// its tree description: a position builder fills a player's root; a shared
// sub-tree builder continues its caller's chain from the cursor and leaves
// the cursor on its own last top-level selector.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bt/TreeDescription.h"
#include "bt/TreeNode.h"

class CQvSoccerPlayer;
using CQvPlayerNode = myBT::TreeNode<CQvSoccerPlayer>;

void CrearArbolPortero(CQvPlayerNode* root);
void CrearArbolLateral(CQvPlayerNode* root);
void CrearArbolCentral(CQvPlayerNode* root);
void CrearArbolLibero(CQvPlayerNode* root);
void CrearArbolInterior(CQvPlayerNode* root);
void CrearArbolPivote(CQvPlayerNode* root);
void CrearArbolMediocentro(CQvPlayerNode* root);
void CrearArbolDelanteroCentro(CQvPlayerNode* root);
void CrearArbolExtremo(CQvPlayerNode* root);
void CrearArbolMediapunta(CQvPlayerNode* root);

void CrearSubarbolComun(CQvPlayerNode** cursor);
void CrearSubarbolControlBalon(CQvPlayerNode** cursor);
void CrearSubarbolRemate(CQvPlayerNode** cursor);
void CrearSubarbolPase(CQvPlayerNode** cursor);
void CrearSubarbolPaseDelanteroCentro(CQvPlayerNode** cursor);
void CrearSubarbolPaseExtremo(CQvPlayerNode** cursor);
void CrearSubarbolPaseMediapunta(CQvPlayerNode** cursor);
void CrearSubarbolPaseMediocentro(CQvPlayerNode** cursor);
void CrearSubarbolPaseLibero(CQvPlayerNode** cursor);
void CrearSubarbolCartaBanda(CQvPlayerNode** cursor);
void CrearSubarbolJuegoBanda(CQvPlayerNode** cursor);
void CrearSubarbolBalonLibre(CQvPlayerNode** cursor);
void CrearSubarbolCartaBandaAdelantar(CQvPlayerNode** cursor);
void CrearSubarbolIntercepcion(CQvPlayerNode** cursor);
void CrearSubarbolPresion(CQvPlayerNode** cursor);
void CrearSubarbolMarcaje(CQvPlayerNode** cursor);

using PFNCrearArbol = void (*)(CQvPlayerNode* root);
using PFNCrearSubarbol = void (*)(CQvPlayerNode** cursor);

// The position builder of a behaviour type (0..17), or null.
PFNCrearArbol GetTreeBuilderForType(int32_t type);
// A shared sub-tree builder by name, or null.
PFNCrearSubarbol FindSubtreeBuilder(const std::string& name);
// Fills the root with the tree of the behaviour type; nothing above 17.
void BuildTreeForType(int32_t type, CQvPlayerNode* root);
// Makes the players' behaviours build their trees here; the match start
// calls it before the players start.
void QvInstallBehaviourTrees();

// A tree description compiled into the program, by builder name.
struct SQvTreeText
{
    const char* m_szName;
    const char* m_szText;
    bool m_bSubtree;
};
const std::vector<SQvTreeText>& GetTreeTexts();
// The parsed description of a builder (an empty one for an unknown name).
const myBT::STreeDescription& GetTreeDescription(const std::string& name);
// Every fault of every description against the leaf classes there are, one
// "builder:line: text" line each; empty when all are sound.
std::string CheckTreeDescriptions();
