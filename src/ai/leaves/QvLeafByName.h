// The leaves that an action builds for one verdict or one effect and then
// destroys: made by their registered class name, so that an action needs
// nothing of the other leaf but its name and its parameters.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "bt/TreeDescription.h"
#include "bt/TreeNodeLeaf.h"

class CQvSoccerPlayer;

namespace qvleaves {

using TLeafPtr = std::unique_ptr<myBT::TreeNodeLeaf<CQvSoccerPlayer>>;

myBT::SLeafParam TextParam(const char* text);
// Null when no class of that name and parameters is registered.
TLeafPtr MakeLeaf(const char* className, CQvSoccerPlayer* owner, const char* name,
                  const std::vector<myBT::SLeafParam>& params = {});
// The action made for the player: its OnEnter, with update its Update once;
// then destroyed. False when the class is not there.
bool RunOnce(const char* className, CQvSoccerPlayer* owner, const char* name,
             const std::vector<myBT::SLeafParam>& params, bool enter, bool update, float dt);

} // namespace qvleaves

// Builds the condition of that class by name for the owner, evaluates it once
// and forgets it; `missing` when no such class is registered.
bool EvaluateNamedCondition(const char* className, CQvSoccerPlayer* owner, const char* name, float dt,
                            const std::vector<myBT::SDescriptionArg>& args, bool missing);

namespace qvleaves {

// One place's question of another condition, by its class name: made once,
// where the question is asked (a static), with its name and parameters. It
// answers as EvaluateNamedCondition does with the same texts (the same kept
// leaf, `missing` for a class that is not there), but each owner finds his
// leaf by the place's number rather than by the texts, at every frame.
class CQvNamedCondition
{
public:
    explicit CQvNamedCondition(const char* className, const char* name = "",
                               std::vector<myBT::SDescriptionArg> args = {});
    CQvNamedCondition(const CQvNamedCondition&) = delete;
    CQvNamedCondition& operator=(const CQvNamedCondition&) = delete;

    bool Evaluate(CQvSoccerPlayer* owner, float dt, bool missing = false) const;

private:
    // Measured once: the texts are asked with at every question.
    std::string_view m_svClass;
    std::string_view m_svName;
    std::vector<myBT::SDescriptionArg> m_arrArgs;
    uint32_t m_uSite;
};

} // namespace qvleaves
