#pragma once
// The shield viewer: its content is wholly the Lua half's; the back key
// returns to the screen it was pushed from.
#include "core/QvnScreenName.h"
#include "screens/frame/QvnUIScreen.h"

class CQvnScrVisorEscudos : public CQvnUIScreen
{
public:
    CQvnScrVisorEscudos() : CQvnUIScreen(QvnScreenName::kVisorEscudos) {}
    void Init() override { CallLua("Init"); }
    bool OnBackKey() override;
};
