#pragma once
// A test page no part of the game goes to: a button and a dark square for
// its Lua half to build on.
#include "core/QvnScreenName.h"
#include "screens/frame/QvnUIScreen.h"

class CQvnScrTest : public CQvnUIScreen
{
public:
    CQvnScrTest() : CQvnUIScreen(QvnScreenName::kTest) {}
    void Init() override;
    // The Lua half's "OnScreenEnter" is not called.
    void OnScreenEnter() override {}
};
