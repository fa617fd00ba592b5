#pragma once
// What a user asks of his assistant's message state. The assistant sits above
// the game core and installs these calls when the program starts; until then
// a user has no assistant state and every call answers "none".
#include <cstdint>
#include <utility>
#include <vector>

#include "core/QvEString.h"

class CQvnJObject;
class CQvnJParam;
class CQvnSIP;
class CQvnUser;

struct SQvnAssistantLink
{
    // Reads the assistant's message definitions at start-up.
    void (*pfnInit)() = nullptr;
    CQvnSIP* (*pfnCreate)(CQvnUser* user) = nullptr;
    void (*pfnDestroy)(CQvnSIP* state) = nullptr;
    void (*pfnSave)(const CQvnSIP* state, CQvnJObject* node) = nullptr;
    void (*pfnLoad)(CQvnSIP* state, CQvnJObject* node) = nullptr;
    // True with the message's text when one of the dismissal messages applies.
    bool (*pfnCheckDespidos)(CQvnSIP* state, CQvEString& text) = nullptr;
    // Queues a message with a copy of the parameters and its texts (name, value).
    void (*pfnAddMessage)(CQvnSIP* state, uint32_t id, const CQvnJParam& params,
                          const std::vector<std::pair<CQvEString, CQvEString>>& texts) = nullptr;
    // Ages the queued messages by one day's step.
    void (*pfnEnvejecer)(CQvnSIP* state) = nullptr;
    // Forgets the flags the conditions keep in the parameters of a manager who leaves his club.
    void (*pfnResetConditionFlags)(CQvnUser* user) = nullptr;
    // Whether the manager handed that screen to his assistant.
    bool (*pfnIsAutomated)(const CQvnSIP* state, const char* screen) = nullptr;
    // Whether a pending message is of the "Game Over" type.
    bool (*pfnHasGameOverMessage)(CQvnSIP* state) = nullptr;
};

SQvnAssistantLink& QvnAssistantLink();
