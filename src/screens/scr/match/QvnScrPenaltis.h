#pragma once
// The penalties' screen: its content is its Lua half's alone; the program
// builds nothing and gives it no bars.
#include "core/QvnScreenName.h"
#include "screens/frame/QvnUIScreen.h"

class CQvnScrPenaltis : public CQvnUIScreen
{
public:
    CQvnScrPenaltis() : CQvnUIScreen(QvnScreenName::kPenaltis) {}
    void Init() override {}
};
