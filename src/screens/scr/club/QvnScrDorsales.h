#pragma once
// The screen of the shirt numbers: its whole content is its Lua half's, built from
// its "OnScreenEnter"; the program gives it the bars.
#include "core/QvnScreenName.h"
#include "screens/frame/QvnUIScreen.h"

class CQvnScrDorsales : public CQvnUIScreen
{
public:
    CQvnScrDorsales() : CQvnUIScreen(QvnScreenName::kDorsales) {}
    void Init() override { InitBars(); }
};
