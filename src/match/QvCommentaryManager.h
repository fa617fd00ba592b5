// What the match asks of the commentary: lines queued by code.
#pragma once

#include <string>

class CQvCommentaryMessage
{
public:
    explicit CQvCommentaryMessage(const char* code) : m_sCode(code ? code : "") {}
    std::string m_sCode;
};

class CQvCommentaryManager
{
public:
    virtual ~CQvCommentaryManager() = default;
    // Empties the queue and releases the comment being played for a new match.
    virtual void ResetForMatch();
    // Whether a comment may be queued now.
    virtual bool AcceptsComment() const;
    virtual void AddComment(const CQvCommentaryMessage& message);
};

// The match's commentary; null while there is none.
extern CQvCommentaryManager* g_pCommentaryManager;
