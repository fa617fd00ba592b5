// Gives every user his assistant state when the program starts.
#include "assistant/QvnSIP.h"
#include "game/QvnAssistantPort.h"

namespace {
class CAssistantPort final : public IQvnAssistantPort
{
public:
    void Init() override { CQvnSIP::Init(); }
    CQvnSIP* Create(CQvnUser* user) override { return new CQvnSIP(user); }
    void Destroy(CQvnSIP* state) override { delete state; }
    void Save(const CQvnSIP* state, CQvnJObject* node) override { state->Save(node); }
    void Load(CQvnSIP* state, CQvnJObject* node) override { state->Load(node); }
    bool CheckDespidos(CQvnSIP* state, CQvEString& text) override { return state->CheckGameOver(text); }
    void AddMessage(CQvnSIP* state, uint32_t id, const CQvnJParam& params,
                    const std::vector<std::pair<CQvEString, CQvEString>>& texts) override
    {
        CQvnSIP::CParams copy;
        copy.CopyFrom(params);
        for (const auto& [name, value] : texts)
            copy.AddText(name.c_str(), value.c_str());
        state->AddMessage(id, copy, false);
    }
    void Envejecer(CQvnSIP* state) override { state->DailyUpdate(false); }
    void ResetConditionFlags(CQvnUser* user) override { CQvnSIP::ResetConditionFlags(user); }
    bool IsAutomated(const CQvnSIP* state, const char* screen) override { return state->IsAutomated(screen); }
    bool HasGameOverMessage(CQvnSIP* state) override { return state->HasGameOverMessage(); }
};
CAssistantPort s_tAssistantPort;
const bool s_bAssistantPort = (QvnSetAssistantPort(&s_tAssistantPort), true);
} // namespace
