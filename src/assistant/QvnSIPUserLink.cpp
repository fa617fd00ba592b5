// Gives every user his assistant state when the program starts.
#include "assistant/QvnSIP.h"
#include "game/QvnAssistantLink.h"

namespace {
const bool s_bAssistantLink = [] {
    SQvnAssistantLink& calls = QvnAssistantLink();
    calls.pfnInit = [] { CQvnSIP::Init(); };
    calls.pfnCreate = [](CQvnUser* user) { return new CQvnSIP(user); };
    calls.pfnDestroy = [](CQvnSIP* state) { delete state; };
    calls.pfnSave = [](const CQvnSIP* state, CQvnJObject* node) { state->Save(node); };
    calls.pfnLoad = [](CQvnSIP* state, CQvnJObject* node) { state->Load(node); };
    calls.pfnCheckDespidos = [](CQvnSIP* state, CQvEString& text) { return state->CheckGameOver(text); };
    calls.pfnAddMessage = [](CQvnSIP* state, uint32_t id, const CQvnJParam& params,
                             const std::vector<std::pair<CQvEString, CQvEString>>& texts) {
        CQvnSIP::CParams copy;
        copy.CopyFrom(params);
        for (const auto& [name, value] : texts)
            copy.AddText(name.c_str(), value.c_str());
        state->AddMessage(id, copy, false);
    };
    calls.pfnEnvejecer = [](CQvnSIP* state) { state->DailyUpdate(false); };
    calls.pfnResetConditionFlags = [](CQvnUser* user) { CQvnSIP::ResetConditionFlags(user); };
    calls.pfnIsAutomated = [](const CQvnSIP* state, const char* screen) { return state->IsAutomated(screen); };
    calls.pfnHasGameOverMessage = [](CQvnSIP* state) { return state->HasGameOverMessage(); };
    return true;
}();
} // namespace
