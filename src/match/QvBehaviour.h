// A player's behaviour: the tree of his demarcation. The tree builders live
// above the match (ai/) and install themselves here at start-up.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bt/IBehaviour.h"

// The behaviour types: one for each single bit 0..17 of a demarcation mask.
inline constexpr int32_t kQvBehaviourTypeCount = 18;

template <class T> class CQvBehaviour : public myBT::IBehaviour<T>
{
public:
    // Fills a root with the tree of a behaviour type.
    using PFNBuildTree = void (*)(int32_t type, myBT::TreeNode<T>* root);

    CQvBehaviour(myBT::Subject<T>* owner, int32_t type) : myBT::IBehaviour<T>(owner), m_iType(type) {}

    // The tree of the behaviour's type; types above 17 (and a program whose
    // builders are not installed) build nothing.
    void BuildTree() override
    {
        myBT::NodeArena::Scope scope(&this->m_tArena);
        if (s_pfnBuildTree && m_iType >= 0 && m_iType < kQvBehaviourTypeCount)
            s_pfnBuildTree(m_iType, this->m_pRoot);
    }
    int32_t GetBehaviourType() const { return m_iType; }

    static void InstallTreeBuilder(PFNBuildTree build) { s_pfnBuildTree = build; }
    static PFNBuildTree GetTreeBuilder() { return s_pfnBuildTree; }

    // The bit index of the demarcation mask.
    int32_t m_iType;

private:
    static inline PFNBuildTree s_pfnBuildTree = nullptr;
};

// The behaviour type of a demarcation mask: the index of its single bit
// 0..17; -1 for any other mask (none, several bits, "Indefinida").
inline int32_t GetBehaviourTypeForDemarcacion(uint32_t mask)
{
    for (int32_t bit = 0; bit < kQvBehaviourTypeCount; ++bit)
        if (mask == (1u << bit))
            return bit;
    return -1;
}

// The text of the path down to a leaf, top first, for the debug overlay: a
// selector left through its second child shows its failed guard as "->!g"
// ("[...]" after it when it has more children), an Asercion passed through
// its guard as "->|g|", any other node but the root as "->name".
template <class T> std::string ComposeActivePath(const myBT::TreeNode<T>* leaf)
{
    std::string path;
    const myBT::TreeNode<T>* below = nullptr;
    for (const myBT::TreeNode<T>* node = leaf; node; below = node, node = node->GetParent())
    {
        const int32_t kind = node->GetType();
        if (kind == myBT::KIND_SELECTOR && node->GetChildCount() > 0 &&
            node->GetChild(0)->GetType() == myBT::KIND_ASSERT)
        {
            const myBT::TreeNode<T>* asercion = node->GetChild(0);
            if (below && below->GetType() == myBT::KIND_ASSERT)
                continue;
            const std::string guard = asercion->GetChildCount() > 0 ? asercion->GetChild(0)->GetName() : "";
            path.insert(0, "->!" + guard + (node->GetChildCount() > 2 ? "[...]" : ""));
        }
        else if (kind == myBT::KIND_ASSERT)
            path.insert(0, "->|" + (node->GetChildCount() > 0 ? node->GetChild(0)->GetName() : std::string()) + "|");
        else if (node->GetName() != "root")
            path.insert(0, "->" + node->GetName());
    }
    return path;
}

// The debug lines of a header and path: the "!!" of a failed negated guard
// cancel out; then the guards passed (between "|") and, of the last stretch,
// the last failed guard and the leaf.
std::vector<std::string> SplitActivePathLines(const std::string& header, const std::string& path);

// The player's side of his behaviour, written over the members his class
// holds (m_iDemarcacion, m_pBehaviour, m_pActiveLeaf, m_pPrevLeaf,
// m_pOneOffAction, the leaf names and time, m_arrDebugLines, m_tSeek and
// m_tPursue), so that his own operations are one call each.

// Tears his tree down: hook, the nodes, then the behaviour. The deleted
// leaves get no OnExit.
template <class Player> void DeleteBehaviourOf(Player& player)
{
    if (!player.m_pBehaviour)
        return;
    // A dump still waiting for its reader walks these nodes: it is written first.
    if constexpr (requires { player.FlushActivePath(); })
        player.FlushActivePath();
    myBT::Parallel<Player>* root = player.m_pBehaviour->GetRoot();
    root->PropagateHook();
    root->DeleteChildren();
    delete player.m_pBehaviour;
    player.m_pBehaviour = nullptr;
    // The visited list named the nodes just freed.
    player.ClearVisited();
}

// The behaviour of his demarcation's single bit; any other mask leaves him
// as he was. It does not build the tree.
template <class Player> void CreateBehaviourForDemarcacionOf(Player& player)
{
    const int32_t type = GetBehaviourTypeForDemarcacion(static_cast<uint32_t>(player.m_iDemarcacion));
    if (type < 0)
        return;
    // Callers have torn the last tree down; one left over is not leaked.
    DeleteBehaviourOf(player);
    player.m_pBehaviour = new CQvBehaviour<Player>(&player, type);
}

// At his start: the behaviour, its tree, and the tree's Reset.
template <class Player> void StartBehaviourOf(Player& player)
{
    CreateBehaviourForDemarcacionOf(player);
    if (!player.m_pBehaviour)
        return;
    player.m_pBehaviour->BuildTree();
    player.m_pBehaviour->GetRoot()->Reset();
}

// At his stop: the tree goes and so does what he knew of its leaves.
template <class Player> void StopBehaviourOf(Player& player)
{
    DeleteBehaviourOf(player);
    player.ClearActiveLeaves();
    player.m_pActiveLeaf = player.m_pPrevLeaf = nullptr;
}

// A new tree for his current demarcation.
template <class Player> void RebuildBehaviourOf(Player& player)
{
    StopBehaviourOf(player);
    // He owns the one-off action; dropping it would leak it.
    delete player.m_pOneOffAction;
    player.m_pOneOffAction = nullptr;
    StartBehaviourOf(player);
    player.m_tSeek.m_bActive = false;
    player.m_tPursue.m_bActive = false;
}

// What he keeps when a path's active leaf changes; a completed leaf leaves
// his record of the current and previous action alone.
template <class Player> bool RecordActiveLeaf(Player& player, myBT::TreeNodeLeaf<Player>* leaf, float time)
{
    if (!leaf || leaf->IsCompleted())
        return false;
    player.m_fActiveLeafTime = time;
    player.m_strActiveLeafName = leaf->GetName().c_str();
    player.m_strPrevLeafName = player.m_pActiveLeaf ? player.m_pActiveLeaf->GetName().c_str() : "";
    player.m_pPrevLeaf = player.m_pActiveLeaf;
    player.m_pActiveLeaf = leaf;
    player.m_strActiveLeafName += ">";
    player.m_strPrevLeafName += ">";
    return true;
}

// Debug lines for the leaf: a header "time name CONBALON SELECCIONADO
// ENCAMARA " (each mark only when it applies) before the leaf's path. The
// caller has checked the leaf was running when noted: a dump written later
// shows it as it stood then, even if it has completed since.
template <class T, class Lines>
void WriteActivePathLines(Lines& lines, const char* name, const myBT::TreeNodeLeaf<T>* leaf, float time, bool holdsBall,
                          bool selected, bool onCamera)
{
    char header[512];
    std::snprintf(header, sizeof(header), "%.02f %s %s%s%s", static_cast<double>(time), name,
                  holdsBall ? "CONBALON " : "", selected ? "SELECCIONADO " : "", onCamera ? "ENCAMARA " : "");
    lines.SetCount(0);
    for (const std::string& line : SplitActivePathLines(header, ComposeActivePath<T>(leaf)))
        lines.Append(line.c_str());
}

// His debug lines for the leaf, written at once.
template <class Player>
void DumpActivePathOf(Player& player, myBT::TreeNodeLeaf<Player>* leaf, float time, bool holdsBall, bool onCamera)
{
    if (!leaf || leaf->IsCompleted())
        return;
    WriteActivePathLines(player.m_arrDebugLines, player.m_strName.c_str(), leaf, time, holdsBall, player.m_bSelected,
                         onCamera);
}
