#include "ai/leaves/QvLeafByName.h"

#include "ai/bt/LeafRegistry.h"
#include "match/QvSoccerPlayer.h"

namespace qvleaves {

myBT::SLeafParam TextParam(const char* text)
{
    myBT::SLeafParam param;
    param.m_cType = 's';
    param.m_sText = text ? text : "";
    return param;
}

TLeafPtr MakeLeaf(const char* className, CQvSoccerPlayer* owner, const char* name,
                  const std::vector<myBT::SLeafParam>& params)
{
    return TLeafPtr(myBT::LeafRegistry<CQvSoccerPlayer>::Instance().Create(className, owner, name, params));
}

bool EvaluateOnce(const char* className, CQvSoccerPlayer* owner, float dt, const char* name)
{
    return EvaluateNamedCondition(className, owner, name, dt, {}, false);
}

bool RunOnce(const char* className, CQvSoccerPlayer* owner, const char* name,
             const std::vector<myBT::SLeafParam>& params, bool enter, bool update, float dt)
{
    TLeafPtr leaf = MakeLeaf(className, owner, name, params);
    if (!leaf)
        return false;
    if (enter)
        leaf->OnEnter();
    if (update)
        leaf->Update(dt);
    return true;
}

} // namespace qvleaves

bool EvaluateNamedCondition(const char* className, CQvSoccerPlayer* owner, const char* name, float dt,
                            const std::vector<myBT::SDescriptionArg>& args, bool missing)
{
    std::unique_ptr<myBT::TreeNodeLeaf<CQvSoccerPlayer>> leaf(
        myBT::LeafRegistry<CQvSoccerPlayer>::Instance().Create(className, owner, name, args));
    auto* condition = dynamic_cast<myBT::Condition<CQvSoccerPlayer>*>(leaf.get());
    return condition ? condition->Evaluate(dt) : missing;
}
