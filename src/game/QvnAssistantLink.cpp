#include "game/QvnAssistantLink.h"

SQvnAssistantLink& QvnAssistantLink()
{
    static SQvnAssistantLink calls;
    return calls;
}
