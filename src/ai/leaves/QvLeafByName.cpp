#include "ai/leaves/QvLeafByName.h"

#include "bt/LeafRegistry.h"
#include "match/player/QvSoccerPlayer.h"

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
    using TCondition = myBT::Condition<CQvSoccerPlayer>;
    const std::string_view cls = className ? className : "";
    // Made for nobody: nothing keeps it.
    if (!owner)
    {
        std::unique_ptr<myBT::TreeNodeLeaf<CQvSoccerPlayer>> leaf(
            myBT::LeafRegistry<CQvSoccerPlayer>::Instance().Create(cls, owner, name, args));
        auto* condition = dynamic_cast<TCondition*>(leaf.get());
        return condition ? condition->Evaluate(dt) : missing;
    }
    // Kept by the owner: these questions come every frame.
    myBT::TreeNode<CQvSoccerPlayer>* kept = owner->FindNamedLeaf(cls, name ? name : "", args, [&]() -> TCondition* {
        std::unique_ptr<myBT::TreeNodeLeaf<CQvSoccerPlayer>> leaf(
            myBT::LeafRegistry<CQvSoccerPlayer>::Instance().Create(cls, owner, name, args));
        auto* condition = dynamic_cast<TCondition*>(leaf.get());
        if (condition)
            leaf.release();
        return condition;
    });
    return kept ? static_cast<TCondition*>(kept)->Evaluate(dt) : missing;
}
