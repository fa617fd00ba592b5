// The players' trees, in the description form of bt/TreeDescription.h.
#include "ai/trees/QvTreeBuilders.h"
#include "ai/trees/QvTreeTexts.h"

const std::vector<SQvTreeText>& GetTreeTexts()
{
    static const std::vector<SQvTreeText> s_arrTexts = [] {
        std::vector<SQvTreeText> all;
        for (const auto* family :
             {&GetDefenceTreeTexts(), &GetSharedTreeTexts(), &GetMidfieldTreeTexts(), &GetAttackTreeTexts()})
            all.insert(all.end(), family->begin(), family->end());
        return all;
    }();
    return s_arrTexts;
}
