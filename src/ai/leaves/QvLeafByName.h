// The leaves that an action builds for one verdict or one effect and then
// destroys: made by their registered class name, so that an action needs
// nothing of the other leaf but its name and its parameters.
#pragma once

#include <memory>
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
// The condition made for the player, evaluated once and destroyed; false
// when the class is not there.
bool EvaluateOnce(const char* className, CQvSoccerPlayer* owner, float dt, const char* name = "");
// The action made for the player: its OnEnter, with update its Update once;
// then destroyed. False when the class is not there.
bool RunOnce(const char* className, CQvSoccerPlayer* owner, const char* name,
             const std::vector<myBT::SLeafParam>& params, bool enter, bool update, float dt);

} // namespace qvleaves

// Builds the condition of that class by name for the owner, evaluates it once
// and forgets it; `missing` when no such class is registered.
bool EvaluateNamedCondition(const char* className, CQvSoccerPlayer* owner, const char* name, float dt,
                            const std::vector<myBT::SDescriptionArg>& args, bool missing);
