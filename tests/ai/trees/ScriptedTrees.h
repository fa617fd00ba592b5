// The trees as decision tables, shared by the trees' tests: built from
// their descriptions over leaves that answer from a table of names, so that
// each case sets only what the situation says.
#pragma once

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ai/trees/QvTreeBuilders.h"
#include "bt/BT.h"
#include "bt/LeafRegistry.h"
#include "bt/TreeBuilder.h"
#include "bt/TreeWalk.h"

namespace scriptedtrees {

using PlayerNode = myBT::TreeNode<CQvSoccerPlayer>;
using Answers = std::map<std::string, bool>;

inline const Answers* g_pAnswers = nullptr;
inline std::vector<std::string> g_arrTaken;
// The conditions asked and the last action taken, as nodes.
inline std::vector<const myBT::TreeNode<CQvSoccerPlayer>*> g_arrAsked;
inline const myBT::TreeNode<CQvSoccerPlayer>* g_pTakenNode = nullptr;
// Scripted leaves alive, so that a test sees a whole tree freed.
inline int32_t g_iLiveLeaves = 0;

// The parameters as the descriptions write them.
inline std::string WrittenArgs(const std::vector<myBT::SLeafParam>& params)
{
    if (params.empty())
        return "";
    std::string out = "(";
    for (size_t i = 0; i < params.size(); ++i)
    {
        const myBT::SLeafParam& param = params[i];
        char number[32];
        switch (param.m_cType)
        {
        case 's': out += "\"" + param.m_sText + "\""; break;
        case 'f':
            if (param.m_fValue == FLT_MAX)
                out += "FLT_MAX";
            else
            {
                std::snprintf(number, sizeof(number), "%g", static_cast<double>(param.m_fValue));
                out += number;
            }
            break;
        case 'i': out += std::to_string(param.m_iValue); break;
        default: out += param.m_bValue ? "1" : "0"; break;
        }
        out += i + 1 < params.size() ? ", " : ")";
    }
    return out;
}

// Answers "Name(parameters)" when the table has it, else "Name"; false
// for anything the table leaves out.
class CScriptedCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CScriptedCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name, std::string args)
        : Condition(owner, name), m_sArgs(std::move(args))
    {
        ++g_iLiveLeaves;
    }
    ~CScriptedCondition() override { --g_iLiveLeaves; }
    bool Evaluate(float) override
    {
        g_arrAsked.push_back(this);
        for (const std::string& key : {GetLabel() + m_sArgs, GetLabel()})
        {
            auto it = g_pAnswers->find(key);
            if (it != g_pAnswers->end())
                return it->second;
        }
        return false;
    }
    std::string m_sArgs;
};

// Records "Name(parameters)" and keeps running; fails, unrecorded, when the
// table sets "fails:Name(parameters)" or "fails:Name".
class CScriptedAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CScriptedAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name, std::string args)
        : Action(owner, name), m_sArgs(std::move(args))
    {
        ++g_iLiveLeaves;
    }
    ~CScriptedAction() override { --g_iLiveLeaves; }
    int32_t Update(float) override
    {
        for (const std::string& key : {"fails:" + GetName() + m_sArgs, "fails:" + GetName()})
        {
            auto it = g_pAnswers->find(key);
            if (it != g_pAnswers->end() && it->second)
                return myBT::STATUS_FAILURE;
        }
        g_arrTaken.push_back(GetName() + m_sArgs);
        g_pTakenNode = this;
        return myBT::STATUS_RUNNING;
    }
    std::string m_sArgs;
};

inline myBT::TreeNodeLeaf<CQvSoccerPlayer>* MakeCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name,
                                                          const std::vector<myBT::SLeafParam>& params)
{
    return new CScriptedCondition(owner, name, WrittenArgs(params));
}

inline myBT::TreeNodeLeaf<CQvSoccerPlayer>* MakeAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name,
                                                       const std::vector<myBT::SLeafParam>& params)
{
    return new CScriptedAction(owner, name, WrittenArgs(params));
}

// Every class of the program's registry, with its signature, scripted.
inline const myBT::LeafRegistry<CQvSoccerPlayer>& ScriptedLeaves()
{
    static const myBT::LeafRegistry<CQvSoccerPlayer> s_tRegistry = [] {
        myBT::LeafRegistry<CQvSoccerPlayer> registry;
        const auto& real = myBT::LeafRegistry<CQvSoccerPlayer>::Instance();
        for (const std::string& name : real.GetClassNames())
        {
            const bool condition = name.size() > 9 && name.compare(name.size() - 9, 9, "Condition") == 0;
            registry.Add(name.c_str(), real.Find(name)->m_sSignature.c_str(), condition ? &MakeCondition : &MakeAction);
        }
        return registry;
    }();
    return s_tRegistry;
}

using Builder = myBT::TreeBuilder<CQvSoccerPlayer>;
inline Builder::Subtree FindScriptedSubtree(const std::string& name);

inline const Builder& ScriptedBuilder()
{
    static const Builder s_tBuilder(ScriptedLeaves(), &FindScriptedSubtree);
    return s_tBuilder;
}

inline const char* const kSubtreeNames[] = {
    "CrearSubarbolComun",
    "CrearSubarbolControlBalon",
    "CrearSubarbolRemate",
    "CrearSubarbolPase",
    "CrearSubarbolPaseDelanteroCentro",
    "CrearSubarbolPaseExtremo",
    "CrearSubarbolPaseMediapunta",
    "CrearSubarbolPaseMediocentro",
    "CrearSubarbolPaseLibero",
    "CrearSubarbolCartaBanda",
    "CrearSubarbolJuegoBanda",
    "CrearSubarbolBalonLibre",
    "CrearSubarbolCartaBandaAdelantar",
    "CrearSubarbolIntercepcion",
    "CrearSubarbolPresion",
    "CrearSubarbolMarcaje",
};

template <size_t I> void ScriptedSubtree(PlayerNode** cursor)
{
    if (cursor && *cursor)
        *cursor = ScriptedBuilder().Build(GetTreeDescription(kSubtreeNames[I]), *cursor);
}

template <size_t... I> Builder::Subtree FindIn(const std::string& name, std::index_sequence<I...>)
{
    Builder::Subtree found = nullptr;
    ((found = !found && name == kSubtreeNames[I] ? &ScriptedSubtree<I> : found), ...);
    return found;
}

inline Builder::Subtree FindScriptedSubtree(const std::string& name)
{
    return FindIn(name, std::make_index_sequence<sizeof(kSubtreeNames) / sizeof(kSubtreeNames[0])>{});
}

// What one tick of the description's tree, fresh, does: the action taken,
// "Stop", or "" when no block of a sub-tree took the tick; `at` gets the
// node the action hangs from (its rule's assertion, or the selector whose
// chain it closes).
inline std::string Decide(const char* description, const Answers& answers, std::string* at = nullptr)
{
    myBT::Parallel<CQvSoccerPlayer> root(nullptr, "root", 0, 0, 3);
    ScriptedBuilder().Build(GetTreeDescription(description), &root);
    EXPECT_EQ(root.GetChildCount(), 1u) << description;
    g_pAnswers = &answers;
    g_arrTaken.clear();
    myBT::TickRoot<CQvSoccerPlayer>(&root, 0.02f);
    g_pAnswers = nullptr;
    std::string taken = g_arrTaken.empty() ? "" : g_arrTaken.back();
    if (at)
        *at = !g_arrTaken.empty() && g_pTakenNode->GetParent() ? g_pTakenNode->GetParent()->GetName() : "";
    EXPECT_LE(g_arrTaken.size(), 1u) << "one action a tick";
    std::vector<const PlayerNode*> stops;
    treewalk::FindAll<CQvSoccerPlayer>(&root, "Stop", stops);
    for (const PlayerNode* stop : stops)
        if (static_cast<const myBT::TreeNodeLeaf<CQvSoccerPlayer>*>(stop)->GetFirstPath() != "none")
            taken = "Stop";
    root.DeleteChildren();
    return taken;
}

// The answers with some of them set otherwise.
inline Answers With(Answers answers, const Answers& more)
{
    for (const auto& [key, value] : more)
        answers[key] = value;
    return answers;
}

struct SCase
{
    const char* m_szWhat;
    Answers m_tAnswers;
    const char* m_szTaken;
};

inline void ExpectDecisions(const char* description, const Answers& base, const std::vector<SCase>& cases)
{
    for (const SCase& c : cases)
    {
        EXPECT_EQ(Decide(description, With(base, c.m_tAnswers)), c.m_szTaken) << description << ": " << c.m_szWhat;
    }
}

// A player in the match, on the pitch, not busy, whose last action has run
// its minimum time.
inline const Answers kOnThePitch = {
    {"IsPlaying", true}, {"IsInCamp", true}, {"TiempoDeEjecucionMinimoBajaPrioridad", true}};

} // namespace scriptedtrees
