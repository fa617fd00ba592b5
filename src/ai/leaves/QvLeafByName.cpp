#include "ai/leaves/QvLeafByName.h"

#include <string_view>
#include <utility>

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

namespace {
using TCondition = myBT::Condition<CQvSoccerPlayer>;

// The condition of that class for the owner, or null when no class of that
// name takes these parameters or the class is no condition.
TCondition* MakeCondition(std::string_view cls, CQvSoccerPlayer* owner, const char* name,
                          const std::vector<myBT::SDescriptionArg>& args)
{
    std::unique_ptr<myBT::TreeNodeLeaf<CQvSoccerPlayer>> leaf(
        myBT::LeafRegistry<CQvSoccerPlayer>::Instance().Create(cls, owner, name, args));
    auto* condition = dynamic_cast<TCondition*>(leaf.get());
    if (condition)
        leaf.release();
    return condition;
}

// Made for nobody: nothing keeps it.
bool EvaluateForNobody(std::string_view cls, const char* name, float dt, const std::vector<myBT::SDescriptionArg>& args,
                       bool missing)
{
    std::unique_ptr<TCondition> condition(MakeCondition(cls, nullptr, name, args));
    return condition ? condition->EvaluateNow(dt) : missing;
}
} // namespace

bool EvaluateNamedCondition(const char* className, CQvSoccerPlayer* owner, const char* name, float dt,
                            const std::vector<myBT::SDescriptionArg>& args, bool missing)
{
    const std::string_view cls = className ? className : "";
    if (!owner)
        return EvaluateForNobody(cls, name, dt, args, missing);
    // Kept by the owner: these questions come every frame.
    myBT::TreeNode<CQvSoccerPlayer>* kept = owner->FindNamedLeaf(
        cls, name ? name : "", args, [&]() -> TCondition* { return MakeCondition(cls, owner, name, args); });
    return kept ? static_cast<TCondition*>(kept)->EvaluateNow(dt) : missing;
}

namespace qvleaves {

CQvNamedCondition::CQvNamedCondition(const char* className, const char* name, std::vector<myBT::SDescriptionArg> args)
    : m_svClass(className ? className : ""), m_svName(name ? name : ""), m_arrArgs(std::move(args)),
      m_uSite(myBT::Subject<CQvSoccerPlayer>::NewNamedLeafSite())
{
}

bool CQvNamedCondition::Evaluate(CQvSoccerPlayer* owner, float dt, bool missing) const
{
    // The name is the whole of a text the place was made with.
    const char* name = m_svName.data();
    if (!owner)
        return EvaluateForNobody(m_svClass, name, dt, m_arrArgs, missing);
    myBT::TreeNode<CQvSoccerPlayer>* kept =
        owner->FindNamedLeafAt(m_uSite, m_svClass, m_svName, m_arrArgs,
                               [&]() -> TCondition* { return MakeCondition(m_svClass, owner, name, m_arrArgs); });
    return kept ? static_cast<TCondition*>(kept)->EvaluateNow(dt) : missing;
}

} // namespace qvleaves
