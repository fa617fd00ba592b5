#include "matchsim/CommentsParams.h"

int32_t CCommentsParams::s_iType = -1;

CCommentsParams::CCommentsParams() { m_tDefault.m_iPriority = 1; }

CCommentsParams::~CCommentsParams() = default;
